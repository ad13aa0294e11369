#pragma once
// Owner of every ore and money body: one pool, dressing as ore or money, the sale counter.

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "economy/ScenePool.h"
#include "platform/Forward.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Rect.h"
#include "platform/scene/Template.h"

namespace game {

/// One kind of body serves for ore and for money; its tag, layer and sprite say which it is.
/// The template is a rigidbody with a collider on the root and the SpriteRenderer on the root
/// or a child (a child lets the picture be scaled apart from the collider: see oreVisualScale).
/// Scene fields are read when the component wakes.
class SpawnerOres : public platform::Component {
 public:
  static inline SpawnerOres* Instance = nullptr;


  // Scene data.
  platform::Template templateOre;
  /// Replaces the Dirt ore sprite in later worlds.
  const platform::Sprite* world2DirtSprite = nullptr;
  /// Ore sprite by ore type number (0 is Dirt).
  std::vector<const platform::Sprite*> listOreSprite;
  /// Money sprite by rank (Money1 is rank 0).
  std::vector<const platform::Sprite*> listMoneySprite;
  /// Scale of the picture object relative to the body, for ore and for money. Only used when
  /// the SpriteRenderer sits on a child of the body.
  float oreVisualScale = 1.f;
  float moneyVisualScale = 1.f;

  // Looked up by name when the component wakes.
  int layerMaskOre = 7;
  int layerMaskMoney = 8;
  int layerMaskOrePhysics = 9;

  /// Where money can be on its way to the collector (world units; empty: anywhere). Money that
  /// leaves it during a sale, flung over a wall or lost, is paid as if collected, so every
  /// sale ends.
  platform::Rect moneyArea;
  /// Where ore dropped by the sell machine falls to the sale point (world units; empty: none).
  platform::Rect saleOreArea;
  /// The collector pays a money body in (joined by the main scene); false when nothing paid it.
  std::function<bool(platform::GameObject* body)> payMoney;

  /// Money bodies made for sale and not yet collected or swallowed.
  int countSellMoney = 0;
  /// Parking place of pooled bodies.
  platform::Vector3 tempPos{0.f, 30.f, 0.f};
  /// World number read from the store (0 the first world).
  int worldId = 0;
  /// Where active bodies may be (world units): the main scene's area and the mini game's field.
  /// A body found outside all of them goes back to the pool the same frame, money through the
  /// collector so the sale still adds up. None: no bound.
  std::vector<platform::Rect> playAreas;
  /// Most ore bodies lying loose in the mine; 0: no bound. While the mine holds that many, what
  /// hits and broken tiles give is owed rather than dropped, and dropped where it was given as
  /// soon as the player has gathered some, oldest first: the bodies stay few (a pile left
  /// untapped lies still) and nothing the mine gives vanishes. Bursts falling to the storage are
  /// not loose.
  int maxLooseOre = 0;
  /// Owed ore dropped a frame at most, once there is room.
  int owedDropsPerFrame = 2;
  /// Bodies that left the play area so far (diagnostics and benches).
  int escapedBodies = 0;

  void Awake() override;
  void Update() override;
  /// Money of a sale that left the sell area is paid as if collected, so the sale ends.
  void SweepLostSaleMoney();
  /// Bodies outside every play area go back to the pool.
  void SweepEscaped();
  void OnDestroy() override;

  /// Drops an ore body of type `idOre` at `pos`; with isGravity it bursts up and falls freely.
  /// Without isGravity, while the mine is full (IsMineFull), it is owed and dropped later.
  void SpawnOre(platform::Vector3 pos, float size, std::string_view tagName, int idOre, bool isGravity);
  /// A money body for the ore tag `tagName`, pushed down; counted for the sale. `direction` is unused.
  void SpawnMoney(platform::Vector3 pos, float size, platform::Vector3 direction, std::string_view tagName);
  /// As SpawnMoney, without counting (the mini game pays its money directly).
  /// Returns the body it put out (null when the pool had none).
  platform::GameObject* SpawnMoneyMiniGame(platform::Vector3 pos, float size, std::string_view tagName);
  /// Turns an ore body into money where it is; counted. `size` is unused.
  void TransformOreToMoney(platform::GameObject* body, float size);
  /// A money body of the money tag `tagMoney`, named `tempName` (a gate's marker); counted.
  void MultiplerMoney(platform::Vector3 pos, float size, std::string_view tempName,
                      std::string_view tagMoney);

