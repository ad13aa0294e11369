// Prints every object of the game's loaded scenes, shown or hidden, with what it looks like: its
// place in the tree, tag and layer, and the fields of its interface, sprite and canvas components;
// then the game's components in the order they were made (the order they wake and update in).
// Two builds that print the same tree build the same scenes (scripts/same-behaviour uses it).
// Usage: orefall_scene_dump DATA_DIR [SECONDS] [POSE]

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "app/GameApp.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

using namespace platform;

// typeid on a reference gives the component's real class, not Component. The demangled name is
// allocated with malloc, hence std::free as the deleter; if demangling fails, the raw name is
// used. The filter on "game::" in main relies on the readable form.
std::string TypeName(const Component& c) {
  const char* raw = typeid(c).name();
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(raw, nullptr, nullptr, &status), std::free);
  return status == 0 ? name.get() : raw;
}

// A fixed number of decimals keeps the output comparable as text; differences that vanish in the
// rounding do not show.
std::string V(Vector2 v) {
  char b[64];
  std::snprintf(b, sizeof b, "(%.2f,%.2f)", v.x, v.y);
  return b;
}

// Three decimals are enough to tell neighbouring 8-bit colour levels apart, as one level is about
// 0.004.
std::string C(Color c) {
  char b[64];
  std::snprintf(b, sizeof b, "(%.3f,%.3f,%.3f,%.3f)", c.r, c.g, c.b, c.a);
  return b;
}

// A missing sprite prints as "-", so that losing or gaining one shows up as a difference.
std::string SpriteName(const Sprite* s) { return s ? s->name : "-"; }

// Prints the object, then its components, then its children one level deeper, so a parent always
// comes before its subtree. Each level indents by two spaces: at depth 1 the object starts after
// two spaces and its components after four, with a "+". Hidden objects are marked but still
// followed down.
void Dump(const Transform& t, int depth) {
  const GameObject& g = *t.gameObject;
  std::printf("%*s%s%s tag=%s layer=%d pos=(%.3f,%.3f) rot=%.2f scale=(%.3f,%.3f)\n", depth * 2, "",
              g.name.c_str(), g.activeSelf() ? "" : " [hidden]", g.tag.c_str(), g.layer, t.localPosition.x,
              t.localPosition.y, t.localRotation, t.localScale.x, t.localScale.y);
  for (const auto& c : g.components()) {
    // The checks below are separate, not a chain, so a component of a derived class also prints
    // the fields of its base, and a type that none of them knows still gets a line with its name.
    // Enums and flags are printed as numbers.
    std::string line = TypeName(*c);
    if (const auto* rt = dynamic_cast<const RectTransform*>(c.get()))
      line += " anchors=" + V(rt->anchorMin) + V(rt->anchorMax) + " pivot=" + V(rt->pivot) +
              " at=" + V(rt->anchoredPosition()) + " size=" + V(rt->sizeDelta);
    if (const auto* img = dynamic_cast<const Image*>(c.get()))
      line += " sprite=" + SpriteName(img->sprite) + " color=" + C(img->color) +
              " type=" + std::to_string(static_cast<int>(img->type)) + " raycast=" + std::to_string(img->raycastTarget) +
              " aspect=" + std::to_string(img->preserveAspect);
    if (const auto* text = dynamic_cast<const Text*>(c.get()))
      line += " text=\"" + text->text() + "\" size=" + std::to_string(text->fontSize) + " color=" + C(text->color) +
              " align=" + std::to_string(static_cast<int>(text->alignment)) +
              " outline=" + std::to_string(text->outlineWidth) + " raycast=" + std::to_string(text->raycastTarget);
    if (const auto* sr = dynamic_cast<const SpriteRenderer*>(c.get()))
      line += " sprite=" + SpriteName(sr->sprite) + " order=" + std::to_string(sr->sortingOrder) + " color=" + C(sr->color);
    if (const auto* canvas = dynamic_cast<const Canvas*>(c.get()))
      line += " order=" + std::to_string(canvas->sortingOrder);
    if (const auto* button = dynamic_cast<const Button*>(c.get()))
      line += " interactable=" + std::to_string(button->interactable);
    std::printf("%*s  + %s\n", depth * 2, "", line.c_str());
  }
  // Children are printed in the order the parent holds them, so a change of sibling order changes
  // the output too.
  for (const Transform* child : t.children()) Dump(*child, depth + 1);
}

// Recurses to the root first and adds names on the way back, giving "Canvas/Shop/Price". Objects
// with the same name under one parent get the same path.
std::string Path(const Transform& t) {
  return t.parent() ? Path(*t.parent()) + "/" + t.gameObject->name : t.gameObject->name;
}

}  // namespace

// Starts the game headless, lets it run for the given time, then prints each scene twice over: as
// a tree, and as a flat list of components. A missing argument or a failed start returns 2 with no
// scene printed.
int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: orefall_scene_dump DATA_DIR [SECONDS] [POSE]\n");
    return 2;
  }
  game::AppOptions options;
  options.headless = true;
  options.dataDir = argv[1];
  // A fixed seed keeps the game's random choices from making two dumps differ.
  options.seed = 1;
  // The time decides which state is dumped, so only runs with the same value can be compared. Text
  // that is not a number becomes 0 through atof.
  options.seconds = argc > 2 ? std::atof(argv[2]) : 0.1;
  if (argc > 3) options.pose = argv[3];
  game::GameApp app(options);
  if (!app.Start()) return 2;
  app.RunHeadless(*options.seconds);
  app.engine().scenes.ForEachScene([](Scene& s) {
    std::printf("scene %s\n", s.name().c_str());
    // Roots start at depth 1, which leaves the scene's own line alone at the margin.
    for (GameObject* root : s.GetRootGameObjects()) Dump(root->transform, 1);
    // The order components wake, start and update in (their creation order).
    std::printf("scene %s: the game's components in creation order\n", s.name().c_str());
    // The tree can't show this order: two builds may have equal trees and still create their
    // components in a different sequence.
    for (const Component* c : s.components()) {
      const std::string type = TypeName(*c);
      // rfind with position 0 only tests the start of the name, so this keeps classes in the game
      // namespace and leaves out the platform's, which the tree already lists.
      if (type.rfind("game::", 0) == 0) std::printf("  %s %s\n", type.c_str(), Path(c->gameObject()->transform).c_str());
    }
  });
  app.Quit();
  return 0;
}
