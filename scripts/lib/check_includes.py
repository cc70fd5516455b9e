"""Holds the layering: includes point down, games keep apart, and only engine sources see the system's libraries."""

import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
LAYERS = ("engine", "toolkit", "app", "games", "tools")
# The one file that puts the app together names every module.
COMPOSITION_ROOT = Path("app/modules.cpp")
INCLUDE = re.compile(r'\s*#\s*include\s*["<]([^">]+)[">]')
SYSTEM_LIBRARY = re.compile(r"SDL|GLES|EGL/|GL/|ft2build|freetype/|hb[.-]|curl/|nlohmann/")


def fault(source, included):
    """Why `source` may not include that, if it may not."""
    layer, target = source.parts[0], Path(included).parts
    if SYSTEM_LIBRARY.match(included) and (layer != "engine" or source.suffix != ".cpp"):
        return "only the engine's source files may use this library"
    if target[0] not in LAYERS or source == COMPOSITION_ROOT:
        return None
    if "tests" in target and not {"tests", "benchmarks", "testing", "drive"} & set(source.parts):
        return "the app may not use test code"
    # Play-throughs and players use the driver, which stands above everything.
    if target[:2] == ("tools", "drive") and "tests" in source.parts:
        return None
    if LAYERS.index(target[0]) > LAYERS.index(layer):
        return f"{layer} lies below {target[0]}"
    if layer == target[0] == "games" and target[1] not in (source.parts[1], "shared"):
        return "what two games use belongs in games/shared"
    return None


def main():
    faults = []
    for path in sorted(path for layer in LAYERS for path in (ROOT / layer).rglob("*") if path.suffix in (".h", ".cpp")):
        source = path.relative_to(ROOT)
        for number, line in enumerate(path.read_text().splitlines(), 1):
            if (match := INCLUDE.match(line)) and (reason := fault(source, match[1])):
                faults.append(f"{source}:{number}: {match[1]}: {reason}")
    sys.exit("\n".join(faults) or 0)


if __name__ == "__main__":
    main()
