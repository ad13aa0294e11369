#pragma once
// Runs every tween once a frame, each on game or real time, and kills them by target or id.

#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/Random.h"
#include "platform/tween/Tween.h"

namespace platform {

class Object;
class Transform;

class TweenManager {
 public:
  TweenManager() = default;
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  /// The running engine's tween manager, or null; the engine sets it.
  static TweenManager* Current();
  /// Like Current(); asserts that an engine is running.
  static TweenManager& Get();
  static void SetCurrent(TweenManager* t);

  /// Takes a new tween. It first advances in the next Update (the next frame when added during
  /// one); a tween that joins a sequence before then is left to the sequence.
  void Add(std::shared_ptr<Tween> tween);

  /// Advances every playing tween by the game or the real frame time.
  void Update(float scaledDelta, float unscaledDelta);

  /// Kills every tween of `target` (not those inside sequences); returns how many.
  int Kill(const Object* target, bool complete = false);
  /// Kills the tweens of the transform's object.
  int Kill(const Transform* target, bool complete = false);
  int KillById(std::string_view id, bool complete = false);
  int KillAll(bool complete = false);
  /// Completes the tweens of `target` (endless loops go on); returns how many completed.
  int Complete(const Object* target);
  int Complete(const Transform* target);
  int Pause(const Object* target);
  int Play(const Object* target);
  bool IsTweening(const Object* target) const;
  bool IsTweening(const Transform* target) const;
  /// Top-level tweens and sequences that are still alive.
  int ActiveCount() const;
  /// Drops every tween without callbacks (shutdown).
  void Clear();

  /// Drives shakes: their own stream, so that effects never shift the game's random draws.
  Random& random() { return random_; }

 private:
  template <class Pred, class Action>
  int ForEach(Pred&& matches, Action&& action);

  std::vector<std::shared_ptr<Tween>> active_;
  std::vector<std::shared_ptr<Tween>> pending_;
  int busy_ = 0;
  Random random_{0x5EED7};
};

}  // namespace platform
