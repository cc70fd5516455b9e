"""Meshes of SVG, pictures and shapes."""

import io
import json
import math

import numpy as np
import pytest
from PIL import Image
from shapely.geometry import Point

from baker import colors
from baker.art import meshing, pictures, raster, svg
from baker.art.drawing import Fill, Gradient, matrix
from baker.core.errors import BakeError, Where
from baker.core.jobs import run_tool
from baker.mesh import Mesh

STOPS = '<stop stop-color="red"/><stop offset="40%" stop-color="#ff0"/><stop offset="1" stop-color="blue"/>'
DRAWINGS = {
    "holes": '<path d="M2 2h28v28H2zM8 8h8v8H8z" fill-rule="evenodd"/>'
    '<path d="M18 18h9v9h-9zM20 20h5v5h-5z" fill="red"/>',
    "curves": '<path d="M2 16q7-20 14 0t14 0a14 9 20 0 1-28 0" style="fill: teal; stroke: orange; stroke-width: 2"/>',
    "dashes": '<polyline points="3 3 28 6 6 28" fill="none" stroke="red" stroke-width="3" stroke-dasharray="6 3"/>',
    "transforms": '<g transform="rotate(30 16 16) scale(1 .5)" fill="green">'
    '<rect x="6" y="20" width="20" height="24" rx="5"/></g>',
    "opacity": '<g opacity=".5"><circle cx="12" cy="16" r="10" fill="red"/>'
    '<circle cx="20" cy="16" r="10" fill="blue"/></g>',
    "linear": f'<linearGradient id="g" x1=".2" y2="1">{STOPS}</linearGradient>'
    '<rect width="32" height="20" fill="url(#g)"/>',
    "radial": f'<radialGradient id="g" cx=".4">{STOPS}</radialGradient><rect width="32" height="24" fill="url(#g)"/>',
    "reuse": '<defs><circle id="c" r="12"/></defs><clipPath id="k"><rect width="32" height="14"/></clipPath>'
    '<g clip-path="url(#k)"><use href="#c" x="16" y="16" fill="navy"/></g>',
}


def on_grey(image: Image.Image) -> np.ndarray:
    return np.asarray(Image.alpha_composite(Image.new("RGBA", image.size, "grey"), image.convert("RGBA")), int)


def area_of(mesh: Mesh) -> float:
    first, second, third = mesh.positions[mesh.triangles, :2].transpose(1, 0, 2)
    return np.abs(np.cross(second - first, third - first)).sum() / 2


@pytest.mark.parametrize("name", [*DRAWINGS, "cat", "spouting-whale", "rainbow", "soccer-ball"])
def test_a_mesh_looks_like_its_svg(name):
    body = DRAWINGS.get(name) or json.loads(pictures.install().read_bytes())["icons"][name]["body"]
    text = f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 32 32" width="128" height="128">{body}</svg>'
    canvas = raster.Canvas((-16, -16, 16, 16), (128, 128), samples=4)
    canvas.draw(meshing.mesh_of(svg.read(text, Where(name)).fills()))
    expected = Image.open(io.BytesIO(run_tool("rsvg-convert", stdin=text.encode())))
    difference = np.abs(on_grey(canvas.image()) - on_grey(expected)).max(axis=2)
    assert difference.mean() < 4 and (difference > 100).mean() < 0.003


@pytest.mark.parametrize(
    "options, bounds",
    [
        ("size: 100", [0, 0, 100, 50]),
        ("size: [100, 10]", [0, 0, 20, 10]),
        ("height: 40, pivot: bottom", [-40, 0, 40, 40]),
        ("width: 10, height: 10, pivot: [0.2, 1]", [-2, -10, 8, 0]),
        ("flip: true", [-40, 0, 0, 20]),
        ("outline: [2, white], shadow: [5, black]", [-2, -7, 42, 22]),
        ("clip: {rect: 20}", [0, 0, 10, 10]),
    ],
)
def test_size_and_pivot(project, options, bounds):
    root = project.template(f"{{art: {{rect: [40, 20], at: [20, 10]}}, {options}}}")
    low, high = project.mesh(root).bounds()
    assert [*low[:2], *high[:2]] == pytest.approx(bounds, abs=0.01)


