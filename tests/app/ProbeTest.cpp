// The probe the browser tests use to find controls: its points are where a press reaches the
// control on the real main scene, and what it cannot find it answers with null.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "app/GameApp.h"
#include "platform/Engine.h"
#include "platform/core/Screen.h"
#include "support/AppRun.h"
#include "support/Process.h"

using namespace platform;

namespace {

// Each test boots a headless game on its own temporary data folder, sends text queries to Probe
// and parses the JSON that comes back. Press turns a probed point into pointer events, so a
// purchase travels through the input queue as a player's would, and a second probe then shows its
// effect. Simulated time has to run after each event, since queuing alone advances nothing.
void Press(game::GameApp& app, const nlohmann::json& at) {
  const Vector2 p{at["x"].get<float>(), at["y"].get<float>()};
  app.engine().input.QueuePointer(PointerAction::Down, p);
  app.RunHeadless(1.0 / 60);
  app.engine().input.QueuePointer(PointerAction::Up, p);
  app.RunHeadless(0.3);
}

TEST(ProbeTest, ItsPointsAreWhereAPressReachesTheControl) {
  testsupport::TempDir dir;
  game::GameApp app(testsupport::HeadlessOptions(dir.path()));
  ASSERT_TRUE(app.Start());
  app.RunHeadless(0.5);
  auto cell0 = nlohmann::json::parse(app.Probe("slot 0"));
  ASSERT_TRUE(cell0.is_object()) << app.Probe("slot 0");
  EXPECT_EQ(cell0["held"], 0) << "a new game starts with a pick in the first cell";
  // A held value of -1 marks an empty cell, so the purchase below shows up as this slot going from
  // -1 to 0.
  EXPECT_EQ(nlohmann::json::parse(app.Probe("slot 1"))["held"], -1);
  auto buy = nlohmann::json::parse(app.Probe("where Buy Pick"));
  ASSERT_TRUE(buy.is_object());
  EXPECT_GT(buy["x"].get<float>(), 0.f);
  EXPECT_LT(buy["x"].get<float>(), static_cast<float>(Screen::width()));
  EXPECT_GT(buy["y"].get<float>(), Screen::height() * 0.5f) << "the shop is at the bottom (top-left origin)";
  // Read before the press, because the last check needs the old balance to show that the pick was
  // paid for.
  const int balance = nlohmann::json::parse(app.Probe("stats"))["balance"];
  Press(app, buy);
  EXPECT_EQ(nlohmann::json::parse(app.Probe("slot 1"))["held"], 0) << "the press at the probe's point bought no pick";
  EXPECT_LT(nlohmann::json::parse(app.Probe("stats"))["balance"].get<int>(), balance);
}

TEST(ProbeTest, WhatItCannotFindIsNull) {
  testsupport::TempDir dir;
  game::GameApp app(testsupport::HeadlessOptions(dir.path()));
  ASSERT_TRUE(app.Start());
  app.RunHeadless(0.2);
  for (const char* query : {"where No Such Control", "where Music", "slot 99", "slot x", "slot", "teleport 3", ""}) {
    SCOPED_TRACE(query);
    EXPECT_EQ(app.Probe(query), "null");
  }
  // Unlike the queries above, a missing stored key still answers with an object, whose text is
  // empty.
  auto stored = nlohmann::json::parse(app.Probe("stored No Such Key"));
  EXPECT_EQ(stored["text"], "");
}

}  // namespace
