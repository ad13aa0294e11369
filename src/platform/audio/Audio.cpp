/*
 * Holds the single backend in a static slot. An empty slot is filled with the silent backend on
 * the next Backend() call, which is how installing null, as Shutdown does, ends in silence.
 */
#include "platform/audio/Audio.h"

#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/SdlMixerBackend.h"

namespace platform {

namespace {
// A function-local static is constructed on first use, so it is ready even for callers running
// during static initialization.
std::unique_ptr<AudioBackend>& Slot() {
  static std::unique_ptr<AudioBackend> backend;
  return backend;
}
}  // namespace

AudioBackend& Audio::Backend() {
  auto& slot = Slot();
  if (!slot) slot = std::make_unique<NullAudioBackend>();
  return *slot;
}

void Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
  auto& slot = Slot();
  slot.reset();  // the old device closes before a new one opens
  slot = std::move(backend);
}

bool Audio::OpenDevice() {
  auto device = SdlMixerBackend::Open();
  bool opened = device != nullptr;
  if (opened)
    SetBackend(std::move(device));
  else
    SetBackend(std::make_unique<NullAudioBackend>());
  return opened;
}

}  // namespace platform