  /// Money tag that an ore tag yields in the current world.
  std::string_view GetMoneyTagByOre(std::string_view tagOre) const;
  const platform::Sprite* GetMoneySpriteByTag(std::string_view tagOre) const;
  const platform::Sprite* GetMoneySpriteByTagMoney(std::string_view tagMoney) const;
  /// Ore sprite of an ore type number in the current world.
  const platform::Sprite* GetOreSprite(int idOre) const;

  /// Returns a body (ore or money) to the pool.
  void DestroyOre(platform::GameObject* body);
  /// The body no longer lies loose in the mine (the storage took it, it became money).
  void ForgetLoose(platform::GameObject* body);
  int looseOreCount() const { return static_cast<int>(loose_.size()); }
  /// Ore given while the mine was full, not dropped yet.
  int owedOreCount() const { return static_cast<int>(owed_.size() - owedHead_); }
  /// The mine holds maxLooseOre loose ore: the next drop there is not made.
  bool IsMineFull() const { return maxLooseOre > 0 && looseOreCount() >= maxLooseOre; }
  /// Active bodies of the pool (tests and diagnostics).
  int activeBodyCount() const { return poolCountAll() - poolCountInactive(); }

  int GetMoneySell() const { return countSellMoney; }
  void AddMoneySell() { ++countSellMoney; }
  /// One money body of the sale is done; the count is taken again from the money bodies still
  /// out, so a body lost on the way (or never made) cannot keep the view in the sell area.
  void SubtractMoneySell();
  /// Money bodies out of the pool right now.
  int CountMoneyOut() const;
  /// Ore bodies out of the pool inside `saleOreArea`: dropped by the sell machine and still on
  /// their way to the sale point (0 without an area).
  int CountOreInSellArea() const;

  /// Money tag of an ore tag in world `worldId` (0 the first, anything else a later one);
  /// Money1 for a tag that is not an ore.
  static std::string_view MoneyTagForOre(std::string_view tagOre, int worldId);
  /// Rank of a money tag (Money1 0 .. Money200 11); 0 for any other tag.
  static int MoneyRank(std::string_view tagMoney);
  /// Value in hundredths of a money tag; 1 for any other tag.
  static int MoneyValue(std::string_view tagMoney);
  /// The body's picture (on the body or its first child that has one).
  static platform::SpriteRenderer* RendererOf(platform::GameObject* body);

  /// Bodies made so far and waiting in the pool (tests and diagnostics).
  int poolCountAll() const { return _poolOres.CountAll(); }
  int poolCountInactive() const { return _poolOres.CountInactive(); }

 private:
  platform::GameObject* TakeBody();
  void DressMoney(platform::GameObject* body, std::string_view tagMoney);
  void Push(platform::GameObject* body, platform::Vector2 impulse);
  void SetVisualScale(platform::GameObject* body, float scale);
  void ReturnEscaped(platform::GameObject* body);

  ScenePool _poolOres;
  /// Loose ore in the order it was dropped (oldest first).
  std::deque<platform::GameObject*> loose_;
  /// Ore given while the mine was full: where, how big, which type. A queue read from owedHead_,
  /// in kept room.
  struct OwedOre {
    platform::Vector3 pos;
    float size = 1.f;
    int idOre = 0;
  };
  std::vector<OwedOre> owed_;
  size_t owedHead_ = 0;
  /// Drops owed ore while the mine has room.
  void DropOwedOre();
  /// The body of one drop, made now.
  void MakeOre(platform::Vector3 pos, float size, std::string_view tagName, int idOre, bool isGravity);
};

}  // namespace game
