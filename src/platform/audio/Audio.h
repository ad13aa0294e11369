#pragma once
// The audio service: the one backend every AudioSource plays through.

#include <memory>
#include <vector>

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
  /// Sounds to make before they are asked for, in this order (see Update).
  static void MakeAhead(const std::vector<AudioClipPtr>& clips) { Backend().MakeAhead(clips); }
  /// Once a frame: the backend makes a slice of the sounds it waits for or makes ahead (a few
  /// milliseconds' worth; sounds are synthesized from recipes) and starts the voices that
  /// waited. Nothing on the first frame, which waits for no sound.
  static void Update();
};

}  // namespace platform
