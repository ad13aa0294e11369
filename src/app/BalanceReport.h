#pragma once
// The balance report: many seeded autoplay runs of this same program, side by side, and the
// script that turns their event files into plots and a one-page summary.

#include "app/CommandLine.h"

namespace game {

/// Plays `reportRuns` seeds (from `seed`, default 1) for `reportHours` each, money only and, when
/// the autoplayer offers it, watching advertisements, `reportJobs` at a time; writes
/// `<dir>/runs/<mode>-seed<N>.csv|.json` and runs report.py (found beside the game's assets) on
/// the folder. Returns the exit code (2 before any run when the folder cannot be used or the
/// script is missing, 1 when a run or the script failed).
int RunBalanceReport(const AppOptions& options, const char* argv0);

}  // namespace game
