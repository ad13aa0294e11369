#pragma once
// An in-memory key-value store for tests, with the same read rules as the SQLite one.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <variant>

#include "platform/store/KeyValueStore.h"

namespace platform {

class MemoryStore final : public KeyValueStore {
 public:
  /// What a key can hold: the storage classes of SQLite (null, integer, real, text).
  using Value = std::variant<std::monostate, std::int64_t, double, std::string>;

  int GetInt(std::string_view key, int def) override;
  void SetInt(std::string_view key, int value) override;
  std::string GetString(std::string_view key, std::string_view def) override;
  void SetString(std::string_view key, std::string_view value) override;

  /// Puts any value under `key`, also one the game would never write (a real, a null, an integer
  /// beyond 32 bits), so that tests can reach the wrong-type paths.
  void SetRaw(std::string_view key, Value value);
  /// The value under `key`, if any.
  const Value* FindRaw(std::string_view key) const;
  std::size_t Size() const { return values_.size(); }

 private:
  void WarnWrongType(std::string_view key, std::string_view held, std::string_view asked);

  std::map<std::string, Value, std::less<>> values_;
  std::set<std::string, std::less<>> warnedKeys_;
};

}  // namespace platform
