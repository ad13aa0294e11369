#include "platform/sdk/Haptics.h"

#include <array>

#include "platform/Log.h"

namespace platform::sdk {

namespace {

std::unique_ptr<Haptics>& Installed() {
  static std::unique_ptr<Haptics> haptics = std::make_unique<NullHaptics>();
  return haptics;
}

}  // namespace

std::string_view HapticClipName(HapticClip clip) {
  constexpr std::array<std::string_view, 3> names = {"light", "medium", "hard"};
  auto i = static_cast<size_t>(clip);
  return i < names.size() ? names[i] : "?";
}

std::string_view HapticPresetName(HapticPreset preset) {
  constexpr std::array<std::string_view, 10> names = {"none",         "selection",     "success",
                                                      "warning",      "failure",       "light impact",
                                                      "medium impact", "heavy impact", "rigid impact",
                                                      "soft impact"};
  auto i = static_cast<size_t>(preset);
  return i < names.size() ? names[i] : "?";
}

Haptics& Haptics::Get() { return *Installed(); }

void Haptics::Set(std::unique_ptr<Haptics> haptics) {
  Installed() = haptics ? std::move(haptics) : std::make_unique<NullHaptics>();
}

void NullHaptics::SetFallbackPreset(HapticPreset preset) {
  LogDebug("[Haptics] fallback preset {}", HapticPresetName(preset));
}

void NullHaptics::PlayClip(HapticClip clip) { LogDebug("[Haptics] play {} clip", HapticClipName(clip)); }

}  // namespace platform::sdk
