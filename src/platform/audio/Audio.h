#pragma once
// The audio service: the one backend every AudioSource plays through.

#include <memory>

#include "platform/audio/AudioBackend.h"

namespace platform {

class Audio {
 public:
  /// The current backend; silence (a NullAudioBackend) until one is set.
  static AudioBackend& Backend();
  /// Replaces the backend (null installs silence). Voices of the old one end with it.
  static void SetBackend(std::unique_ptr<AudioBackend> backend);
  /// Opens the sound device through SDL_mixer; when it will not open, installs silence (the
  /// device's own failure is the one log line). True when a device is open.
  static bool OpenDevice();
  /// Closes the device (before SDL_Quit), leaving silence.
  static void Shutdown() { SetBackend(nullptr); }
};

}  // namespace platform
