// A whole day of play in one process: the game autoplays from a fresh save for 12 hours of game
// time (headless, 1/60 s frames) and reports, hour by hour, the CPU time per 100 s of game, the
// active bodies of the ore/money pool, the physics world's bodies and the memory in use. The cost
// of the last hour against the first says whether anything grows with time. A fixed piece of work
// run beside every 100 s chunk gives the machine's pace at that moment; the ratio is read at that
// pace ("paced": chunk CPU over the fixed work's CPU), so a shared machine slowing down for a while
// is not taken for the game.
//
//   LongRunBench [hours]      (default 12)

#include <box2d/box2d.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "base/Tags.h"
#include "economy/SpawnerOres.h"
#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/LayerMask.h"

namespace {

namespace fs = std::filesystem;

double CpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

long ResidentKb() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

long PeakKb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

struct Bodies {
  int money = 0, ore = 0;
};

Bodies ActiveBodies() {
  Bodies b;
  game::SpawnerOres* spawner = game::SpawnerOres::Instance;
  if (!spawner) return b;
  const int moneyLayer = platform::LayerMask::NameToLayer(game::Tags::MoneyLayer);
  for (platform::Transform* c : spawner->transform()->children()) {
    platform::GameObject* g = c->gameObject;
    if (!g->activeSelf()) continue;
    if (g->layer == moneyLayer)
      ++b.money;
    else
      ++b.ore;
  }
  return b;
}

// The same fixed work every time: a fresh Box2D world of settling balls. Run beside each chunk of
// the game, its cost tracks how fast the machine runs at that moment, so a machine that slows
// down for a while (a shared host, a clock that steps down) is not read as the game growing.
double CalibrationSeconds() {
  const double t0 = CpuSeconds();
  b2World world(b2Vec2(0.f, -10.f));
  b2BodyDef groundDef;
  b2Body* ground = world.CreateBody(&groundDef);
  b2PolygonShape floor;
  floor.SetAsBox(20.f, 0.5f);
  ground->CreateFixture(&floor, 0.f);
  b2CircleShape ball;
  ball.m_radius = 0.25f;
  for (int i = 0; i < 60; ++i) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(static_cast<float>(i % 12) * 0.6f - 3.3f + 0.05f * static_cast<float>(i / 12),
                     1.f + static_cast<float>(i / 12) * 0.6f);
    world.CreateBody(&def)->CreateFixture(&ball, 1.f);
  }
  for (int step = 0; step < 150; ++step) world.Step(1.f / 50.f, 8, 3);
  return CpuSeconds() - t0;
}

}  // namespace

int main(int argc, char** argv) {
  const int hours = argc > 1 ? std::max(1, std::atoi(argv[1])) : 12;
  constexpr double kChunk = 100.0;  // game seconds per measurement
  const int chunksPerHour = static_cast<int>(3600.0 / kChunk);

  fs::path dir = fs::temp_directory_path() / ("orefall-longrun-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  game::AppOptions options;
  options.headless = true;
  options.autoplay = true;
  options.seconds = hours * 3600.0;
  options.dataDir = dir.string();
  options.seed = 3;

  int exitCode = 0;
  {
    game::GameApp app(options);
    if (!app.Start()) {
      std::fprintf(stderr, "LongRunBench: the game did not start\n");
      return 1;
    }
    std::printf("LongRunBench: %d h of autoplay, CPU per %.0f s of game\n", hours, kChunk);
    std::printf("%4s %14s %14s %11s %11s %11s %10s %10s %9s %9s   %s\n", "hour", "cpu/100s mean",
                "cpu/100s max", "money max", "ore max", "loose max", "phys max", "escaped", "rss MB",
                "peak MB", "per 100 s: physics / layout / update / other (s)   pace ms  paced");
    std::vector<double> hourMeans, hourPaced, hourCalibration;
    int moneyMaxAll = 0, oreMaxAll = 0, physMaxAll = 0;
    const double wallStart = CpuSeconds();
    double calibrationTotal = 0;
    for (int h = 1; h <= hours; ++h) {
      double sum = 0, worst = 0, calibrationSum = 0, paced = 0;
      int moneyMax = 0, oreMax = 0, looseMax = 0, physMax = 0;
      // Where the hour's frames went, so a growing cost shows its part.
      platform::FrameTimes parts;
      app.engine().frameTimes = &parts;
      for (int c = 0; c < chunksPerHour; ++c) {
        const double t0 = CpuSeconds();
        // Sample the bodies every game second within the chunk.
        for (int s = 0; s < static_cast<int>(kChunk); ++s) {
          app.RunHeadless(1.0);
          const Bodies b = ActiveBodies();
          moneyMax = std::max(moneyMax, b.money);
          oreMax = std::max(oreMax, b.ore);
          if (game::SpawnerOres* sp = game::SpawnerOres::Instance)
            looseMax = std::max(looseMax, sp->looseOreCount());
          physMax = std::max(physMax, app.engine().physics.enabledBodyCount());
        }
        const double spent = CpuSeconds() - t0;
        sum += spent;
        worst = std::max(worst, spent);
        // The least of three runs: the machine's pace, with a single hiccup left out.
        const double calibration =
            std::min({CalibrationSeconds(), CalibrationSeconds(), CalibrationSeconds()});
        calibrationSum += calibration;
        calibrationTotal += CpuSeconds() - t0 - spent;
        paced += spent / calibration;
      }
      app.engine().frameTimes = nullptr;
      const double mean = sum / chunksPerHour;
      hourMeans.push_back(mean);
      hourPaced.push_back(paced / chunksPerHour);
      hourCalibration.push_back(calibrationSum / chunksPerHour);
      moneyMaxAll = std::max(moneyMaxAll, moneyMax);
      oreMaxAll = std::max(oreMaxAll, oreMax);
      physMaxAll = std::max(physMaxAll, physMax);
      const int escaped = game::SpawnerOres::Instance ? game::SpawnerOres::Instance->escapedBodies : -1;
      static bool told = false;
      if ((physMax > 120 || h == hours) && !told) {
        told = true;
        std::printf("     many moving bodies: %s\n", app.engine().physics.MovingBodySummary().c_str());
      }
      const double per = 1.0 / chunksPerHour;
      std::printf(
          "%4d %12.3f s %12.3f s %11d %11d %11d %10d %10d %9.1f %9.1f   %.3f / %.3f / %.3f / %.3f   %7.3f  "
          "%5.1f\n",
          h, mean, worst, moneyMax, oreMax, looseMax, physMax, escaped, ResidentKb() / 1024.0,
          PeakKb() / 1024.0, parts.physics * per, parts.layout * per, parts.update() * per,
          mean - parts.total * per, hourCalibration.back() * 1e3, hourPaced.back());
      std::fflush(stdout);
    }
    const double total = CpuSeconds() - wallStart - calibrationTotal;
    std::printf(
        "\nhour %d / hour 1 CPU per 100 s: %.2fx at the machine's pace of each chunk (%.2fx as measured; the "
        "machine ran at %.2fx its hour-1 pace in hour %d)   (whole run %.1f s CPU, %.0fx real time)\n",
        hours, hourPaced.back() / hourPaced.front(), hourMeans.back() / hourMeans.front(),
        hourCalibration.front() / hourCalibration.back(), hours, total, hours * 3600.0 / total);
    std::printf("active bodies at most: money %d, ore %d; physics bodies at most %d\n", moneyMaxAll,
                oreMaxAll, physMaxAll);
    std::printf("%s\n", app.SummaryLine(total * 1e3).c_str());
    app.Quit();
  }
  fs::remove_all(dir);
  return exitCode;
}
