#include "platform/audio/AudioBackend.h"

namespace platform {

VoiceId AudioBackend::NextVoiceId() {
  // Shared by every backend, so a source's voice from a replaced backend never matches a new one.
  static VoiceId next = 0;
  return ++next;
}

}  // namespace platform
