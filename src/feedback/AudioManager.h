#pragma once
// Every sound of the game is asked for by name here.

#include "platform/Component.h"

namespace game {

/// Sound entry names (values fixed).
enum class Sound {
  BtnClick = 0,
  BackgroundMusic = 1,
  Purchase = 2,
  Sale = 3,
  SaleDiamond = 4,
  Pop = 5,
  Dirt = 6,
  Shovel = 7,
  Crunch = 8,
  LevelCompleted = 9,
  CrunchOre = 10,
  CrunchStone = 11,
  CrunchCoal = 12,
  ImpoveForAds = 13,
  OpenBox = 14,
  SparkStone = 15,
  GiveOre = 16,
  GiveCash = 17,
  MagicEffect = 18,
  SpawnPick = 19,
  BtnClick2 = 20,
  Sale2 = 21,
  SaleMultiplier = 22,
  Explosive = 23,
  FortuneWheelTick = 24,
  FortunePrize = 25,
  WoodPillar = 26,
};

class AudioManager : public platform::Component {
 public:
  static inline AudioManager* Instance = nullptr;

  void Awake() override;
  void OnDestroy() override;

  void Play(Sound name);
  void PlayClick();
  void PlayRandomHitGround();
};

}  // namespace game
