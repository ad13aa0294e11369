// Drawing cost of our renderer against bare SDL_RenderCopy calls for the same quads, both into
// the software renderer in the same run: 500 world sprites, and a canvas of images and labels.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SdlHandles.h"
#include "platform/render/BuiltinSprites.h"
#include "platform/render/Camera.h"
#include "platform/render/FontLibrary.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextCache.h"
#include "platform/render/TextLayout.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace {

constexpr int kW = 540, kH = 960;
constexpr int kSprites = 500;
constexpr int kImages = 40, kTexts = 24;

// One quad of the bare baseline.
struct Quad {
  // Borrowed pointer: the texture comes from the setup's renderer or its text cache, so a quad may
  // be drawn only while that setup is alive.
  SDL_Texture* texture;
  SDL_Rect src, dst;
  SDL_Color color;
};

// Colour and alpha mods are state of the texture, not of the copy. Many quads share one atlas
// texture, so both are set again before each copy or a quad would take the tint of the one before
// it.
void DrawBare(SDL_Renderer* r, const std::vector<Quad>& quads) {
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
  for (const Quad& q : quads) {
    SDL_SetTextureColorMod(q.texture, q.color.r, q.color.g, q.color.b);
    SDL_SetTextureAlphaMod(q.texture, q.color.a);
    SDL_RenderCopy(r, q.texture, &q.src, &q.dst);
  }
  // SDL may queue copies and draw them later. Flushing here keeps the pixel work inside the
  // iteration that asked for it.
  SDL_RenderFlush(r);
}

void AddTiles(SpriteAtlas& atlas) {
  AddBuiltinSprites(atlas);
  std::vector<uint8_t> px(16 * 16 * 4);
  // Sixteen 16x16 RGBA tiles. Red rises with s to 225 and blue falls to 105, while green wraps at
  // 256, so i = 37 gives 259 and stores 3. Alpha is 0 where i is a multiple of 17, which is one
  // row plus one column: the diagonal of the tile is see-through.
  for (int s = 0; s < 16; ++s) {
    for (int i = 0; i < 16 * 16; ++i) {
      px[i * 4] = static_cast<uint8_t>(s * 15);
      px[i * 4 + 1] = static_cast<uint8_t>((i * 7) & 255);
      px[i * 4 + 2] = static_cast<uint8_t>(255 - s * 10);
      px[i * 4 + 3] = (i % 17 == 0) ? 0 : 255;
    }
    atlas.AddImage("tile" + std::to_string(s), 16, 16, px.data());
  }
  atlas.Pack();
}

// The world: a camera over kSprites sprites at seeded places, all in view.
struct WorldSetup {
  Engine engine;
  SpriteAtlas atlas;
  std::unique_ptr<Renderer> renderer = Renderer::CreateSoftware(kW, kH);
  std::vector<Quad> quads;

