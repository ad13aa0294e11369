#!/usr/bin/python3
"""Turns the event files of `orefall --report DIR` into plots and a one-page summary.

Reads DIR/runs/<mode>-seed<N>.csv (one row per progress event, see src/app/EventRecorder.h) and
writes DIR/summary.md, DIR/summary.json and the plots DIR/level.png (levels completed over the
run), DIR/worlds.png (the level reached in each world played, every repeat of the second world
included), DIR/earned.png (coins earned so far), DIR/rounds.png (the minutes each round of the
second world takes) and, from the casual player's sessions (DIR/runs/casual-seed<N>-s<K>.csv),
DIR/casual.png (coins earned in each session, by play and while away).
Usage: report.py DIR [--hours H]
"""

import argparse
import csv
import glob
import json
import os
import re
import statistics
import sys

# What a player notices: something bought, a better pick, a level, a world, an advertisement.
MEANINGFUL = {"pick", "slot", "upgrade", "best", "level", "world", "ad"}
MODES = ["money", "ads"]
COLORS = {"money": "#d9822b", "ads": "#2b7bd9"}

# The pacing we aim at.
WORLD1_MEDIAN = (60.0, 120.0)  # minutes
WORLD1_MAX = 180.0
LONGEST_WAIT = 5.0  # minutes
WORLD2_FIVE_LEVELS = 60.0  # minutes after the first world
# The casual player's hours closed between two sessions (src/app/BalanceReport.cpp plays them).
CASUAL_GAPS_HOURS = [4.5, 9, 13.5, 37, 6, 11, 20, 5, 8, 15, 30, 4.5, 10]
# The round bonus: the tenth round of the second world at least this much faster than the first.
TENTH_ROUND_FASTER = 0.20


def load_run(path, hours):
    rows = []
    with open(path, newline="") as f:
        for r in csv.DictReader(f):
            try:
                rows.append({
                    "t": float(r["time"]), "kind": r["kind"], "detail": r["detail"],
                    "value": int(r["value"]), "level": int(r["level"]), "world": int(r["world"]),
                    "balance": int(r["balance"]),
                    "earned": int(r["earned"]) if r.get("earned") not in (None, "") else None,
                })
            except (KeyError, ValueError, TypeError):
                print(f"report: skipped a bad row in {path}", file=sys.stderr)
    # Event files of older builds carry no coins earned: add up the balance's gains instead.
    if any(r["earned"] is None for r in rows):
        earned, last = 0, None
        for r in rows:
            if last is not None and r["balance"] > last:
                earned += r["balance"] - last
            last = r["balance"]
            r["earned"] = earned
    end = hours * 3600.0
    summary_path = path[:-4] + ".json"
    final = {}
    if os.path.exists(summary_path):
        lines = [l for l in open(summary_path).read().splitlines() if l.strip().startswith("{")]
        if lines:
            try:
                final = json.loads(lines[-1])
                end = float(final.get("seconds", end))
            except ValueError:
                pass
    m = re.search(r"([a-z]+)-seed(\d+)\.csv$", path)
    mode, seed = (m.group(1), int(m.group(2))) if m else ("?", 0)

    # One row per world completed: the first world, then the second each time it is played.
    worlds = [r["t"] for r in rows if r["kind"] == "world"]
    world1 = worlds[0] if worlds else None
    starts = [0.0] + worlds
    # A world's end rewrites the run's keys; those rows are resets, not the player's doing.
    events = [r for r in rows if r["kind"] in MEANINGFUL and not (r["kind"] != "world" and r["t"] in worlds)]
    times = [0.0] + [r["t"] for r in events] + [end]
    gaps = [(b - a, a) for a, b in zip(times, times[1:])]
    longest, longest_at = max(gaps) if gaps else (end, 0.0)
    # Waits inside the first world (the part of the game a new player meets).
    w1_gaps = [g for g, a in gaps if world1 is None or a < world1]
    w1_longest = max(w1_gaps) if w1_gaps else end
    w2_five = None
    if world1 is not None:
        for r in events:
            if r["kind"] == "level" and r["world"] == 1 and r["value"] >= 6:
                w2_five = r["t"] - world1
                break
    levels = [r["t"] for r in events if r["kind"] == "level"]
    # The levels of each world played, in minutes from that world's start.
    passes = [[] for _ in starts]
    for r in events:
        if r["kind"] == "level":
            k = sum(1 for w in worlds if w < r["t"])
            passes[k].append(((r["t"] - starts[k]) / 60, r["value"]))
    rounds = [(b - a) / 60 for a, b in zip(starts, worlds)]
    counts = {k: sum(1 for r in events if r["kind"] == k) for k in sorted(MEANINGFUL)}
    prizes = sum(int(r["detail"] or 0) for r in events if r["kind"] == "level")
    return {
        "mode": mode, "seed": seed, "end": end, "rows": rows, "world1_min": None if world1 is None else world1 / 60,
        "longest_wait_min": longest / 60, "longest_wait_at_min": longest_at / 60,
        "world1_longest_wait_min": w1_longest / 60,
        "world2_five_levels_min": None if w2_five is None else w2_five / 60, "level_times": levels,
        "worlds_done": len(worlds), "world_times_min": [w / 60 for w in worlds], "rounds_min": rounds,
        "passes": passes, "counts": counts, "prizes": prizes / 100.0,
        "earned": rows[-1]["earned"] / 100.0 if rows else 0.0, "final": final,
    }


