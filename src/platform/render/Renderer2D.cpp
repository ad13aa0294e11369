/*
 * Hands each new renderer's own pointer to its Registered base.
 */
#include "platform/render/Renderer2D.h"

namespace platform {

Renderer2D::Renderer2D() : Registered(this) {}

}  // namespace platform
