#pragma once
// The game's two font faces (Lilita One, with DejaVu behind it), opened at the pixel sizes asked.

#include <SDL_ttf.h>

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/core/SdlHandles.h"

namespace platform {

/// Faces: the primary face, and the fallback that draws the characters the primary lacks.
enum class FontFace : int { Primary = 0, Fallback = 1 };

/// Process-wide: fonts do not depend on a window, so text can be measured headless.
class FontLibrary {
 public:
  static FontLibrary& Get();

  /// Where the primary face is looked for, before the first text is measured (later calls
  /// reopen the faces). Empty: fonts/LilitaOne.woff2 in the game's assets (Assets::Dir()).
  void SetPrimaryPath(std::string path);
  /// The fallback face; DejaVu Sans Bold by default.
  void SetFallbackPath(std::string path);

  /// The face at `pixelSize` (clamped to 4..512), drawn with an outline of `outline` pixels.
  /// Null when no face could be loaded (logged once).
  TTF_Font* Font(FontFace face, int pixelSize, int outline = 0);
  /// Which face draws the character (the fallback when the primary lacks it and it has it).
  FontFace FaceFor(uint32_t codepoint);
  /// Bumped whenever the faces are reopened; cached layouts compare it.
  int generation() const { return generation_; }
  /// The file the primary face was loaded from (empty before the first use or when none loaded).
  const std::string& primaryLoadedFrom() const { return primaryLoaded_; }

  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

 private:
  FontLibrary();
  ~FontLibrary();
  void EnsureLoaded();
  void Reset();

  bool ttfReady_ = false;
  bool loaded_ = false;
  int generation_ = 0;
  std::string primaryPath_, fallbackPath_, primaryLoaded_;
  // File bytes of each face, kept alive for the fonts opened from them.
  std::vector<uint8_t> bytes_[2];
  using Key = std::tuple<int, int, int>;  // face, size, outline
  struct Open {
    FontPtr font;
    std::list<Key>::iterator lru;
  };
  std::map<Key, Open> open_;
  std::list<Key> lru_;
  std::map<uint32_t, FontFace> faceFor_;
};

}  // namespace platform
