/*
 * Plays children and callbacks from one list sorted by start time. The building methods check that
 * the sequence may still change, then place an item and stretch the duration to hold it. In play,
 * Tween::Goto calls Render and BeginLoop; Render turns the loop position into a timeline position,
 * and RenderTimeline brings every item between the last shown position and the new one up to date.
 * shown_ links these steps, and callbacks can re-enter the sequence, so it is updated before each
 * one fires.
 */
#include "platform/tween/Sequence.h"

#include <algorithm>
#include <limits>

#include "platform/core/Log.h"

namespace platform {

namespace {
// With the play head infinitely far out, a callback at exactly 0 is still passed when going
// forward, and one at the very end when going backward.
constexpr float kBeforeStart = -std::numeric_limits<float>::infinity();
constexpr float kAfterEnd = std::numeric_limits<float>::infinity();
}  // namespace

Sequence::Sequence() : Tween(0.f), shown_(kBeforeStart) {
  // A tween defaults to OutQuad, which would warp the whole timeline.
  ease = Ease::Linear;
}

bool Sequence::CanChange(const char* what) const {
  if (IsActive() && !IsStarted() && !IsNested()) return true;
  LogWarning("Sequence: {} ignored, the sequence has started, is gone or sits in another sequence", what);
  return false;
}

bool Sequence::CanAdopt(const std::shared_ptr<Tween>& tween, const char* what) const {
  if (!CanChange(what)) return false;
  if (!tween || tween.get() == this || !tween->IsActive() || tween->IsNested() || tween->IsStarted()) {
    LogWarning("Sequence: {} ignored, the tween is gone, has started or is in a sequence already", what);
    return false;
  }
  return true;
}

void Sequence::Add(Item item) {
  // Kept in start order (stable): a later tween of the same value wins where they overlap.
  auto at = std::upper_bound(items_.begin(), items_.end(), item.start,
                             [](float s, const Item& i) { return s < i.start; });
  duration_ = std::max(duration_, item.end);
  items_.insert(at, std::move(item));
}

void Sequence::Place(const std::shared_ptr<Tween>& tween, float at) {
  tween->nested_ = true;
  // Must come before FullDuration is read below, which would be infinite and make the sequence
  // endless too.
  if (tween->loops < 0) {
    LogWarning("Sequence: endless loops of a child play once");
    tween->loops = 1;
  }
  // The delay becomes part of the start and is then cleared, so it is not waited out twice. With
  // the end at 2 and a delay of 0.5 the child starts at 2.5, and a later Join counts from 2.5.
  float start = std::max(at, 0.f) + std::max(tween->delay, 0.f);
  tween->delay = 0.f;
  tween->delayDone_ = true;
  lastInsert_ = start;
  Add({start, start + static_cast<float>(tween->FullDuration()), tween, nullptr});
}

void Sequence::Shift(float seconds) {
  // Everything moves by the same amount, so the list stays sorted.
  for (Item& i : items_) {
    i.start += seconds;
    i.end += seconds;
  }
  duration_ += seconds;
  lastInsert_ += seconds;
}

bool Sequence::Append(const std::shared_ptr<Tween>& tween) {
  if (!CanAdopt(tween, "Append")) return false;
  Place(tween, duration_);
  return true;
}

bool Sequence::Join(const std::shared_ptr<Tween>& tween) {
  if (!CanAdopt(tween, "Join")) return false;
  Place(tween, lastInsert_);
  return true;
}

bool Sequence::Insert(float seconds, const std::shared_ptr<Tween>& tween) {
  if (!CanAdopt(tween, "Insert")) return false;
  Place(tween, seconds);
  return true;
}

bool Sequence::Prepend(const std::shared_ptr<Tween>& tween) {
  if (!CanAdopt(tween, "Prepend")) return false;
  // The room is measured before Place clears the delay. A delay of 0.5 and two loops of 1 second
  // shift the rest by 2.5, and the child then runs from 0.5 to 2.5.
  Shift(std::max(tween->delay, 0.f) +
        static_cast<float>(tween->loops < 0 ? tween->duration() : tween->FullDuration()));
  Place(tween, 0.f);
  return true;
}

bool Sequence::AppendInterval(float seconds) {
  if (!CanChange("AppendInterval")) return false;
  // A Join after the interval starts with the gap, not behind it: at duration 2, an interval of 1
  // puts Join at 2 and Append at 3.
  lastInsert_ = duration_;
  duration_ += std::max(seconds, 0.f);
  return true;
}

bool Sequence::PrependInterval(float seconds) {
  if (!CanChange("PrependInterval")) return false;
  Shift(std::max(seconds, 0.f));
  return true;
}

bool Sequence::AppendCallback(std::function<void()> fn) {
  if (!CanChange("AppendCallback")) return false;
  // A callback has no length and leaves lastInsert_ alone, so Join still lines up with the last
  // tween or interval.
  Add({duration_, duration_, nullptr, std::move(fn)});
  return true;
}

bool Sequence::InsertCallback(float seconds, std::function<void()> fn) {
  if (!CanChange("InsertCallback")) return false;
  seconds = std::max(seconds, 0.f);
  Add({seconds, seconds, nullptr, std::move(fn)});
  return true;
}

void Sequence::Show(Item& item, float at) {
  Tween& t = *item.tween;
  if (t.killed_) return;  // its target died: the rest of the timeline plays on
  // The ends are passed exactly: float timeline positions would miss a child's end by a hair.
  double full = t.FullDuration();
  double local = at >= item.end     ? full
                 : at <= item.start ? 0.0
                                    : std::clamp<double>(at - item.start, 0.0, full);
  // Passed down so that a nested sequence holds back its callbacks as well.
  t.quiet_ = quiet();
  t.Goto(local);
}

void Sequence::Render(int loop, float pos) {
  // On a yoyo's way back the position is mirrored before easing: with duration 4, position 1 shows
  // 3.
  float p = Inverse(loop) ? duration_ - pos : pos;
  if (duration_ > 0.f && ease != Ease::Linear) p = Evaluate(ease, p / duration_, backOvershoot) * duration_;
  RenderTimeline(shown_, p);
  shown_ = p;
}

void Sequence::BeginLoop(int, bool forward) {
  if (loopType == LoopType::Yoyo) return;  // the play head just turns round
  // Restart: everything goes back to its start (latest first, so the earliest start wins).
  if (forward) {
    // Only tweens are rewound; callbacks do not fire here. Moving shown_ out to infinity
    // afterwards lets them fire again in the new loop.
    for (size_t i = items_.size(); i-- > 0;) {
      if (items_[i].tween) Show(items_[i], kBeforeStart);
      if (!StillRunning()) return;
    }
    shown_ = kBeforeStart;
  } else {
    // Stepping back into an earlier loop puts every child at its end, in start order, so the
    // latest start wins.
    for (Item& item : items_) {
      if (item.tween) Show(item, kAfterEnd);
      if (!StillRunning()) return;
    }
    shown_ = kAfterEnd;
  }
}

void Sequence::RenderTimeline(float from, float to) {
  // Index loops: the timeline is fixed once started, but callbacks may re-enter the sequence.
  if (to >= from) {
    for (size_t i = 0; i < items_.size(); ++i) {
      Item& item = items_[i];
      if (item.tween) {
        // Takes in children that ended between the two positions, so a long step still brings them
        // to their exact end.
        if (item.end > from && item.start <= to) Show(item, to);
      } else if (item.start > from && item.start <= to && !quiet()) {
        shown_ = item.start;  // a callback that moves the sequence continues from here
        if (!Fire(item.callback)) return;
      }
      if (!StillRunning()) return;
    }
  } else {
    for (size_t i = items_.size(); i-- > 0;) {
      Item& item = items_[i];
      if (item.tween) {
        if (item.start < from && item.end >= to) Show(item, to);
      } else if (item.start >= to && item.start < from && !quiet()) {
        shown_ = item.start;
        if (!Fire(item.callback)) return;
      }
      if (!StillRunning()) return;
    }
  }
}

}  // namespace platform
