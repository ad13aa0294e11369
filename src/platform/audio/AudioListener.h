#pragma once
// What every source is heard through: the master volume and the global pause.

namespace platform {

struct AudioListener {
  /// Master volume 0..1; sources with ignoreListenerVolume skip it.
  static inline float volume = 1.f;
  /// Pauses every source except those with ignoreListenerPause (applied on their next update).
  static inline bool pause = false;
};

}  // namespace platform
