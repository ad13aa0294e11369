#pragma once
// The list of every live object of one kind, for the systems that walk them all (the cameras,
// the renderers, the canvases, the pointer areas).

#include <cstddef>
#include <vector>

namespace platform {

/// A base that keeps its owner in the list of every live T from construction to destruction:
/// `class Camera : public Component, public Registered<Camera>`, whose constructor passes
/// `Registered(this)`. The list is in no particular order: a destroyed object's place goes to the
/// last one's.
template <class T>
class Registered {
 public:
  /// Every T alive, in no particular order.
  static const std::vector<T*>& All() { return List(); }

  Registered(const Registered&) = delete;
  Registered& operator=(const Registered&) = delete;

 protected:
  explicit Registered(T* self) : index_(List().size()) { List().push_back(self); }
  ~Registered() {
    std::vector<T*>& list = List();
    list[index_] = list.back();
    list[index_]->index_ = index_;
    list.pop_back();
  }

 private:
  static std::vector<T*>& List() {
    static std::vector<T*> list;
    return list;
  }

  size_t index_;
};

}  // namespace platform
