#include "platform/particles/UiParticleRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/particles/ParticleRenderer.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/RenderContext.h"

namespace platform {

ParticleSystem* UiParticleRenderer::system() {
  if (!system_ && gameObject()) system_ = GetComponent<ParticleSystem>();
  return system_.Get();
}

void UiParticleRenderer::DrawUi(RenderContext& ctx, const UiDrawState& st) {
  ParticleSystem* ps = system();
  if (!ps || !ps->onCanvas || ps->particleCount() == 0) return;
  const Sprite* sprite = ParticleSprite(*ps);
  // The canvas draws in screen pixels from the bottom-left, the space particle positions are in;
  // the draw state adds the press scaling of a button above.
  mesh_.Build(*ps, sprite, st.offset, st.scale, DrawColor(st), st.grey, ctx.VisibleRect());
  mesh_.Draw(ctx, sprite, st.grey);
}

}  // namespace platform
