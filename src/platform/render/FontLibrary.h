#pragma once
// The game's font faces (Lilita One's latin and latin-ext halves, Paytone One for the letters
// Lilita One has not drawn, DejaVu behind them), opened at the pixel sizes asked.

#include <SDL_ttf.h>

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/core/SdlHandles.h"

namespace platform {

/// Faces: the primary face; its extension, the same design for the characters the primary's
/// file leaves out (Lilita One ships latin and latin-ext as two files); the companion, a
/// kindred design for the letters that design lacks (Lilita One has no ą, ę, ś, ğ, ş, İ); and
/// the fallback that draws what none of them has.
enum class FontFace : int { Primary = 0, Fallback = 1, Extension = 2, Companion = 3 };
inline constexpr int kFontFaceCount = 4;

/// Process-wide: fonts do not depend on a window, so text can be measured headless.
class FontLibrary {
 public:
  static FontLibrary& Get();

  /// Where the primary face is looked for, before the first text is measured (later calls
  /// reopen the faces). Empty: fonts/LilitaOne.woff2 in the game's assets (Assets::Dir()).
  void SetPrimaryPath(std::string path);
  /// The fallback face; DejaVu Sans Bold by default.
  void SetFallbackPath(std::string path);
  /// The primary's extension; empty: fonts/LilitaOne-latin-ext.woff2 in the game's assets.
  /// A missing extension only means its characters come from the next face.
  void SetExtensionPath(std::string path);
  /// The companion; empty: fonts/PaytoneOne-latin-ext.woff2 in the game's assets.
  void SetCompanionPath(std::string path);

  /// The face at `pixelSize` (clamped to 4..512), drawn with an outline of `outline` pixels.
  /// Null when no face could be loaded (logged once).
  TTF_Font* Font(FontFace face, int pixelSize, int outline = 0);
  /// Which face draws the character: the first of primary, extension, companion and fallback
  /// that has it (the primary when none has).
  FontFace FaceFor(uint32_t codepoint);
  /// Whether that face was loaded from its own file (the extension and fallback may be absent).
  bool HasFace(FontFace face);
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
  std::string primaryPath_, fallbackPath_, extensionPath_, companionPath_, primaryLoaded_;
  // File bytes of each face, kept alive for the fonts opened from them.
  std::vector<uint8_t> bytes_[kFontFaceCount];
  bool own_[kFontFaceCount] = {};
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
