#pragma once
// A timeline of tweens, intervals and callbacks played as one tween (loops, yoyo, delay, ease).

#include <functional>
#include <memory>
#include <vector>

#include "platform/tween/Tween.h"

namespace platform {

/// Children are owned and driven by the sequence: set their delay, loops and ease before adding
/// them; a child's delay moves it later on the timeline, endless loops count as one, and the
/// sequence's own time (game or real) drives them. The timeline is fixed once the sequence has
/// started. Callbacks fire when the play head passes them, in either direction (a yoyo loop
/// passes them on the way back too). Incremental loops of a sequence play as restarts.
/// Without a target a sequence outlives the objects it animates: its children stop when their
/// targets die, but its callbacks still run, so give it a target when they reach into one.
class Sequence final : public Tween {
 public:
  Sequence();

  /// Adds `tween` at the end. False (logged) when it cannot join: gone, started, already in a
  /// sequence, or this sequence can no longer change.
  bool Append(const std::shared_ptr<Tween>& tween);
  /// Adds `tween` at the time of the last tween or interval added.
  bool Join(const std::shared_ptr<Tween>& tween);
  /// Adds `tween` at `seconds` from the start.
  bool Insert(float seconds, const std::shared_ptr<Tween>& tween);
  /// Adds `tween` at the start, moving everything else later by its length.
  bool Prepend(const std::shared_ptr<Tween>& tween);
  bool AppendInterval(float seconds);
  bool PrependInterval(float seconds);
  bool AppendCallback(std::function<void()> fn);
  bool InsertCallback(float seconds, std::function<void()> fn);

  /// Tweens and callbacks on the timeline.
  size_t itemCount() const { return items_.size(); }

 protected:
  void Render(int loop, float pos) override;
  void BeginLoop(int loop, bool forward) override;

 private:
  struct Item {
    float start = 0.f;
    float end = 0.f;
    std::shared_ptr<Tween> tween;
    std::function<void()> callback;
  };
  bool CanChange(const char* what) const;
  bool CanAdopt(const std::shared_ptr<Tween>& tween, const char* what) const;
  void Place(const std::shared_ptr<Tween>& tween, float at);
  void Add(Item item);
  void Shift(float seconds);
  void RenderTimeline(float from, float to);
  /// Shows a child as it is at timeline position `at`.
  void Show(Item& item, float at);

  std::vector<Item> items_;
  float lastInsert_ = 0.f;
  /// Timeline position shown last; infinite before a loop's start or after its end.
  float shown_;
};

}  // namespace platform
