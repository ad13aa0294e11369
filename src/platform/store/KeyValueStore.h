#pragma once
// The persistent key-value store of integers and texts that holds all player progress.

#include <string>
#include <string_view>

namespace platform {

/// One value per text key. Reads name a default, returned when the key was never written or holds
/// a value of the other type. Every write is committed by the time the call returns, or kept in
/// memory (and read back) until the store can commit it.
class KeyValueStore {
 public:
  virtual ~KeyValueStore() = default;

  virtual int GetInt(std::string_view key, int def) = 0;
  virtual void SetInt(std::string_view key, int value) = 0;
  virtual std::string GetString(std::string_view key, std::string_view def) = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;

  /// Writes between BeginBatch and the matching EndBatch are committed together or not at all
  /// (a claim and its date, a purchase and its price). Batches nest; the outermost one commits.
  virtual void BeginBatch() {}
  virtual void EndBatch() {}
};

/// BeginBatch for the scope's lifetime; a null store is allowed.
class StoreBatch {
 public:
  explicit StoreBatch(KeyValueStore* store) : store_(store) {
    if (store_) store_->BeginBatch();
  }
  ~StoreBatch() {
    if (store_) store_->EndBatch();
  }
  StoreBatch(const StoreBatch&) = delete;
  StoreBatch& operator=(const StoreBatch&) = delete;

 private:
  KeyValueStore* store_;
};

}  // namespace platform
