#pragma once
// A store that passes every call to another and says when a write has been committed.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/store/KeyValueStore.h"

namespace platform {

/// The browser build keeps its save file in memory and copies it to the browser's storage
/// after commits; this is how it hears of them. `onCommit` runs after each write outside a
/// batch and after the outermost EndBatch of a batch that wrote something (the engine opens one
/// every frame), once the inner store has taken the writes.
class CommitWatch final : public KeyValueStore {
 public:
  CommitWatch(std::unique_ptr<KeyValueStore> inner, std::function<void()> onCommit)
      : inner_(std::move(inner)), onCommit_(std::move(onCommit)) {}

  KeyValueStore& inner() { return *inner_; }

  int GetInt(std::string_view key, int def) override { return inner_->GetInt(key, def); }
  std::string GetString(std::string_view key, std::string_view def) override { return inner_->GetString(key, def); }
  void SetInt(std::string_view key, int value) override {
    inner_->SetInt(key, value);
    Wrote();
  }
  void SetString(std::string_view key, std::string_view value) override {
    inner_->SetString(key, value);
    Wrote();
  }
  void BeginBatch() override {
    ++depth_;
    inner_->BeginBatch();
  }
  void EndBatch() override {
    inner_->EndBatch();
    if (depth_ > 0) --depth_;
    if (depth_ == 0 && wrote_) Committed();
  }

 private:
  void Wrote() {
    wrote_ = true;
    if (depth_ == 0) Committed();
  }
  void Committed() {
    wrote_ = false;
    if (onCommit_) onCommit_();
  }

  std::unique_ptr<KeyValueStore> inner_;
  std::function<void()> onCommit_;
  int depth_ = 0;
  bool wrote_ = false;  ///< a write since the last commit was told
};

}  // namespace platform
