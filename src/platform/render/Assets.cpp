/*
 * Builds the sprite atlas and the set of sounds a game uses, and answers lookups by name.
 * Constructing an Assets makes it the current one and puts code-drawn images in its atlas, so a
 * placeholder exists before art is read. LoadAll then adds the sprite sheets and turns sound
 * recipes into clips whose samples are made later. Each instance remembers its predecessor in
 * previous_, and the current one hands the role back when destroyed.
 */
#include "platform/render/Assets.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/SoundSynth.h"
#include "platform/core/Log.h"
#include "platform/render/BuiltinSprites.h"
#include "platform/render/SpriteSheet.h"

namespace platform {

namespace {
Assets* current = nullptr;
// Owns the set made by Get(), which therefore lives on after that call returns.
std::unique_ptr<Assets> fallback;
}  // namespace

namespace {
/// A smooth white disc for big round shapes (dials), antialiased at its rim.
void AddDisc(SpriteAtlas& atlas, int size) {
  std::vector<uint8_t> px(static_cast<size_t>(size) * size * 4);
  const float r = size * 0.5f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float dx = x + 0.5f - r, dy = y + 0.5f - r;
      // Alpha is the distance from the pixel's centre to the rim, clamped to 0..1, which fades the
      // edge over about one pixel. With size 256, r is 128: pixel (0, 128) lies 127.501 from the
      // centre, so a is 0.499 and alpha 127.
      const float a = std::clamp(r - std::sqrt(dx * dx + dy * dy), 0.f, 1.f);
      uint8_t* p = &px[(static_cast<size_t>(y) * size + x) * 4];
      p[0] = p[1] = p[2] = 255;
      p[3] = static_cast<uint8_t>(a * 255.f);
    }
  atlas.AddImage("builtin/disc", size, size, px.data());
}

/// Magenta and black squares: what a sprite whose sheet failed to load shows, so it is seen.
void AddMissing(SpriteAtlas& atlas) {
  constexpr int kSize = 8;
  std::vector<uint8_t> px(kSize * kSize * 4);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      uint8_t* p = &px[(static_cast<size_t>(y) * kSize + x) * 4];
      // Integer division makes squares of 4 pixels: (0, 0) gives 0 and is magenta, (4, 0) gives 1
      // and is black, (4, 4) gives 2 and is magenta again.
      const bool on = ((x / 4) + (y / 4)) % 2 == 0;
      p[0] = on ? 255 : 0;
      p[1] = 0;
      p[2] = on ? 255 : 0;
      p[3] = 255;
    }
  atlas.AddImage(Assets::kMissingSprite, kSize, kSize, px.data());
}
}  // namespace

Assets::Assets() : previous_(current) {
  current = this;
  AddBuiltinSprites(atlas_);
  AddDisc(atlas_, 256);
  AddMissing(atlas_);
}

Assets::~Assets() {
  if (current == this) current = previous_;
}

Assets* Assets::Current() {
  return current;
}

Assets& Assets::Get() {
  // The constructor sets current, which is what makes the dereference below valid.
  if (!current) fallback = std::make_unique<Assets>();
  return *current;
}

std::optional<std::filesystem::path> Assets::Find() {
  char* base = SDL_GetBasePath();
  if (!base) return std::nullopt;
  // SDL's base path ends in a separator, so the first parent_path() only strips that:
  // "/opt/game/bin/" becomes "/opt/game/bin", and the second gives "/opt/game".
  const std::filesystem::path exe(base);
  SDL_free(base);
  // Beside the binary (a build or a portable folder), or the share folder of an install prefix.
  for (const std::filesystem::path& p :
       {exe / "assets", exe.parent_path().parent_path() / "share" / "orefall" / "assets"}) {
    // With an error code, an unreadable or absent folder counts as not found instead of throwing.
    std::error_code ec;
    if (std::filesystem::is_directory(p / "sprites", ec)) return p;
  }
  return std::nullopt;
}

