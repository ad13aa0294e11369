#pragma once
// A count that moves whenever something an interface layout depends on changes. Core objects
// bump it without knowing the interface; canvases lay out again when it moved since their pass.

#include <cstdint>

namespace platform {

class LayoutEpoch {
 public:
  /// Something that moves interface rectangles changed. Ignored while a layout pass runs, so
  /// canvases laying out do not keep making each other dirty.
  static void Bump() {
    if (depth_ == 0) ++epoch_;
  }
  static uint64_t Current() { return epoch_; }
  /// Held for the length of a layout pass.
  struct PassScope {
    PassScope() { ++depth_; }
    ~PassScope() { --depth_; }
    PassScope(const PassScope&) = delete;
    PassScope& operator=(const PassScope&) = delete;
  };

 private:
  static inline uint64_t epoch_ = 0;
  static inline int depth_ = 0;
};

}  // namespace platform
