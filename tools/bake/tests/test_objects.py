"""The source language of scenes and templates."""

import pytest
from shapely.geometry import Point, Polygon

SIGN = """
    params: {word: HI, depth: 5}
    z: $(depth)
    Label: {text: say $(word), style: {size: 3, bold: true}}
    Wobble:
    children:
      - name: Board
        art: {rect: [40, 20]}
        width: 400
        children: [{name: Nail}, {name: Crack}]
"""


def names(node: dict) -> list[str]:
    return [child["name"] for child in node["children"]]


def test_a_used_template_takes_arguments_and_overrides(project):
    root = project.template(
        """
        use: Sign
        with: {word: FROG}
        at: [1, 2]
        Label: {style: {size: 9}}
        Wobble: false
        components: [Label]
        children: [{name: Snail}, {name: First, index: 0}]
        override:
          Board: {height: 10}
          Nail: {active: false}
          Board/Crack: {remove: true}
        """,
        **{"Sign.part.yaml": SIGN},
    )
    assert (root["name"], root["position"]) == ("T", [1, 2, 5])
    assert root["components"] == [
        {"type": "Label", "text": "say FROG", "style": {"size": 9, "bold": True}},
        {"type": "Label"},
    ]
    assert names(root) == ["First", "Board", "Snail"]
    board = root["children"][1]
    assert board["children"] == [{"name": "Nail", "active": False}]
    assert project.mesh(board).bounds()[1].tolist() == [10, 5, 0]
    assert "Sign.template" not in project.index()


def test_scenes_and_other_assets_build_on_their_kind(project):
    project.bake(
        {
            "Sign.part.yaml": SIGN,
            "A.scene.yaml": "objects: [{use: Sign}, {use: Sign, name: Second}]",
            "B.scene.yaml": "{use: A, objects: [{name: More}], override: {Second/Nail: {tag: Loose}}}",
            "a.material.yaml": "{params: {c: red}, shader: S, properties: {_Color: $(c), _Alpha: 1}}",
            "b.material.yaml": "{use: a, with: {c: #00ff00}, properties: {_Alpha: 0.5}}",
        }
    )
    first, second, more = project.json("B.scene")["objects"]
    assert (first["name"], more["name"]) == ("Sign", "More")
    assert [sign["children"][0]["children"][0].get("tag") for sign in (first, second)] == [None, "Loose"]
    assert project.json("b.material") == {"shader": "S", "properties": {"_Color": "#00ff00", "_Alpha": 0.5}}


def test_repetition(project):
    root = project.template(
        """
        children:
          - {name: Cell$(i), repeat: 3, columns: 2, at: [5, 0], z: 7, step: [10, -20, 1]}
          - name: $(word)$(twice)
            each: [{word: a, number: 1}, {word: b, number: 2}, {word: c, number: 3}]
            let: {twice: $(number * 2)}
            if: $(twice != 4)
            children: [{name: $(word)$(sub), each: [x, y], as: sub}]
        """
    )
    assert names(root) == ["Cell0", "Cell1", "Cell2", "a2", "c6"]
    assert [cell["position"] for cell in root["children"][:3]] == [[5, 0, 7], [15, 0, 8], [5, -20, 9]]
    assert names(root["children"][4]) == ["cx", "cy"]


def test_scatter_follows_its_seed_and_stays_in_its_area(project):
    def places(seed: int, before: str = ""):
        scatter = f"{{count: 20, area: [0, 100, 50, 200], seed: {seed}, depth: 10}}"
        root = project.template(f"children: [{before} {{z: 50, scatter: {scatter}}}]")
        return [child["position"] for child in root["children"][-20:]]

    assert places(1) == places(1, "{z: $(rand(0, 1))},") != places(2)
    for x, y, z in places(1):
        assert 0 <= x <= 50 and 100 <= y <= 200 and z == pytest.approx(50 + (y - 100) / 10)


def test_named_groups_become_children_that_keep_place_and_order(project):
    root = project.template(
        """
        order: 3
        color: #ff0000
        override: {HAND: {Grip: }}
        art: |
          <g id="TAIL"><rect x="-30" width="10" height="10"/></g>
          <rect width="20" height="20"/>
          <g id="ARM" data-pivot="20 5" transform="translate(0 10)">
            <rect x="20" width="30" height="10"/>
            <g id="HAND"><rect x="50" width="10" height="10"/></g>
          </g>
          <rect width="5" height="5"/>
        """
    )
    tail, arm, rest = root["children"]
    (hand,) = arm["children"]
    assert names(root) == ["TAIL", "ARM", "T_2"]
    assert (arm["position"][:2], hand["position"][:2]) == ([20, -15], [35, 0])
    assert [corner.tolist() for corner in project.mesh(arm).bounds()] == [[0, -5, 0], [30, 5, 0]]
    depths = [tail["position"][2], 0, arm["position"][2], arm["position"][2] + hand["position"][2], rest["position"][2]]
    assert depths == sorted(set(depths), reverse=True)
    renderer, grip = hand["components"]
    assert (renderer["sortingOrder"], renderer["material"]["properties"]) == (3, {"_Color": "#ff0000"})
    assert grip == {"type": "Grip"}


def test_colliders_enclose_the_active_art(project):
    root = project.template(
        """
        art: {rect: [100, 20]}
        scale: 3
        BoxCollider: fit
        CircleCollider2D: {fit: 5, isTrigger: true}
        PolygonCollider2D: fit
        children:
          - {art: {rect: [50, 10]}, at: [40, 40], rotation: 90, scale: 2}
          - {art: {circle: 900}, active: false}
        """
    )
    _, box, circle, polygon = root["components"]
    assert (box["center"], box["size"][:2]) == ([0, 40, 0], [100, 100])
    assert circle == {"type": "CircleCollider2D", "isTrigger": True, "offset": [0, 40], "radius": 55}
    outline = Polygon(polygon["points"])
    assert outline.contains(Point(40, 80)) and outline.contains(Point(-45, 0)) and not outline.contains(Point(0, 40))


def test_tags_bake_assets_on_the_spot(project):
    project.bake(
        {
            "S.asset.yaml": """
                mesh: !mesh {name: Bar, art: {rect: [4, 2]}}
                sprite: !sprite {art: {rect: [40, 20]}, pivot: bottom-left, resolution: 2, margin: 5}
                things: [!template {name: Thing, Wobble: }]
            """
        }
    )
    settings = project.json("S.asset")
    assert settings["mesh"].endswith("/Bar") and project.mesh(settings["mesh"]).uvs[0].max() == 1
    sprite = project.json(settings["sprite"] + ".sprite")
    assert (sprite["pixelsPerUnit"], sprite["pivot"]) == (2, pytest.approx([5 / 50, 5 / 30]))
    assert sprite["texture"] + ".png" in project.index()
    assert project.json(settings["things"][0].removeprefix("@") + ".template")["components"] == [{"type": "Wobble"}]
