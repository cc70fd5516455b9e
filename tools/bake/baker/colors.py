"""Colours, as (r, g, b, a) tuples in 0..1."""

from PIL import ImageColor

from .core.errors import BakeError

Color = tuple[float, float, float, float]

WHITE: Color = (1.0, 1.0, 1.0, 1.0)
BLACK: Color = (0.0, 0.0, 0.0, 1.0)


def parse(value) -> Color:
    """Reads "#rgb", "#rrggbb[aa]", a CSS colour, or three or four numbers."""
    try:
        if isinstance(value, str):
            channels = [byte / 255 for byte in ImageColor.getrgb(value.strip())]
        else:
            channels = [float(channel) for channel in value]
        red, green, blue, alpha = channels if len(channels) == 4 else channels + [1.0]
    except (TypeError, ValueError):
        raise BakeError(f"'{value}' is not a colour") from None
    return red, green, blue, alpha


def to_hex(color) -> str:
    """ "#rrggbb", with the alpha added unless it is full."""
    text = "#" + "".join(f"{round(255 * min(max(channel, 0), 1)):02x}" for channel in parse(color))
    return text[:7] if text.endswith("ff") else text


def mix(first, second, amount: float) -> Color:
    return tuple(a + (b - a) * amount for a, b in zip(parse(first), parse(second)))


def with_alpha(color, alpha: float) -> Color:
    """The colour with its alpha multiplied."""
    red, green, blue, own = parse(color)
    return red, green, blue, own * alpha
