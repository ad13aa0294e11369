/*
 * Keeps typed values in a map and reads them back strictly by kind. Both setters go through
 * SetRaw, which replaces whatever kind was there. A getter never converts: a missing key gives the
 * default silently, a value of another kind gives it with a warning.
 */
#include "platform/store/MemoryStore.h"

#include <limits>

#include "platform/core/Log.h"

namespace platform {

namespace {

std::string_view KindName(const MemoryStore::Value& value) {
  // The cases follow the order of the alternatives in Value and must change with it.
  switch (value.index()) {
    case 0:
      return "null";
    case 1:
      return "an integer";
    case 2:
      return "a real";
    default:
      return "a text";
  }
}

}  // namespace

int MemoryStore::GetInt(std::string_view key, int def) {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  if (const auto* i = std::get_if<std::int64_t>(&it->second)) {
    // Checked before narrowing: 2147483648 is one past the largest int and yields the default, not
    // a wrapped negative.
    if (*i >= std::numeric_limits<int>::min() && *i <= std::numeric_limits<int>::max()) {
      return static_cast<int>(*i);
    }
    WarnWrongType(key, "an integer beyond 32 bits", "an integer");
    return def;
  }
  WarnWrongType(key, KindName(it->second), "an integer");
  return def;
}

void MemoryStore::SetInt(std::string_view key, int value) {
  SetRaw(key, static_cast<std::int64_t>(value));
}

std::string MemoryStore::GetString(std::string_view key, std::string_view def) {
  auto it = values_.find(key);
  if (it == values_.end()) return std::string(def);
  if (const auto* s = std::get_if<std::string>(&it->second)) return *s;
  WarnWrongType(key, KindName(it->second), "a text");
  return std::string(def);
}

void MemoryStore::SetString(std::string_view key, std::string_view value) {
  SetRaw(key, std::string(value));
}

void MemoryStore::SetRaw(std::string_view key, Value value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), std::move(value));
  } else {
    it->second = std::move(value);
  }
}

const MemoryStore::Value* MemoryStore::FindRaw(std::string_view key) const {
  auto it = values_.find(key);
  // Map nodes do not move, so the pointer survives inserts of other keys; a later write to this
  // key changes what it points to.
  return it == values_.end() ? nullptr : &it->second;
}

// Both getters share the set, so a key warned about by GetInt stays quiet in GetString too.
void MemoryStore::WarnWrongType(std::string_view key, std::string_view held, std::string_view asked) {
  // A game reading a bad key every frame would flood the log; once per key is enough to notice.
  if (!warnedKeys_.emplace(key).second) return;
  LogWarning("Store: key '{}' holds {} where {} was asked; using the default", key, held, asked);
}

}  // namespace platform
