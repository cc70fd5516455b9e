"""Reads the table of an entity context. docs/entities.md describes the format."""

import re
from dataclasses import dataclass
from pathlib import Path
from typing import Iterator

ROW = re.compile(r"(?P<record>\w+)(?:\((?P<members>[^)]+)\))?(?P<marks>(?: [\w=]+)*)")
RECORDS = re.compile(r'records (?P<namespace>[\w:]+) "(?P<shown>[\w.]+)"')
COMMON_NAMESPACE = "Components"
WHOLE = "..."


class TableError(Exception):
    """A fault in a table. Its text begins with the file and the line."""


def lower_first(name: str) -> str:
    return name[0].lower() + name[1:]


def upper_first(name: str) -> str:
    return name[0].upper() + name[1:]


@dataclass
class Component:
    index: int
    record: str
    namespace: str
    shown_namespace: str
    members: tuple[str, ...]
    unique: bool = False
    flag_prefix: str = "is"
    index_kind: str | None = None
    key: str | None = None

    @property
    def name(self) -> str:
        return self.record.removesuffix("Component")

    @property
    def is_flag(self) -> bool:
        return not self.members

    @property
    def is_passed_whole(self) -> bool:
        return self.members == (WHOLE,)

    @property
    def cpp_type(self) -> str:
        return f"{self.namespace}::{self.record}"

    @property
    def shown_type(self) -> str:
        return f"{self.shown_namespace}.{self.record}"


@dataclass
class Table:
    name: str
    stem: str
    components: list[Component]

    @property
    def context(self) -> str:
        return self.name.removesuffix("Context") + "Context"

    @property
    def entity(self) -> str:
        return self.name + "Entity"

    @property
    def matcher(self) -> str:
        return self.name + "Matcher"

    @property
    def lookup(self) -> str:
        return self.name + "ComponentsLookup"

    @property
    def indexed(self) -> list[Component]:
        return [component for component in self.components if component.index_kind]


def _lines(path: Path) -> Iterator[tuple[str, str]]:
    """Each line that says something, with its place. An include line gives way to the lines of its file."""
    for number, line in enumerate(path.read_text().splitlines(), 1):
        line = line.partition("#")[0].strip()
        if line.startswith("include "):
            included = path.with_name(line.removeprefix("include "))
            if not included.is_file():
                raise TableError(f"{path}:{number}: there is no file {included.name}")
            yield from _lines(included)
        elif line:
            yield f"{path}:{number}", line


def _apply_mark(component: Component, mark: str) -> None:
    word, _, value = mark.partition("=")
    if mark == "unique":
        component.unique = True
    elif mark == "common":
        component.namespace = COMMON_NAMESPACE
    elif word == "prefix" and value and component.is_flag:
        component.flag_prefix = value
    elif word in ("primary", "multi") and value in component.members:
        component.index_kind, component.key = word, value
    else:
        raise ValueError(f"the mark '{mark}' does not fit {component.record}")


def _read_row(line: str, index: int, records: re.Match | None) -> Component:
    row = ROW.fullmatch(line)
    if not row:
        raise ValueError(f"cannot read '{line}'")
    if not records:
        raise ValueError("a 'records' line must come before the first row")
    members = tuple(member.strip() for member in row["members"].split(",")) if row["members"] else ()
    component = Component(index, row["record"], records["namespace"], records["shown"], members)
    for mark in row["marks"].split():
        _apply_mark(component, mark)
    return component


def read_table(path: Path) -> Table:
    lines = _lines(path)
    place, line = next(lines, (f"{path}:1", ""))
    if not re.fullmatch(r"context \w+", line):
        raise TableError(f"{place}: a table begins with 'context NAME'")

    name, records, components = line.split()[1], None, {}
    for place, line in lines:
        if match := RECORDS.fullmatch(line):
            records = match
            continue
        try:
            component = _read_row(line, len(components), records)
        except ValueError as error:
            raise TableError(f"{place}: {error}") from None
        if component.name in components:
            raise TableError(f"{place}: {component.name} is listed twice")
        components[component.name] = component
    return Table(name, path.stem, list(components.values()))
