/*
 * Checks how analytics events are counted, held back and written out. Custom event counters live
 * in the session of an AnalyticsManager used on its own, while level starts and ends go through
 * KVManager to a recorder. In those scenes the recorder is assigned inside the Build callback and
 * the first Step switches collection on, so a test decides by stepping what the recorder has seen.
 * The JSON lines sink is tested alone against a real file in the temporary folder.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/sdk/AnalyticsJsonLines.h"
#include "platform/sdk/AnalyticsRecorder.h"
#include "publisher/AnalyticsManager.h"
#include "publisher/KVManager.h"
#include "support/SceneFixture.h"

using game::AnalyticsManager;
using game::KVManager;

TEST(AnalyticsManagerTest, CustomEventsAddUpAndOutOfRangeIdsAreRefused) {
  platform::LogCapture log;
  AnalyticsManager a;
  for (int i = 0; i < 3; ++i) a.AddCustomEvent(4, 1);
  a.AddCustomEvent(1, 3);
  a.AddCustomEvent(1, 4);
  // 63 is the highest id accepted, and the session keys it as custom_event_63.
  a.AddCustomEvent(63, 1);
  EXPECT_EQ(a.CustomEvent(4), 3);
  EXPECT_EQ(a.CustomEvent(1), 7);
  EXPECT_EQ(a.session().customEvents.count("custom_event_63"), 1u);

  // 64 is the first id past the end and -1 the first before the start. Each refusal logs one error
  // and adds no counter, so the session keeps just the keys for 4, 1 and 63.
  for (int id : {64, -1, 1000}) a.AddCustomEvent(id, 1);
  EXPECT_EQ(a.session().customEvents.size(), 3u);
  EXPECT_EQ(log.Count("The custom event ID  you are trying to send is out of bounds"), 3);
  EXPECT_EQ(log.CountLevel(spdlog::level::err), 3);
}

TEST(AnalyticsManagerTest, LevelsAreBracketedOnceEach) {
  testsupport::SceneFixture f;
  platform::AnalyticsRecorder sdk;
  KVManager* kv = nullptr;
  f.Build([&](platform::Scene&) {
    kv = f.Create("KV")->AddComponent<KVManager>();
    kv->analyticsSdk = &sdk;
  });
  f.Step();
  EXPECT_EQ(KVManager::instance, kv);
  EXPECT_TRUE(sdk.collecting) << "collection starts once the dependency check is done";

  kv->OnGameFinished(true, 0);  // nothing open
  EXPECT_EQ(kv->analyticsManager->session().gamesFinished, 0);
  kv->OnGameStarted(3);
  kv->OnGameStarted(4);  // ignored while level 3 is open
  EXPECT_EQ(kv->currentLevel, 3);
  EXPECT_EQ(kv->analyticsManager->session().gamesStarted, 1);
  kv->OnGameFinished(true, 0);
  EXPECT_FALSE(kv->HasGameStarted);
  EXPECT_EQ(kv->dataManager->lastFinishedLevel, 3);
  kv->OnGameStarted(104);
  EXPECT_EQ(kv->currentLevel, 104);
  // Levels 3 and 104 were sent, the start of 4 was swallowed, and 104 is still open, hence two
  // starts and one end.
  EXPECT_EQ(sdk.Count("level_start"), 2);
  EXPECT_EQ(sdk.Count("level_end"), 1);
}

TEST(AnalyticsManagerTest, JsonLinesSinkAppendsOneObjectPerEventOnceCollecting) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("orefall_analytics_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto file = dir / "analytics.jsonl";
  // The sink appends, so a file left by an earlier run would spoil the line count below.
  std::filesystem::remove(file);
  {
    platform::AnalyticsJsonLines sink(file);
    // Used directly, the sink drops what comes before collection is on; keeping early events for
    // later is the manager's work, tested further down.
    sink.LogEvent("dropped", {});
    sink.SetCollectionEnabled(true);
    sink.LogEvent("ad_impression", {{"ad_source", std::string("NetA")}, {"value", 0.5}, {"n", int64_t{2}}});
    sink.LogEvent("level_start", {{"level", int64_t{3}}});
  }
  std::ifstream in(file);
  std::vector<nlohmann::json> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["event"], "ad_impression");
  EXPECT_EQ(lines[0]["params"]["ad_source"], "NetA");
  EXPECT_EQ(lines[0]["params"]["value"], 0.5);
  EXPECT_EQ(lines[0]["params"]["n"], 2);
  EXPECT_EQ(lines[1]["params"]["level"], 3);
  std::filesystem::remove_all(dir);

  // No folder to write to: a warning, no crash.
  platform::LogCapture log;
  platform::AnalyticsJsonLines bad(dir / "missing" / "a.jsonl");
  bad.SetCollectionEnabled(true);
  for (int i = 0; i < 5; ++i) bad.LogEvent("x", {});
  // The second sink fails on the same path, yet no second warning is expected, so the memory of
  // having warned must be shared between sinks.
  platform::AnalyticsJsonLines again(dir / "missing" / "a.jsonl");  // a scene loaded anew makes its own
  again.SetCollectionEnabled(true);
  again.LogEvent("x", {});
  EXPECT_EQ(log.Count("cannot append"), 1)
      << "one warning while the file stays out of reach, not one per event";
  std::filesystem::create_directories(dir / "missing");
  // The same sink that failed five times tries the file again on the next event, so no new object
  // is needed.
  bad.LogEvent("y", {});
  EXPECT_TRUE(std::filesystem::exists(dir / "missing" / "a.jsonl")) << "written again once it can be";
  std::filesystem::remove_all(dir);
}

TEST(AnalyticsManagerTest, EventsReportedBeforeCollectionIsOnAreSentOnceItIs) {
  // The collector reports the first level_start from its Start, before the dependency check
  // has switched collection on.
  testsupport::SceneFixture f;
  platform::AnalyticsRecorder sdk;
  KVManager* kv = nullptr;
  f.Build([&](platform::Scene&) {
    kv = f.Create("KV")->AddComponent<KVManager>();
    kv->analyticsSdk = &sdk;
  });
  // No Step has run yet, so both events have to wait inside the toolkit, level_start first and
  // custom second.
  kv->OnGameStarted(1);
  kv->analyticsManager->LogEvent("custom", {});
  EXPECT_EQ(sdk.Count("level_start"), 0) << "collection is still off";
  f.Step();
  EXPECT_EQ(sdk.Count("level_start"), 1);
  ASSERT_EQ(sdk.events.size(), 2u);
  EXPECT_EQ(sdk.events[0].name, "level_start") << "kept events keep their order";
}