def fmt(v, digits=0):
    return "—" if v is None else f"{v:.{digits}f}"


def step_at(ts, vs, grid):
    out, j, cur = [], 0, vs[0] if vs else 0
    for g in grid:
        while j < len(ts) and ts[j] <= g:
            cur = vs[j]
            j += 1
        out.append(cur)
    return out


def plot(runs, hours, outdir):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    import numpy as np

    grid = np.linspace(0, hours * 3600, 361)
    gm = grid / 60
    made = []
    for name, title, ylabel, series in [
        ("level", "Levels completed (every world)", "levels",
         lambda r: (r["level_times"], list(range(1, len(r["level_times"]) + 1)))),
        # Every coin the balance gained; the balance itself falls to nothing at each purchase.
        ("earned", "Coins earned", "coins earned so far",
         lambda r: ([x["t"] for x in r["rows"]], [x["earned"] / 100 for x in r["rows"]])),
    ]:
        fig, ax = plt.subplots(figsize=(6.4, 3.6), dpi=90)
        for mode in MODES:
            mr = [r for r in runs if r["mode"] == mode]
            if not mr:
                continue
            ys = []
            for r in mr:
                ts, vs = series(r)
                ys.append(step_at([0.0] + ts, [0] + vs, grid))
            ys = np.array(ys, dtype=float)
            med = np.median(ys, axis=0)
            ax.fill_between(gm, ys.min(axis=0), ys.max(axis=0), color=COLORS[mode], alpha=0.18, linewidth=0)
            ax.plot(gm, med, color=COLORS[mode], linewidth=2, label=f"{mode} (median, min-max of {len(mr)})")
            w1 = [r["world1_min"] for r in mr if r["world1_min"] is not None]
            if w1:
                ax.axvline(statistics.median(w1), color=COLORS[mode], linestyle=":", linewidth=1)
        ax.set_title(title + " — dotted: median first world")
        ax.set_xlabel("game time (minutes)")
        ax.set_ylabel(ylabel)
        ax.set_xlim(0, hours * 60)
        ax.set_ylim(bottom=0)
        ax.grid(alpha=0.3)
        ax.legend(loc="upper left", fontsize=8)
        fig.tight_layout()
        path = os.path.join(outdir, f"{name}.png")
        fig.savefig(path)
        plt.close(fig)
        made.append(path)
    made.append(plot_worlds(runs, hours, outdir, plt, np))
    if any(len(r["rounds_min"]) > 1 for r in runs):
        made.append(plot_rounds(runs, outdir, plt, np))
    return made


