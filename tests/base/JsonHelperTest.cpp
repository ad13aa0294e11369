/*
 * Checks the list format used for saved records: a JSON object whose "Items" array holds one
 * object per record. A small record type with its own converters goes through JsonHelper in both
 * directions. Writing must give a fixed compact text, while reading accepts any layout and member
 * order. Unusable text gives an empty list and one warning, so a caller never gets half a list.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "base/JsonHelper.h"
#include "platform/core/Log.h"

namespace game {
namespace {

// A record the way the game writes one: plain fields, converted member by member in declared
// order (sorted order would put "health" first).
struct TileRecord {
  int x = 0;
  int y = 0;
  int health = 0;
  bool operator==(const TileRecord&) const = default;
};

// The library finds this pair by argument-dependent lookup, so both must stay in the namespace of
// TileRecord. The ordered type keeps members in the order they are inserted.
void to_json(nlohmann::ordered_json& j, const TileRecord& r) {
  j = nlohmann::ordered_json{{"x", r.x}, {"y", r.y}, {"health", r.health}};
}

void from_json(const nlohmann::ordered_json& j, TileRecord& r) {
  // at() throws when the member is absent and get_to() when its type does not fit. Those
  // exceptions are behind the "wrong shape" rows below.
  j.at("x").get_to(r.x);
  j.at("y").get_to(r.y);
  j.at("health").get_to(r.health);
}

TEST(JsonHelperTest, ToJsonIsCompactWithMembersInDeclaredOrder) {
  const std::vector<TileRecord> tiles = {{3, -7, 2}, {0, 0, 0}};
  EXPECT_EQ(JsonHelper::ToJson(tiles), R"({"Items":[{"x":3,"y":-7,"health":2},{"x":0,"y":0,"health":0}]})");
}

TEST(JsonHelperTest, EmptyListAndEmptyText) {
  platform::LogCapture log;
  EXPECT_EQ(JsonHelper::ToJson(std::vector<TileRecord>{}), R"({"Items":[]})");
  // Empty text counts as nothing saved yet and is silent. Text of blanks only is treated as bad
  // JSON and warns.
  EXPECT_TRUE(JsonHelper::FromJson<TileRecord>("").empty());
  EXPECT_TRUE(JsonHelper::FromJson<TileRecord>(R"({"Items":[]})").empty());
  EXPECT_EQ(log.CountLevel(spdlog::level::warn), 0) << "an empty save is normal";
}

TEST(JsonHelperTest, RoundTripKeepsEveryRecordInOrder) {
  std::vector<TileRecord> tiles;
  for (int i = 0; i < 300; ++i) tiles.push_back({i % 17 - 8, -i, i % 4});
  // The extreme values show that no digit or sign is lost on the way through text.
  tiles.push_back({INT_MIN, INT_MAX, -1});
  EXPECT_EQ(JsonHelper::FromJson<TileRecord>(JsonHelper::ToJson(tiles)), tiles);
}

TEST(JsonHelperTest, ReadsMembersByNameWhateverTheLayout) {
  const auto tiles = JsonHelper::FromJson<TileRecord>(
      "{ \"Items\" : [\n  { \"health\" : 1, \"y\" : 2, \"x\" : 3, \"extra\" : true }\n] }\n");
  EXPECT_EQ(tiles, (std::vector<TileRecord>{{3, 2, 1}}));
}

// One bad record rejects the whole list: in the row with two records the first is complete, yet
// the result is still empty.
TEST(JsonHelperTest, BadTextYieldsAnEmptyListAndNamesTheProblem) {
  struct Case {
    const char* text;
    const char* problem;
  };
  const Case cases[] = {
      {"not json", "not valid JSON"},
      {R"({"Items":[{"x":1,)", "not valid JSON"},
      {"   ", "not valid JSON"},
      {R"({"Items":[]} trailing)", "not valid JSON"},
      {"null", "no \"Items\" array"},
      {"[]", "no \"Items\" array"},
      {R"({"items":[]})", "no \"Items\" array"},
      {R"({"Items":5})", "no \"Items\" array"},
      {R"({"Items":[{"x":"1","y":2,"health":3}]})", "wrong shape"},
      {R"({"Items":[{"x":1,"y":2,"health":3},{"x":1,"y":2}]})", "wrong shape"},
      {R"({"Items":[7]})", "wrong shape"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A new capture for each row, so the counts start at zero.
    platform::LogCapture log;
    EXPECT_TRUE(JsonHelper::FromJson<TileRecord>(c.text).empty());
    EXPECT_EQ(log.CountLevel(spdlog::level::warn), 1);
    EXPECT_EQ(log.Count(c.problem), 1);
  }
}

}  // namespace
}  // namespace game
