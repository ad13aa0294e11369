#pragma once
// The check after a scene build: every component names the references the game needs it to
// have (scene data, collaborators, hooks) and the check lists each one left unset, so a
// forgotten link shows as an error at load rather than as a flow that silently does nothing.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"

namespace platform {

class Component;
class Scene;

/// What one component declares in Component::DeclareRequired. Field names are kept as given:
/// literals (OREFALL_NEEDS writes them).
class RequiredRefs {
 public:
  template <class T>
  void Need(std::string_view field, const Ref<T>& ref) {
    Add(field, static_cast<bool>(ref));
  }
  template <class T>
  void Need(std::string_view field, const T* pointer) {
    Add(field, pointer != nullptr);
  }
  template <class Signature>
  void Need(std::string_view field, const std::function<Signature>& hook) {
    Add(field, static_cast<bool>(hook));
  }
  /// A list that must not be empty.
  template <class T, class A>
  void Need(std::string_view field, const std::vector<T, A>& list) {
    Add(field, !list.empty());
  }
  /// A text that must not be empty.
  void Need(std::string_view field, const std::string& text) { Add(field, !text.empty()); }
  /// Any other condition the component knows.
  void Need(std::string_view field, bool isSet) { Add(field, isSet); }

  /// Each of `refs`, named by `names` in order ("a, b, c": OREFALL_NEEDS writes both).
  template <class... Refs>
  void NeedEach(std::string_view names, const Refs&... refs) {
    (Need(NextName(names), refs), ...);
  }

  struct Entry {
    std::string_view field;
    bool set;
  };
  const std::vector<Entry>& entries() const { return entries_; }

 private:
  void Add(std::string_view field, bool set) { entries_.push_back({field, set}); }
  /// The first name of a comma-separated list, which loses it.
  static std::string_view NextName(std::string_view& names);
  std::vector<Entry> entries_;
};

/// A component's DeclareRequired in one line: every field named must be set (a reference, a
/// pointer, a hook, a list or a text that is not empty): OREFALL_NEEDS(r, panel, onClose).
#define OREFALL_NEEDS(r, ...) (r).NeedEach(#__VA_ARGS__, __VA_ARGS__)

/// One required reference left unset.
struct MissingRef {
  std::string component;
  std::string object;
  std::string field;
  bool operator==(const MissingRef&) const = default;
};

/// The readable type name of a component (for the check's lines).
std::string ComponentTypeName(const Component& c);

/// Every required reference left unset in `scene`, inactive objects included. Each is logged as
/// an error line "Scene check: <scene>: <component> on '<object>' needs <field>".
std::vector<MissingRef> CheckScene(const Scene& scene);

}  // namespace platform
