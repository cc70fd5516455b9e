"""Builds and runs what scripts/test selects, and sums the results up."""

import argparse
import os
import re
import subprocess
import sys
import time
from concurrent.futures import ThreadPoolExecutor
from dataclasses import dataclass
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
LAYERS = ("engine", "toolkit", "app", "games", "tools")
SUITES_AT_ONCE = 3  # each already runs several of its tests side by side


@dataclass
class Suite:
    name: str
    command: list
    target: str | None = None


@dataclass
class Result:
    passed: int
    failed: int


def all_suites(preset):
    def binary(name):
        return Suite(name, [f"build/{preset}/bin/{name}_tests"], f"{name}_tests")

    suites = [binary("play")]
    for folder in (tests for layer in LAYERS for tests in sorted(ROOT.glob(f"{layer}/*/tests"))):
        name = "_".join(folder.relative_to(ROOT).parts[:2])
        if any(source.relative_to(folder).parts[0] not in ("support", "play") for source in folder.rglob("*.cpp")):
            suites.append(binary(name))
        if preset == "default" and any(folder.rglob("test_*.py")):
            pytest = [sys.executable, "-m", "pytest", "-q", "-p", "no:cacheprovider", str(folder)]
            suites.append(Suite(f"{name} (Python)", pytest, "content"))
    return suites


def select(suites, wanted):
    if not wanted:
        checks = [Suite("formatting", ["scripts/format", "--check"]),
                  Suite("includes", [sys.executable, "scripts/lib/check_includes.py"])]
        return suites + checks
    if re.search(r"[.*]", wanted):
        return [Suite(suite.name, [*suite.command, f"--gtest_filter={wanted}"], suite.target)
                for suite in suites if suite.target.endswith("_tests")]
    chosen = [suite for suite in suites if wanted.replace("/", "_") in suite.name]
    if not any(suite.name == "play" for suite in chosen):
        chosen += play_tests_of_modules(suites, wanted.replace("/", "_"))
    return chosen


def play_tests_of_modules(suites, wanted):
    """The tests in the named modules' tests/play, which run in the shared binary of play tests."""
    play = next(suite for suite in suites if suite.name == "play")
    found = []
    for folder in (play for layer in LAYERS for play in sorted(ROOT.glob(f"{layer}/*/tests/play"))):
        name = "_".join(folder.relative_to(ROOT).parts[:2])
        sources = " ".join(source.read_text() for source in folder.rglob("*.cpp"))
        cases = sorted(set(re.findall(r"\bTEST(?:_F|_P)?\(\s*(\w+)", sources)))
        if wanted in name and cases:
            patterns = ":".join(f"*{case}.*" for case in cases)
            found.append(Suite(f"{name} (play)", [*play.command, f"--gtest_filter={patterns}"], play.target))
    return found


def run(suite):
    began = time.monotonic()
    done = subprocess.run(suite.command, cwd=ROOT, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                          errors="replace", env={**os.environ, "PYTHONDONTWRITEBYTECODE": "1"})
    last_line = done.stdout.strip().rpartition("\n")[2]
    counts = {word: int(number) for number, word in re.findall(r"(\d+) (passed|failed)", last_line)}
    broken = int(done.returncode != 0)
    result = Result(counts.get("passed", 0 if counts else 1 - broken), max(counts.get("failed", 0), broken))
    verdict = f"{done.stdout}\nFAILED" if result.failed else "ok    "
    print(f"{verdict} {suite.name}: {result.passed + result.failed} in {time.monotonic() - began:.1f} s", flush=True)
    return result


def main():
    parser = argparse.ArgumentParser(prog="scripts/test")
    parser.add_argument("--sanitize", action="store_true", help="use the address and undefined-behaviour sanitizers")
    parser.add_argument("filter", nargs="?", help="part of a module's name, or a pattern such as 'Routines.*'")
    options = parser.parse_args()

    suites = select(all_suites("sanitize" if options.sanitize else "default"), options.filter)
    if not suites:
        sys.exit(f"No tests match '{options.filter}'")
    targets = sorted({suite.target for suite in suites}) if options.filter else []
    if subprocess.run(["scripts/build", *(["--sanitize"] if options.sanitize else []), *targets], cwd=ROOT).returncode:
        sys.exit("The build failed")

    with ThreadPoolExecutor(SUITES_AT_ONCE) as pool:
        results = list(pool.map(run, suites))
    passed, failed = sum(result.passed for result in results), sum(result.failed for result in results)
    print(f"{passed} passed, {failed} failed")
    sys.exit(1 if failed or not passed else 0)


if __name__ == "__main__":
    main()
