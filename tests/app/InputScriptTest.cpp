// `--input FILE`: a script of timed presses, moves, releases and keys in reference pixels, played
// through the input queue a real pointer uses.

#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/InputScript.h"
#include "board/Slot.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "support/MainSceneFlow.h"
#include "support/Process.h"

using game::InputScript;
using platform::Vector2;
using testsupport::MainSceneFlow;

namespace {

using Kind = InputScript::Kind;

// Parses each text and compares the events one by one, in order. Every field is compared for every
// kind, so a pointer event must leave its key at 0 and a key event must leave its point at the
// default.
TEST(InputScriptTest, ReadsEveryFormOfLine) {
  struct Expected {
    double at;
    Kind kind;
    Vector2 point;
    // An SDL keycode for a Key event, 0 for the pointer kinds.
    int key;
  };
  struct Case {
    const char* name;
    const char* text;
    std::vector<Expected> events;
  };
  // A "+" time counts from the event before it, whether that stood on its own line or before a
  // ';': after 2, "+0.25" gives 2.25 and "+0" stays at 2.25, so two events may share a time. A '#'
  // runs to the end of the line and takes any ';' with it, which is why "the gear; then the music"
  // adds no event.
  const Case cases[] = {
      {"a press, a move and a release", "1 down 540 1700\n1.5 move 540 900\n2 up 540 900\n",
       {{1, Kind::Down, {540, 1700}, 0}, {1.5, Kind::Move, {540, 900}, 0}, {2, Kind::Up, {540, 900}, 0}}},
      {"times after the event before", "2 down 10 20\n+0.25 up 10 20\n+0 tap 0 0",
       {{2, Kind::Down, {10, 20}, 0}, {2.25, Kind::Up, {10, 20}, 0}, {2.25, Kind::Tap, {0, 0}, 0}}},
      {"comments, blank lines, spaces and the screen's corners",
       "# a tap\n\n   0.5   tap   1080 1920   # bottom right\n\t0.5 tap 0 0\r\n",
       {{0.5, Kind::Tap, {1080, 1920}, 0}, {0.5, Kind::Tap, {0, 0}, 0}}},
      {"one line of ';'-separated events", "1 tap 100 200; +1 key Escape;3 key AC Back",
       {{1, Kind::Tap, {100, 200}, 0}, {2, Kind::Key, {}, SDLK_ESCAPE}, {3, Kind::Key, {}, SDLK_AC_BACK}}},
      {"a letter key", "0 key T", {{0, Kind::Key, {}, SDLK_t}}},
      {"a ';' inside a comment", "1 tap 1 2 # the gear; then the music\n2 tap 3 4",
       {{1, Kind::Tap, {1, 2}, 0}, {2, Kind::Tap, {3, 4}, 0}}},
      {"nothing", "# only a comment\n", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    auto script = InputScript::Parse(c.text, &error);
    ASSERT_TRUE(script) << error;
    // Must stop the test on a mismatch: the loop below indexes both lists with the same i.
    ASSERT_EQ(script->events().size(), c.events.size());
    for (size_t i = 0; i < c.events.size(); ++i) {
      const InputScript::Event& e = script->events()[i];
      EXPECT_DOUBLE_EQ(e.at, c.events[i].at) << i;
      EXPECT_EQ(e.kind, c.events[i].kind) << i;
      EXPECT_FLOAT_EQ(e.point.x, c.events[i].point.x) << i;
      EXPECT_FLOAT_EQ(e.point.y, c.events[i].point.y) << i;
      EXPECT_EQ(e.key, c.events[i].key) << i;
    }
  }
}

// Each text must be refused, and the error need only contain the given fragment, so a case can
// leave out the part it is not about.
TEST(InputScriptTest, AWrongLineIsNamedWithWhatIsWrong) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"soon tap 1 2", "line 1: 'soon' is not a time"},
      {"-1 tap 1 2", "line 1: '-1' is not a time"},
      {"1 tap 1 2\n\n1 press 1 2", "line 3: 'press' is not down, move, up, tap or key"},
      {"1 down 540", "line 1: a pointer event needs x and y"},
      {"1 down 540 x", "line 1: a pointer event needs x and y"},
      {"1 down 540 960 7", "line 1: '7' after x and y"},
      {"1 tap 1081 10", "line 1: (1081, 10) is off the 1080 x 1920 reference screen"},
      {"1 tap 10 -1", "is off the 1080 x 1920 reference screen"},
      {"2 tap 1 1\n1 tap 1 1", "line 2: 1 s comes before the event above it (2 s)"},
      {"1 key Nokey", "line 1: 'Nokey' is not a key name"},
      {"1 key", "line 1: '' is not a key name"},
      {"1 tap 1 1; 2 tapp 1 1", "line 1: 'tapp'"},
      {"1 tap 1 1\n2 tap 1 1; 3 tapp 1 1", "line 2: 'tapp'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_FALSE(InputScript::Parse(c.text, &error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

// Runs the real binary, because the exit code and the split between stdout and stderr are what is
// checked. The script's first line is valid, so the refusal has to come from reading the whole
// file before playing any of it.
TEST(InputScriptTest, AWrongScriptStopsTheRunBeforeItStarts) {
  testsupport::TempDir dir;
  const std::string file = dir.path() + "/input.txt";
  // The unnamed stream closes at the end of this statement, so the text is on disk before the
  // child process opens it.
  std::ofstream(file) << "1 tap 10 10\n2 swipe 10 10\n";
  auto r = testsupport::RunProcess(OREFALL_EXE, {"--headless", "--seconds", "5", "--input", file, "--data",
                                                 dir.path() + "/data"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_TRUE(r.out.empty()) << "no summary: nothing ran";
  EXPECT_NE(r.err.find("--input '" + file + "': line 2: 'swipe'"), std::string::npos) << r.err;
}

/// Where an element's centre lies in reference pixels on a screen of that width.
Vector2 Reference(platform::GameObject* g, int width) {
  // At a width of 540 the factor is 1080 / 540 = 2, so a centre at (270, 480) becomes (540, 960).
  // The width's factor serves y as well because the sizes tested are all 9:16. The cast keeps the
  // division in floating point: at 720 the factor is 1.5.
  return MainSceneFlow::Center(g) * (InputScript::kReferenceWidth / static_cast<float>(width));
}

// The same script drags a pick into the pipe, opens the settings, turns the music off and closes
// the panel with Escape, whatever the screen's size in pixels.
TEST(InputScriptTest, AScriptPlaysLikeAFingerOnEveryScreenSize) {
  for (const auto& size : {std::make_pair(540, 960), std::make_pair(1080, 1920), std::make_pair(720, 1280)}) {
    SCOPED_TRACE(std::to_string(size.first) + "x" + std::to_string(size.second));
    const std::map<std::string, int> save = {{"Tutorial", 1}, {"Slot_0", 2}};
    // Where the controls are, read off the built scene.
    Vector2 cell, pipe, gear, music;
    {
      // A first game on the same save and size, used only to measure. It ends with this block, and
      // the scripted game below starts from the save again, with its settings closed and its pick
      // unmoved.
      MainSceneFlow look(save, MainSceneFlow::Options().Size(size));
      ASSERT_TRUE(look.started);
      cell = Reference(look.Cell(0)->gameObject(), size.first);
      pipe = Reference(look.Cell(6)->gameObject(), size.first);
      gear = Reference(look.Find("Settings"), size.first);
      ASSERT_TRUE(look.TapOn("Settings"));
      look.Run(0.5);
      music = Reference(look.Find("Music"), size.first);
    }
    testsupport::TempDir dir;
    const std::string file = dir.path() + "/input.txt";
    {
      // The block closes the file before the game that reads it is built.
      std::ofstream out(file);
      out << "# the pick into the pipe\n";
      out << "0.5 down " << cell.x << " " << cell.y << "\n";
      // Six even steps, the last exactly on the pipe: down at 0.5, moves from 0.53 to 0.68,
      // release at 0.71. The later lines use absolute times, so the drag's length does not shift
      // them.
      for (int i = 1; i <= 6; ++i) {
        const Vector2 p = cell + (pipe - cell) * (i / 6.f);
        out << "+0.03 move " << p.x << " " << p.y << "\n";
      }
      out << "+0.03 up " << pipe.x << " " << pipe.y << "\n";
      out << "2 tap " << gear.x << " " << gear.y << "\n";
      out << "3 tap " << music.x << " " << music.y << "\n";
      out << "4 key Escape\n";
    }
    MainSceneFlow f(save, MainSceneFlow::Options().Size(size).Input(file));
    ASSERT_TRUE(f.started);
    // The runs add up to 1.5, 2.5, 3.5 and 4.5 s, so each check falls between two events: after
    // the drag, the gear, the music switch and Escape. Changing a time in the script means
    // changing these too.
    f.Run(1.5);
    EXPECT_EQ(f.Cell(6)->HeldId(), 2) << "the dragged pick is in the pipe";
    EXPECT_EQ(f.Cell(0)->HeldId(), -1);
    // Taken before the gear is tapped at 2 s, as the picture the open panel is compared with.
    const testsupport::ScreenFrame closed = f.Frame();
    f.Run(1.0);
    platform::GameObject* panel = f.Find("Settings Panel");
    ASSERT_NE(panel, nullptr) << "the gear opened the settings";
    const testsupport::ScreenFrame open = f.Frame();
    const platform::RectInt area = MainSceneFlow::Bounds(panel);
    EXPECT_GT(open.CountChanged(closed, area), area.w * area.h / 2) << "the panel is drawn over the mine";
    f.Run(1.0);
    // The default of 1 makes a switch that was never saved read as on, so a missed tap fails here.
    EXPECT_EQ(f.engine().store()->GetInt("Music", 1), 0) << "the music switch was pressed";
    f.Run(1.0);
    EXPECT_EQ(f.Find("Settings Panel"), nullptr) << "Escape closed it";
  }
}

}  // namespace
