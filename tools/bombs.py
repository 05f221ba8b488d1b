#!/usr/bin/env python3
"""Writes small files whose headers promise enormous pictures, into the folder given."""
import struct
import sys
import zlib
from pathlib import Path


def png_chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def png_bomb(side):
    # One-bit grey rows of zeros: 312 MB of samples deflate to about 300 KB.
    header = struct.pack(">IIBBBBB", side, side, 1, 0, 0, 0, 0)
    packer = zlib.compressobj(9)
    row = bytes(1 + (side + 7) // 8)
    data = b"".join(packer.compress(row) for _ in range(side)) + packer.flush()
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header) + png_chunk(b"IDAT", data) +
            png_chunk(b"IEND", b""))


def jpeg_header_bomb(side):
    # A baseline header of one grey component, then a scan that ends at once.
    quant = b"\xff\xdb" + struct.pack(">H", 67) + b"\x00" + bytes([1] * 64)
    frame = b"\xff\xc0" + struct.pack(">HBHHB", 11, 8, side, side, 1) + b"\x01\x11\x00"
    dc = b"\xff\xc4" + struct.pack(">H", 20) + b"\x00" + bytes([1] + [0] * 15) + b"\x00"
    ac = b"\xff\xc4" + struct.pack(">H", 20) + b"\x10" + bytes([1] + [0] * 15) + b"\x00"
    scan = b"\xff\xda" + struct.pack(">HB", 8, 1) + b"\x01\x00\x00\x3f\x00"
    return b"\xff\xd8" + quant + frame + dc + ac + scan + bytes(4096) + b"\xff\xd9"


def gif_bomb(side, frames=1):
    head = b"GIF89a" + struct.pack("<HHBBB", side, side, 0x80, 0, 0) + b"\x00\x00\x00\xff\xff\xff"
    image = (b"\x2c" + struct.pack("<HHHHB", 0, 0, side, side, 0) + b"\x02" +
             b"\x02\x4c\x01\x00")
    return head + image * frames + b"\x3b"


def tiff_tile_bomb(side, tile=256):
    # Every tile points at one deflated tile of zeros.
    across = (side + tile - 1) // tile
    count = across * across
    zero_tile = zlib.compress(bytes(tile * tile), 9)
    entries = []
    offsets_at = 8
    data_at = offsets_at + 8 * count
    ifd_at = data_at + len(zero_tile)
    ifd_at += ifd_at % 2

    def entry(tag, kind, n, value):
        return struct.pack("<HHII", tag, kind, n, value)

    entries = [
        entry(256, 4, 1, side), entry(257, 4, 1, side), entry(258, 3, 1, 8),
        entry(259, 3, 1, 8), entry(262, 3, 1, 1), entry(277, 3, 1, 1),
        entry(322, 4, 1, tile), entry(323, 4, 1, tile),
        entry(324, 4, count, offsets_at), entry(325, 4, count, offsets_at + 4 * count),
    ]
    body = struct.pack("<%dI" % count, *([data_at] * count))
    body += struct.pack("<%dI" % count, *([len(zero_tile)] * count))
    body += zero_tile
    body += bytes(ifd_at - 8 - len(body))
    ifd = struct.pack("<H", len(entries)) + b"".join(entries) + struct.pack("<I", 0)
    return b"II*\x00" + struct.pack("<I", ifd_at) + body + ifd


def svg_bomb(side):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d">'
            '<rect width="100%%" height="100%%"/></svg>' % (side, side)).encode()


def bmp_rle_bomb(width, height):
    # Eight-bit run-length rows that end at once: a few bytes for any size.
    palette = bytes(256 * 4)
    data = b"\x00\x01"
    offset = 14 + 40 + len(palette)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 1, len(data), 2835, 2835, 256, 0)
    return b"BM" + struct.pack("<IHHI", offset + len(data), 0, 0, offset) + info + palette + data


def psd_bomb(width, height):
    # Three channels, raw data that ends right after the headers.
    head = b"8BPS" + struct.pack(">H6xHIIHH", 1, 3, height, width, 8, 3)
    return head + struct.pack(">I", 0) * 3 + struct.pack(">H", 0) + bytes(64)


def webp_bomb(side):
    bits = (side - 1) | ((side - 1) << 14)
    lossless = b"\x2f" + struct.pack("<I", bits) + bytes(63)
    chunk = b"VP8L" + struct.pack("<I", len(lossless)) + lossless
    return b"RIFF" + struct.pack("<I", 4 + len(chunk)) + b"WEBP" + chunk


def main():
    out = Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    files = {
        "png-50000-square.png": png_bomb(50000),
        "jpeg-65500-square.jpg": jpeg_header_bomb(65500),
        "jpeg-20000-square.jpg": jpeg_header_bomb(20000),
        "gif-65535-square.gif": gif_bomb(65535),
        "gif-2000-frames.gif": gif_bomb(300, 2000),
        "tiff-deflate-tiles-60000.tif": tiff_tile_bomb(60000),
        "tiff-deflate-tiles-16000.tif": tiff_tile_bomb(16000),
        "svg-1000000-square.svg": svg_bomb(1000000),
        "bmp-rle-20000x14000.bmp": bmp_rle_bomb(20000, 14000),
        "psd-20000x14000.psd": psd_bomb(20000, 14000),
        "webp-16383-square.webp": webp_bomb(16383),
    }
    for name, data in files.items():
        (out / name).write_bytes(data)


if __name__ == "__main__":
    main()
