#!/usr/bin/env python3
"""Writes the small picture fixtures of the picture tests.

Every raster fixture holds the same 4 x 3 image (PIXELS below), so the tests
compare each loader's result with one table. Run from this folder; the files
are committed, this script documents how they were made.
"""
import struct
import zlib

PIXELS = [
    [(255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 255)],
    [(0, 0, 0), (128, 64, 32), (10, 20, 30), (255, 255, 0)],
    [(0, 255, 255), (255, 0, 255), (128, 128, 128), (200, 100, 50)],
]
W, H = 4, 3
PALETTE = []
for row in PIXELS:
    for p in row:
        if p not in PALETTE:
            PALETTE.append(p)
INDEX = [[PALETTE.index(p) for p in row] for row in PIXELS]


def write(name, data):
    with open(name, "wb") as f:
        f.write(data)


def png():
    raw = b"".join(b"\0" + bytes(c for p in row for c in p) for row in PIXELS)

    def chunk(t, d):
        return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def png_alpha():
    # 2 x 1: opaque red, then fully transparent black (shows as white).
    raw = b"\0" + bytes([255, 0, 0, 255, 0, 0, 0, 0])

    def chunk(t, d):
        return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 2, 1, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def bmp24():
    stride = (W * 3 + 3) & ~3
    rows = b""
    for row in reversed(PIXELS):
        line = b"".join(bytes((b, g, r)) for (r, g, b) in row)
        rows += line + b"\0" * (stride - len(line))
    header = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    return b"BM" + struct.pack("<IHHI", 14 + 40 + len(rows), 0, 0, 54) + header + rows


def bmp_rle8():
    pal = b"".join(bytes((b, g, r, 0)) for (r, g, b) in PALETTE) + b"\0" * 4 * (256 - len(PALETTE))
    data = b""
    for row in reversed(INDEX):
        # Encoded runs of one pixel each, then end of line.
        for i in row:
            data += bytes((1, i))
        data += b"\0\0"
    data = data[:-2] + b"\0\1"  # end of bitmap
    header = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 8, 1, len(data), 2835, 2835, 256, 0)
    off = 14 + 40 + len(pal)
    return b"BM" + struct.pack("<IHHI", off + len(data), 0, 0, off) + header + pal + data


def gif():
    # 16-colour palette, LZW minimum code size 4: clear (16), one literal
    # code per pixel, end (17), all 5 bits wide (the table never grows past 31).
    pal = b"".join(bytes(p) for p in PALETTE) + b"\0" * 3 * (16 - len(PALETTE))
    codes = [16] + [i for row in INDEX for i in row] + [17]
    bits, nbits, out = 0, 0, bytearray()
    for c in codes:
        bits |= c << nbits
        nbits += 5
        while nbits >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8
    if nbits:
        out.append(bits & 0xFF)
    data = bytes([len(out)]) + bytes(out) + b"\0"
    return (b"GIF89a" + struct.pack("<HHBBB", W, H, 0xF3, 0, 0) + pal
            + b"," + struct.pack("<HHHHB", 0, 0, W, H, 0) + b"\x04" + data + b";")


