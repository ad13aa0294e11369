/*
 * Turns the stream of integer writes into a CSV timeline, judging each write against the value
 * last seen for its key. The constructor reads the starting values from the inner store, SetInt
 * forwards a write and then compares it, and Row stamps every line with the current level, world,
 * balance and earned total. With no output file the counters still move but nothing is printed.
 */
#include "app/EventRecorder.h"

#include "base/ShopPrice.h"
#include "base/StoredKeys.h"
#include "shop/ShopUpgrades.h"

namespace game {

EventRecorder::EventRecorder(platform::KeyValueStore& inner, std::FILE* out, std::function<double()> now,
                             double sampleSeconds)
    : inner_(inner), out_(out), now_(std::move(now)), sampleSeconds_(sampleSeconds) {
  level_ = ReadInt(&inner_, keys::Level);
  world_ = ReadInt(&inner_, keys::World);
  balance_ = ReadInt(&inner_, keys::Balance);
  auto watch = [this](const IntKey& key, std::string_view kind, std::string_view detail) {
    // The stored value is the baseline, so progress already in the save gives no row.
    rises_.push_back({key.name, kind, detail, ReadInt(&inner_, key)});
  };
  watch(keys::LvlItem, "pick", "");
  watch(keys::MaxLevelMergeItem, "best", "");
  watch(keys::KVRewardedsNb, "ad", "");
  for (const ShopUpgrade& upgrade : ShopUpgrades()) watch(*upgrade.level, "upgrade", upgrade.event);
  watch(keys::LvlUpdateItem, "upgrade", "pick_level");
  if (out_) std::fprintf(out_, "%.*s\n", static_cast<int>(kHeader.size()), kHeader.data());
  Row("coins", "start", balance_);
}

void EventRecorder::Row(std::string_view kind, std::string_view detail, long long value) {
  if (!out_) return;
  std::fprintf(out_, "%.2f,%.*s,%.*s,%lld,%d,%d,%d,%lld\n", now_(), static_cast<int>(kind.size()),
               kind.data(), static_cast<int>(detail.size()), detail.data(), value, level_, world_, balance_,
               earned_);
}

void EventRecorder::SetInt(std::string_view key, int value) {
  inner_.SetInt(key, value);
  if (key == keys::Balance.name) {
    // Only gains count: 500 to 800 adds 300, and a purchase down to 200 leaves the total at 300.
    // The subtraction is done in long long, so it cannot overflow an int.
    if (value > balance_) earned_ += static_cast<long long>(value) - balance_;
    balance_ = value;
    double t = now_();
    if (t - lastSample_ >= sampleSeconds_) {
      lastSample_ = t;
      Row("coins", "", value);
    }
  } else if (key == keys::Level.name) {
    int done = level_;
    bool up = value > level_;
    level_ = value;
    // The prize belongs to the level just finished, while the row's level column already shows the
    // new one.
    if (up) Row("level", std::to_string(ShopPrice::GetLvlPrize(done, world_)), value);
  } else if (key == keys::World.name) {
    // Only a world's completion writes the key, and a repeat of the last world writes the
    // value it already holds: every write is one world completed.
    const int done = world_;
    world_ = value;
    Row("world", std::to_string(done), value);
  } else if (key.starts_with(keys::SlotSpawn.key.name) && value == 1) {
    Row("slot", key, value);
  } else {
    // Resets at a world's end write lower values; only a rise is progress (but see the world).
    for (Rise& rise : rises_) {
      if (key != rise.key) continue;
      const bool up = value > rise.value;
      // Falls are stored too: after a reset from 5 to 1, the next write of 2 is a rise again.
      rise.value = value;
      if (up) Row(rise.kind, rise.detail, value);
      break;
    }
  }
}

void EventRecorder::Finish() {
  Row("coins", "end", balance_);
  if (out_) std::fflush(out_);
}

}  // namespace game
