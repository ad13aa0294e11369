#include <gtest/gtest.h>

#include <set>
#include <string>

#include "base/Tags.h"
#include "platform/core/Log.h"

namespace game {
namespace {

TEST(TagsTest, NineteenShovelTagsNumberedFromOne) {
  ASSERT_EQ(Tags::Shovels.size(), 19u);
  for (std::size_t n = 0; n < Tags::Shovels.size(); ++n) {
    EXPECT_EQ(Tags::Shovels[n], "Shovel_" + std::to_string(n + 1));
  }
  EXPECT_EQ(Tags::ShovelForItem(0), "Shovel_1");
  EXPECT_EQ(Tags::ShovelForItem(17), "Shovel_18");  // the dynamite
  EXPECT_EQ(Tags::ShovelForItem(18), "Shovel_19");  // the fire ball
}

TEST(TagsTest, ItemIdsWithoutAPickAreUntagged) {
  platform::LogCapture log;
  EXPECT_EQ(Tags::ShovelForItem(-1), Tags::Untagged);
  EXPECT_EQ(Tags::ShovelForItem(19), Tags::Untagged);
  EXPECT_EQ(log.CountLevel(spdlog::level::warn), 2);
}

TEST(TagsTest, APickTagGivesBackItsItemIdAndAnyOtherTagNone) {
  for (int id = 0; id < static_cast<int>(Tags::Shovels.size()); ++id)
    EXPECT_EQ(Tags::ShovelIndex(Tags::ShovelForItem(id)), id);
  for (std::string_view other : {Tags::Dirt, Tags::Money1, Tags::Untagged, std::string_view("Shovel_20"),
                                 std::string_view("shovel_1"), std::string_view()})
    EXPECT_EQ(Tags::ShovelIndex(other), -1) << other;
}

TEST(TagsTest, OreTypesOutsideTheListAreDirt) {
  EXPECT_EQ(Tags::OreTag(1), Tags::Stone);
  EXPECT_EQ(Tags::OreTag(13), Tags::OrangeStone);
  for (int outside : {-1, 14, 1000}) EXPECT_EQ(Tags::OreTag(outside), Tags::Dirt) << outside;
}

TEST(TagsTest, ObjectTagsAreDistinct) {
  std::set<std::string_view> tags(Tags::OreTags.begin(), Tags::OreTags.end());
  tags.insert(Tags::Shovels.begin(), Tags::Shovels.end());
  tags.insert(Tags::MoneyTags.begin(), Tags::MoneyTags.end());
  tags.insert(Tags::Wall);
  tags.insert(Tags::Untagged);
  EXPECT_EQ(tags.size(), Tags::OreTags.size() + Tags::Shovels.size() + Tags::MoneyTags.size() + 2);
}

}  // namespace
}  // namespace game
