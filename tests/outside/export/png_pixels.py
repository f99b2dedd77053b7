#!/usr/bin/env python3
"""Decodes a PNG file with nothing but zlib: every chunk's check, the compressed stream's own
check and every row filter are verified. With only the file it prints its size; given a
file of raw RGBA pixels as well it prints "gelijk" when the PNG holds those pixels, else the
first pixel that differs. Exits 1 on any fault or difference."""

import struct
import sys
import zlib


def decode(path):
    data = open(path, 'rb').read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise ValueError('no PNG signature')
    pos, header, idat, ended = 8, None, [], False
    while pos < len(data):
        (length,) = struct.unpack('>I', data[pos:pos + 4])
        kind = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + length]
        (crc,) = struct.unpack('>I', data[pos + 8 + length:pos + 12 + length])
        if zlib.crc32(kind + body) != crc:
            raise ValueError('bad check of chunk %r at %d' % (kind, pos))
        if kind == b'IHDR':
            header = struct.unpack('>IIBBBBB', body)
        elif kind == b'IDAT':
            idat.append(body)
        elif kind == b'IEND':
            ended = True
            break
        pos += 12 + length
    if not header or not ended or pos + 12 != len(data):
        raise ValueError('missing header or end, or bytes after the end')
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace != 0:
        raise ValueError('not 8-bit RGB or RGBA without interlace')
    bpp = 4 if colour == 6 else 3
    raw = zlib.decompress(b''.join(idat))  # checks the stream's Adler-32 too
    stride = width * bpp
    if len(raw) != height * (stride + 1):
        raise ValueError('%d bytes of rows, not %d' % (len(raw), height * (stride + 1)))
    out = bytearray()
    prev = bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        row = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        if kind == 1:
            for i in range(bpp, stride):
                row[i] = (row[i] + row[i - bpp]) & 255
        elif kind == 2:
            for i in range(stride):
                row[i] = (row[i] + prev[i]) & 255
        elif kind == 3:
            for i in range(stride):
                left = row[i - bpp] if i >= bpp else 0
                row[i] = (row[i] + (left + prev[i]) // 2) & 255
        elif kind == 4:
            for i in range(stride):
                a = row[i - bpp] if i >= bpp else 0
                b = prev[i]
                c = prev[i - bpp] if i >= bpp else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                row[i] = (row[i] + pred) & 255
        elif kind != 0:
            raise ValueError('row %d has filter %d' % (y, kind))
        prev = row
        if bpp == 4:
            out += row
        else:
            for i in range(0, stride, 3):
                out += row[i:i + 3] + b'\xff'
    return width, height, bytes(out)


def main():
    try:
        width, height, pixels = decode(sys.argv[1])
    except (ValueError, zlib.error, struct.error) as e:
        print(e)
        return 1
    if len(sys.argv) == 2:
        print('%d x %d' % (width, height))
        return 0
    expected = open(sys.argv[2], 'rb').read()
    if len(expected) != len(pixels):
        print('%d pixels against %d' % (len(pixels) // 4, len(expected) // 4))
        return 1
    if pixels != expected:
        i = next(i for i in range(0, len(pixels), 4) if pixels[i:i + 4] != expected[i:i + 4])
        print('pixel %d,%d: %s against %s' % (i // 4 % width, i // 4 // width, pixels[i:i + 4].hex(),
                                              expected[i:i + 4].hex()))
        return 1
    print('gelijk')
    return 0


if __name__ == '__main__':
    sys.exit(main())
