#pragma once
// An orthographic camera: what part of the world the screen shows.

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Rect.h"
#include "platform/core/Registered.h"

namespace platform {

/// Screen points are in pixels from the top-left corner, as pointer events give them.
class Camera : public Component, public Registered<Camera> {
 public:
  Camera();

  /// Half the view height in world units.
  float orthographicSize = 5.f;
  /// The narrowest view (width over height) the camera frames `orthographicSize` for: on a
  /// narrower screen the view keeps that width and shows more height (0: off). Keeps the sides
  /// of a scene in view on tall phones.
  float minViewAspect = 0.f;
  Color backgroundColor{0.11f, 0.13f, 0.18f, 1.f};
  /// Fill the viewport with the background before drawing (off: draw over what is there).
  bool clearWithBackground = true;
  /// Cameras draw from the lowest depth up.
  float depth = 0.f;
  /// Bit mask of the object layers this camera draws.
  uint32_t cullingMask = 0xFFFFFFFFu;
  /// Viewport as fractions of the screen, from the bottom-left corner.
  Rect viewport{0, 0, 1, 1};

  /// The enabled camera tagged "MainCamera" (lowest depth), else the first enabled camera, else null.
  static Camera* main();

  /// Viewport in screen pixels (top-left origin).
  RectInt PixelRect() const;
  int pixelWidth() const { return PixelRect().w; }
  int pixelHeight() const { return PixelRect().h; }
  float aspect() const;
  /// Half the view height actually shown: `orthographicSize`, raised to keep `minViewAspect`'s width.
  float ViewHalfHeight() const;
  /// Screen pixels per world unit.
  float PixelsPerUnit() const;
  /// The world rectangle in view.
  Rect WorldViewRect() const;

  /// Screen pixel (top-left origin) to world; z is the camera's z plus screen.z.
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  /// World to screen pixel (top-left origin); z is the distance in front of the camera.
  Vector3 WorldToScreenPoint(Vector3 world) const;
  /// Viewport fractions (0..1 from the bottom-left) to world.
  Vector3 ViewportToWorldPoint(Vector3 viewportPoint) const;
};

}  // namespace platform