  // The order matters: the atlas is packed before the scene looks up its tiles, and the scene is
  // loaded and drawn once before the baseline quads are worked out from its camera and sprites.
  WorldSetup() {
    AddTiles(atlas);
    engine.scenes.Register(0, "bench", [&](Scene& s) {
      // Taking 8 as half the view height, 960 / 16 gives 60 pixels a unit and a view of 9 by 16
      // units. Centres within 4 and 7.5 then leave just the half unit that a one-unit sprite needs
      // at each edge.
      s.CreateGameObject("Camera")->AddComponent<Camera>()->orthographicSize = 8;
      // A fixed seed, because each sprite benchmark builds its own world and both must draw the
      // same places.
      std::mt19937 rng(7);
      std::uniform_real_distribution<float> x(-4.f, 4.f), y(-7.5f, 7.5f);
      for (int i = 0; i < kSprites; ++i) {
        GameObject* g = s.CreateGameObject("Sprite");
        g->transform.localPosition = {x(rng), y(rng), 0};
        auto* r = g->AddComponent<SpriteRenderer>();
        r->sprite = atlas.Find("tile" + std::to_string(i % 16));
        // Neighbours in creation order land in different layers, so the draw order differs from
        // the creation order.
        r->sortingOrder = i % 3;
      }
    });
    engine.scenes.LoadScene(0);
    // One untimed frame, so that first-draw work stays out of the measured loops.
    renderer->Render(engine.scenes);
    // The same quads for the baseline, in our draw order.
    Camera* cam = Camera::main();
    SDL_Texture* tex = renderer->AtlasTexture(atlas);
    std::vector<SpriteRenderer*> sprites;
    // The camera is a root object too; it has no SpriteRenderer and drops out here.
    for (GameObject* g : engine.scenes.GetSceneAt(0)->GetRootGameObjects())
      if (auto* r = g->GetComponent<SpriteRenderer>()) sprites.push_back(r);
    // The sort must be stable: sprites of equal sortingOrder keep their root order, which decides
    // who covers whom where tiles overlap.
    std::stable_sort(sprites.begin(), sprites.end(),
                     [](auto* a, auto* b) { return a->sortingOrder < b->sortingOrder; });
    float ppu = cam->PixelsPerUnit();
    for (SpriteRenderer* r : sprites) {
      Vector3 s = cam->WorldToScreenPoint(r->transform()->position());
      // Each sprite is drawn as a square one world unit wide, cut to whole pixels. At 60 pixels a
      // unit, a centre at x = 270 puts the left edge at 240.
      int size = static_cast<int>(ppu);
      const RectInt& src = r->sprite->rect;
      quads.push_back({tex,
                       {src.x, src.y, src.w, src.h},
                       {static_cast<int>(s.x) - size / 2, static_cast<int>(s.y) - size / 2, size, size},
                       {255, 255, 255, 255}});
    }
  }
};

// A canvas: kImages simple images in a grid and kTexts labels with outlines.
struct CanvasSetup {
  Engine engine;
  SpriteAtlas atlas;
  std::unique_ptr<Renderer> renderer = Renderer::CreateSoftware(kW, kH);
  // Declared after renderer, so it is destroyed first, while the renderer whose SDL handle it was
  // given still exists.
  std::unique_ptr<TextCache> bareText;
  std::vector<Quad> quads;

  CanvasSetup() {
    AddTiles(atlas);
    // The scene callback fills these through references to locals, so scene 0 must not be loaded
    // again once this constructor has returned.
    std::vector<RectTransform*> images, texts;
    engine.scenes.Register(0, "bench", [&](Scene& s) {
      GameObject* root = s.CreateGameObject("Canvas");
      root->AddComponent<Canvas>();
      for (int i = 0; i < kImages; ++i) {
        GameObject* g = s.CreateGameObject("Image", &root->transform);
        auto* rt = g->AddComponent<RectTransform>();
        rt->sizeDelta = {200, 150};
        // Five columns and eight rows, 200 apart: i = 7 lands at (-200, 600).
        rt->SetAnchoredPosition({-400.f + (i % 5) * 200.f, 800.f - (i / 5) * 200.f});
        auto* img = g->AddComponent<Image>();
        img->sprite = atlas.Find("tile" + std::to_string(i % 16));
        img->color = Color(0.9f, 0.8f, 0.7f, 1.f);
        images.push_back(rt);
      }
      for (int i = 0; i < kTexts; ++i) {
        GameObject* g = s.CreateGameObject("Text", &root->transform);
        auto* rt = g->AddComponent<RectTransform>();
        rt->sizeDelta = {320, 80};
        // Three columns, 340 apart, and eight rows: i = 4 lands at (0, 560).
        rt->SetAnchoredPosition({-340.f + (i % 3) * 340.f, 760.f - (i / 3) * 200.f});
        auto* t = g->AddComponent<Text>("Level " + std::to_string(i * 37));
        t->fontSize = 56;
        t->alignment = TextAnchor::MiddleCenter;
        t->outlineWidth = 4;
        texts.push_back(rt);
      }
    });
    engine.scenes.LoadScene(0);
    renderer->Render(engine.scenes);

    SDL_Texture* tex = renderer->AtlasTexture(atlas);
    for (int i = 0; i < kImages; ++i) {
      RectInt b = images[i]->ScreenBounds();
      const RectInt& src = atlas.Find("tile" + std::to_string(i % 16))->rect;
      // The tint is the scene's 0.9, 0.8, 0.7 as bytes: 229.5, 204 and 178.5 brought to whole
      // numbers. Change both together.
      quads.push_back({tex, {src.x, src.y, src.w, src.h}, {b.x, b.y, b.w, b.h}, {230, 204, 178, 255}});
    }
    // Labels pre-rasterized once, as any cache would: outline then fill, centred in the box.
    bareText = std::make_unique<TextCache>(renderer->sdl());
    for (int i = 0; i < kTexts; ++i) {
      RectInt b = texts[i]->ScreenBounds();
      std::string s = "Level " + std::to_string(i * 37);
      // Half the scene's font size, 56 to 28 pixels; the outline is halved likewise, from 4 to the
      // 2 passed below.
      int px = static_cast<int>(56 * 0.5f);
      const TextCache::Entry* outline = bareText->Get(FontFace::Primary, px, 2, s);
      const TextCache::Entry* fill = bareText->Get(FontFace::Primary, px, 0, s);
      // A label that could not be made is left out whole, which also lowers the baseline's
      // draw_calls.
      if (!outline || !fill) continue;
      int cx = b.x + b.w / 2, cy = b.y + b.h / 2;
      // Outline before fill, so the fill lies on top. With all labels present the list holds 40 +
      // 24 * 2 = 88 quads.
      quads.push_back({outline->texture,
                       {outline->x, outline->y, outline->w, outline->h},
                       {cx - outline->w / 2, cy - outline->h / 2, outline->w, outline->h},
                       {26, 18, 23, 255}});
      quads.push_back({fill->texture,
                       {fill->x, fill->y, fill->w, fill->h},
                       {cx - fill->w / 2, cy - fill->h / 2, fill->w, fill->h},
                       {255, 255, 255, 255}});
    }
  }
};