@pytest.mark.parametrize(
    "art, area",
    [
        ("{rect: [100, 40], round: 99}", 60 * 40 + math.pi * 400),
        ("{circle: 50, stroke: red, strokeWidth: 10}", math.pi * (55**2 - 45**2)),
        ("{hill: [[0, 10], [50, 10], [100, 10]], bottom: -10}", 2000),
        ("{rect: 100, cut: {rect: 50}, fill: {radial: [red, blue]}}", 7500),
        ("{art: [{rect: 100}, {rect: 50, fill: red}], flatten: true}", 10000),
    ],
)
def test_shapes_cover_their_area_once(project, art, area):
    assert area_of(project.mesh(project.template(f"art: {art}"))) == pytest.approx(area, rel=0.01)


FAINT = [(0, "#8b6cff38"), (1, "#8b6cff00")]


def radial_circle(stops, corners: int = 256) -> Mesh:
    paint = Gradient([(at, colors.parse(colour)) for at, colour in stops], matrix(0, 0, 0, 100, 100), radial=True)
    return meshing.mesh_of([Fill(Point(0, 0).buffer(100, corners // 4), paint)])


@pytest.mark.parametrize("stops", [FAINT, [(0, "#3fc6ff30"), (0.5, "#3fc6ff20"), (1, "#3fc6ff00")]])
def test_a_faint_radial_fill_stays_within_half_a_level_of_the_smooth_gradient_over_anything(stops):
    mesh = radial_circle(stops)
    # Points across every triangle, its corners included, each with the colour that the renderer gives it there.
    weights = np.array([[1, 0, 0], [0, 1, 0], [0, 0, 1], [1, 1, 1], [4, 1, 1], [1, 4, 1], [1, 1, 4], [1, 1, 0]], float)
    weights /= weights.sum(axis=1, keepdims=True)
    points = np.einsum("pk,tkc->tpc", weights, mesh.positions[mesh.triangles, :2]).reshape(-1, 2)
    drawn = np.einsum("pk,tkc->tpc", weights, mesh.colors[mesh.triangles]).reshape(-1, 4)
    at = [position for position, _ in stops]
    colours = np.array([colors.parse(colour) for _, colour in stops])
    smooth = np.stack([np.interp(np.hypot(*points.T) / 100, at, channel) for channel in colours.T], axis=1)
    for background in (0, 1):
        over = [colour[:, :3] * colour[:, 3:] + background * (1 - colour[:, 3:]) for colour in (drawn, smooth)]
        assert np.abs(over[0] - over[1]).max() * 255 <= 0.5


def test_a_faint_radial_fill_takes_fewer_wedges_than_a_bright_one():
    bright = radial_circle([(0, "#8b6cff"), (1, "#8b6cff00")], corners=16)
    assert len(radial_circle(FAINT, corners=16).triangles) < 0.7 * len(bright.triangles)


def test_straightened_outlines_keep_within_the_distance_with_fewer_corners(project):
    plain = project.mesh(project.template("art: {circle: 50}"))
    straight = project.mesh(project.template("{art: {circle: 50}, straighten: 2}"))
    reach = np.hypot(*straight.positions[:, :2].T)
    assert len(straight.triangles) < len(plain.triangles) / 2
    assert reach.max() <= 50.01 and reach.min() >= 48
    assert area_of(straight) == pytest.approx(math.pi * 2500, abs=2 * math.pi * 50 * 2)


def test_art_shown_small_takes_its_coarser_meshes_drawn_straighter(project):
    root = project.template(
        "{art: {circle: 50}, straighten: 0.25, coarser: [{below: 40, straighten: 4}, {below: 12, straighten: 8}]}"
    )
    (renderer,) = root["components"]
    fine = project.mesh(renderer["mesh"])
    coarse = [project.mesh(each["mesh"]) for each in renderer["coarser"]]
    assert [each["below"] for each in renderer["coarser"]] == [40, 12]
    sizes = [len(mesh.triangles) for mesh in (fine, *coarse)]
    assert sizes == sorted(sizes, reverse=True) and sizes[2] < sizes[0] / 4
    # Within the distance of the circle, and as large as the fine mesh, so that a small shape keeps its light.
    for mesh, distance in zip(coarse, (4, 8)):
        reach = np.hypot(*mesh.positions[:, :2].T)
        assert 50 - distance <= reach.min() and reach.max() <= 50 + distance
        assert area_of(mesh) == pytest.approx(area_of(fine), rel=0.01)


def test_each_part_of_art_that_comes_apart_takes_its_own_coarser_mesh(project):
    root = project.template("{art: [{circle: 50, name: A}, {rect: 60, name: B}], coarser: [{below: 40, straighten: 8}]}")
    for part in root["children"]:
        (renderer,) = part["components"]
        fine, (coarse,) = project.mesh(renderer["mesh"]), [project.mesh(each["mesh"]) for each in renderer["coarser"]]
        assert len(coarse.triangles) <= len(fine.triangles) and area_of(coarse) == pytest.approx(area_of(fine), rel=0.01)
        assert np.abs(coarse.bounds()[0] - fine.bounds()[0]).max() <= 8
    assert len(project.mesh(root["children"][0]["components"][0]["coarser"][0]["mesh"]).triangles) < 10


@pytest.mark.parametrize(
    "source, reason",
    [
        ("{art: {circle: 50}, coarser: [{below: 40}]}", "needs both"),
        ("{art: {circle: 50}, coarser: [{below: 40, straighten: 2, round: 1}]}", "round"),
        ("{coarser: [{below: 40, straighten: 2}]}", "needs art"),
    ],
)
def test_coarser_meshes_are_asked_for_plainly(project, source, reason):
    (error,) = project.attempt({"T.template.yaml": source}).errors
    assert reason in error, error


def test_colours(project):
    layers = "[{rect: 10, fill: [white, black]}, {circle: 1, fill: red, at: [20, 0]}]"
    mesh = project.mesh(project.template(f"{{art: {layers}, recolor: {{red: lime}}, tint: #00ffff}}"))
    x, y, _ = mesh.positions.T
    for vertices, colour in ((y == 5, [0, 1, 1, 1]), (y == -5, [0, 0, 0, 1]), (x > 10, [0, 1, 0, 1])):
        assert np.unique(mesh.colors[vertices], axis=0).tolist() == [colour]


def test_a_picture_comes_apart_without_losing_anything(project):
    whole = project.mesh(project.template("{art: cat, height: 400, flip: true}"))
    root = project.template(
        """
        art: cat
        height: 400
        flip: true
        parts:
          LEGS: {pieces: [0-1], behind: true}
          HEAD: {inside: [0, 0.48, 0.4, 1], pivot: [0.25, 0.5], parts: {EYE: [10]}}
        """
    )
    legs, head = root["children"]
    assert legs["position"][2] > 0 > head["position"][2]
    assert head["position"][:2] == pytest.approx([whole.bounds()[1][0] / 2, 0], abs=0.1)
    areas = [area_of(project.mesh(node)) for node in (root, legs, head, *head["children"])]
    assert min(areas) > 0 and 1 <= sum(areas) / area_of(whole) < 1.03


def test_svg_files_as_bare_meshes_and_textures(project):
    drawing = (
        '<svg xmlns="http://www.w3.org/2000/svg" width="8" height="4"><rect width="4" height="4" fill="red"/></svg>'
    )
    project.bake({"a.mesh.svg": drawing, "b.sprite.svg": drawing})
    assert [corner.tolist() for corner in project.mesh("a").bounds()] == [[-2, -2, 0], [2, 2, 0]]
    image = Image.open(project.data / "assets/b.png")
    assert (image.size, image.getpixel((1, 1)), image.getpixel((6, 1))[3]) == ((8, 4), (255, 0, 0, 255), 0)
    assert project.json("b.sprite")["texture"] == "b"


@pytest.mark.parametrize("fill", ["", ", fill: [white, black]"])
def test_a_hill_stands_on_a_floor_of_a_few_large_triangles(project, fill):
    """Below its lowest top a hill is a rectangle, meshed in a few triangles of its own, which a renderer fills tile by
    tile, rather than in slivers fanned out from its bottom corners; the rest lies above it. The pieces cover the hill
    once and meet corner to corner, so that no sample along the line between them is missed or drawn twice."""
    from shapely.geometry import Polygon
    from shapely.ops import unary_union

    from baker.art import outlines, shapes

    points = [[0, 60], [40, 20], [80, 70], [120, 30], [160, 50]]
    mesh = project.mesh(project.template(f"art: {{hill: {points}, bottom: -100{fill}}}"))
    top = outlines.smooth([tuple(point) for point in points], False, shapes._TOLERANCE)
    level = top[:, 1].min()
    corners = mesh.positions[mesh.triangles][:, :, :2]
    floor = (corners[:, :, 1] <= level + 1e-4).all(axis=1)
    assert 2 <= floor.sum() <= 4
    assert area_of(Mesh(mesh.positions, mesh.triangles[floor])) == pytest.approx(160 * (level + 100), rel=1e-4)
    hill = Polygon(np.vstack([top, (top[-1, 0], -100), (top[0, 0], -100)]))
    assert area_of(mesh) == pytest.approx(hill.area, rel=1e-3)
    assert unary_union([Polygon(triangle) for triangle in corners]).area == pytest.approx(area_of(mesh), rel=1e-6)

    def on_level(triangles):
        return {tuple(corner) for corner in np.round(triangles.reshape(-1, 2), 4) if abs(corner[1] - level) < 1e-4}

    assert on_level(corners[floor]) == on_level(corners[~floor])


def test_only_a_shape_on_a_flat_floor_is_cut_at_its_lowest_top():
    from shapely.geometry import Polygon, box

    from baker import geometry

    rounded = geometry.rounded(box(0, 0, 100, 50), 10)
    slanted = Polygon([(0, 0), (100, 0), (100, 40), (50, 60), (0, 30)])
    leaning = Polygon([(0, 0), (100, 0), (110, 40), (50, 60), (0, 30)])
    for shape in (box(0, 0, 100, 50), rounded, leaning):
        assert geometry.floor_and_rest(shape) == [shape]
    floor, *rest = geometry.floor_and_rest(slanted)
    assert floor.bounds == (0, 0, 100, 30) and floor.area == 3000
    assert sum(piece.area for piece in rest) == pytest.approx(slanted.area - 3000)


@pytest.mark.parametrize("source", ["content/Common/Backdrops/Hills.template.yaml"])
def test_a_hill_ends_where_the_one_in_front_hides_it(source):
    """A backdrop's hills end a little below the lowest point of the hill in front, which hides the rest of them: a
    change of the points that left a gap would let what lies behind show through."""
    import re
    from pathlib import Path

    from baker.art import outlines, shapes

    text = (Path(__file__).resolve().parents[3] / source).read_text()
    hills = [
        (json.loads(points), float(bottom))
        for points, bottom in re.findall(r"hill: (\[\[.*?\]\])\s*,?\s*bottom: (-?[\d.]+)", text)
    ]
    assert len(hills) >= 3
    for (_, bottom), (points, _) in zip(hills, hills[1:]):
        top = outlines.smooth([tuple(point) for point in points], False, shapes._TOLERANCE)
        # The edge of the hill in front is smoothed over a pixel or two, which must still lie over this one.
        assert bottom <= top[:, 1].min() - 10


def test_the_hubs_hills_end_over_the_bands_that_its_sky_goes_on_in():
    """Below the hub's skyline its sky goes on in bands, one a hill, and each hill ends a little below its own lowest
    top, over its band: a band that began above the hill's top would show in the sky, and one that began below the
    hill's end would leave a gap between them. The bands follow one another without a gap down to the sky's foot."""
    import re
    from pathlib import Path

    from baker.art import outlines, shapes

    root = Path(__file__).resolve().parents[3]
    backdrop = (root / "app/maps/content/Hub/backdrop.art.yaml").read_text()
    hills = [
        (json.loads(points), float(bottom))
        for points, bottom in re.findall(r"hill: (\[\[.*?\]\])\s*,?\s*bottom: (-?[\d.]+)", backdrop)
    ]
    scene = (root / "app/maps/content/Scenes/SelectionScene.scene.yaml").read_text()
    sky = scene[scene.index("- name: Sky") : scene.index("- {name: Right")]
    # The top and the foot of each of the sky's rectangles, from the top down.
    rows = [
        (float(y) + float(h) / 2, float(y) - float(h) / 2)
        for h, y in re.findall(r"rect: \[7200, ([\d.]+)\], at: \[0, (-?[\d.]+)\]", sky)
    ]
    assert len(hills) == 3 and len(rows) == len(hills) + 1
    assert rows[0][0] >= 900 and rows[-1][1] <= -900
    for (_, foot), (top, _) in zip(rows, rows[1:]):
        assert foot == top
    for (points, bottom), (top, _) in zip(hills, rows[1:]):
        lowest = outlines.smooth([tuple(point) for point in points], False, shapes._TOLERANCE)[:, 1].min()
        # The edge of the hill's top is smoothed over a pixel or two, which must lie over the sky alone.
        assert top <= lowest - 10
        assert bottom <= top - 2


def test_the_win_menus_shade_leaves_out_only_what_its_board_hides():
    """Once the win menu's window has grown to its full size, the shade around it leaves out the middle of the board,
    which hides the game there. What it leaves out must lie well inside the board's opaque part at that size, or the
    game would show unshaded beside the board; its pieces must not overlap, or they would shade twice; it must reach as
    far as the whole shade does; and it must take over from the whole shade only once the window's scale has come to 1,
    never to fall below it again, as it swings beyond and back to rest."""
    from pathlib import Path

    from shapely.geometry import Polygon
    from shapely.ops import unary_union

    assets = Path(__file__).resolve().parents[3] / "build/data/assets"
    menu = json.loads((assets / "UI/YouWinMenu.template").read_bytes())
    tracks = json.loads((assets / "UI/YouWin.controller").read_bytes())["clips"]["Start"]["tracks"]
    (_, start), (rest, end, ease) = tracks["."]["scale"]
    assert end == 1 and ease == "OutBack"
    switch = tracks["../Shade"]["active"][1][0]
    assert tracks["../Shade"]["active"] == [[0, True], [switch, False]]
    assert tracks["../ShadeAround"]["active"] == [[0, False], [switch, True]]
    # The back ease out, as the engine eases, with its swing of a tenth beyond the end.
    swing = 1.70158
    share = 1 - np.clip(np.linspace(switch, rest, 200) / rest, 0, 1)
    scales = start + (end - start) * (1 - share * share * ((swing + 1) * share - swing))
    assert 0 < switch < rest and scales.min() >= 1

    def triangles(path: list[str], opaque_only: bool = False) -> list[Polygon]:
        node, at = menu, np.zeros(2)
        for name in path:
            node = next(child for child in node["children"] if child["name"] == name)
            at = at + node.get("position", [0, 0])[:2]
        mesh = Mesh.decode((assets / f"{node['components'][0]['mesh']}.mesh").read_bytes())
        keep = (mesh.colors[mesh.triangles, 3] >= 1).all(axis=1) if opaque_only else slice(None)
        return [Polygon(corners[:, :2] + at) for corners in mesh.positions[mesh.triangles[keep]]]

    around = triangles(["ShadeAround"])
    board = unary_union(triangles(["Window", "Panel", "Board"], opaque_only=True))
    whole = unary_union(triangles(["Shade"]))
    covered = unary_union(around)
    assert covered.area == pytest.approx(sum(piece.area for piece in around), rel=1e-9)
    left_out = whole.difference(covered)
    assert whole.bounds == covered.bounds and left_out.area > 0.5 * board.area
    assert board.contains(left_out.buffer(5))


def test_the_props_to_hide_in_fill_each_point_once():
    """A box, a hat or a fan is drawn in opaque layers, each without what the layers over it hide, so that a renderer
    fills each of its pixels once."""
    from shapely.geometry import Polygon
    from shapely.ops import unary_union

    from baker.generators.letters import props

    figures = {**props._box_parts(), "HAT": props._hat(), "FAN": props._fan()}
    for name, figure in figures.items():
        mesh = figure.mesh()
        # The union of triangles without area with the others is not to be trusted.
        triangles = [Polygon(mesh.positions[list(corners), :2]) for corners in mesh.triangles]
        filled = sum(triangle.area for triangle in triangles)
        covered = unary_union([triangle for triangle in triangles if triangle.area > 1e-6]).area
        assert filled == pytest.approx(covered, rel=1e-3), name
        assert covered > 10000, name


def test_the_layers_of_the_props_to_hide_in_meet_edge_to_edge():
    """Where a corner of one layer lies on the edge of another, a renderer may leave a sample between them uncovered:
    so every edge that is not the outline's belongs to two triangles, at the same points."""
    from collections import Counter

    from shapely.geometry import LineString, Polygon

    from baker.generators.letters import props

    figures = {**props._box_parts(), "HAT": props._hat(), "FAN": props._fan()}
    for name, figure in figures.items():
        mesh = figure.mesh()
        corners = [tuple(point) for point in mesh.positions[:, :2].tolist()]
        edges = Counter(
            frozenset((corners[a], corners[b])) for triangle in mesh.triangles.tolist()
            for a, b in zip(triangle, triangle[1:] + triangle[:1])
        )
        lone = sum(LineString(list(edge)).length for edge, count in edges.items() if count == 1)
        outline = Polygon(mesh.outline[0], mesh.outline[1:])
        assert lone == pytest.approx(outline.length, rel=1e-6), name


def test_the_props_to_hide_in_carry_the_outline_of_what_they_fill():
    """What lies wholly within the outline, drawn before a prop, is hidden: the outline holds all that the triangles
    fill and nothing else, with no slit where a corner of one meets the edge of another, and the file keeps it."""
    from shapely.geometry import Polygon
    from shapely.ops import unary_union

    from baker.generators.letters import props

    figures = {**props._box_parts(), "HAT": props._hat(), "FAN": props._fan()}
    for name, figure in figures.items():
        mesh = figure.mesh()
        triangles = [Polygon(mesh.positions[list(corners), :2]) for corners in mesh.triangles]
        filled = unary_union([triangle for triangle in triangles if triangle.area > 1e-6])
        outline = Polygon(mesh.outline[0], mesh.outline[1:])
        assert outline.symmetric_difference(filled).area < 0.01, name
        assert all(Polygon(hole).area > 1 for hole in mesh.outline[1:]), name
        decoded = Mesh.decode(mesh.encode())
        assert [ring.tolist() for ring in decoded.outline] == [ring.astype("<f4").tolist() for ring in mesh.outline]
    assert not props._wing(1).mesh().outline


def test_only_a_flat_opaque_mesh_has_an_outline():
    from shapely.geometry import Polygon

    square = Mesh([(0, 0), (1, 0), (1, 1), (0, 1)], [(0, 1, 2), (0, 2, 3)], np.ones((4, 4)))
    assert Polygon(square.outlined().outline[0]).area == pytest.approx(1)
    with pytest.raises(BakeError):
        square.painted((1, 1, 1, 0.5)).outlined()
    with pytest.raises(BakeError):
        Mesh([(0, 0, 0), (1, 0, 0), (1, 1, 1)], [(0, 1, 2)]).outlined()


@pytest.mark.parametrize("symbol", ["A", "B", "S", "10"])
def test_a_glyph_is_one_sheet_whose_rim_and_face_meet_edge_to_edge(symbol):
    """The rim and the lit face of a letter's body fill its outline once, and where their colours meet, each corner of
    one is a corner of the other, at the same point and moved by the same bones, so that no bend opens a crack."""
    from collections import Counter, defaultdict

    from shapely.geometry import LineString, Polygon
    from shapely.ops import unary_union

    from baker.colors import parse
    from baker.generators.letters import body
    from baker.generators.letters.build import measure

    build = measure(symbol, parse("#ffab2e"), {})
    figure = body.glyph(build)
    mesh = figure.mesh()
    triangles = [Polygon(mesh.positions[list(corners), :2]) for corners in mesh.triangles]
    covered = unary_union([triangle for triangle in triangles if triangle.area > 1e-6])
    assert sum(triangle.area for triangle in triangles) == pytest.approx(covered.area, rel=1e-4)
    assert covered.symmetric_difference(build.shape).area < 1e-3 * build.shape.area

    corners = [tuple(point) for point in mesh.positions[:, :2].tolist()]
    edges = Counter(
        frozenset((corners[a], corners[b]))
        for triangle in mesh.triangles.tolist()
        for a, b in zip(triangle, triangle[1:] + triangle[:1])
    )
    lone = sum(LineString(list(edge)).length for edge, count in edges.items() if count == 1)
    assert lone == pytest.approx(build.shape.boundary.length, rel=1e-3)

    bindings, colours = defaultdict(list), defaultdict(set)
    for corner, weights, colour in zip(corners, figure.weights, figure.colours):
        bindings[corner].append(weights)
        colours[corner].add(tuple(colour))
    assert all(all(weights == same[0] for weights in same) for same in bindings.values())
    assert sum(len(each) > 1 for each in colours.values()) > 50, "the rim and the face meet along a shared edge"


@pytest.mark.parametrize(
    "outline, holes",
    [
        # A hill: many corners along its top, two at its foot, which earcut fans out from.
        ([(x, 40 + 25 * math.sin(x / 90)) for x in range(-1800, 1801, 40)] + [(1800, -200), (-1800, -200)], []),
        # A ring, whose hole earcut bridges to the outline.
        ([(math.cos(k * math.pi / 30) * 100, math.sin(k * math.pi / 30) * 100) for k in range(60)],
         [[(math.cos(-k * math.pi / 20) * 80, math.sin(-k * math.pi / 20) * 80) for k in range(40)]]),
        # Corners along straight edges, where earcut leaves triangles without area.
        ([(x, 0) for x in range(0, 101, 10)] + [(100, 50)] + [(x, 50) for x in range(90, -1, -30)], []),
    ],
)
def test_triangles_meet_at_the_shorter_diagonal_over_the_same_area(outline, holes):
    """Earcut's slivers are split the other way where that is shorter: the same corners and outline, the same area
    covered once, and no two triangles left that would have a shorter edge between them the other way."""
    from collections import Counter

    import mapbox_earcut
    from shapely.geometry import Polygon
    from shapely.ops import unary_union

    from baker import geometry

    rings = [np.array(outline, float), *(np.array(hole, float) for hole in holes)]
    points = np.vstack(rings)
    earcut = mapbox_earcut.triangulate_float64(points, np.cumsum([len(r) for r in rings]).astype(np.uint32))
    earcut = earcut.reshape(-1, 3)
    split = geometry.shortest_edges(points, earcut)

    area = Polygon(outline, holes).area
    corners = points[split]
    turns = np.cross(corners[:, 1] - corners[:, 0], corners[:, 2] - corners[:, 0])
    assert (turns >= 0).all() and turns.sum() / 2 == pytest.approx(area, rel=1e-9)
    assert unary_union([Polygon(c) for c in corners if Polygon(c).area > 0]).area == pytest.approx(area, rel=1e-9)

    def edges(triangles):
        return Counter(frozenset(e) for t in triangles.tolist() for e in ((t[0], t[1]), (t[1], t[2]), (t[2], t[0])))

    def inner_length(triangles):
        return sum(np.linalg.norm(np.subtract(*points[list(e)])) for e, count in edges(triangles).items() if count == 2)

    assert {e for e, n in edges(split).items() if n == 1} == {e for e, n in edges(earcut).items() if n == 1}
    beyond = {}
    for triangle in split.tolist():
        for k in range(3):
            beyond.setdefault(frozenset((triangle[k], triangle[k - 1])), []).append(triangle[k - 2])
    for edge, far in beyond.items():
        if len(far) == 2:
            (a, b), (c, d) = points[list(edge)], points[far]
            convex = np.cross(d - c, a - c) * np.cross(d - c, b - c) < 0 and np.cross(b - a, c - a) * np.cross(b - a, d - a) < 0
            assert not convex or np.linalg.norm(c - d) >= np.linalg.norm(a - b) * (1 - 1e-6)
    assert inner_length(split) <= inner_length(earcut)
    if not holes and len(outline) > 50:
        assert inner_length(split) < inner_length(earcut) * 0.8

def test_a_letters_limbs_are_opaque_and_a_shoes_shine_lies_on_the_shoe_alone():
    """Wholly opaque, the legs and arms are drawn unblended. The shine on a shoe takes the colour that white at 0.6
    would give over the shoe's, which holds only while the shoe's fill, and nothing else, lies beneath all of it."""
    from shapely.geometry import Polygon
    from shapely.ops import unary_union

    from baker.colors import WHITE, parse
    from baker.generators.letters import body, skeleton
    from baker.generators.letters.build import measure
    from baker.generators.letters.nodes import Node
    from baker.generators.letters.palette import shade, tint

    build = measure("A", parse("#3fa2ff"), {})
    meshes = Node("MESHES_FINAL", Node("BODY", Node("GLYPH")), Node("LIMBS", Node("LEGS"), Node("ARMS")))
    matrices = Node("LETTER_PERS", skeleton.bones(build), meshes).matrices()
    for limbs in (body.legs(build, matrices), body.arms(build, matrices)):
        assert (np.array(limbs.colours)[:, 3] == 1).all()

    legs = body.legs(build, matrices, ["LEFT"])
    colours, points = np.array(legs.colours), np.array(legs.points)
    shoe, shine = shade(build.colour, 0.14), tint(shade(build.colour, 0.14), 0.6)

    def area(colour):
        triangles = [corners for corners in legs.triangles if np.allclose(colours[corners], colour)]
        return unary_union([Polygon(points[corners]) for corners in triangles])

    assert area(shine).area > 100
    assert area(shine).difference(area(shoe)).area < 1e-6
    assert not area(shine).intersects(area(WHITE))


def test_outlines_straightened_before_they_are_cut_still_lie_on_one_another(project):
    """A button's dark disc shows only where the clipped disc over it, the same circle, leaves it: straightened each
    by itself before the cut, the two keep the same corners, and no speck of the lower one shows beside the upper."""
    from shapely.geometry import Polygon, box
    from shapely.ops import unary_union

    mesh = project.mesh(project.template("""
        art:
          - {circle: 97, fill: red, straighten: 0.5}
          - art: {circle: 97, fill: blue, straighten: 0.5}
            clip: {rect: [300, 120], at: [0, -50]}
        flatten: true
    """))
    red = mesh.colors[mesh.triangles[:, 0], 2] < 0.5
    fills = [unary_union([Polygon(mesh.positions[t, :2]) for t in mesh.triangles[which]]) for which in (red, ~red)]
    shown = fills[0].difference(fills[1])
    assert shown.intersection(box(-200, -200, 200, 9.9)).area < 1e-3
    assert shown.area == pytest.approx(fills[0].intersection(box(-200, 10, 200, 200)).area, rel=1e-3)


@pytest.mark.parametrize("symbol", ["A", "B", "S", "10"])
def test_a_characters_coarse_meshes_have_its_bones_fewer_triangles_and_the_same_shapes_within_a_pixel(symbol):
    """Each part of a character carries a coarse mesh for where it is small on the screen, which its renderer poses with
    the same bones: far fewer triangles, and at rest the area of each of its colours within a unit and a half of the
    full mesh's, under a pixel at the largest size where it is drawn."""
    from shapely.geometry import Polygon
    from shapely.ops import unary_union

    from baker.colors import parse
    from baker.generators.letters import body, character, skeleton
    from baker.generators.letters.build import measure
    from baker.generators.letters.nodes import Node

    build = measure(symbol, parse("#ffab2e"), {})
    parts = Node("MESHES_FINAL", Node("BODY", Node("GLYPH")), Node("LIMBS", Node("LEGS"), Node("ARMS")), Node("GLOSS"))
    figure = Node("LETTER_PERS", skeleton.bones(build), parts)
    matrices, meshes = figure.matrices(), {}

    class Out:
        def mesh(self, path, mesh):
            meshes[path] = mesh
            return path

    limbs = {
        "ARMS": lambda coarse: body.arms(build, matrices, coarse=coarse),
        "LEGS": lambda coarse: body.legs(build, matrices, coarse=coarse),
    }
    character.dress(Out(), build, figure, "M", limbs)

    def areas(mesh):
        """The area of each colour that all three corners of a triangle share."""
        triangles = {}
        for corners in mesh.triangles.tolist():
            colours = {tuple(np.round(mesh.colors[corner], 3)) for corner in corners}
            triangle = Polygon(mesh.positions[corners, :2])
            if len(colours) == 1 and triangle.area > 1e-3:
                triangles.setdefault(colours.pop(), []).append(triangle)
        return {colour: unary_union(each).buffer(1e-3).buffer(-1e-3) for colour, each in triangles.items()}

    def stray(area, other):
        """How far the farthest point of the area lies from the other one."""
        edges = [ring for part in getattr(area, "geoms", [area]) for ring in (part.exterior, *part.interiors)]
        points = [edge.interpolate(at) for edge in edges for at in np.arange(0, edge.length, 0.5)]
        return max(other.distance(point) for point in points)

    for name in ("GLYPH", "GLOSS", "FACE", "ARMS", "LEGS"):
        (skin,) = [each for each in figure.find(name).components if each["type"] == "SkinnedMeshRenderer"]
        ((full, coarse),) = [(meshes[skin["mesh"]], meshes[each["mesh"]]) for each in skin["coarser"]]
        assert len(coarse.bind_poses) == len(full.bind_poses) and np.allclose(coarse.bind_poses, full.bind_poses)
        assert len(coarse.triangles) < 0.75 * len(full.triangles), name
        extent = max(np.ptp(full.positions[:, :2], axis=0)) * (1.1 if name == "FACE" else 1)
        assert skin["coarser"][0]["below"] == pytest.approx(character.COARSE_BELOW * extent, abs=0.1), name
        drawn, small = areas(full), areas(coarse)
        assert drawn.keys() == small.keys(), name
        for colour, area in drawn.items():
            assert max(stray(area, small[colour]), stray(small[colour], area)) < 1.6, (name, colour)
