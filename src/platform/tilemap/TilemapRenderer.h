#pragma once
// Draws the tiles of the Tilemap on the same object.

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/core/Object.h"
#include "platform/core/Rect.h"
#include "platform/render/Renderer2D.h"

namespace platform {

class SpriteAtlas;
class TileBase;
class Tilemap;
struct Sprite;

/// Each tile's sprite (looked up in `atlas` by TileBase::sprite) fills its cell, tinted by the
/// tile's colour, the cell's colour and the map's colour. Cells outside the camera's view are
/// skipped. A sprite missing from the atlas is reported once and its cells stay empty.
class TilemapRenderer : public Renderer2D {
 public:
  /// Where the tiles' sprites live; nothing is drawn without one.
  const SpriteAtlas* atlas = nullptr;

  void Draw(RenderContext& context) override;
  /// The map's cell bounds in world space; false for an empty map.
  bool GetBounds(Rect& worldBounds) const override;
  /// Cells drawn by the last Draw (after culling).
  int lastDrawnCells() const { return lastDrawn_; }

 private:
  Tilemap* map() const;
  const Sprite* SpriteOf(const TileBase* tile);

  mutable Ref<Tilemap> map_;
  const SpriteAtlas* cachedFor_ = nullptr;
  std::unordered_map<const TileBase*, const Sprite*> sprites_;
  std::unordered_set<std::string> missing_;
  int lastDrawn_ = 0;
};

}  // namespace platform
