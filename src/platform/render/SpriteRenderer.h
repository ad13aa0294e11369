#pragma once
// Draws one sprite at its object's transform.

#include <string_view>

#include "platform/core/Math.h"
#include "platform/render/Renderer2D.h"

namespace platform {

class SpriteAtlas;
struct Sprite;

class SpriteRenderer : public Renderer2D {
 public:
  /// Null draws nothing.
  const Sprite* sprite = nullptr;
  Color color = Color::White();
  bool flipX = false;
  bool flipY = false;

  /// Looks the sprite up by name; false (and no sprite) with a warning when it is missing.
  bool SetSprite(const SpriteAtlas& atlas, std::string_view name);

  void Draw(RenderContext& context) override;
  bool GetBounds(Rect& worldBounds) const override;
  /// Drawn size in world units (sprite size times the object's scale).
  Vector2 size() const;
};

}  // namespace platform
