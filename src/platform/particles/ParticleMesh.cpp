#include "platform/particles/ParticleMesh.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Affine2D.h"
#include "platform/core/Transform.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Sprite.h"

namespace platform {

void ParticleMesh::Build(const ParticleSystem& system, const Sprite* sprite, Vector2 offset, float scale,
                         Color tint, bool grey, const Rect& visible) {
  quads_ = 0;
  const std::vector<Particle>& particles = system.particles();
  if (particles.empty() || tint.a <= 0.f) return;
  // Sized for the list's room, not its length: the mesh grows when the list does, not at each peak.
  const size_t room = std::max(particles.size(), particles.capacity());
  if (vertices_.size() < room * 4) vertices_.resize(room * 4);
  if (indices_.size() < room * 6) {
    size_t from = indices_.size() / 6;
    indices_.resize(room * 6);
    for (size_t q = from; q < room; ++q) {
      int v = static_cast<int>(q * 4);
      int* i = &indices_[q * 6];
      i[0] = v, i[1] = v + 1, i[2] = v + 2, i[3] = v, i[4] = v + 2, i[5] = v + 3;
    }
  }

  // Local-space particles go through the emitter's transform (one matrix for all of them).
  bool local = system.simulationSpace == ParticleSimulationSpace::Local && system.transform();
  Affine2D m = local ? Affine2D::Of(*system.transform()) : Affine2D{};
  float turn = local ? system.transform()->rotation() : 0.f;
  // The larger side of the sprite is the particle's size.
  float aspectX = 0.5f, aspectY = 0.5f;
  if (sprite && sprite->width > 0 && sprite->height > 0) {
    if (sprite->width >= sprite->height)
      aspectY *= static_cast<float>(sprite->height) / sprite->width;
    else
      aspectX *= static_cast<float>(sprite->width) / sprite->height;
  }

  RenderVertex* out = vertices_.data();
  for (const Particle& p : particles) {
    Color c = p.color * tint;
    if (c.a <= 0.f || p.size <= 0.f) continue;
    if (grey) c = Desaturate(c);
    Vector2 center = offset + m(p.position) * scale;
    float hx = p.size * aspectX * scale, hy = p.size * aspectY * scale;
    float reach = hx > hy ? hx : hy;
    if (center.x + reach < visible.xMin() || center.x - reach > visible.xMax() ||
        center.y + reach < visible.yMin() || center.y - reach > visible.yMax())
      continue;
    Vector2 ax{hx, 0.f}, ay{0.f, hy};
    float angle = p.rotation + turn;
    if (angle != 0.f) {
      float r = angle * Mathf::Deg2Rad;
      float cs = std::cos(r), sn = std::sin(r);
      ax = {cs * hx, sn * hx};
      ay = {-sn * hy, cs * hy};
    }
    out[0] = {center - ax - ay, {0.f, 0.f}, c};
    // SDL's software renderer draws a quad that is exactly axis-aligned as a plain copy, which
    // drops a turned mapping: a turned quad leans by a hair so it stays two triangles.
    if (angle != 0.f) out[0].position.x += (hx + hy) * 1e-3f;
    out[1] = {center - ax + ay, {0.f, 1.f}, c};
    out[2] = {center + ax + ay, {1.f, 1.f}, c};
    out[3] = {center + ax - ay, {1.f, 0.f}, c};
    out += 4;
    ++quads_;
  }
}

void ParticleMesh::Draw(RenderContext& ctx, const Sprite* sprite, bool grey) const {
  if (quads_ == 0) return;
  ctx.DrawTriangles(sprite, vertices_.data(), quads_ * 4, indices_.data(), quads_ * 6, grey);
}

}  // namespace platform
