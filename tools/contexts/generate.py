#!/usr/bin/python3
"""Turns the tables of the entity contexts into C++. A file whose text would stay the same is left alone."""

import argparse
import sys
from pathlib import Path

import cpp
from table import TableError, read_table


def generate(table_folder: Path, out: Path) -> None:
    tables = [read_table(path) for path in sorted(table_folder.glob("*.table"))]
    files = {
        "fwd.h": cpp.forward_declarations(tables),
        "entity_interfaces.h": cpp.entity_interfaces(tables),
        "index_names.h": cpp.index_names(tables),
    }
    for table in tables:
        files[f"{table.stem}.h"] = cpp.header(table)
        files[f"{table.stem}.cpp"] = cpp.source(table)

    out.mkdir(parents=True, exist_ok=True)
    for name, text in files.items():
        path = out / name
        if not path.exists() or path.read_text() != text:
            path.write_text(text)


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("tables", type=Path, help="the folder of the .table files")
    parser.add_argument("out", type=Path, help="the folder to write to")
    arguments = parser.parse_args()
    try:
        generate(arguments.tables, arguments.out)
    except TableError as error:
        sys.exit(str(error))


if __name__ == "__main__":
    main()
