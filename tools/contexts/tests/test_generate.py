import os

import pytest

from generate import generate
from table import TableError, read_table

HEAD = 'context Zoo\nrecords Zoo::Components "Zoo.Components"\n'


def test_included_rows_are_numbered_in_place_and_take_the_namespace_in_force(tmp_path):
    (tmp_path / "cages.rows").write_text("CageComponent(id, size) primary=id\nOpen unique  # for visitors\n")
    (tmp_path / "zoo.table").write_text(HEAD + "Fed prefix=has\ninclude cages.rows\nAge(value) common\n")

    rows = [(c.index, c.name, c.cpp_type, c.key, c.unique) for c in read_table(tmp_path / "zoo.table").components]

    assert rows == [
        (0, "Fed", "Zoo::Components::Fed", None, False),
        (1, "Cage", "Zoo::Components::CageComponent", "id", False),
        (2, "Open", "Zoo::Components::Open", None, True),
        (3, "Age", "Components::Age", None, False),
    ]


@pytest.mark.parametrize(
    "text, message",
    [
        ("Fed\n", "zoo.table:1: a table begins with"),
        ("context Zoo\nFed\n", "zoo.table:2: a 'records' line"),
        (HEAD + "Fed\nFedComponent(value)\n", "zoo.table:4: Fed is listed twice"),
        (HEAD + "Cage(id) primary=value\n", "zoo.table:3: the mark 'primary=value'"),
        (HEAD + "Cage(id\n", "zoo.table:3: cannot read"),
        (HEAD + "include lost.rows\n", "zoo.table:3: there is no file lost.rows"),
    ],
)
def test_a_fault_names_its_line(tmp_path, text, message):
    (tmp_path / "zoo.table").write_text(text)
    with pytest.raises(TableError, match=message):
        read_table(tmp_path / "zoo.table")


def test_only_the_files_that_change_are_rewritten(tmp_path):
    out = tmp_path / "out"
    (tmp_path / "farm.table").write_text(HEAD.replace("Zoo", "Farm") + "Fed\n")
    (tmp_path / "zoo.table").write_text(HEAD + "Age(value)\n")
    generate(tmp_path, out)
    for path in out.iterdir():
        os.utime(path, (0, 0))

    (tmp_path / "zoo.table").write_text(HEAD + "Age(years)\n")
    generate(tmp_path, out)

    assert [path.name for path in out.iterdir() if path.stat().st_mtime] == ["zoo.h"]
