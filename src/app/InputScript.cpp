/*
 * Turns a text of timed events into a list and feeds that list into the engine's input queue as
 * the run's clock advances. Load reads a file and hands its text to Parse, which takes one event
 * at a time and gives up at the first one it cannot accept, so a script is taken whole or not at
 * all. Parse keeps the times from ever going backwards, and Play relies on that order: it walks
 * the list once and stops at the first event still to come. Points stay in reference pixels until
 * Play scales them.
 */
#include "app/InputScript.h"

#include <SDL.h>
#include <fmt/format.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/core/Input.h"
#include "platform/core/Screen.h"

namespace game {

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

/// The next blank-separated word, taken off the front of `s`.
std::string_view NextWord(std::string_view& s) {
  // Blanks are cut at the front here, so the blank left behind after one word is gone before the
  // next. At the end of the line the word comes back empty, which Number and KindOf both refuse.
  s = Trim(s);
  size_t end = 0;
  while (end < s.size() && !std::isspace(static_cast<unsigned char>(s[end]))) ++end;
  std::string_view word = s.substr(0, end);
  s.remove_prefix(end);
  return word;
}

std::optional<double> Number(std::string_view word) {
  // Digits, a point and a sign only: strtod alone would take "nan", "inf" and hex as well. (The
  // browser's library has no from_chars for doubles.)
  if (word.empty() || word.find_first_not_of("0123456789.-") != std::string_view::npos) return std::nullopt;
  const std::string text(word);
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  // The whole word must be used up: "1.2.3" passes the character test, but strtod stops at the
  // second point.
  if (end != text.c_str() + text.size()) return std::nullopt;
  return v;
}

std::optional<InputScript::Kind> KindOf(std::string_view word) {
  if (word == "down") return InputScript::Kind::Down;
  if (word == "move") return InputScript::Kind::Move;
  if (word == "up") return InputScript::Kind::Up;
  if (word == "tap") return InputScript::Kind::Tap;
  if (word == "key") return InputScript::Kind::Key;
  return std::nullopt;
}

}  // namespace

std::optional<InputScript> InputScript::Parse(std::string_view text, std::string* error) {
  InputScript script;
  double last = 0;
  int lineNo = 0;
  auto fail = [&](const std::string& why) {
    if (error) *error = fmt::format("line {}: {}", lineNo, why);
    return std::nullopt;
  };
  std::string_view rest;  // what follows a ';' on the current line
  // Text holds the lines not yet read; rest must run dry before the next one is taken, so events
  // after a ';' report the same line number.
  while (!text.empty() || !rest.empty()) {
    std::string_view line;
    if (rest.empty()) {
      size_t end = text.find('\n');
      line = text.substr(0, end);
      text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
      ++lineNo;
      // A comment runs to the end of the line, ';' and all.
      if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    } else {
      line = rest;
    }
    size_t semi = line.find(';');
    rest = semi == std::string_view::npos ? std::string_view() : line.substr(semi + 1);
    // Trimming also drops the '\r' of a file with Windows line ends, since Load reads in binary.
    line = Trim(line.substr(0, semi));
    if (line.empty()) continue;

    std::string_view timeWord = NextWord(line);
    // The '+' has to come off before Number, which does not accept one.
    const bool relative = !timeWord.empty() && timeWord.front() == '+';
    std::optional<double> t = Number(relative ? timeWord.substr(1) : timeWord);
    if (!t || *t < 0) return fail(fmt::format("'{}' is not a time in seconds (2.5, or +0.1 after the event before)", timeWord));
    // After an event at 2.5, "+0.1" gives 2.6, and another "+0.1" then gives 2.7. Equal times are
    // allowed, so "+0" lands on the same moment.
    const double at = relative ? last + *t : *t;
    if (at < last) return fail(fmt::format("{} s comes before the event above it ({} s)", at, last));
    std::string_view kindWord = NextWord(line);
    std::optional<Kind> kind = KindOf(kindWord);
    if (!kind) return fail(fmt::format("'{}' is not down, move, up, tap or key", kindWord));
    Event e;
    e.at = at;
    e.kind = *kind;
    if (*kind == Kind::Key) {
      // The rest of the line is the name, not just one word, because names such as "AC Back"
      // contain a blank.
      const std::string name(Trim(line));
      const SDL_Keycode key = name.empty() ? SDLK_UNKNOWN : SDL_GetKeyFromName(name.c_str());
      if (key == SDLK_UNKNOWN) return fail(fmt::format("'{}' is not a key name (Escape, AC Back, T, ...)", name));
      e.key = static_cast<int>(key);
    } else {
      std::optional<double> x = Number(NextWord(line));
      std::optional<double> y = Number(NextWord(line));
      if (!x || !y) return fail("a pointer event needs x and y in reference pixels");
      if (!Trim(line).empty()) return fail(fmt::format("'{}' after x and y", Trim(line)));
      if (*x < 0 || *x > kReferenceWidth || *y < 0 || *y > kReferenceHeight)
        return fail(fmt::format("({}, {}) is off the {} x {} reference screen", *x, *y, kReferenceWidth,
                                kReferenceHeight));
      e.point = {static_cast<float>(*x), static_cast<float>(*y)};
    }
    script.events_.push_back(e);
    last = at;
  }
  return script;
}

std::optional<InputScript> InputScript::Load(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot be read";
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  // The temporary string outlives the call, and events hold no views into it.
  return Parse(text.str(), error);
}

platform::Vector2 InputScript::ToScreen(platform::Vector2 reference, int width, int height) {
  // On a 540 x 960 screen, the reference point (540, 1700) becomes (270, 850).
  return {reference.x * static_cast<float>(width) / kReferenceWidth,
          reference.y * static_cast<float>(height) / kReferenceHeight};
}

void InputScript::Play(double now, platform::Input& input) {
  // Frame times are sums of 1/60: an event at 2.0 s still goes into the frame that starts at 1.9999999 s.
  constexpr double kSlack = 1e-6;
  // A late frame catches up: everything due by now is queued at once, and next_ never goes back,
  // so no event plays twice.
  while (next_ < events_.size() && events_[next_].at <= now + kSlack) {
    const Event& e = events_[next_++];
    const platform::Vector2 p = ToScreen(e.point, platform::Screen::width(), platform::Screen::height());
    switch (e.kind) {
      case Kind::Down: input.QueuePointer(platform::PointerAction::Down, p); break;
      case Kind::Move: input.QueuePointer(platform::PointerAction::Move, p); break;
      case Kind::Up: input.QueuePointer(platform::PointerAction::Up, p); break;
      case Kind::Tap:
        input.QueuePointer(platform::PointerAction::Down, p);
        input.QueuePointer(platform::PointerAction::Up, p);
        break;
      case Kind::Key: input.QueueKeyDown(e.key); break;
    }
  }
}

}  // namespace game
