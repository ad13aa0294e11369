#pragma once
// Delayed calls and repeating routines, each on game or real time, cancelled with their owner.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

class Object;

class Scheduler {
 public:
  using Handle = uint64_t;

  /// The running engine's scheduler, or null; the engine sets it.
  static Scheduler* Current();
  /// Like Current(); asserts that an engine is running.
  static Scheduler& Get();
  static void SetCurrent(Scheduler* s);

  /// Calls fn once after `seconds`. An owner that dies cancels it.
  Handle Delay(float seconds, std::function<void()> fn, const Object* owner = nullptr, bool realTime = false);
  /// Calls fn every `interval` seconds, the first time after `firstDelay` (interval when negative).
  Handle Repeat(float interval, std::function<void()> fn, const Object* owner = nullptr, bool realTime = false,
                float firstDelay = -1.f);
  /// Calls step(dt) every frame until it returns false.
  Handle Routine(std::function<bool(float dt)> step, const Object* owner = nullptr, bool realTime = false);

  void Cancel(Handle h);
  /// Cancels everything the owner scheduled.
  void CancelOwner(const Object* owner);
  /// Cancels the owner's repeating routines only (delayed calls survive hiding).
  void CancelRoutines(const Object* owner);
  bool IsScheduled(Handle h) const;

  /// Advances every entry; entries added meanwhile start counting next frame.
  void Update(float scaledDelta, float unscaledDelta);
  size_t size() const { return entries_.size(); }
  void Clear() { entries_.clear(); }

 private:
  enum class Kind { Delay, Repeat, Routine };
  struct Entry {
    Handle id;
    Kind kind;
    bool realTime;
    float remaining;
    float interval;
    std::function<void()> fn;
    std::function<bool(float)> step;
    const Object* owner;
    std::shared_ptr<bool> ownerAlive;
    bool cancelled = false;
  };
  Handle Add(Entry e);
  std::vector<Entry> entries_;
  Handle nextId_ = 0;
};

}  // namespace platform
