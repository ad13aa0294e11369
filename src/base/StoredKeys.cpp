/*
 * Reads and writes the game's saved values through the rows declared in the header. The forms that
 * take a store do the work and accept a null one; the short forms pass them the store from
 * Store(). Reads return the stored number without applying the row's min and max, except that
 * ReadLevel enforces the lowest. ResetAtWorldEnd walks the row tables, so a new row joins the
 * reset through its own columns.
 */
#include "base/StoredKeys.h"

#include <fmt/format.h>

#include "base/GameStore.h"
#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"

namespace game {

// The engine's calendar reads and writes its keys itself; the rows above only range them.
static_assert(keys::DailyCalendarLastDay.name == platform::DailyCalendar::kLastDayKey);
static_assert(keys::DailyCalendarLastClaim.name == platform::DailyCalendar::kLastClaimKey);

// Uses the stored prefix, not the constant's name: keys::WorldProgress at index 1 is "World_1", a
// different key from the plain "World". The index is not checked against the family's count.
std::string KeyName(const IntKeyFamily& family, int index) {
  return fmt::format("{0}_{1}", family.key.name, index);
}

int ReadInt(platform::KeyValueStore* store, const IntKey& key) {
  return store ? store->GetInt(key.name, key.def) : key.def;
}

int ReadInt(platform::KeyValueStore* store, const IntKeyFamily& family, int index) {
  return store ? store->GetInt(KeyName(family, index), family.key.def) : family.key.def;
}

void WriteInt(platform::KeyValueStore* store, const IntKey& key, int value) {
  if (store) store->SetInt(key.name, value);
}

void WriteInt(platform::KeyValueStore* store, const IntKeyFamily& family, int index, int value) {
  if (store) store->SetInt(KeyName(family, index), value);
}

std::string ReadText(platform::KeyValueStore* store, const TextKey& key) {
  return store ? store->GetString(key.name, "") : std::string();
}

std::string ReadText(platform::KeyValueStore* store, const TextKey& key, std::string_view absent) {
  return store ? store->GetString(key.name, absent) : std::string(absent);
}

void WriteText(platform::KeyValueStore* store, const TextKey& key, std::string_view value) {
  if (store) store->SetString(key.name, value);
}

std::string ReadDate(platform::KeyValueStore* store, const DateKey& key) {
  return store ? store->GetString(key.name, "") : std::string();
}

void WriteDate(platform::KeyValueStore* store, const DateKey& key, std::string_view iso) {
  if (store) store->SetString(key.name, iso);
}

int ReadInt(const IntKey& key) { return ReadInt(Store(), key); }
int ReadInt(const IntKeyFamily& family, int index) { return ReadInt(Store(), family, index); }
void WriteInt(const IntKey& key, int value) { WriteInt(Store(), key, value); }
void WriteInt(const IntKeyFamily& family, int index, int value) { WriteInt(Store(), family, index, value); }
std::string ReadText(const TextKey& key) { return ReadText(Store(), key); }
void WriteText(const TextKey& key, std::string_view value) { WriteText(Store(), key, value); }
std::string ReadDate(const DateKey& key) { return ReadDate(Store(), key); }
void WriteDate(const DateKey& key, std::string_view iso) { WriteDate(Store(), key, iso); }

// Only the returned value is corrected: a stored Level of -3 reads as 1 but stays -3 in the store,
// so each read warns again. A value above the row's max passes through.
int ReadLevel(const IntKey& key) {
  const int value = ReadInt(key);
  if (value < key.min) {
    platform::LogWarning("Stored {} is {}, below {}; reading it as {}", key.name, value, key.min, key.min);
    return key.min;
  }
  return value;
}

// Rows marked kKeep are skipped, so World, the WorldProgress family and the Slot cells must be
// updated by their own code. LvlUpdateItem becomes 5 rather than 0, and the Case family writes 0
// to case_0 through case_4. Date rows have no reset column and are not touched.
void ResetAtWorldEnd(platform::KeyValueStore& store) {
  for (const IntKey& k : kIntKeys)
    if (k.atWorldEnd != kKeep) store.SetInt(k.name, k.atWorldEnd);
  for (const IntKeyFamily& f : kIntKeyFamilies)
    if (f.key.atWorldEnd != kKeep)
      for (int i = 0; i < f.count; ++i) store.SetInt(KeyName(f, i), f.key.atWorldEnd);
  for (const TextKey& t : kTextKeys)
    if (t.emptiedAtWorldEnd) store.SetString(t.name, "");
}

}  // namespace game
