#pragma once
// The persistent key-value store of integers and texts that holds all player progress.

#include <string>
#include <string_view>

namespace platform {

/// One value per text key. Reads name a default, returned when the key was never written or holds
/// a value of the other type. Every write is committed by the time the call returns.
class KeyValueStore {
 public:
  virtual ~KeyValueStore() = default;

  virtual int GetInt(std::string_view key, int def) = 0;
  virtual void SetInt(std::string_view key, int value) = 0;
  virtual std::string GetString(std::string_view key, std::string_view def) = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
};

}  // namespace platform
