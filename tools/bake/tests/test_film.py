"""Films: Theora pictures and a Vorbis track laid into one Ogg file."""

import struct

import numpy as np
import pytest

from baker import film
from baker.core.errors import BakeError
from baker.sound import samples


def _valid(page: bytes) -> bool:
    blank = page[:22] + b"\0\0\0\0" + page[26:]
    return struct.unpack_from("<I", page, 22)[0] == film._checksum(blank)


def _serial(page: bytes) -> int:
    return struct.unpack_from("<I", page, 14)[0]


def test_a_film_holds_its_headers_first_then_its_pictures_and_sound_by_time():
    colours = [(255, 0, 0), (0, 255, 0), (0, 0, 255)] * 4
    frames = [film.planes(np.full((32, 64, 3), colour, np.uint8)) for colour in colours]
    pictures = film.theora_packets(frames, (64, 32), 6)
    assert len(pictures) == 3 + len(colours)
    tone = np.sin(np.arange(samples.frames(2)) * 2 * np.pi * 440 / samples.RATE) * 0.3
    data = film.ogv(pictures, 6, samples.vorbis(tone), samples.RATE)

    pages = film.pages_of(data)
    assert all(_valid(page) for page, _, _ in pages)
    # Every stream begins before any goes on: the pictures' first page, then the sound's.
    assert [(_serial(page), kind & 2) for page, _, kind in pages[:2]] == [(2, 2), (1, 2)]
    assert not any(kind & 2 for _, _, kind in pages[2:])
    pictures_pages = [page for page, _, _ in pages if _serial(page) == 2]
    assert len(pictures_pages) == len(pictures)
    assert pictures_pages[-1][5] & 4, "the last picture ends its stream"
    # The sound's pages keep their order among the pictures', which come in time.
    sound_granules = [granule for page, granule, _ in pages if _serial(page) == 1 and granule > 0]
    assert sound_granules == sorted(sound_granules)


def test_a_packet_longer_than_a_page_goes_on_over_the_next():
    packet = bytes(range(256)) * 300
    pages = film.paged(2, 7, packet, 99, last=True)
    assert len(pages) == 2 and all(_valid(page) for page in pages)
    found = film.pages_of(b"".join(pages))
    assert [granule for _, granule, _ in found] == [-1, 99], "only the page on which it ends has its place"
    assert [kind for _, _, kind in found] == [0, 1 | 4]
    assert [struct.unpack_from("<I", page, 18)[0] for page in pages] == [7, 8]
    bodies = b"".join(page[27 + page[26] :] for page in pages)
    assert bodies == packet


def test_the_sides_must_suit_the_encoder():
    with pytest.raises(BakeError, match="multiples of 16"):
        film.theora_packets([], (100, 32), 6)
