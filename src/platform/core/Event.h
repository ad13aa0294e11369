#pragma once
// A list of handlers called in the order they were added; removable by handle.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace platform {

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  uint64_t Add(Handler h) {
    handlers_.push_back({++nextId_, std::move(h)});
    return nextId_;
  }
  void Remove(uint64_t id) {
    for (auto& e : handlers_)
      if (e.first == id) e.second = nullptr;
  }
  void RemoveAll() { handlers_.clear(); }
  /// Calls every handler; handlers added meanwhile wait for the next call.
  void Invoke(Args... args) {
    size_t n = handlers_.size();
    for (size_t i = 0; i < n && i < handlers_.size(); ++i) {
      auto h = handlers_[i].second;  // copy: the handler may remove itself
      if (h) h(args...);
    }
    std::erase_if(handlers_, [](auto& e) { return !e.second; });
  }
  bool empty() const { return handlers_.empty(); }
  size_t size() const { return handlers_.size(); }

 private:
  std::vector<std::pair<uint64_t, Handler>> handlers_;
  uint64_t nextId_ = 0;
};

}  // namespace platform