def plot_rounds(runs, outdir, plt, np):
    """Minutes each round of the second world takes, by round: the median and min-max of the
    runs that completed it; dashed, the aim for the tenth round against the first's median."""
    fig, ax = plt.subplots(figsize=(6.4, 3.6), dpi=90)
    for mode in MODES:
        mr = [r for r in runs if r["mode"] == mode]
        most = max((len(r["rounds_min"]) for r in mr), default=0)
        if most < 2:
            continue
        ks = list(range(1, most))
        cols = [[r["rounds_min"][k] for r in mr if len(r["rounds_min"]) > k] for k in ks]
        med = [statistics.median(c) for c in cols]
        ax.fill_between(ks, [min(c) for c in cols], [max(c) for c in cols], color=COLORS[mode], alpha=0.18,
                        linewidth=0)
        ax.plot(ks, med, color=COLORS[mode], linewidth=2, marker="o", markersize=3,
                label=f"{mode} (median, min-max; runs that completed the round)")
        ax.axhline(med[0] * (1 - TENTH_ROUND_FASTER), color=COLORS[mode], linestyle="--", linewidth=1)
    ax.set_title(f"Rounds of the second world — dashed: {100 * TENTH_ROUND_FASTER:.0f} % under the first")
    ax.set_xlabel("round of the second world")
    ax.set_ylabel("minutes")
    ax.set_ylim(bottom=0)
    ax.grid(alpha=0.3)
    ax.legend(loc="lower left", fontsize=8)
    fig.tight_layout()
    path = os.path.join(outdir, "rounds.png")
    fig.savefig(path)
    plt.close(fig)
    return path


def load_casual(d):
    """The casual player's sessions by seed: what each session earned by play and while away
    (coins), and where it ended."""
    players = {}
    for path in glob.glob(os.path.join(d, "runs", "casual-seed*-s*.csv")):
        m = re.search(r"casual-seed(\d+)-s(\d+)\.csv$", path)
        if not m:
            continue
        earned, worlds, final = 0, 0, {}
        try:
            with open(path, newline="") as f:
                for r in csv.DictReader(f):
                    earned = int(r["earned"] or 0)
                    worlds += r["kind"] == "world"
            lines = [l for l in open(path[:-4] + ".json").read().splitlines() if l.strip().startswith("{")]
            final = json.loads(lines[-1]) if lines else {}
        except (OSError, KeyError, ValueError, TypeError):
            print(f"report: skipped a bad casual session {path}", file=sys.stderr)
            continue
        away = final.get("away_coins", 0)
        players.setdefault(int(m.group(1)), {})[int(m.group(2))] = {
            "away": away / 100.0, "play": max(0, earned - away) / 100.0,
            "world": final.get("world"), "level": final.get("level"), "worlds": worlds}
    out = {}
    for seed, s in players.items():
        out[seed] = [s[k] for k in sorted(s)]
        done = 0
        for session in out[seed]:
            done += session["worlds"]
            session["worlds_so_far"] = done
    return out


def casual_figures(players):
    """Medians by session over the players that reached it."""
    most = max((len(s) for s in players.values()), default=0)
    out = []
    for k in range(most):
        col = [s[k] for s in players.values() if len(s) > k]
        out.append({"session": k + 1, "players": len(col),
                    "away_median": statistics.median(c["away"] for c in col),
                    "play_median": statistics.median(c["play"] for c in col),
                    "worlds": sorted({c["world"] for c in col if c["world"] is not None}),
                    "level_median": statistics.median(c["level"] or 0 for c in col),
                    "worlds_done_median": statistics.median(c["worlds_so_far"] for c in col)})
    return out


def plot_casual(figs, gaps, outdir):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    fig, ax = plt.subplots(figsize=(6.4, 3.6), dpi=90)
    ks = [f["session"] for f in figs]
    play = [f["play_median"] for f in figs]
    away = [f["away_median"] for f in figs]
    ax.bar(ks, play, color=COLORS["money"], label="earned by play (median)")
    ax.bar(ks, away, bottom=play, color="#6bbf59", label="paid for time away (median)")
    ax.set_xticks(ks)
    ax.set_xticklabels([f"{k}\n{g}" for k, g in zip(ks, gaps)], fontsize=7)
    ax.set_title("Casual player: ten-minute sessions, closed between them", fontsize=11)
    ax.set_xlabel("session, and hours closed before it")
    ax.set_ylabel("coins in the session")
    ax.grid(alpha=0.3, axis="y")
    ax.legend(loc="upper left", fontsize=8)
    fig.tight_layout()
    path = os.path.join(outdir, "casual.png")
    fig.savefig(path)
    plt.close(fig)
    return path


