"""The tones that are derived from a character's colour."""

import colorsys


def shade(colour, depth):
    """A darker, richer tone. Yellows turn towards orange, so that their shadows do not look muddy."""
    hue, saturation, value = colorsys.rgb_to_hsv(*colour[:3])
    if 0.05 < hue < 0.19:
        hue -= 0.11 * depth
    elif 0.19 <= hue < 0.62:
        hue += 0.06 * depth
    return (*colorsys.hsv_to_rgb(hue, min(1, saturation * (1 + depth)), value * (1 - 0.8 * depth)), 1)


def tint(colour, amount):
    """A paler tone."""
    return (*(channel + (1 - channel) * amount for channel in colour[:3]), 1)
