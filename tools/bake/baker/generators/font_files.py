"""The installed fonts, as the assets Fonts/NAME."""

from .. import fonts
from ..core.jobs import Output, Plan


def plan(plan: Plan) -> None:
    for name in fonts.FONTS:
        plan.job(f"font {name}", copy_font, name)


def copy_font(out: Output, name: str) -> None:
    out.asset(f"Fonts/{name}.ttf", out.system_file(fonts.font_file(name)).read_bytes())
