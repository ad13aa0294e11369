#pragma once
// Custom properties that map data attaches to tiles, layers, objects and maps.

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace platform {

/// Property name -> value as the map file gives it (number, bool, string; object for a class).
using Properties = std::map<std::string, nlohmann::json, std::less<>>;

/// The property's JSON value, or null when there is none.
inline const nlohmann::json* FindProperty(const Properties& p, std::string_view name) {
  auto it = p.find(name);
  return it == p.end() ? nullptr : &it->second;
}

/// Typed reads: the fallback when the property is missing or of another type.
inline int GetIntProperty(const Properties& p, std::string_view name, int fallback = 0) {
  const nlohmann::json* v = FindProperty(p, name);
  return v && v->is_number_integer() ? v->get<int>() : fallback;
}
inline float GetFloatProperty(const Properties& p, std::string_view name, float fallback = 0.f) {
  const nlohmann::json* v = FindProperty(p, name);
  return v && v->is_number() ? v->get<float>() : fallback;
}
inline bool GetBoolProperty(const Properties& p, std::string_view name, bool fallback = false) {
  const nlohmann::json* v = FindProperty(p, name);
  return v && v->is_boolean() ? v->get<bool>() : fallback;
}
inline std::string GetStringProperty(const Properties& p, std::string_view name, std::string fallback = {}) {
  const nlohmann::json* v = FindProperty(p, name);
  return v && v->is_string() ? v->get<std::string>() : fallback;
}

}  // namespace platform
