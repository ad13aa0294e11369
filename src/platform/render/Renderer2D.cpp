/*
 * Tracks live renderers in one unordered list, where each holds its own slot number so that it can
 * leave without a search.
 */
#include "platform/render/Renderer2D.h"

namespace platform {

namespace {
std::vector<Renderer2D*>& Registry() {
  static std::vector<Renderer2D*> renderers;
  return renderers;
}
}  // namespace

Renderer2D::Renderer2D() {
  registryIndex_ = Registry().size();
  Registry().push_back(this);
}

Renderer2D::~Renderer2D() {
  auto& r = Registry();
  // The last entry moves into the freed slot and learns its new index; for the last entry itself,
  // both assignments change nothing.
  r[registryIndex_] = r.back();
  r[registryIndex_]->registryIndex_ = registryIndex_;
  r.pop_back();
}

const std::vector<Renderer2D*>& Renderer2D::All() {
  return Registry();
}

}  // namespace platform
