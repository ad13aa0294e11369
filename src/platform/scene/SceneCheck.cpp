/*
 * Walks a scene's components, lets each declare its required references into a fresh list, and
 * turns every unset entry into a log line and a returned record.
 */
#include "platform/scene/SceneCheck.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace platform {

std::string_view RequiredRefs::NextName(std::string_view& names) {
  const std::size_t comma = names.find(',');
  std::string_view name = names.substr(0, comma);
  // The last name leaves the list empty. Example: "panel, onClose" yields "panel" and leaves "
  // onClose", whose leading space is trimmed below.
  names = comma == std::string_view::npos ? std::string_view{} : names.substr(comma + 1);
  while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  return name;
}

std::string ComponentTypeName(const Component& c) {
  const char* mangled = typeid(c).name();
  int status = 0;
  // The demangler allocates its result with malloc, hence std::free as the deleter; if it fails,
  // the raw name is used.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                   std::free);
  std::string name = status == 0 && demangled ? demangled.get() : mangled;
  // The namespace says nothing a reader of the log needs.
  if (const auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
  return name;
}

std::vector<MissingRef> CheckScene(const Scene& scene) {
  std::vector<MissingRef> missing;
  for (const Component* c : scene.components()) {
    const GameObject* owner = c ? c->gameObject() : nullptr;
    // Components without an owner, or whose owner is about to be destroyed, are skipped.
    if (!owner || owner->pendingDestroy()) continue;
    RequiredRefs refs;
    c->DeclareRequired(refs);
    for (const RequiredRefs::Entry& e : refs.entries()) {
      if (e.set) continue;
      // The field name is copied, so the record does not depend on the view in `refs`.
      MissingRef m{ComponentTypeName(*c), owner->name, std::string(e.field)};
      LogError("Scene check: {}: {} on '{}' needs {}", scene.name(), m.component, m.object, m.field);
      missing.push_back(std::move(m));
    }
  }
  return missing;
}

}  // namespace platform