// The setup is built before the loop and so is not timed; the counter tells of the last frame
// only.
void BM_Sprites_Ours(benchmark::State& state) {
  WorldSetup w;
  for (auto _ : state) w.renderer->Render(w.engine.scenes);
  state.counters["draw_calls"] = static_cast<double>(w.renderer->lastDrawCalls());
}

void BM_Sprites_BareSdl(benchmark::State& state) {
  WorldSetup w;
  for (auto _ : state) DrawBare(w.renderer->sdl(), w.quads);
  state.counters["draw_calls"] = static_cast<double>(w.quads.size());
}

void BM_Canvas_Ours(benchmark::State& state) {
  CanvasSetup c;
  for (auto _ : state) c.renderer->Render(c.engine.scenes);
  state.counters["draw_calls"] = static_cast<double>(c.renderer->lastDrawCalls());
}

void BM_Canvas_BareSdl(benchmark::State& state) {
  CanvasSetup c;
  for (auto _ : state) DrawBare(c.renderer->sdl(), c.quads);
  state.counters["draw_calls"] = static_cast<double>(c.quads.size());
}

// These function names are the keys that main() looks up. Renaming one, or adding arguments that
// extend its name, makes its ratio line vanish.
BENCHMARK(BM_Sprites_Ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Sprites_BareSdl)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Canvas_Ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Canvas_BareSdl)->Unit(benchmark::kMicrosecond);

// Remembers each benchmark's time per iteration so the ratios can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> timeUs;
  // Aggregate rows such as means are skipped, and a repeated name keeps its last run. The times
  // are microseconds only because each benchmark is registered with that unit. The base call still
  // prints the usual table.
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration) timeUs[r.benchmark_name()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto ratio = [&](const char* what, const char* ours, const char* bare) {
    auto o = reporter.timeUs.find(ours), b = reporter.timeUs.find(bare);
    // A filter on the command line can leave out either side; then no ratio is printed. The last
    // test also prevents division by zero.
    if (o == reporter.timeUs.end() || b == reporter.timeUs.end() || b->second <= 0) return;
    std::printf("%-28s ours %9.1f us   bare SDL %9.1f us   ratio %.2f\n", what, o->second, b->second,
                o->second / b->second);
  };
  ratio("500 sprites", "BM_Sprites_Ours", "BM_Sprites_BareSdl");
  ratio("canvas (images + labels)", "BM_Canvas_Ours", "BM_Canvas_BareSdl");
  benchmark::Shutdown();
  return 0;
}
