#pragma once
// The outside haptics library: plays prepared vibration clips, with a preset for devices that
// cannot play clips. Desktop has no haptics, so the default only logs; tests record.

#include <memory>
#include <string_view>
#include <vector>

namespace platform::sdk {

/// The prepared vibration patterns the game ships.
enum class HapticClip { Light, Medium, Hard };

/// What the library plays instead of a clip on devices that cannot play clips.
enum class HapticPreset {
  None,
  Selection,
  Success,
  Warning,
  Failure,
  LightImpact,
  MediumImpact,
  HeavyImpact,
  RigidImpact,
  SoftImpact
};

std::string_view HapticClipName(HapticClip clip);
std::string_view HapticPresetName(HapticPreset preset);

class Haptics {
 public:
  virtual ~Haptics() = default;
  virtual void SetFallbackPreset(HapticPreset preset) = 0;
  virtual void PlayClip(HapticClip clip) = 0;

  /// The installed library; a NullHaptics until one is set.
  static Haptics& Get();
  /// Replaces the library (null installs the logging stand-in).
  static void Set(std::unique_ptr<Haptics> haptics);
};

/// No device: every call is one debug line.
class NullHaptics : public Haptics {
 public:
  void SetFallbackPreset(HapticPreset preset) override;
  void PlayClip(HapticClip clip) override;
};

/// A rumble device through SDL where one is plugged in (a game pad, a phone's vibrator); the
/// fallback preset does not apply, as every strength is a rumble.
class SdlHaptics : public Haptics {
 public:
  /// The first rumble-capable device, or null (one info line) when there is none.
  static std::unique_ptr<Haptics> Open();
  ~SdlHaptics() override;
  void SetFallbackPreset(HapticPreset) override {}
  void PlayClip(HapticClip clip) override;

 private:
  SdlHaptics() = default;
  struct Device;
  std::unique_ptr<Device> device_;
};

/// A phone's vibrator through the browser's vibration call, where the browser has one: no
/// strengths there, so a stronger clip is a longer pulse.
class BrowserVibration : public Haptics {
 public:
  /// Null outside a browser build or when the browser cannot vibrate.
  static std::unique_ptr<Haptics> Open();
  void SetFallbackPreset(HapticPreset) override {}
  void PlayClip(HapticClip clip) override;
  /// How long each clip vibrates, in milliseconds.
  static int PulseMs(HapticClip clip);
};

/// Test fake: remembers the preset and every clip played.
class RecordingHaptics : public Haptics {
 public:
  struct Pulse {
    HapticClip clip;
    HapticPreset preset;  ///< the fallback preset in force when it played
  };
  void SetFallbackPreset(HapticPreset p) override { preset = p; }
  void PlayClip(HapticClip clip) override { pulses.push_back({clip, preset}); }

  HapticPreset preset = HapticPreset::None;
  std::vector<Pulse> pulses;
};

}  // namespace platform::sdk
