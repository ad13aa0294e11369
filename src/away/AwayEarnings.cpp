/*
 * Works out what time away is worth, with no state of its own. One half deals with time:
 * ReadLastSeen classifies the stored text against the clock, SecondsToPay measures the gap, and
 * LastSeenToStore gives what to keep next. The other half deals with money: MeanOreMoney and
 * DigRatePerSecond give a rate, which AwayCoinsFor turns into coins. The caller should price a
 * LastSeen before storing its successor, since the successor starts counting from now.
 */
#include "away/AwayEarnings.h"

#include <algorithm>
#include <cmath>

#include "away/AwayTuning.h"
#include "base/Tags.h"
#include "economy/SpawnerOres.h"
#include "mine/TileController.h"
#include "mine/TypeTile.h"
#include "platform/core/Log.h"
#include "platform/tilemap/Tile.h"
#include "platform/tilemap/Tilemap.h"

namespace game::away {

namespace {

/// Item ids of the ordinary picks (the dynamite and the fire ball follow them).
constexpr int kLastPick = 16;
/// "2026-12-24T12:00:00 for 2026-12-24T20:00:00": where the clock stood, and the stored time.
constexpr std::string_view kFor = " for ";

double OreMoney(int typeOre, int world) {
  return SpawnerOres::MoneyValue(SpawnerOres::MoneyTagForOre(TileController::GetTagOre(typeOre), world));
}

}  // namespace

LastSeen ReadLastSeen(std::string_view stored, std::string_view behindRecord, platform::DateTime now) {
  if (stored.empty()) return {};
  const auto parsed = platform::DateTime::ParseIso(stored);
  if (!parsed) {
    platform::LogWarning(
        "Away: the stored last-seen time '{}' is not a date; nothing is paid for time away "
        "and the count starts now",
        stored.substr(0, 40));
    return {LastSeen::Kind::NotADate, now, std::nullopt};
  }
  // A time equal to the clock counts as Past, with a gap of 0.
  if (*parsed <= now) return {LastSeen::Kind::Past, *parsed, std::nullopt};
  LastSeen seen{LastSeen::Kind::Ahead, *parsed, std::nullopt};
  // Kept only for the stored time it was recorded for.
  const size_t at = behindRecord.find(kFor);
  // A record made for another stored time is ignored; `behind` then stays empty and this reading
  // pays nothing.
  if (at != std::string_view::npos && behindRecord.substr(at + kFor.size()) == stored)
    seen.behind = platform::DateTime::ParseIso(behindRecord.substr(0, at));
  return seen;
}

double SecondsToPay(const LastSeen& seen, platform::DateTime now) {
  std::optional<platform::DateTime> from;
  if (seen.kind == LastSeen::Kind::Past) from = seen.at;
  if (seen.kind == LastSeen::Kind::Ahead) from = seen.behind;
  if (!from) return 0.0;
  const double gap = from->SecondsUntil(now);
  if (gap < kMinAwaySeconds) return 0.0;
  return std::min(gap, kMaxAwaySeconds);
}

// Say 20:00 is stored and the clock shows 12:00: 20:00 stays, with 12:00 beside it. At 15:00 the
// mark moves to 15:00, and setting the clock back to 10:00 leaves it there. From 20:00 on, the
// result is a plain Past at now.
LastSeen LastSeenToStore(const LastSeen& seen, platform::DateTime now) {
  if (seen.kind != LastSeen::Kind::Ahead || seen.at <= now) return {LastSeen::Kind::Past, now, std::nullopt};
  // Set back again past where it stood behind: it stays there, or going forward would pay twice.
  const platform::DateTime behind = seen.behind && *seen.behind > now ? *seen.behind : now;
  return {LastSeen::Kind::Ahead, seen.at, behind};
}

std::string BehindRecord(platform::DateTime behind, platform::DateTime lastSeen) {
  std::string record = behind.ToIso();
  record += kFor;
  record += lastSeen.ToIso();
  return record;
}

// A mean over tiles, not over kinds of ore: two tiles worth 10 and one worth 40 give 20.
double MeanOreMoney(const platform::Tilemap& ore, const platform::Tilemap* lock, int world) {
  double sum = 0.0;
  int count = 0;
  ore.ForEachTile(
      [&](const platform::Vector3Int& cell, const platform::TileBase* tile, const platform::Color&) {
        const auto* t = dynamic_cast<const platform::TileOre*>(tile);
        if (!t || t->typeOre == static_cast<int>(TypeTile::None)) return;
        if (lock && lock->HasTile(cell)) return;
        sum += OreMoney(t->typeOre, world);
        ++count;
      });
  return count > 0 ? sum / count : OreMoney(static_cast<int>(TypeTile::Dirt), world);
}

double DigRatePerSecond(const std::vector<PipeDig>& pipes, double oreMoney) {
  double orePerSecond = 0.0;
  for (const PipeDig& p : pipes) {
    // The negated comparison also rejects a rate that is not a number.
    if (p.itemId < 0 || p.itemId > kLastPick || !(p.picksPerSecond > 0)) continue;
    const double chance = TileController::GetProbabilitySpawnOre(Tags::ShovelForItem(p.itemId));
    orePerSecond += p.picksPerSecond * kWallHitsPerPick * chance;
  }
  return orePerSecond * std::max(0.0, oreMoney) * kGateFactor;
}

long long AwayCoinsFor(double digRate, double seconds, int bonusPercent) {
  if (!(digRate > 0) || !(seconds > 0)) return 0;
  const double coins = digRate * seconds * kAwayShare * (100.0 + std::max(0, bonusPercent)) / 100.0;
  // Tested before rounding, so a huge or infinite product ends at the cap and never reaches
  // llround. A negative bonus counts as 0; a bonus of 50 multiplies by 1.5.
  if (!(coins < static_cast<double>(kMaxAwayCoins))) return kMaxAwayCoins;
  return std::llround(coins);
}

}  // namespace game::away
