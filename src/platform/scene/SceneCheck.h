#pragma once
// The check after a scene build: every component names the references the game needs it to
// have (scene data, collaborators, hooks) and the check lists each one left unset, so a
// forgotten link shows as an error at load rather than as a flow that silently does nothing.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Object.h"

namespace platform {

class Component;
class Scene;

/// What one component declares in Component::DeclareRequired.
class RequiredRefs {
 public:
  template <class T>
  void Need(const char* field, const Ref<T>& ref) {
    Add(field, static_cast<bool>(ref));
  }
  template <class T>
  void Need(const char* field, const T* pointer) {
    Add(field, pointer != nullptr);
  }
  template <class Signature>
  void Need(const char* field, const std::function<Signature>& hook) {
    Add(field, static_cast<bool>(hook));
  }
  /// A reference list that must not be empty, or any other condition the component knows.
  void Need(const char* field, bool isSet) { Add(field, isSet); }

  struct Entry {
    const char* field;
    bool set;
  };
  const std::vector<Entry>& entries() const { return entries_; }

 private:
  void Add(const char* field, bool set) { entries_.push_back({field, set}); }
  std::vector<Entry> entries_;
};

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
