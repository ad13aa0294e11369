#pragma once
// Small helpers for the engine's text data files (sprite sheets, sound recipes).

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

namespace platform::textfile {

/// Text data files (sprite sheets, sound recipes) are a few kilobytes; one far larger is not
/// read into memory.
inline constexpr std::uintmax_t kMaxTextFileBytes = 4u << 20;

/// The whole file as bytes, or nothing when it cannot be read or is larger than `maxBytes`
/// (`why` then says which).
inline std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::string* why = nullptr,
                                                std::uintmax_t maxBytes = kMaxTextFileBytes) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (!ec && size > maxBytes) {
    if (why) *why = "the file is larger than " + std::to_string(maxBytes) + " bytes";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (why) *why = "cannot open file";
    return std::nullopt;
  }
  std::ostringstream out;
  out << in.rdbuf();
  return std::move(out).str();
}

/// Blanks inside a line (a stray carriage return counts as one).
inline bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

inline std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace platform::textfile