std::filesystem::path Assets::Dir() {
  // Searched once per process; a folder that appears after the first call is not noticed.
  static const std::optional<std::filesystem::path> found = Find();
  if (found) return *found;
  char* base = SDL_GetBasePath();
  std::filesystem::path p = std::filesystem::path(base ? base : "") / "assets";
  SDL_free(base);
  return p;
}

bool Assets::LoadSprites(const std::filesystem::path& dir) {
  std::string error;
  auto images = LoadSpriteDirectory(dir, &error);
  if (!images) {
    LogError("Art could not be loaded: {}", error);
    return false;
  }
  // Pixels are unpacked by shifting, so the byte order is R, G, B, A on any machine: 0x11223344
  // becomes 11, 22, 33, 44. Nothing is added to the atlas before the whole directory has loaded.
  for (const auto& img : *images) {
    std::vector<uint8_t> bytes(img.rgba.size() * 4);
    for (size_t i = 0; i < img.rgba.size(); ++i) {
      uint32_t p = img.rgba[i];
      bytes[i * 4 + 0] = static_cast<uint8_t>(p >> 24);
      bytes[i * 4 + 1] = static_cast<uint8_t>(p >> 16);
      bytes[i * 4 + 2] = static_cast<uint8_t>(p >> 8);
      bytes[i * 4 + 3] = static_cast<uint8_t>(p);
    }
    SpriteBorder border;
    if (img.border) border = {img.border->left, img.border->bottom, img.border->right, img.border->top};
    atlas_.AddImage(img.name, img.w, img.h, bytes.data(), border);
  }
  return atlas_.Pack();
}

bool Assets::LoadSounds(const std::filesystem::path& dir) {
  std::string error;
  auto recipes = platform::LoadSoundRecipes(dir, &error);
  if (!recipes) {
    LogError("Sounds could not be made: {}", error);
    return false;
  }
  // Parsed now (a broken recipe fails the load), synthesized when first played or a slice a frame
  // ahead of need where a sound device plays them: start-up and headless runs pay only for the
  // sounds they use.
  constexpr int kRate = 44100;
  for (SoundRecipe& r : *recipes) {
    // Volume, looping and length must be read before the recipe is moved from below.
    volumes_[r.name] = r.volume;
    if (r.loop) looping_.insert(r.name);
    const int frames = SynthesizedFrames(r, kRate);
    // The clip's maker shares ownership of the recipe, because synthesis can run long after this
    // loop and its vector are gone.
    auto recipe = std::make_shared<const SoundRecipe>(std::move(r));
    if (auto clip = AudioClip::Stepwise(recipe->name, kRate, 1, frames,
                                        [recipe] { return SynthesisMaker(recipe, kRate); }))
      clips_[clip->name()] = clip;
  }
  return true;
}

bool Assets::LoadAll() {
  auto dir = Dir();
  // Both loads run before the results are combined, so broken sprites do not keep the sounds from
  // loading or their error from being logged.
  bool sprites = LoadSprites(dir / "sprites");
  bool sounds = LoadSounds(dir / "sounds");
  return sprites && sounds;
}

const Sprite* Assets::GetSprite(std::string_view name) {
  if (const Sprite* s = atlas_.Find(name)) return s;
  auto it = warned_.find(name);
  if (it == warned_.end()) {
    // Remembering the name limits the log to one line even if the sprite is asked for every frame.
    warned_.emplace(std::string(name), true);
    LogWarning("Sprite '{}' not found; drawing a placeholder", name);
  }
  return atlas_.Find(kMissingSprite);
}

AudioClipPtr Assets::GetClip(std::string_view name) const {
  auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : it->second;
}

float Assets::ClipVolume(std::string_view name) const {
  auto it = volumes_.find(name);
  return it == volumes_.end() ? 1.f : it->second;
}

bool Assets::ClipLoops(std::string_view name) const {
  return looping_.find(name) != looping_.end();
}

}  // namespace platform
