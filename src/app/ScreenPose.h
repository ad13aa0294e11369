#pragma once
// Brings the game to one of the scenes shown in the README (and used to check the look) before a
// headless screenshot: a few stored values to start from, then presses and drags on what is on
// screen, as a player would.

#include <string>
#include <string_view>
#include <vector>

#include "platform/Forward.h"

namespace game {

class ScreenPose {
 public:
  /// The pose names `--pose` takes.
  static const std::vector<std::string>& Names();

  ScreenPose(platform::Engine& engine, std::string name) : engine_(engine), name_(std::move(name)) {}

  /// Seeds the store of a fresh data folder before the scene loads.
  void Prepare(platform::KeyValueStore& store) const;
  /// The sale and the roulette are reached by playing: tapping the ore, selling and pouring.
  bool playsItself() const { return name_ == "sell" || name_ == "roulette"; }
  /// Queues this frame's pointer input; call before each engine frame.
  void BeforeFrame();

 private:
  void Tap(std::string_view objectName);
  void Press(std::string_view objectName);

  platform::Engine& engine_;
  std::string name_;
  /// Taps and sells until the sale is poured.
  void PlaySale();
  /// Drags the item of cell `from` to cell `to` (board cells, then the pipes'), from frame `start`.
  void DragCell(int from, int to, long long start, long long f);

  long long frame_ = 0;
  int stage_ = 0;
  long long stageFrame_ = 0;
};

}  // namespace game
