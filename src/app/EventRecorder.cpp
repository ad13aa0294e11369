#include "app/EventRecorder.h"

#include "publisher/KVDataManager.h"
#include "state/ShopPrice.h"
#include "state/Tags.h"

namespace game {

EventRecorder::EventRecorder(platform::KeyValueStore& inner, std::FILE* out, std::function<double()> now,
                             double sampleSeconds)
    : inner_(inner), out_(out), now_(std::move(now)), sampleSeconds_(sampleSeconds) {
  level_ = inner_.GetInt(Tags::Level, 1);
  world_ = inner_.GetInt(Tags::World, 0);
  balance_ = inner_.GetInt(Tags::Balance, 50);
  bought_ = inner_.GetInt(Tags::LvlItem, 0);
  best_ = inner_.GetInt(Tags::MaxLevelMergeItem, 1);
  rewarded_ = inner_.GetInt(KVDataManager::kRewardedsKey, 0);
  capacity_ = inner_.GetInt(Tags::Capacity, 0);
  speed_ = inner_.GetInt(Tags::Speed, 0);
  zone_ = inner_.GetInt(Tags::ExpandZone, 0);
  pickLevel_ = inner_.GetInt(Tags::LvlUpdateItem, 0);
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
  // Resets at a world's end write lower values; only a rise is progress (but see the world).
  auto rise = [&](int& field, std::string_view kind, std::string_view detail) {
    bool up = value > field;
    field = value;
    if (up) Row(kind, detail, value);
  };
  if (key == Tags::Balance) {
    if (value > balance_) earned_ += static_cast<long long>(value) - balance_;
    balance_ = value;
    double t = now_();
    if (t - lastSample_ >= sampleSeconds_) {
      lastSample_ = t;
      Row("coins", "", value);
    }
  } else if (key == Tags::Level) {
    int done = level_;
    bool up = value > level_;
    level_ = value;
    if (up) Row("level", std::to_string(ShopPrice::GetLvlPrize(done, world_)), value);
  } else if (key == Tags::World) {
    // Only a world's completion writes the key, and a repeat of the last world writes the
    // value it already holds: every write is one world completed.
    const int done = world_;
    world_ = value;
    Row("world", std::to_string(done), value);
  } else if (key == Tags::LvlItem) {
    rise(bought_, "pick", "");
  } else if (key == Tags::MaxLevelMergeItem) {
    rise(best_, "best", "");
  } else if (key == KVDataManager::kRewardedsKey) {
    rise(rewarded_, "ad", "");
  } else if (key == Tags::Capacity) {
    rise(capacity_, "upgrade", "capacity");
  } else if (key == Tags::Speed) {
    rise(speed_, "upgrade", "speed");
  } else if (key == Tags::ExpandZone) {
    rise(zone_, "upgrade", "zone");
  } else if (key == Tags::LvlUpdateItem) {
    rise(pickLevel_, "upgrade", "pick_level");
  } else if (key.starts_with(Tags::SlotSpawn) && value == 1) {
    Row("slot", key, value);
  }
}

void EventRecorder::Finish() {
  Row("coins", "end", balance_);
  if (out_) std::fflush(out_);
}

}  // namespace game
