#pragma once
// Watches the save data being written and keeps a timeline of the run's progress, for the
// balance report. Every change of progress goes through the store at once, so watching its writes
// sees each purchase, upgrade, level and world without touching game code.

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/KeyValueStore.h"

namespace game {

/// A store that passes every call to `inner` and writes one CSV row per meaningful write:
/// `time,kind,detail,value,level,world,balance,earned`. Kinds: `pick` (a pick bought), `slot` (a
/// pipe bought), `upgrade` (capacity, speed, zone or pick level), `best` (a merge to a new best
/// pick), `level` (value: the level reached, detail: its prize in hundredths), `world` (a world
/// completed, each repeat of the second included: detail the world completed, value the one now
/// played), `ad` (a rewarded advertisement shown), and `coins`, a sample of the balance taken at
/// most every `sampleSeconds` and at the end (not an event, for the curves). `earned` is every
/// coin the balance has gained so far (hundredths), which purchases do not take back.
class EventRecorder : public platform::KeyValueStore {
 public:
  /// `now` gives the game time in seconds. Rows go to `out`, which the recorder does not close.
  EventRecorder(platform::KeyValueStore& inner, std::FILE* out, std::function<double()> now,
                double sampleSeconds = 15.0);

  int GetInt(std::string_view key, int def) override { return inner_.GetInt(key, def); }
  void SetInt(std::string_view key, int value) override;
  std::string GetString(std::string_view key, std::string_view def) override { return inner_.GetString(key, def); }
  void SetString(std::string_view key, std::string_view value) override { inner_.SetString(key, value); }
  /// The game's batches reach the store it watches: a physics step's writes are one commit
  /// there too, as without the recorder.
  void BeginBatch() override { inner_.BeginBatch(); }
  void EndBatch() override { inner_.EndBatch(); }

  /// Writes the last balance sample and flushes.
  void Finish();

  /// The CSV header line, without its line break.
  static constexpr std::string_view kHeader = "time,kind,detail,value,level,world,balance,earned";

 private:
  void Row(std::string_view kind, std::string_view detail, long long value);

  platform::KeyValueStore& inner_;
  std::FILE* out_;
  std::function<double()> now_;
  double sampleSeconds_;
  double lastSample_ = -1e9;
  int level_, world_, balance_;
  long long earned_ = 0;
  /// A counter whose every rise is a row (a pick bought, a new best, an advertisement, an
  /// upgrade's level); resets at a world's end write lower values.
  struct Rise {
    std::string_view key;
    std::string_view kind;
    std::string_view detail;
    int value;
  };
  std::vector<Rise> rises_;
};

}  // namespace game
