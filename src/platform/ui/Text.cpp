#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/RenderContext.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace platform {

void Text::Assign(std::string_view value) const {
  if (value == text_) return;
  text_.assign(value.data(), value.size());  // keeps the buffer of a label that changes often
  // No layout pass: no rectangle sizes itself to its text (the glyphs are laid out again at the
  // next draw, keyed on the version), and a counter that changes on every coin of a sale would
  // lay out every canvas on every frame.
  ++textVersion_;
}

void Text::SetText(std::string_view value) {
  hasMessage_ = false;
  Assign(value);
}

void Text::SetMessage(Message message) {
  // A label set to the same message every frame resolves it only when the language changes.
  if (hasMessage_ && message == message_) {
    RefreshMessage();
    return;
  }
  message_ = std::move(message);
  hasMessage_ = true;
  messageLanguage_ = 0;
  RefreshMessage();
}

void Text::RefreshMessage() const {
  if (!hasMessage_) return;
  uint64_t now = Localization::Get().version();
  if (now == messageLanguage_) return;
  messageLanguage_ = now;
  Assign(message_.Resolve());
}

const std::string& Text::text() const {
  RefreshMessage();
  return text_;
}

float Text::ScreenScale() const {
  Vector3 s = transform()->lossyScale();
  float k = std::fabs(s.y);
  return k > 1e-6f ? k : 1e-6f;
}

const TextLayout& Text::CurrentLayout() {
  RefreshMessage();
  RectTransform* rt = rectTransform();
  Rect r = rt ? rt->rect() : Rect{};
  float k = ScreenScale();
  LayoutKey key;
  key.textVersion = textVersion_;
  key.maxPixels = std::max(1, static_cast<int>(std::lround(fontSize * k)));
  key.minPixels = std::clamp(static_cast<int>(std::lround(minSize * k)), 1, key.maxPixels);
  key.boxW = static_cast<int>(std::lround(r.width * k));
  key.boxH = static_cast<int>(std::lround(r.height * k));
  key.wrap = wrap;
  key.bestFit = bestFit;
  key.richText = richText;
  key.lineSpacing = lineSpacing;
  key.fontGeneration = FontLibrary::Get().generation();
  if (haveLayout_ && key == key_) return layout_;

  TextLayoutOptions o;
  o.wrapWidth = wrap ? static_cast<float>(key.boxW) : 0.f;
  o.richText = richText;
  o.lineSpacing = lineSpacing;
  auto build = [&](TextLayout& into, int px) {
    o.pixelSize = px;
    TextLayout::BuildInto(into, text_, o);
  };
  auto fits = [&](const TextLayout& l) { return l.height <= key.boxH + 0.5f && l.width <= key.boxW + 0.5f; };
  build(layout_, key.maxPixels);
  if (bestFit && !fits(layout_) && key.minPixels < key.maxPixels) {
    // Largest size that fits: sizes shrink monotonically enough for a bisection. The trial
    // layouts keep their buffers between calls.
    thread_local TextLayout best, trial;
    int lo = key.minPixels, hi = key.maxPixels - 1;
    build(best, lo);
    while (lo < hi) {
      int mid = (lo + hi + 1) / 2;
      build(trial, mid);
      if (fits(trial)) {
        lo = mid;
        std::swap(best, trial);
      } else {
        hi = mid - 1;
      }
    }
    if (best.pixelSize != lo) build(best, lo);
    std::swap(layout_, best);
  }
  unitsPerPixel_ = 1.f / k;
  key_ = key;
  haveLayout_ = true;
  return layout_;
}

Vector2 Text::PreferredSize() {
  RefreshMessage();
  TextLayoutOptions o;
  float k = ScreenScale();
  o.pixelSize = std::max(1, static_cast<int>(std::lround(fontSize * k)));
  o.richText = richText;
  o.lineSpacing = lineSpacing;
  thread_local TextLayout l;
  TextLayout::BuildInto(l, text_, o);
  return {l.width / k, l.height / k};
}

void Text::DrawUi(RenderContext& ctx, const UiDrawState& st) {
  RefreshMessage();
  if (text_.empty()) return;
  RectTransform* rt = rectTransform();
  if (!rt) return;
  Color c = DrawColor(st);
  if (c.a <= 0.f) return;
  const TextLayout& layout = CurrentLayout();
  if (layout.segments.empty()) return;
  Rect r = rt->rect();
  Frame f = DrawFrame(st);
  float k = ScreenScale();
  float outlinePx = outlineWidth > 0.f ? std::max(1.f, std::round(outlineWidth * k)) : 0.f;
  ctx.DrawTextLayout(layout, {r.width * k, r.height * k}, f.At(r.xMin(), r.yMin()), f.At(r.xMin(), r.yMax()),
                     f.At(r.xMax(), r.yMin()), alignment, c, outlinePx, outlineColor, st.grey);
}

}  // namespace platform
