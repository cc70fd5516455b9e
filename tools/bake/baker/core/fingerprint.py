"""Digests of what decides a job's result: the code that it can reach and its arguments."""

import ast
import dataclasses
import enum
import inspect
from functools import cache
from pathlib import Path

from .content import Source, digest_of
from .locations import BAKER_ROOT

_CORE = Path(__file__).resolve().parent


def of_function(function) -> str:
    """Covers the function's module and every module of the baker that it imports, however indirectly."""
    return f"{function.__qualname__}:{_of_module(Path(inspect.getfile(function)).resolve())}"


def of_value(value) -> str:
    """Covers plain data, dataclasses, enums, functions and `Source`s (by name and content)."""
    if value is None or isinstance(value, (bool, int, float, str, enum.Enum)):
        return repr(value)
    if isinstance(value, bytes):
        return digest_of(value)
    if isinstance(value, Source):
        return f"{value.name}@{value.digest}"
    if isinstance(value, dict):
        return f"{getattr(value, 'tag', None)}{of_value(list(value.items()))}"
    if isinstance(value, (list, tuple)):
        return f"[{','.join(map(of_value, value))}]"
    if isinstance(value, (set, frozenset)):
        return f"{{{','.join(sorted(map(of_value, value)))}}}"
    if dataclasses.is_dataclass(value):
        fields = [getattr(value, field.name) for field in dataclasses.fields(value) if field.compare]
        return type(value).__name__ + of_value(fields)
    if inspect.isfunction(value) and not value.__closure__:
        return of_function(value)
    raise TypeError(f"a job's arguments must be plain data, not {type(value).__name__}")


def forget_code() -> None:
    _of_module.cache_clear()
    _scan.cache_clear()


@cache
def _of_module(file: Path) -> str:
    reached, pending = {file}, [file]
    while pending:
        found = _scan(pending.pop())[1] - reached
        reached |= found
        pending += found
    return digest_of("".join(sorted(_scan(module)[0] for module in reached)).encode())


@cache
def _scan(file: Path) -> tuple[str, frozenset[Path]]:
    """A module's digest and the baker's modules that it imports."""
    code = file.read_bytes()
    candidates = []
    for node in ast.walk(ast.parse(code)):
        if isinstance(node, ast.Import):
            candidates += [BAKER_ROOT.joinpath(*alias.name.split(".")) for alias in node.names]
        elif isinstance(node, ast.ImportFrom):
            package = file.parents[node.level - 1] if node.level else BAKER_ROOT
            module = package.joinpath(*(node.module or "").split("."))
            members = [module / alias.name for alias in node.names]
            candidates += members
            if not all(map(_file_of, members)):
                candidates.append(module)
    imported = filter(None, map(_file_of, candidates))
    return digest_of(code), frozenset(module for module in imported if module.parent != _CORE)


def _file_of(module: Path) -> Path | None:
    return next((file for file in (module.with_suffix(".py"), module / "__init__.py") if file.is_file()), None)
