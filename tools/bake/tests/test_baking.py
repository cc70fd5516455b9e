"""What is baked when, what the data folder holds, and how faults are reported."""

import io
import json
import zipfile

import pytest
from conftest import Project

SOURCES = {
    "dot.svg": '<circle r="10"/>',
    "Dot.template.yaml": "art: dot",
    "Scenes/Dots.scene.yaml": "objects: [{use: Dot}]",
    "Settings.asset.yaml": "{type: Settings, speed: 2}",
}


def test_only_what_a_change_reaches_is_baked_again(project):
    assert len(project.bake(SOURCES, workers=2).ran) == 3
    assert project.bake().summary().startswith("Content is up to date")

    old_mesh = next(name for name in project.index() if name.endswith(".mesh"))
    assert sorted(project.bake({"dot.svg": '<circle r="20"/>'}).ran) == ["Dot.template.yaml", "Scenes/Dots.scene.yaml"]
    assert old_mesh not in project.index() and not (project.data / "assets" / old_mesh).exists()
    assert project.bake({"dot.svg": SOURCES["dot.svg"]}).ran == []


def test_working_copies_share_results_and_damaged_output_is_restored(project, tmp_path):
    project.bake(SOURCES)
    other = Project(tmp_path / "other", project.cache)
    assert other.bake(SOURCES).ran == []

    (other.data / "assets/Settings.asset").write_text("damaged")
    other.bake()
    assert other.json("Settings.asset") == {"type": "Settings", "speed": 2}


def test_a_failed_bake_is_never_taken_for_current(project):
    assert project.attempt({"T.template.yaml": "art: No/such"}).errors
    assert project.attempt().errors
    project.bake({"No/such.svg": '<circle r="1"/>'})


def test_content_folders_share_one_namespace(project):
    project.write({"Space/ship.txt": "a"}, "games/space/content")
    project.bake({"all.labels.yaml": "ships: [space/*]", "files/app/list.json.yaml": "[1, no]"})
    assert json.loads((project.data / "labels.json").read_text()) == {"ships": ["Space/ship"]}
    assert json.loads((project.data / "files/app/list.json").read_text()) == [1, "no"]
    assert "has the same name as" in project.attempt({"space/SHIP.txt": "b"}).errors[0]


def test_generated_templates_can_be_used(project):
    generator = """
        def plan(plan):
            plan.job("made", make)

        def make(out):
            out.json("Made.template", {"name": "M", "children": [{"name": "C", "position": [1, 2]}]})
    """
    root = project.template("{use: Made, override: {C: {z: 3}}}", **{"made.generator.py": generator})
    assert root["children"] == [{"name": "C", "position": [1, 2, 3]}]


def test_a_bundle_holds_its_assets_and_their_art_and_follows_them(project):
    def bundle():
        return zipfile.ZipFile(io.BytesIO((project.data / "files/app/promo").read_bytes()))

    project.bake({**SOURCES, "files/app/promo.bundle.yaml": "assets: [Dot, Texts/*]", "Texts/a.txt": "a"})
    mesh = project.json("Dot.template")["components"][0]["mesh"]
    assert bundle().namelist() == [f"{mesh}.mesh", "Dot.template", "Texts/a.txt"]
    assert bundle().comment == b"promo"

    project.bake({"Texts/b.txt": "b"})
    assert bundle().read("Texts/b.txt") == b"b"


TUNE = "voices: {v: {instrument: harp}}\nsections:\n  - chords: C | G\n    v: "


@pytest.mark.parametrize(
    "name, text, line, reason",
    [
        ("T.template.yaml", "name: A\nchildren: [\n", 3, "expected"),
        ("T.template.yaml", "name: A\nname: B", 2, "given twice"),
        ("T.template.yaml", "name: A\nchildren:\n  - hieght: 3", 3, "did you mean height"),
        ("T.template.yaml", "name: A\nat: [1]", 2, "expected 2 or 3 numbers"),
        ("T.template.yaml", "name: A\nchildren: [B]", 2, "expected keys and values"),
        ("T.template.yaml", "name: A\nuse: T", 2, "uses itself"),
        ("T.template.yaml", "name: A\nuse: Dott", 2, "did you mean Dot"),
        ("T.template.yaml", "use: Dot\nwith:\n  size: 3", 3, "unknown parameter 'size'"),
        ("T.template.yaml", "use: Dot\noverride:\n  ARM: {z: 1}", 3, "unknown object 'ARM'"),
        ("T.template.yaml", "name: A\nz: $(1 + depth)", 2, "'depth' is not defined"),
        ("T.template.yaml", "name: A\nBoxCollider: fit", 1, "no art to fit"),
        ("T.template.yaml", "name: A\nsize: 3", 2, "size needs art"),
        ("T.template.yaml", "name: A\nart: elefant", 2, "did you mean elephant"),
        ("T.template.yaml", "art:\n  - circle: 5\n    fill: blurple", 3, "not a colour"),
        ("T.template.yaml", "art:\n  - {circle: 5}\n  - {path: M 0 0 L 3}", 3, "not path data"),
        ("T.template.yaml", "art: dot\nrecolor: {red: blue}", 2, "only #000000"),
        ("T.template.yaml", "art: dot\nparts:\n  ARM: [4]", 3, "pieces 0-0"),
        ("T.template.yaml", "art: |\n  <g>\n    <image/>\n  </g>", 3, "cannot show <image>"),
        ("m.mesh.svg", "<svg>\n<g>\n</svg>", 3, "mismatched tag"),
        ("m.mesh.svg", '<svg>\n<rect width="1" height="1" fill="url(#g)"/></svg>', 2, "nothing has the id 'g'"),
        ("a.sounds.yaml", "a: {tone: 440}\nb: {like: c}", 2, "unknown sound 'c'"),
        ("a.sounds.yaml", "a: {tone: 440}\nb: {tone: 440, volume: 0}", 2, "silent"),
        ("a.tune.yaml", TUNE + "C4:1 D4 E4 | F4:5", 4, "bar 1 does not add up"),
        ("a.tune.yaml", TUNE + "H4:8", 4, "'H4' is not a note"),
        ("files/a.bundle.yaml", "assets: [Nothing]", 1, "no asset fits 'Nothing'"),
        ("a.scenery.yaml", "{}", 1, "nothing bakes"),
    ],
)
def test_a_bad_source_is_reported_with_file_line_and_reason(project, name, text, line, reason):
    (error,) = project.attempt({**SOURCES, name: text}).errors
    assert error.startswith(f"content/{name}:{line}: error: ")
    assert reason in error
