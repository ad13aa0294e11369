#pragma once
// The game's loaded art and sound: one sprite atlas and the synthesized clips, found by name.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/audio/AudioClip.h"
#include "platform/render/SpriteAtlas.h"

namespace platform {

class Assets {
 public:
  Assets();
  ~Assets();
  Assets(const Assets&) = delete;
  Assets& operator=(const Assets&) = delete;

  /// The assets of the running game (the last one created and still alive); null before.
  static Assets* Current();
  /// Current(), creating an empty set when there is none yet (tests that never load art).
  static Assets& Get();

  /// The asset folder: `assets/` beside the executable, else `share/orefall/assets` of the
  /// install prefix the executable's `bin/` sits in; nothing else (never the source tree).
  static std::optional<std::filesystem::path> Find();
  /// Find(), or the folder beside the executable where it should have been.
  static std::filesystem::path Dir();

  /// Loads every sprite sheet and packs the atlas; false (one clear error) when a sheet is broken.
  bool LoadSprites(const std::filesystem::path& dir);
  /// Synthesizes every sound recipe; false (one clear error) when a recipe is broken.
  bool LoadSounds(const std::filesystem::path& dir);
  /// Both of the above from Dir().
  bool LoadAll();

  SpriteAtlas& atlas() { return atlas_; }
  /// Shown in place of a sprite that is missing.
  static constexpr const char* kMissingSprite = "builtin/missing";
  /// The sprite of that name, or the placeholder with one warning per missing name.
  const Sprite* GetSprite(std::string_view name);
  /// The clip of that name, or null.
  AudioClipPtr GetClip(std::string_view name) const;
  /// Playback volume a recipe asks for (1 when unknown).
  float ClipVolume(std::string_view name) const;
  /// Whether the recipe of that name loops (music).
  bool ClipLoops(std::string_view name) const;
  const std::map<std::string, AudioClipPtr, std::less<>>& clips() const { return clips_; }

 private:
  SpriteAtlas atlas_;
  std::map<std::string, AudioClipPtr, std::less<>> clips_;
  std::map<std::string, float, std::less<>> volumes_;
  std::set<std::string, std::less<>> looping_;
  std::map<std::string, bool, std::less<>> warned_;
  Assets* previous_ = nullptr;
};

}  // namespace platform
