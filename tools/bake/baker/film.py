"""Films: pictures encoded as Theora and laid, with a Vorbis sound track, into one Ogg file (.ogv)."""

import ctypes
import ctypes.util
import struct

import numpy as np

from .core.errors import BakeError

_QUALITY = 30  # of Theora's 0 to 63; flat colours and clean edges stay clean well below the top
_KEYFRAME_EVERY = 128
_SERIAL = 2  # the sound track's is 1
_GRANULE_SHIFT = 7
_TH_ENCCTL_SET_SPLEVEL = 14
_TH_ENCCTL_GET_SPLEVEL_MAX = 12


class _Info(ctypes.Structure):
    _fields_ = [
        ("version_major", ctypes.c_ubyte), ("version_minor", ctypes.c_ubyte), ("version_subminor", ctypes.c_ubyte),
        ("frame_width", ctypes.c_uint32), ("frame_height", ctypes.c_uint32),
        ("pic_width", ctypes.c_uint32), ("pic_height", ctypes.c_uint32),
        ("pic_x", ctypes.c_uint32), ("pic_y", ctypes.c_uint32),
        ("fps_numerator", ctypes.c_uint32), ("fps_denominator", ctypes.c_uint32),
        ("aspect_numerator", ctypes.c_uint32), ("aspect_denominator", ctypes.c_uint32),
        ("colorspace", ctypes.c_int), ("pixel_fmt", ctypes.c_int),
        ("target_bitrate", ctypes.c_int), ("quality", ctypes.c_int), ("keyframe_granule_shift", ctypes.c_int),
    ]  # fmt: skip


class _Comment(ctypes.Structure):
    _fields_ = [
        ("user_comments", ctypes.POINTER(ctypes.c_char_p)), ("comment_lengths", ctypes.POINTER(ctypes.c_int)),
        ("comments", ctypes.c_int), ("vendor", ctypes.c_char_p),
    ]  # fmt: skip


class _Plane(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("stride", ctypes.c_int),
                ("data", ctypes.POINTER(ctypes.c_ubyte))]  # fmt: skip


class _Packet(ctypes.Structure):
    _fields_ = [("packet", ctypes.POINTER(ctypes.c_ubyte)), ("bytes", ctypes.c_long), ("b_o_s", ctypes.c_long),
                ("e_o_s", ctypes.c_long), ("granulepos", ctypes.c_int64), ("packetno", ctypes.c_int64)]  # fmt: skip


def _library():
    try:
        # The encoder needs the decoder's symbols, such as the comments', loaded first.
        decoder = ctypes.CDLL(ctypes.util.find_library("theoradec") or "libtheoradec.so.1", mode=ctypes.RTLD_GLOBAL)
        library = ctypes.CDLL(ctypes.util.find_library("theoraenc") or "libtheoraenc.so.1")
    except OSError:
        raise BakeError("the Theora encoder (libtheora) is not installed; run scripts/setup") from None
    library.th_encode_alloc.restype = ctypes.c_void_p
    library.th_encode_alloc.argtypes = [ctypes.POINTER(_Info)]
    library.th_encode_free.argtypes = [ctypes.c_void_p]
    library.th_encode_ctl.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_void_p, ctypes.c_size_t]
    library.th_encode_flushheader.argtypes = [ctypes.c_void_p, ctypes.POINTER(_Comment), ctypes.POINTER(_Packet)]
    library.th_encode_ycbcr_in.argtypes = [ctypes.c_void_p, ctypes.POINTER(_Plane)]
    library.th_encode_packetout.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.POINTER(_Packet)]
    library.th_info_init = decoder.th_info_init
    library.th_info_init.argtypes = [ctypes.POINTER(_Info)]
    library.th_comment_init = decoder.th_comment_init
    library.th_comment_init.argtypes = [ctypes.POINTER(_Comment)]
    return library


def theora_packets(frames, size: tuple[int, int], rate: int) -> list[tuple[bytes, int]]:
    """Each packet with its granule position: the three headers, then one for each frame, given as its `planes`.
    The sides must be multiples of 16."""
    width, height = size
    if width % 16 or height % 16:
        raise BakeError(f"a film's sides must be multiples of 16, not {width}x{height}")
    theora = _library()
    info = _Info()
    theora.th_info_init(ctypes.byref(info))
    info.frame_width = info.pic_width = width
    info.frame_height = info.pic_height = height
    info.fps_numerator, info.fps_denominator = rate, 1
    info.aspect_numerator = info.aspect_denominator = 1
    info.quality = _QUALITY
    info.keyframe_granule_shift = _GRANULE_SHIFT
    encoder = theora.th_encode_alloc(ctypes.byref(info))
    if not encoder:
        raise BakeError("the Theora encoder refused the film's settings")
    packets = []
    try:
        frequency = ctypes.c_int(_KEYFRAME_EVERY)
        theora.th_encode_ctl(encoder, 4, ctypes.byref(frequency), ctypes.sizeof(frequency))
        fastest = ctypes.c_int(0)
        theora.th_encode_ctl(encoder, _TH_ENCCTL_GET_SPLEVEL_MAX, ctypes.byref(fastest), ctypes.sizeof(fastest))
        theora.th_encode_ctl(encoder, _TH_ENCCTL_SET_SPLEVEL, ctypes.byref(fastest), ctypes.sizeof(fastest))
        comment, packet = _Comment(), _Packet()
        theora.th_comment_init(ctypes.byref(comment))
        while theora.th_encode_flushheader(encoder, ctypes.byref(comment), ctypes.byref(packet)) > 0:
            packets.append((ctypes.string_at(packet.packet, packet.bytes), 0))
        frames = iter(frames)
        frame, index = next(frames, None), 0
        while frame is not None:
            following = next(frames, None)
            buffers = (_Plane * 3)()
            for buffer, plane in zip(buffers, frame):
                buffer.width, buffer.height, buffer.stride = plane.shape[1], plane.shape[0], plane.shape[1]
                buffer.data = plane.ctypes.data_as(ctypes.POINTER(ctypes.c_ubyte))
            if theora.th_encode_ycbcr_in(encoder, buffers):
                raise BakeError(f"the Theora encoder refused frame {index}")
            while theora.th_encode_packetout(encoder, int(following is None), ctypes.byref(packet)) > 0:
                packets.append((ctypes.string_at(packet.packet, packet.bytes), packet.granulepos))
            frame, index = following, index + 1
    finally:
        theora.th_encode_free(encoder)
    return packets


