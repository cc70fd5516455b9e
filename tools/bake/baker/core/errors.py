"""Faults in sources, and where they are."""

import difflib
from contextlib import contextmanager
from typing import Iterable, NamedTuple


class Where(NamedTuple):
    file: str
    line: int = 1

    def __str__(self) -> str:
        return f"{self.file}:{self.line}"


class BakeError(Exception):
    """A fault in a source. One raised without a place takes that of the nearest enclosing `located`."""

    def __init__(self, reason: str, where: Where | None = None):
        super().__init__(reason)
        self.reason = reason
        self.where = where

    def __str__(self) -> str:
        return f"{self.where}: error: {self.reason}" if self.where else f"error: {self.reason}"


@contextmanager
def located(where: Where | None):
    """Blames `where` for errors that do not know their own place."""
    try:
        yield
    except BakeError as error:
        error.where = error.where or where
        raise


def unknown(what: str, name: object, known: Iterable[str], where: Where | None = None) -> BakeError:
    """An error for a name that is not among `known`, with the nearest ones as a hint."""
    nearest = difflib.get_close_matches(str(name), list(known), n=4)
    hint = f" (did you mean {', '.join(nearest)}?)" if nearest else ""
    return BakeError(f"unknown {what} '{name}'{hint}", where)
