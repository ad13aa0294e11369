/*
 * Builds a small scene around a component with required fields, leaves some unset, and checks what
 * the scene check reports. Each case registers a builder, and loading the scene runs it and then
 * the check. The findings are read back twice, as a list from the scene manager and as error lines
 * in the captured log, and the two must agree in number.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneCheck.h"
#include "platform/scene/SceneManager.h"

using namespace platform;

namespace {

/// A component with one of each kind of reference the check knows.
class Needy : public Component {
 public:
  Ref<GameObject> panel;
  const GameObject* pointer = nullptr;
  std::function<void()> hook;
  std::vector<int> list;
  std::string text;

  // The names listed here are the ones the report gives back, in this order, so the expected lists
  // below must follow it.
  void DeclareRequired(RequiredRefs& r) const override { OREFALL_NEEDS(r, panel, pointer, hook, list, text); }
};

}  // namespace

TEST(SceneCheckTest, EachUnsetReferenceIsNamedWithItsComponentAndObjectAfterTheBuild) {
  struct Case {
    const char* name;
    // Runs inside the scene builder, after the component is added; what it leaves alone keeps its
    // empty default.
    std::function<void(Needy&, GameObject& other)> set;
    std::vector<std::string> missing;
  };
  const std::vector<Case> cases = {
      {"nothing set", [](Needy&, GameObject&) {}, {"panel", "pointer", "hook", "list", "text"}},
      {"everything set",
       [](Needy& n, GameObject& o) {
         n.panel = &o;
         n.pointer = &o;
         n.hook = [] {};
         n.list = {1};
         n.text = "x";
       },
       {}},
      {"only the hook left out",
       [](Needy& n, GameObject& o) {
         n.panel = &o;
         n.pointer = &o;
         n.list = {1};
         n.text = "x";
       },
       {"hook"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    LogCapture log;
    engine.scenes.Register(0, "Checked", [&](Scene& s) {
      GameObject* other = s.CreateGameObject("Other");
      // Hidden objects are checked too: their components are the ones that never wake.
      GameObject* holder = s.CreateGameObject("Holder");
      // Switched off before the component is added, so the component never gets an active object
      // to wake on.
      holder->SetActive(false);
      c.set(*holder->AddComponent<Needy>(), *other);
    });
    engine.scenes.LoadScene(0);
    std::vector<MissingRef> expected;
    for (const std::string& field : c.missing) expected.push_back({"Needy", "Holder", field});
    // Compares whole entries in order, so an extra or repeated finding fails too.
    EXPECT_EQ(engine.scenes.lastSceneCheck(), expected);
    // Counts every error line, so a fully set component must load without one.
    EXPECT_EQ(log.CountLevel(spdlog::level::err), static_cast<int>(c.missing.size()));
    if (!c.missing.empty()) {
      EXPECT_EQ(log.Count("Scene check: Checked: Needy on 'Holder' needs"),
                static_cast<int>(c.missing.size()));
    }
  }
}