def gif_stripes(w, h):
    # w x h diagonal stripes of 16 colours; a clear code before every 12
    # literals keeps every code 5 bits wide.
    pal = b"".join(bytes(((i * 16) & 255, (255 - i * 16) & 255, (i * 40) & 255)) for i in range(16))
    pixels = [((x + y) // 3) % 16 for y in range(h) for x in range(w)]
    codes = []
    for i, p in enumerate(pixels):
        if i % 12 == 0:
            codes.append(16)
        codes.append(p)
    codes.append(17)
    bits, nbits, out = 0, 0, bytearray()
    for c in codes:
        bits |= c << nbits
        nbits += 5
        while nbits >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8
    if nbits:
        out.append(bits & 0xFF)
    blocks = b""
    for i in range(0, len(out), 255):
        part = bytes(out[i:i + 255])
        blocks += bytes([len(part)]) + part
    return (b"GIF89a" + struct.pack("<HHBBB", w, h, 0xF3, 0, 0) + pal
            + b"," + struct.pack("<HHHHB", 0, 0, w, h, 0) + b"\x04" + blocks + b"\0;")


def tga32():
    # 32-bit, bottom-up; pixel (3, 0) has alpha 0: loaded as 24-bit it keeps
    # its colour (white) either way, pixel (0, 0) has alpha 0 and stays red.
    data = b""
    for y, row in enumerate(reversed(PIXELS)):
        for x, (r, g, b) in enumerate(row):
            a = 0 if (x == 0 and y == H - 1) else 255
            data += bytes((b, g, r, a))
    return struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0, W, H, 32, 8) + data


def tiff():
    pix = bytes(c for row in PIXELS for p in row for c in p)
    entries = [
        (256, 3, 1, W), (257, 3, 1, H), (258, 3, 3, 0), (259, 3, 1, 1), (262, 3, 1, 2),
        (273, 4, 1, 0), (277, 3, 1, 3), (278, 3, 1, H), (279, 4, 1, len(pix)),
    ]
    ifd_off = 8
    n = len(entries)
    extra_off = ifd_off + 2 + n * 12 + 4
    bps_off = extra_off
    pix_off = bps_off + 6
    out = b"II*\0" + struct.pack("<I", ifd_off) + struct.pack("<H", n)
    for tag, typ, count, value in entries:
        if tag == 258:
            value = bps_off
        if tag == 273:
            value = pix_off
        if typ == 3 and count == 1:
            out += struct.pack("<HHIHH", tag, typ, count, value, 0)
        else:
            out += struct.pack("<HHII", tag, typ, count, value)
    out += struct.pack("<I", 0) + struct.pack("<HHH", 8, 8, 8) + pix
    return out


def ico():
    xor = b""
    for row in reversed(PIXELS):
        xor += b"".join(bytes((b, g, r, 255)) for (r, g, b) in row)
    andmask = b"\0\0\0\0" * H
    bih = struct.pack("<IiiHHIIiiII", 40, W, H * 2, 1, 32, 0, len(xor) + len(andmask), 0, 0, 0, 0)
    img = bih + xor + andmask
    return (struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", W, H, 0, 0, 1, 32, len(img), 22)
            + img)


def pcx():
    bpl = W + (W & 1)
    header = struct.pack("<BBBBHHHHHH", 10, 5, 1, 8, 0, 0, W - 1, H - 1, 72, 72)
    header += b"\0" * 48 + struct.pack("<BBHHHH", 0, 1, bpl, 1, 0, 0)
    header += b"\0" * (128 - len(header))
    data = b""
    for row in INDEX:
        for i in row + [0] * (bpl - W):
            data += bytes((0xC1, i))  # run of one: also safe for values >= 0xC0
    pal = b"".join(bytes(p) for p in PALETTE) + b"\0" * 3 * (256 - len(PALETTE))
    return header + data + b"\x0c" + pal


def psd():
    out = b"8BPS" + struct.pack(">H", 1) + b"\0" * 6 + struct.pack(">HIIHH", 3, H, W, 8, 3)
    out += struct.pack(">I", 0) + struct.pack(">I", 0) + struct.pack(">I", 0)
    out += struct.pack(">H", 0)  # raw
    for ch in range(3):
        out += bytes(p[ch] for row in PIXELS for p in row)
    return out


def psd_rle():
    out = b"8BPS" + struct.pack(">H", 1) + b"\0" * 6 + struct.pack(">HIIHH", 3, H, W, 8, 3)
    out += struct.pack(">I", 0) + struct.pack(">I", 0) + struct.pack(">I", 0)
    out += struct.pack(">H", 1)  # PackBits
    rows = []
    for ch in range(3):
        for row in PIXELS:
            rows.append(bytes([W - 1]) + bytes(p[ch] for p in row))  # one literal run
    out += b"".join(struct.pack(">H", len(r)) for r in rows) + b"".join(rows)
    return out


def wmf():
    # Placeable metafile 40 x 20 units at 96 units per inch: 40 x 20 pixels.
    # Left half red, right half blue, drawn without a pen.
    def rec(func, *words):
        return struct.pack("<IH", 3 + len(words), func) + b"".join(struct.pack("<h", w) for w in words)

    records = (rec(0x020B, 0, 0) + rec(0x020C, 20, 40)
               + rec(0x02FA, 5, 0, 0, 0, 0)                       # null pen
               + rec(0x012D, 0)
               + rec(0x02FC, 0, 0x00FF, 0x0000, 0)                # solid red brush
               + rec(0x012D, 1)
               + rec(0x041B, 21, 21, 0, 0)                        # rectangle b, r, t, l
               + rec(0x01F0, 1)
               + rec(0x02FC, 0, 0x0000, 0x00FF, 0)                # solid blue brush
               + rec(0x012D, 1)
               + rec(0x041B, 21, 41, 0, 20)
               + rec(0x0000))
    size_words = (18 + len(records)) // 2
    header = struct.pack("<HHHIHI", 1, 9, 0x0300, size_words, 2, 9) + struct.pack("<H", 0)
    placeable = struct.pack("<IHhhhhHI", 0x9AC6CDD7, 0, 0, 0, 40, 20, 96, 0)
    checksum = 0
    for i in range(0, 20, 2):
        checksum ^= struct.unpack("<H", placeable[i:i + 2])[0]
    placeable += struct.pack("<H", checksum)
    return placeable + header + records


def wmf_text():
    # 60 x 20 pixels with the word "Hi" drawn by TEXTOUT.
    def rec(func, *words):
        return struct.pack("<IH", 3 + len(words), func) + b"".join(struct.pack("<h", w) for w in words)

    text = b"Hi"
    textout = struct.pack("<IHH", 3 + 1 + len(text) // 2 + 2, 0x0521, len(text)) + text + struct.pack("<hh", 2, 4)
    records = rec(0x020B, 0, 0) + rec(0x020C, 20, 60) + textout + rec(0x0000)
    size_words = (18 + len(records)) // 2
    header = struct.pack("<HHHIHI", 1, 9, 0x0300, size_words, 0, 7) + struct.pack("<H", 0)
    placeable = struct.pack("<IHhhhhHI", 0x9AC6CDD7, 0, 0, 0, 60, 20, 96, 0)
    checksum = 0
    for i in range(0, 20, 2):
        checksum ^= struct.unpack("<H", placeable[i:i + 2])[0]
    return placeable + struct.pack("<H", checksum) + header + records


def emf():
    # 40 x 20 pixels (frame 1058 x 529 hundredths of a millimetre at 96 dpi):
    # left half red, right half blue.
    def rec(typ, payload):
        return struct.pack("<II", typ, 8 + len(payload)) + payload

    body = b""
    body += rec(37, struct.pack("<I", 0x80000008))                   # select NULL_PEN
    body += rec(39, struct.pack("<IIII", 1, 0, 0x000000FF, 0))        # brush 1: red
    body += rec(37, struct.pack("<I", 1))
    body += rec(43, struct.pack("<iiii", 0, 0, 21, 21))               # rectangle
    body += rec(39, struct.pack("<IIII", 2, 0, 0x00FF0000, 0))        # brush 2: blue
    body += rec(37, struct.pack("<I", 2))
    body += rec(43, struct.pack("<iiii", 20, 0, 41, 21))
    eof = rec(14, struct.pack("<III", 0, 16, 20))
    header_size = 108
    total = header_size + len(body) + len(eof)
    header = struct.pack("<II", 1, header_size)
    header += struct.pack("<iiii", 0, 0, 39, 19)                      # bounds, pixels
    header += struct.pack("<iiii", 0, 0, 1058, 529)                   # frame, 0.01 mm
    header += struct.pack("<IIIIHHIII", 0x464D4520, 0x10000, total, 9, 3, 0, 0, 0, 0)
    header += struct.pack("<iiii", 1024, 768, 270, 203)               # device px, mm
    header += struct.pack("<III", 0, 0, 0)
    header += struct.pack("<ii", 270000, 203000)                      # micrometres
    assert len(header) == header_size, len(header)
    return header + body + eof


if __name__ == "__main__":
    write("grid.png", png())
    write("alpha.png", png_alpha())
    write("grid.bmp", bmp24())
    write("grid.rle", bmp_rle8())
    write("grid.gif", gif())
    write("grid.tga", tga32())
    write("grid.tif", tiff())
    write("grid.ico", ico())
    write("grid.pcx", pcx())
    write("grid.psd", psd())
    write("grid_rle.psd", psd_rle())
    write("halves.wmf", wmf())
    write("halves.emf", emf())
    write("text.wmf", wmf_text())
    write("stripes100.gif", gif_stripes(100, 100))
    write("stripes10.gif", gif_stripes(10, 10))