def world_name(k):
    return "first world" if k == 0 else "second world" if k == 1 else f"second world, round {k}"


def plot_worlds(runs, hours, outdir, plt, np):
    """The level reached against the minutes spent in each world played, one colour per world
    (the second world's repeats each their own): thin lines are runs, thick ones their median."""
    from matplotlib.ticker import MaxNLocator
    modes = [m for m in MODES if any(r["mode"] == m for r in runs)]
    fig, axes = plt.subplots(1, len(modes), figsize=(6.4 * len(modes), 3.8), dpi=90, sharey=True, squeeze=False)
    most = max(len(r["passes"]) for r in runs)
    cmap = plt.get_cmap("viridis")
    # The first world in black, the second world's rounds from dark to light.
    colour = lambda k: "#000000" if k == 0 else cmap(0.85 * (k - 1) / max(1, most - 2))
    for ax, mode in zip(axes[0], modes):
        mr = [r for r in runs if r["mode"] == mode]
        longest = max(max(r["rounds_min"], default=0) for r in mr)
        longest = max(longest, max(r["end"] / 60 - ([0] + r["world_times_min"])[-1] for r in mr))
        grid = np.linspace(0, longest, 241)
        for k in range(most):
            ys, lengths = [], []
            for r in mr:
                if k >= len(r["passes"]):
                    continue
                starts = [0.0] + r["world_times_min"]
                done = k < len(r["rounds_min"])
                length = r["rounds_min"][k] if done else r["end"] / 60 - starts[k]
                ts = [0.0] + [t for t, _ in r["passes"][k]]
                vs = [1] + [v for _, v in r["passes"][k]]
                ax.step(ts + [length], vs + [vs[-1]], where="post", color=colour(k), alpha=0.25, linewidth=1)
                y = np.array(step_at(ts, vs, grid), dtype=float)
                # A run that stopped inside this world says nothing about it past that point.
                if not done:
                    y[grid > length] = np.nan
                ys.append(y)
                lengths.append(length)
            if not ys:
                continue
            ys, lengths = np.array(ys), np.array(lengths)
            # The median until half the runs have left this world (done, or the run ended), so
            # the thick line ends near the world's median time.
            med = np.full(len(grid), np.nan)
            for i in range(len(grid)):
                col = ys[:, i][~np.isnan(ys[:, i])]
                if 2 * np.sum(lengths >= grid[i]) >= len(ys) and len(col):
                    med[i] = np.median(col)
            # Past a few rounds a legend line each would cover the plot: the colour bar tells them.
            label = f"{world_name(k)} ({len(ys)} runs)" if k < 2 or most <= 4 else None
            ax.plot(grid, med, color=colour(k), linewidth=2.2, label=label)
        ax.set_title(f"Levels per world, {mode}")
        ax.set_xlabel("minutes in that world")
        ax.set_xlim(0, longest)
        ax.grid(alpha=0.3)
        ax.legend(loc="lower right", fontsize=7)
        if most > 4:
            from matplotlib.cm import ScalarMappable
            from matplotlib.colors import ListedColormap, BoundaryNorm
            rounds = ListedColormap([colour(k) for k in range(1, most)])
            bar = fig.colorbar(ScalarMappable(norm=BoundaryNorm(np.arange(0.5, most), most - 1), cmap=rounds),
                               ax=ax, pad=0.01)
            bar.set_label("round of the second world", fontsize=8)
            bar.ax.tick_params(labelsize=7)
            bar.locator = MaxNLocator(integer=True)
            bar.update_ticks()
    axes[0][0].set_ylabel("level reached")
    axes[0][0].yaxis.set_major_locator(MaxNLocator(integer=True))
    fig.tight_layout()
    path = os.path.join(outdir, "worlds.png")
    fig.savefig(path)
    plt.close(fig)
    return path


