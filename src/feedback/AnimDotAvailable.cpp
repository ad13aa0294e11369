/*
 * Counts `wait` down by frame time, then fades the image's alpha to zero and back with a tween
 * whose completion sets `wait` again. With a 5 s wait and two 1 s legs, a blink starts about every
 * 7 s.
 */
#include "feedback/AnimDotAvailable.h"

#include "platform/Engine.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"

namespace game {

using namespace platform;

namespace {
constexpr float kWait = 5.f;
constexpr float kFadeSeconds = 1.f;
}  // namespace

void AnimDotAvailable::Start() {
  image_ = GetComponent<Image>();
  if (image_) color_ = image_->color;
  wait = kWait;
}

void AnimDotAvailable::Update() {
  if (wait > 0.f) wait -= Engine::Get().time.deltaTime;
  if (wait > 0.f || !image_ || blink_.IsActive()) return;
  Image* img = image_;
  Color faded = color_;
  faded.a = 0.f;
  // Out and back in: two yoyo legs.
  blink_ = Tweens::DOColor(
               img, [img] { return img->color; }, [img](Color c) { img->color = c; }, faded, kFadeSeconds)
               .SetLoops(2, LoopType::Yoyo)
               .OnComplete([this] { wait = kWait; });
}

// The tween's callbacks hold `this` and the image, so it must not outlive them.
void AnimDotAvailable::OnDestroy() { blink_.Kill(); }

}  // namespace game
