#include "platform/audio/Audio.h"

#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/SdlMixerBackend.h"

namespace platform {

namespace {
std::unique_ptr<AudioBackend>& Slot() {
  static std::unique_ptr<AudioBackend> backend;
  return backend;
}
// Frames the current backend has seen.
long long updates = 0;
// A slice of making sounds a frame: a phone eight times slower makes the music in about a second
// and a half of frames with time to spare.
constexpr double kSliceSeconds = 0.004;
}  // namespace

void Audio::Update() {
  if (updates++ == 0) return;
  Backend().Update(kSliceSeconds);
}

AudioBackend& Audio::Backend() {
  auto& slot = Slot();
  if (!slot) slot = std::make_unique<NullAudioBackend>();
  return *slot;
}

void Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
  auto& slot = Slot();
  slot.reset();  // the old device closes before a new one opens
  slot = std::move(backend);
  updates = 0;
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
