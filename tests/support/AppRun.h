#pragma once

#include <cstdint>
#include <string>

#include "app/CommandLine.h"

namespace testsupport {

/// A short headless run of the real game in `dir`, seeded so that it plays the same each time.
inline game::AppOptions HeadlessOptions(const std::string& dir, uint64_t seed = 5, double seconds = 1) {
  game::AppOptions o;
  o.headless = true;
  o.seconds = seconds;
  o.dataDir = dir;
  o.seed = seed;
  return o;
}

}  // namespace testsupport