def planes(rgb: np.ndarray) -> list[np.ndarray]:
    """Y', Cb and Cr of an RGB frame (height x width x 3 bytes) by ITU-R BT.601 in studio range, the colours at half
    the resolution each way."""
    red, green, blue = (rgb[..., channel].astype(np.float32) for channel in range(3))
    luma = 16 + (65.481 * red + 128.553 * green + 24.966 * blue) / 255
    half = lambda plane: plane.reshape(plane.shape[0] // 2, 2, plane.shape[1] // 2, 2).mean(axis=(1, 3))  # noqa: E731
    red, green, blue = half(red), half(green), half(blue)
    blue_difference = 128 + (-37.797 * red - 74.203 * green + 112.0 * blue) / 255
    red_difference = 128 + (112.0 * red - 93.786 * green - 18.214 * blue) / 255
    return [np.ascontiguousarray(np.clip(np.rint(plane), 0, 255).astype(np.uint8))
            for plane in (luma, blue_difference, red_difference)]  # fmt: skip


# Ogg pages.


def _crc_table() -> list[int]:
    table = []
    for byte in range(256):
        value = byte << 24
        for _ in range(8):
            value = ((value << 1) ^ 0x04C11DB7) if value & 0x80000000 else value << 1
        table.append(value & 0xFFFFFFFF)
    return table


_CRC = _crc_table()


def _checksum(data: bytes) -> int:
    value = 0
    for byte in data:
        value = ((value << 8) & 0xFFFFFFFF) ^ _CRC[((value >> 24) & 0xFF) ^ byte]
    return value


def paged(serial: int, sequence: int, packet: bytes, granule: int, first=False, last=False) -> list[bytes]:
    """One packet as Ogg pages, numbered from `sequence`: as many as its length needs."""
    lacing = [255] * (len(packet) // 255) + [len(packet) % 255]
    found, at = [], 0
    while lacing:
        chunk, lacing = lacing[:255], lacing[255:]
        length = sum(chunk)
        kind = (1 if at else 0) | (2 if first and not at else 0) | (4 if last and not lacing else 0)
        header = struct.pack("<4sBBqIIIB", b"OggS", 0, kind, -1 if lacing else granule, serial,
                             sequence + len(found), 0, len(chunk)) + bytes(chunk)  # fmt: skip
        body = packet[at : at + length]
        crc = _checksum(header + body)
        found.append(header[:22] + struct.pack("<I", crc) + header[26:] + body)
        at += length
    return found


def pages_of(data: bytes) -> list[tuple[bytes, int, int]]:
    """The pages of an Ogg file as they stand, each with its granule position and its flags."""
    found, at = [], 0
    while at < len(data):
        if data[at : at + 4] != b"OggS":
            raise BakeError(f"no Ogg page at byte {at}")
        kind, granule = data[at + 5], struct.unpack_from("<q", data, at + 6)[0]
        segments = data[at + 26]
        length = 27 + segments + sum(data[at + 27 : at + 27 + segments])
        found.append((data[at : at + length], granule, kind))
        at += length
    return found


def ogv(pictures: list[tuple[bytes, int]], rate: int, sound: bytes, sound_rate: int) -> bytes:
    """The Theora packets, paged, interleaved by time with the pages of an Ogg Vorbis file."""
    headers, frames = pictures[:3], pictures[3:]
    track = pages_of(sound)
    # The first page of each stream comes first; then the rest of the headers, which lie on pages of granule 0.
    track_headers = [each[0] for each in track if each[1] == 0]
    track_data = [(each[0], each[1]) for each in track if each[1] != 0]
    sequence = 0

    def pictures_paged(packet, granule, first=False, last=False):
        nonlocal sequence
        found = paged(_SERIAL, sequence, packet, granule, first, last)
        sequence += len(found)
        return found

    out = [*pictures_paged(headers[0][0], 0, first=True), track_headers[0]]
    for packet, _ in headers[1:]:
        out += pictures_paged(packet, 0)
    out += track_headers[1:]
    timed_pictures = []
    for number, (packet, granule) in enumerate(frames):
        frame = (granule >> _GRANULE_SHIFT) + (granule & ((1 << _GRANULE_SHIFT) - 1))
        for each in pictures_paged(packet, granule, last=number == len(frames) - 1):
            timed_pictures.append((frame / rate, each))
    timed_sound, time = [], 0.0
    for data, granule in track_data:
        time = granule / sound_rate if granule > 0 else time
        timed_sound.append((time, data))
    # Each stream keeps its own order.
    while timed_pictures or timed_sound:
        take_picture = timed_pictures and (not timed_sound or timed_pictures[0][0] <= timed_sound[0][0])
        out.append((timed_pictures if take_picture else timed_sound).pop(0)[1])
    return b"".join(out)