def mode_figures(mr, hours):
    w1 = [r["world1_min"] for r in mr]
    done = [x for x in w1 if x is not None]
    med = statistics.median([x if x is not None else float("inf") for x in w1]) if w1 else None
    return {
        "runs": len(mr),
        "world1_done": len(done),
        "world1_median_min": med if med != float("inf") else None,
        "world1_max_min": max(done) if len(done) == len(w1) and done else None,
        "longest_wait_max_min": max(r["longest_wait_min"] for r in mr),
        "world1_longest_wait_max_min": max(r["world1_longest_wait_min"] for r in mr),
        "world2_five_levels_max_min": (max(r["world2_five_levels_min"] for r in mr)
                                       if all(r["world2_five_levels_min"] is not None for r in mr) else None),
        "worlds_done_median": statistics.median(r["worlds_done"] for r in mr),
        # Each round of the second world (its repeats included), minutes, median over the runs.
        "second_world_rounds_median_min": [
            statistics.median(r["rounds_min"][k] for r in mr if len(r["rounds_min"]) > k)
            for k in range(1, max(len(r["rounds_min"]) for r in mr))],
        "earned_median": statistics.median(r["earned"] for r in mr),
    }


def check(fig, mode):
    lines = []
    med, mx = fig["world1_median_min"], fig["world1_max_min"]
    ok = lambda b: "PASS" if b else "FAIL"
    if mode == "money":
        lines.append(f"{ok(med is not None and WORLD1_MEDIAN[0] <= med <= WORLD1_MEDIAN[1])} median first world "
                     f"{fmt(med)} min (aim {WORLD1_MEDIAN[0]:.0f}-{WORLD1_MEDIAN[1]:.0f})")
    lines.append(f"{ok(mx is not None and mx <= WORLD1_MAX)} slowest first world {fmt(mx)} min (aim <= {WORLD1_MAX:.0f})")
    lines.append(f"{ok(fig['longest_wait_max_min'] <= LONGEST_WAIT)} longest wait {fig['longest_wait_max_min']:.1f} min "
                 f"(aim <= {LONGEST_WAIT:.0f} in every run)")
    lines.append(f"{ok(fig['world1_longest_wait_max_min'] <= LONGEST_WAIT)} longest wait in the first world "
                 f"{fig['world1_longest_wait_max_min']:.1f} min (aim <= {LONGEST_WAIT:.0f} in every run)")
    rounds = fig["second_world_rounds_median_min"]
    if len(rounds) >= 10:
        faster = 1 - rounds[9] / rounds[0]
        lines.append(f"{ok(faster >= TENTH_ROUND_FASTER)} tenth round of the second world {rounds[9]:.0f} min, "
                     f"{100 * faster:.0f} % faster than the first ({rounds[0]:.0f} min; aim >= "
                     f"{100 * TENTH_ROUND_FASTER:.0f} %, medians)")
    else:
        lines.append(f"---- tenth round of the second world: {len(rounds)} rounds played by median; a longer run "
                     f"(--hours 8) reaches it")
    w2 = fig["world2_five_levels_max_min"]
    lines.append(f"{ok(w2 is not None and w2 <= WORLD2_FIVE_LEVELS)} second world's first five levels "
                 f"{fmt(w2)} min at worst (aim <= {WORLD2_FIVE_LEVELS:.0f})")
    return lines


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("dir")
    ap.add_argument("--hours", type=float, default=3.0)
    a = ap.parse_args()
    paths = sorted(p for p in glob.glob(os.path.join(a.dir, "runs", "*-seed*.csv"))
                   if re.search(r"/[a-z]+-seed\d+\.csv$", p) and not os.path.basename(p).startswith("casual-"))
    if not paths:
        print(f"report: no runs under {a.dir}/runs", file=sys.stderr)
        return 1
    runs = [load_run(p, a.hours) for p in paths]
    runs.sort(key=lambda r: (MODES.index(r["mode"]) if r["mode"] in MODES else 9, r["seed"]))
    try:
        plots = plot(runs, a.hours, a.dir)
    except ImportError as e:
        print(f"report: no plots ({e}); run scripts/setup", file=sys.stderr)
        plots = []

    figures, md = {}, ["# Orefall balance report", ""]
    seeds = sorted({r["seed"] for r in runs})
    md.append(f"{len(seeds)} seeds ({seeds[0]}-{seeds[-1]}), {a.hours:g} h of game time each, autoplay from a fresh save. "
              "A wait is the time between two meaningful events (a pick or pipe bought, an upgrade, a merge to a new "
              "best pick, a level, a world, an advertisement), counted from the start and up to the end of the run.")
    md.append("")
    for mode in MODES:
        mr = [r for r in runs if r["mode"] == mode]
        if not mr:
            continue
        fig = mode_figures(mr, a.hours)
        figures[mode] = fig
        md.append(f"## {'Money only' if mode == 'money' else 'Watching every rewarded advertisement'} (`{mode}`)")
        md.append("")
        md += [f"- {l}" for l in check(fig, mode)]
        rounds = fig["second_world_rounds_median_min"]
        md.append(f"- worlds completed, median {fig['worlds_done_median']:g}; the second world's rounds by "
                  f"median: {', '.join(f'{x:.0f}' for x in rounds) or '—'} min; coins earned, median "
                  f"{fig['earned_median']:.0f}")
        md.append("")
        md.append("| seed | first world (min) | world 2 levels 1-5 (min) | longest wait (min, at) | levels | picks | upgrades | best picks | ads | prizes (coins) | worlds done at (min) | coins earned | end: world, level |")
        md.append("|---|---|---|---|---|---|---|---|---|---|---|---|---|")
        for r in mr:
            c = r["counts"]
            fin = r["final"]
            md.append(f"| {r['seed']} | {fmt(r['world1_min'])} | {fmt(r['world2_five_levels_min'])} | "
                      f"{r['longest_wait_min']:.1f} at {r['longest_wait_at_min']:.0f} | {c['level']} | {c['pick']} | "
                      f"{c['upgrade']} | {c['best']} | {c['ad']} | {r['prizes']:.0f} | "
                      f"{', '.join(f'{w:.0f}' for w in r['world_times_min']) or '—'} | {r['earned']:.0f} | "
                      f"{fin.get('world', '?')}, {fin.get('level', '?')} |")
        md.append("")
    players = load_casual(a.dir)
    casual = casual_figures(players) if players else []
    if casual:
        gaps = ["—"] + [f"{g:g}" for g in CASUAL_GAPS_HOURS][:len(casual) - 1]
        try:
            plots.append(plot_casual(casual, gaps, a.dir))
        except ImportError:
            pass
        figures["casual"] = casual
        md.append("## Casual player (`casual`)")
        md.append("")
        md.append(f"{len(players)} players, each ten-minute sessions of money-only autoplay on one save, the game "
                  "closed between them and the clock moved on by that time. Coins by session, median over the "
                  "players: earned by play, and paid for the time away (at most 8 h of it).")
        md.append("")
        md.append("| session | hours closed before | by play | for time away | level at the end | worlds done so far |")
        md.append("|---|---|---|---|---|---|")
        for f, g in zip(casual, gaps):
            md.append(f"| {f['session']} | {g} | {f['play_median']:.0f} | {f['away_median']:.0f} | "
                      f"{f['level_median']:g} (world {'/'.join(str(w + 1) for w in f['worlds'])}) | "
                      f"{f['worlds_done_median']:g} |")
        md.append("")
    for p in plots:
        md.append(f"![{os.path.basename(p)}]({os.path.basename(p)})")
        md.append("")
    with open(os.path.join(a.dir, "summary.md"), "w") as f:
        f.write("\n".join(md))
    with open(os.path.join(a.dir, "summary.json"), "w") as f:
        json.dump({"hours": a.hours, "seeds": seeds, "modes": figures,
                   "runs": [{k: v for k, v in r.items() if k not in ("rows", "level_times", "passes")} for r in runs]},
                  f, indent=1)
    for mode, fig in figures.items():
        if mode == "casual":
            print("casual: coins by session (play + away, medians): " +
                  ", ".join(f"{f['play_median']:.0f}+{f['away_median']:.0f}" for f in fig))
            continue
        print(f"{mode}: " + "; ".join(check(fig, mode)))
    print(f"report: {os.path.join(a.dir, 'summary.md')}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
