/*
 * Loads font files into memory, opens them at the sizes asked for and chooses a face for each
 * character. The first use reads the files through EnsureLoaded, and the outcome stays until a
 * path setter calls Reset. Font() serves open fonts from a cache that drops the least recently
 * used one when full. FaceFor() probes the faces through Font() and remembers its answer per code
 * point.
 */
#include "platform/render/FontLibrary.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/core/Log.h"
#include "platform/render/Assets.h"

namespace platform {

namespace {

#ifdef __EMSCRIPTEN__
// A page carries no second face: each one is a download, and the game's own covers its texts.
constexpr const char* kDejaVu = "";
#else
constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
#endif
// Enough for every label size on screen plus a tween's in-between sizes.
constexpr size_t kMaxOpenFonts = 64;

bool ReadFile(const std::string& path, std::vector<uint8_t>& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // An empty file counts as unreadable.
  return !out.empty();
}

}  // namespace

FontLibrary& FontLibrary::Get() {
  static FontLibrary library;
  return library;
}

FontLibrary::FontLibrary() {
  ttfReady_ = TTF_Init() == 0;
  if (!ttfReady_) LogError("Text: SDL_ttf did not start: {}", TTF_GetError());
}

FontLibrary::~FontLibrary() {
  // Fonts have to be closed while SDL_ttf is still running, so the cache is emptied before
  // TTF_Quit.
  open_.clear();
  if (ttfReady_) TTF_Quit();
}

void FontLibrary::Reset() {
  // Open fonts read straight from bytes_, so they go before the buffers are cleared. A pointer
  // obtained from Font() must not be used after a reset.
  open_.clear();
  lru_.clear();
  faceFor_.clear();
  for (auto& b : bytes_) b.clear();
  for (bool& o : own_) o = false;
  loaded_ = false;
  primaryLoaded_.clear();
  // Changes with each reset, so a generation noted earlier no longer matches.
  ++generation_;
}

void FontLibrary::SetPrimaryPath(std::string path) {
  primaryPath_ = std::move(path);
  Reset();
}

void FontLibrary::SetFallbackPath(std::string path) {
  fallbackPath_ = std::move(path);
  Reset();
}

void FontLibrary::SetExtensionPath(std::string path) {
  extensionPath_ = std::move(path);
  Reset();
}

void FontLibrary::SetCompanionPath(std::string path) {
  companionPath_ = std::move(path);
  Reset();
}

namespace {
/// A file that is there but not a font (cut short, replaced) counts as missing.
bool IsFont(const std::string& path, std::vector<uint8_t>& bytes) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  // The size is arbitrary, as this only tests whether the data opens. The 1 makes SDL_ttf close
  // the stream itself, on failure too.
  TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, 16) : nullptr;
  if (font) {
    TTF_CloseFont(font);
    return true;
  }
  LogWarning("Text: {} is not a font ({})", path, TTF_GetError());
  // Font() takes an empty buffer to mean that the face is unavailable.
  bytes.clear();
  return false;
}
}  // namespace

