#!/usr/bin/env python3
"""The bot's results over the campaign, as the Markdown tables of docs/campaign.md.

Every level of assets/campaign.json, seeds 1-3, once vulnerable and once with --invincible, headless.
Usage: python3 scripts/campaign.py [BINARY]   (default build/default/eggstorm)
"""
import concurrent.futures
import json
import pathlib
import subprocess
import sys

BINARY = sys.argv[1] if len(sys.argv) > 1 else "build/default/eggstorm"
CAMPAIGN = pathlib.Path(__file__).resolve().parent.parent / "assets" / "campaign.json"
LEVELS = range(1, len(json.loads(CAMPAIGN.read_text())["levels"]) + 1)
SEEDS = (1, 2, 3)


def run(job):
    level, seed, invincible = job
    cmd = [BINARY, "--headless", "--autoplay", "--level", str(level), "--seed", str(seed), "--report"]
    if invincible:
        cmd.append("--invincible")
    lines = subprocess.run(cmd, capture_output=True, text=True, timeout=900).stdout.strip().splitlines()
    return job, (json.loads(lines[-1]) if lines else {})


def main():
    jobs = [(lv, s, inv) for lv in LEVELS for s in SEEDS for inv in (False, True)]
    with concurrent.futures.ThreadPoolExecutor(6) as pool:
        res = dict(pool.map(run, jobs))
    print("| Level | Waves | Vulnerable: wins | Vulnerable: seconds of the wins | Vulnerable: deaths (cause, s, wave) | "
          "Invincible: seconds (seeds 1/2/3) | Invincible: longest wave, seconds | Invincible: boss fight, seconds |")
    print("|---|---|---|---|---|---|---|---|")
    bands = {}
    causes = {}
    for lv in LEVELS:
        wins = [res[(lv, s, False)] for s in SEEDS if res[(lv, s, False)].get("result") == "complete"]
        inv = [res[(lv, s, True)] for s in SEEDS]
        done = " / ".join(f"{r.get('gameSeconds', 0):.0f}" + ("" if r.get("result") == "complete" else "*")
                          for r in inv)
        longest = max(inv, key=lambda r: r.get("longestWaveSeconds", 0))
        secs = ", ".join(f"{r['gameSeconds']:.0f}" for r in wins) or "-"
        deaths = []
        for s in SEEDS:
            r = res[(lv, s, False)]
            if r.get("result") == "complete" or not r.get("deathCause"):
                continue
            at = r.get("deathAt") or {}
            deaths.append(f"{r['deathCause']}, {at.get('seconds', 0):.1f}, {at.get('wave', 0)}")
            causes[r["deathCause"]] = causes.get(r["deathCause"], 0) + 1
        died = "; ".join(deaths) or "-"
        boss = " / ".join(f"{r.get('bossSeconds', 0):.0f}" for r in inv) if any(
            r.get("bossesDefeated") for r in inv) else "-"
        print(f"| {lv} | {inv[0].get('countWave', '?')} | {len(wins)}/3 | "
              f"{secs} | {died} | {done} | "
              f"wave {longest.get('longestWave', 0)}: {longest.get('longestWaveSeconds', 0):.0f} | {boss} |")
        bands[(lv - 1) // 5] = bands.get((lv - 1) // 5, 0) + len(wins)
    print()
    print("| Levels | Vulnerable wins |")
    print("|---|---|")
    for b in sorted(bands):
        print(f"| {b * 5 + 1}-{b * 5 + 5} | {bands[b]}/{5 * len(SEEDS)} |")
    print()
    print("| What ended a vulnerable run | Runs |")
    print("|---|---|")
    for cause, n in sorted(causes.items(), key=lambda c: (-c[1], c[0])):
        print(f"| {cause} | {n} |")


if __name__ == "__main__":
    main()
