#pragma once
// Lists of plain records as the JSON text {"Items":[...]}, the form the tile damage map is saved in.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Log.h"

namespace game {

/// Records take part through `to_json(nlohmann::ordered_json&, const T&)` and
/// `from_json(const nlohmann::ordered_json&, T&)`; ordered_json keeps their members in the order
/// the record writes them.
class JsonHelper {
 public:
  JsonHelper() = delete;

  /// The compact text {"Items":[...]}: no spaces or line breaks; {"Items":[]} for an empty list.
  template <class T>
  static std::string ToJson(const std::vector<T>& items) {
    nlohmann::ordered_json wrapper;
    auto& list = wrapper["Items"] = nlohmann::ordered_json::array();
    for (const T& item : items) list.push_back(item);
    // Bad UTF-8 in a text member is replaced rather than thrown about.
    return wrapper.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  }

  /// The records of a text made by ToJson. The empty text is an empty list; so is a text that is
  /// not JSON, has no "Items" array or holds an item of the wrong shape, with a warning.
  template <class T>
  static std::vector<T> FromJson(std::string_view text) {
    if (text.empty()) return {};
    nlohmann::ordered_json wrapper;
    try {
      wrapper = nlohmann::ordered_json::parse(text.begin(), text.end());
    } catch (const nlohmann::ordered_json::exception& e) {
      platform::LogWarning("JsonHelper: not valid JSON ({}) in '{}'", e.what(), Excerpt(text));
      return {};
    }
    const auto items = wrapper.is_object() ? wrapper.find("Items") : wrapper.end();
    if (items == wrapper.end() || !items->is_array()) {
      platform::LogWarning("JsonHelper: no \"Items\" array in '{}'", Excerpt(text));
      return {};
    }
    try {
      return items->template get<std::vector<T>>();
    } catch (const nlohmann::ordered_json::exception& e) {
      platform::LogWarning("JsonHelper: an item has the wrong shape ({}) in '{}'", e.what(), Excerpt(text));
      return {};
    }
  }

 private:
  /// The start of a long text, enough to recognise it in the log.
  static std::string Excerpt(std::string_view text) {
    constexpr std::size_t kMax = 80;
    return text.size() <= kMax ? std::string(text) : std::string(text.substr(0, kMax)) + "...";
  }
};

}  // namespace game
