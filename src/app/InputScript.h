#pragma once
// A script of timed pointer presses, moves and releases and of keys (`--input FILE`), played into
// the engine's input queue, the one a real pointer's events go through. Points are reference
// pixels of a 1080 x 1920 portrait screen, origin at the top left, scaled to the screen's size.
//
// One event a line; `#` starts a comment to the end of the line; `;` separates events on one
// line (a whole script fits in one argument):
//   2.5 down 540 1700        press at 2.5 s of the run
//   +0.1 move 540 1500       0.1 s after the event before
//   +0.1 up 540 1500
//   4 tap 540 960            a press and its release in one frame
//   6 key Escape             a key by its SDL name (Escape, AC Back, T, ...)

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace platform {
class Input;
}  // namespace platform

namespace game {

class InputScript {
 public:
  /// The reference screen the points are given in.
  static constexpr float kReferenceWidth = 1080.f;
  static constexpr float kReferenceHeight = 1920.f;

  enum class Kind { Down, Move, Up, Tap, Key };
  struct Event {
    /// Seconds of the run at which the event is played.
    double at = 0;
    Kind kind = Kind::Tap;
    /// Reference pixels (pointer events).
    platform::Vector2 point{};
    /// The key's SDL keycode (key events).
    int key = 0;
  };

  /// The script, or nothing with `error` saying which line is wrong and why.
  static std::optional<InputScript> Parse(std::string_view text, std::string* error);
  /// Reads and parses a file; nothing, with `error` set, when it cannot be read or is wrong.
  static std::optional<InputScript> Load(const std::string& path, std::string* error);

  /// Queues every event whose time has come by `now` (seconds of the run), in the script's order.
  void Play(double now, platform::Input& input);
  /// A reference point on a screen of `width` x `height` pixels.
  static platform::Vector2 ToScreen(platform::Vector2 reference, int width, int height);

  const std::vector<Event>& events() const { return events_; }
  bool finished() const { return next_ >= events_.size(); }

 private:
  std::vector<Event> events_;
  size_t next_ = 0;
};

}  // namespace game
