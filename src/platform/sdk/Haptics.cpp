/*
 * Holds the process's one vibration backend and implements the logging, SDL rumble and browser
 * ones. Callers reach the current backend through Haptics::Get, and Haptics::Set swaps it. Each
 * Open probes for a device and returns null when it finds none; Set turns null into the logging
 * backend, so an Open result can go straight into it.
 */
#include "platform/sdk/Haptics.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <SDL.h>

#include <array>

#include "platform/core/Log.h"
#include "platform/core/SdlHandles.h"

namespace platform::sdk {

namespace {

// Built on first use, so it works even from another file's static initialiser. The pointer starts
// non-null and Set keeps it so, which lets Get dereference it unchecked.
std::unique_ptr<Haptics>& Installed() {
  static std::unique_ptr<Haptics> haptics = std::make_unique<NullHaptics>();
  return haptics;
}

}  // namespace

std::string_view HapticClipName(HapticClip clip) {
  constexpr std::array<std::string_view, 3> names = {"light", "medium", "hard"};
  // A negative value becomes a huge index here, so the one upper-bound check covers both ends.
  auto i = static_cast<size_t>(clip);
  return i < names.size() ? names[i] : "?";
}

std::string_view HapticPresetName(HapticPreset preset) {
  // Indexed by the enum's value, so the order must match HapticPreset: SoftImpact is 9, the last
  // entry.
  constexpr std::array<std::string_view, 10> names = {"none",         "selection",     "success",
                                                      "warning",      "failure",       "light impact",
                                                      "medium impact", "heavy impact", "rigid impact",
                                                      "soft impact"};
  auto i = static_cast<size_t>(preset);
  return i < names.size() ? names[i] : "?";
}

// The reference dies with the next Set; fetch it for each use rather than keep it.
Haptics& Haptics::Get() { return *Installed(); }

void Haptics::Set(std::unique_ptr<Haptics> haptics) {
  Installed() = haptics ? std::move(haptics) : std::make_unique<NullHaptics>();
}

void NullHaptics::SetFallbackPreset(HapticPreset preset) {
  LogDebug("[Haptics] fallback preset {}", HapticPresetName(preset));
}

void NullHaptics::PlayClip(HapticClip clip) { LogDebug("[Haptics] play {} clip", HapticClipName(clip)); }

// Members are destroyed in reverse order, so the haptic handle closes before the subsystem object
// goes.
struct SdlHaptics::Device {
  SdlSubsystem subsystem{SDL_INIT_HAPTIC};
  std::unique_ptr<SDL_Haptic, decltype(&SDL_HapticClose)> haptic{nullptr, &SDL_HapticClose};
};

std::unique_ptr<Haptics> SdlHaptics::Open() {
  auto device = std::make_unique<Device>();
  if (!device->subsystem.ok()) {
    LogInfo("[Haptics] no haptics subsystem: {}", SDL_GetError());
    return nullptr;
  }
  // A device that opens but cannot rumble is closed again, which leaves the handle null and lets
  // the loop try the next index.
  for (int i = 0; i < SDL_NumHaptics() && !device->haptic; ++i) {
    device->haptic.reset(SDL_HapticOpen(i));
    if (device->haptic && (SDL_HapticRumbleSupported(device->haptic.get()) != SDL_TRUE ||
                           SDL_HapticRumbleInit(device->haptic.get()) != 0))
      device->haptic.reset();
  }
  if (!device->haptic) {
    LogInfo("[Haptics] no rumble device");
    return nullptr;
  }
  // The constructor is private, so make_unique cannot reach it.
  std::unique_ptr<SdlHaptics> out(new SdlHaptics());
  out->device_ = std::move(device);
  return out;
}

// Defaulted here because Device is complete only in this file.
SdlHaptics::~SdlHaptics() = default;

void SdlHaptics::PlayClip(HapticClip clip) {
  struct Rumble {
    float strength;
    Uint32 ms;
  };
  // Indexed by HapticClip: Medium is 1, so strength 0.55 for 70 ms.
  constexpr std::array<Rumble, 3> rumbles = {{{0.3f, 40}, {0.55f, 70}, {0.9f, 120}}};
  auto i = static_cast<size_t>(clip);
  if (i >= rumbles.size() || !device_ || !device_->haptic) return;
  if (SDL_HapticRumblePlay(device_->haptic.get(), rumbles[i].strength, rumbles[i].ms) != 0)
    LogDebug("[Haptics] rumble failed: {}", SDL_GetError());
}

int BrowserVibration::PulseMs(HapticClip clip) {
  switch (clip) {
    case HapticClip::Light:
      return 15;
    case HapticClip::Medium:
      return 30;
    case HapticClip::Hard:
      return 60;
  }
  // Reached only by a value outside the enum.
  return 0;
}

#ifdef __EMSCRIPTEN__

std::unique_ptr<Haptics> BrowserVibration::Open() {
  const bool can = EM_ASM_INT({ return typeof navigator != "undefined" && typeof navigator.vibrate == "function"; });
  if (!can) {
    LogInfo("[Haptics] the browser cannot vibrate");
    return nullptr;
  }
  return std::make_unique<BrowserVibration>();
}

void BrowserVibration::PlayClip(HapticClip clip) {
  // A page may vibrate only after the player's first touch; before it the browser says no.
  EM_ASM({ try { navigator.vibrate($0); } catch (e) {} }, PulseMs(clip));
}

#else

std::unique_ptr<Haptics> BrowserVibration::Open() { return nullptr; }
void BrowserVibration::PlayClip(HapticClip) {}

#endif

}  // namespace platform::sdk