void FontLibrary::EnsureLoaded() {
  if (loaded_) return;
  // Set before the work, so a failed load is not retried, or logged again, on every call until
  // Reset().
  loaded_ = true;
  // From the game's asset folder, so an installed game finds it under share/ as a build does.
  std::string primary =
      primaryPath_.empty() ? (Assets::Dir() / "fonts" / "LilitaOne.woff2").string() : primaryPath_;
  std::string fallback = fallbackPath_.empty() ? kDejaVu : fallbackPath_;
  bool havePrimary = ReadFile(primary, bytes_[0]) && IsFont(primary, bytes_[0]);
  bool haveFallback = ReadFile(fallback, bytes_[1]) && IsFont(fallback, bytes_[1]);
  if (havePrimary) {
    primaryLoaded_ = primary;
    LogInfo("Text: using the font {}", primary);
  } else if (haveFallback) {
    // The fallback's data stands in for the primary, so text still draws; own_[0] stays false to
    // record the substitution.
    bytes_[0] = bytes_[1];
    primaryLoaded_ = fallback;
    LogWarning(
        "Text: the game font is missing (no {}); run ./scripts/setup and build again. Drawing with {} "
        "until then",
        primary, fallback);
  } else {
    LogError("Text: neither {} nor {} could be read; text is not drawn", primary, fallback);
    return;
  }
  if (!haveFallback) {
    // An empty path means no fallback is expected, so there is nothing to warn about.
    if (!fallback.empty())
      LogWarning("Text: no fallback font at {}; characters the main font lacks show as boxes", fallback);
    bytes_[1] = bytes_[0];
  }
  // own_ tells a face with its own file from one filled with a copy, which is what HasFace()
  // reports.
  own_[0] = havePrimary;
  own_[1] = haveFallback;
  // The default extension and companion go with the default primary only: they were chosen to
  // sit beside that design.
  struct Extra {
    FontFace face;
    const std::string& path;
    const char* file;
  };
  for (const Extra& x : {Extra{FontFace::Extension, extensionPath_, "LilitaOne-latin-ext.woff2"},
                         Extra{FontFace::Companion, companionPath_, "PaytoneOne-latin-ext.woff2"}}) {
    // An explicit path wins. With a custom primary and no explicit path, the result is empty and
    // the face is skipped below.
    std::string path = !x.path.empty()      ? x.path
                       : primaryPath_.empty() ? (Assets::Dir() / "fonts" / x.file).string()
                                              : std::string();
    const int f = static_cast<int>(x.face);
    if (!havePrimary || path.empty()) continue;
    own_[f] = ReadFile(path, bytes_[f]) && IsFont(path, bytes_[f]);
    if (!own_[f]) {
      bytes_[f].clear();
      LogWarning("Text: no font at {}; letters beyond Latin-1 may be drawn with {}", path, fallback);
    }
  }
}

bool FontLibrary::HasFace(FontFace face) {
  if (!ttfReady_) return false;
  EnsureLoaded();
  return own_[static_cast<int>(face)];
}

TTF_Font* FontLibrary::Font(FontFace face, int pixelSize, int outline) {
  if (!ttfReady_) return nullptr;
  EnsureLoaded();
  int f = static_cast<int>(face);
  if (bytes_[f].empty()) return nullptr;
  // Clamping comes before the key is built, so requests of 600 and 512 share one cache entry.
  pixelSize = std::clamp(pixelSize, 4, 512);
  outline = std::clamp(outline, 0, 64);
  // The outline is a setting on the font itself, so each outline width needs its own open font.
  Key key{f, pixelSize, outline};
  if (auto it = open_.find(key); it != open_.end()) {
    // splice moves the node to the front without invalidating the iterator stored in the cache
    // entry.
    lru_.splice(lru_.begin(), lru_, it->second.lru);
    return it->second.font.get();
  }
  // The stream does not copy the data, so bytes_[f] must stay unchanged while the font is open.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes_[f].data(), static_cast<int>(bytes_[f].size()));
  FontPtr font(rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr);
  if (!font) {
    LogWarning("Text: cannot open the font at size {}: {}", pixelSize, TTF_GetError());
    return nullptr;
  }
  if (outline > 0) TTF_SetFontOutline(font.get(), outline);
  // Room is made only after the new font has opened, so a failure costs no cached entry. The map
  // entry goes first because its key is read from lru_.back(). Eviction also means callers should
  // fetch fonts again rather than hold pointers across many calls.
  if (open_.size() >= kMaxOpenFonts) {
    open_.erase(lru_.back());
    lru_.pop_back();
  }
  lru_.push_front(key);
  TTF_Font* raw = font.get();
  open_.emplace(key, Open{std::move(font), lru_.begin()});
  return raw;
}

FontFace FontLibrary::FaceFor(uint32_t cp) {
  if (cp < 128) return FontFace::Primary;  // the primary face covers ASCII
  if (auto it = faceFor_.find(cp); it != faceFor_.end()) return it->second;
  FontFace face = FontFace::Primary;
  TTF_Font* primary = Font(FontFace::Primary, 32);
  // Coverage does not depend on size, so 32 serves only for probing. Faces are tried in the listed
  // order, and the first with the glyph wins.
  if (primary && !TTF_GlyphIsProvided32(primary, cp)) {
    for (FontFace next : {FontFace::Extension, FontFace::Companion, FontFace::Fallback}) {
      TTF_Font* f = Font(next, 32);
      if (f && TTF_GlyphIsProvided32(f, cp)) {
        face = next;
        break;
      }
    }
  }
  // A character that no face provides is stored as Primary too, which saves probing again until
  // Reset() clears the map.
  faceFor_.emplace(cp, face);
  return face;
}

}  // namespace platform
