#pragma once
// The enabled components of one kind, in the order they were enabled (the picks in the mine, the
// shown close buttons).

#include <algorithm>
#include <vector>

namespace game {

/// A base that gives T a list of its enabled objects: `class BackKey : public Component,
/// public EnabledList<BackKey>`, whose OnEnable calls Enlist(this) and OnDisable Unlist(this).
template <class T>
class EnabledList {
 public:
  /// The enabled ones, the earliest enabled first.
  static const std::vector<T*>& Enabled() { return List(); }

 protected:
  static void Enlist(T* self) { List().push_back(self); }
  static void Unlist(T* self) { std::erase(List(), self); }

 private:
  static std::vector<T*>& List() {
    static std::vector<T*> list;
    return list;
  }
};

}  // namespace game
