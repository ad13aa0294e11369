#pragma once
// Base of everything a camera draws in the world (sprites, tile maps, particles).

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Rect.h"
#include "platform/core/Registered.h"

namespace platform {

class RenderContext;

/// Drawn by every camera whose culling mask has the object's layer, ordered by
/// (sortingLayer, sortingOrder, creation). Hidden objects and disabled renderers are skipped.
class Renderer2D : public Component, public Registered<Renderer2D> {
 public:
  Renderer2D();

  int sortingLayer = 0;
  int sortingOrder = 0;

  /// Draws in world space (the context's space is the camera's view of the world).
  virtual void Draw(RenderContext& context) = 0;
  /// World bounds for culling; false when unknown (then it is always drawn).
  virtual bool GetBounds(Rect& /*worldBounds*/) const { return false; }
};

}  // namespace platform
