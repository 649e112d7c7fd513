#!/usr/bin/env python3
"""Writes the binary resources that res/quillet.rc pulls in.

    python3 tools/make_resources.py [output-dir]      (default: res/ next to this script)

Produces skin.bmp (page background), turn.wav (page-turn sound) and
quillet.ico (application icon).  Only the standard library is used, every
random number comes from a seeded generator and all maths is plain IEEE
arithmetic (no libm calls in the sample loops), so running it again gives
the same bytes on any machine.
"""

import os
import random
import struct
import sys

SEED = 0x5155494C  # fixed so the committed files can be regenerated exactly


# --------------------------------------------------------------------------
# Page background
# --------------------------------------------------------------------------

SKIN_W, SKIN_H = 500, 680
# The palette holds 244 greys; index i is grey level GREY_BASE + i, so the
# scale ends at pure white and every level the texture uses (200..250) has
# its own entry.
SKIN_COLOURS = 244
GREY_BASE = 256 - SKIN_COLOURS
SKIN_MIN, SKIN_MAX = 200, 250


def _value_noise(rng, width, height, cell):
    """Smooth noise in -1..1: random values on a coarse grid, blended with a
    smoothstep so the cell borders do not show as a lattice."""
    gw = width // cell + 2
    gh = height // cell + 2
    grid = [[rng.random() * 2.0 - 1.0 for _ in range(gw)] for _ in range(gh)]
    out = []
    for y in range(height):
        gy, fy = divmod(y, cell)
        ty = fy / cell
        ty = ty * ty * (3.0 - 2.0 * ty)
        r0, r1 = grid[gy], grid[gy + 1]
        row = []
        for x in range(width):
            gx, fx = divmod(x, cell)
            tx = fx / cell
            tx = tx * tx * (3.0 - 2.0 * tx)
            a = r0[gx] + (r0[gx + 1] - r0[gx]) * tx
            b = r1[gx] + (r1[gx + 1] - r1[gx]) * tx
            row.append(a + (b - a) * ty)
        out.append(row)
    return out


def _add_fibres(rng, field, count):
    """Lays short, faint, gently curving strokes over the field; real paper
    shows such fibres, and a few lighter ones keep it from looking dirty."""
    h = len(field)
    w = len(field[0])
    for _ in range(count):
        x = rng.random() * w
        y = rng.random() * h
        # Direction as a unit vector, turned a little at every step.
        dx = rng.random() * 2.0 - 1.0
        dy = rng.random() * 2.0 - 1.0
        norm = (dx * dx + dy * dy) ** 0.5 or 1.0
        dx, dy = dx / norm, dy / norm
        steps = 8 + int(rng.random() * 40)
        strength = 1.5 + rng.random() * 3.0
        if rng.random() < 0.25:
            strength = -strength * 0.6  # lighter fibre
        for s in range(steps):
            # Fade in and out along the fibre so its ends do not look cut off.
            fade = 1.0 - abs(2.0 * s / steps - 1.0)
            xi, yi = int(x), int(y)
            if 0 <= xi < w and 0 <= yi < h:
                field[yi][xi] -= strength * (0.4 + 0.6 * fade)
            x += dx
            y += dy
            dx += (rng.random() - 0.5) * 0.15
            dy += (rng.random() - 0.5) * 0.15
            norm = (dx * dx + dy * dy) ** 0.5 or 1.0
            dx, dy = dx / norm, dy / norm


def make_skin():
    rng = random.Random(SEED)
    coarse = _value_noise(rng, SKIN_W, SKIN_H, 64)
    medium = _value_noise(rng, SKIN_W, SKIN_H, 16)
    fine = _value_noise(rng, SKIN_W, SKIN_H, 4)

    field = []
    cx, cy = (SKIN_W - 1) / 2.0, (SKIN_H - 1) / 2.0
    for y in range(SKIN_H):
        ny = (y - cy) / cy
        row = []
        for x in range(SKIN_W):
            nx = (x - cx) / cx
            # Darken toward the edges; the square keeps the middle flat and
            # only the outer band picks up the shade.
            d = nx * nx * 0.8 + ny * ny * 0.8
            edge = 10.0 * d * d
            grain = (rng.random() + rng.random() - 1.0) * 2.2
            v = (241.0 - edge + coarse[y][x] * 3.0 + medium[y][x] * 1.6
                 + fine[y][x] * 1.0 + grain)
            row.append(v)
        field.append(row)

    _add_fibres(rng, field, 900)

    # BMP rows run bottom-up; 500 is a multiple of 4 so no row padding.
    stride = (SKIN_W + 3) & ~3
    pixels = bytearray()
    for y in range(SKIN_H - 1, -1, -1):
        row = field[y]
        for x in range(SKIN_W):
            g = int(row[x] + 0.5)
            g = SKIN_MIN if g < SKIN_MIN else SKIN_MAX if g > SKIN_MAX else g
            pixels.append(g - GREY_BASE)
        pixels.extend(b"\0" * (stride - SKIN_W))

    palette = b"".join(struct.pack("<BBBB", GREY_BASE + i, GREY_BASE + i,
                                   GREY_BASE + i, 0)
                       for i in range(SKIN_COLOURS))
    info = struct.pack("<IiiHHIIiiII", 40, SKIN_W, SKIN_H, 1, 8, 0,
                       len(pixels), 2835, 2835, SKIN_COLOURS, 0)
    offset = 14 + len(info) + len(palette)
    head = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    return head + info + palette + bytes(pixels)


# --------------------------------------------------------------------------
# Page-turn sound
# --------------------------------------------------------------------------

RATE = 22050
SOUND_SECONDS = 0.75
PEAK = 9000  # about -11 dBFS: audible without startling anyone


def _sin(x):
    """Sine for small |x| by its series, so the filter coefficients do not
    depend on the platform's libm."""
    x2 = x * x
    term, total = x, x
    for n in range(1, 8):
        term *= -x2 / ((2 * n) * (2 * n + 1))
        total += term
    return total


def make_turn():
    rng = random.Random(SEED + 1)
    count = int(RATE * SOUND_SECONDS + 0.5)
    pi = 3.141592653589793

    attack = int(0.018 * RATE)
    flap_at = int(0.22 * RATE)
    tail = int(0.04 * RATE)

    # A state-variable filter swept from a bright rustle down to a duller
    # whoosh, fed with white noise; the band-pass output is the swish and a
    # little low-pass output gives it body.
    low = band = 0.0
    smooth = 0.0
    out_lp = 0.0
    raw = []
    for n in range(count):
        t = n / count
        centre = 3200.0 - 2400.0 * t  # Hz
        f = 2.0 * _sin(pi * centre / RATE)
        q = 0.9  # damping; wide band, so it never rings like a tone
        noise = rng.random() * 2.0 - 1.0
        # Slow random wobble in loudness, like paper rubbing unevenly.
        smooth += (rng.random() * 2.0 - 1.0 - smooth) * 0.004
        high = noise - low - q * band
        band += f * high
        low += f * band

        if n < attack:
            env = n / attack
        else:
            # A rational curve instead of exp() keeps libm out of the loop
            # and still falls off fast at first, then lingers a little.
            k = (n - attack) / RATE
            env = 1.0 / (1.0 + 9.0 * k + 40.0 * k * k)
        # The page settling: a softer second bump a little after the swish.
        if n >= flap_at:
            k = (n - flap_at) / RATE
            env += 0.35 * (k / 0.012) / (1.0 + (k / 0.012) ** 2 * 1.6)
        if n >= count - tail:
            env *= (count - n) / tail
        # A one-pole low-pass takes the hiss off the top so it sounds soft.
        out_lp += ((band + 0.35 * low) - out_lp) * 0.45
        raw.append(out_lp * env * (1.0 + 0.5 * smooth))

    top = max(abs(s) for s in raw) or 1.0
    scale = PEAK / top
    data = bytearray()
    for s in raw:
        v = s * scale
        v = int(v + 0.5) if v >= 0 else -int(-v + 0.5)
        data += struct.pack("<h", v)

    fmt = struct.pack("<HHIIHH", 1, 1, RATE, RATE * 2, 2, 16)
    body = (b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt
            + b"data" + struct.pack("<I", len(data)) + bytes(data))
    return b"RIFF" + struct.pack("<I", len(body)) + body


# --------------------------------------------------------------------------
# Application icon: an open book
# --------------------------------------------------------------------------

COVER = (44, 78, 140)
EDGE = (70, 70, 78)
PAPER = (252, 250, 242)
PAPER_SHADE = (222, 218, 206)
INK = (150, 150, 160)


def _page_top(u):
    """Top edge of a page in unit coordinates (y grows downward); u is 0 at
    the spine and 1 at the outer edge, and the edge rises toward the outside
    the way an open book's pages fan up."""
    return 0.30 - 0.11 * u * (2.0 - u)


def _book_sample(x, y, px):
    """Colour at one point of the unit square, or None where transparent.
    px is one icon pixel in unit coordinates, used for line widths."""
    # The spine runs down the middle of a pixel column rather than along a
    # pixel border, so at 16x16 it stays one crisp dark line.
    half = 0.5 - px * 0.5
    side_u = abs(x - half) / 0.40  # 0 at the spine, 1 at the page's edge
    # Cover: the same shape, a bit wider and lower, showing under the pages.
    cu = abs(x - half) / 0.46
    if cu <= 1.0:
        ctop = _page_top(min(cu, 1.0)) + 0.08
        cbot = ctop + 0.56
        if ctop <= y <= cbot:
            colour = COVER
        else:
            colour = None
    else:
        colour = None

    if side_u <= 1.0:
        top = _page_top(side_u)
        bot = top + 0.52
        if top <= y <= bot:
            inner = (top + px <= y <= bot - px and side_u <= 1.0 - px / 0.40)
            if not inner:
                colour = EDGE
            else:
                # Shade toward the spine, where the page curves away.
                dist = abs(x - half)
                if dist < px * 0.5:
                    colour = EDGE
                elif dist < 0.09 and px < 0.05:  # too fine to show at 16x16
                    t = dist / 0.09
                    colour = tuple(int(PAPER_SHADE[i] + (PAPER[i] - PAPER_SHADE[i]) * t)
                                   for i in range(3))
                else:
                    colour = PAPER
                # Lines of text, following the page's curved top.
                if 0.10 < dist < 0.33:
                    rel = y - top
                    pitch = max(0.085, 2.0 * px)
                    k = (rel - 0.09) / pitch
                    if 0.0 <= k < 4.6 and (k - int(k)) * pitch < px * 0.9:
                        colour = INK
    return colour


def _render_icon(size):
    """Returns rows (top first) of (r, g, b, a) with 6x6 supersampling so the
    curved edges are antialiased."""
    ss = 6
    px = 1.0 / size
    rows = []
    for j in range(size):
        row = []
        for i in range(size):
            r = g = b = a = 0
            for sj in range(ss):
                for si in range(ss):
                    x = (i + (si + 0.5) / ss) * px
                    y = (j + (sj + 0.5) / ss) * px
                    c = _book_sample(x, y, px)
                    if c is not None:
                        r += c[0]
                        g += c[1]
                        b += c[2]
                        a += 1
            if a:
                row.append((r // a, g // a, b // a, (a * 255 + ss * ss // 2) // (ss * ss)))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return rows


def _icon_image(size):
    rows = _render_icon(size)
    xor = bytearray()
    for row in reversed(rows):  # DIB rows are bottom-up
        for r, g, b, a in row:
            xor += bytes((b, g, r, a))
    # The AND mask is 1 bpp with rows padded to 32 bits; a set bit marks a
    # transparent pixel for displays that ignore the alpha channel.
    mask_stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(rows):
        line = bytearray(mask_stride)
        for i, (_, _, _, a) in enumerate(row):
            if a < 128:
                line[i // 8] |= 0x80 >> (i % 8)
        mask += line
    # The header's height counts the colour image and the mask together.
    info = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0,
                       len(xor) + len(mask), 0, 0, 0, 0)
    return info + bytes(xor) + bytes(mask)


def make_icon():
    sizes = (16, 32)
    images = [_icon_image(s) for s in sizes]
    out = struct.pack("<HHH", 0, 1, len(sizes))
    offset = 6 + 16 * len(sizes)
    for s, img in zip(sizes, images):
        out += struct.pack("<BBBBHHII", s, s, 0, 0, 1, 32, len(img), offset)
        offset += len(img)
    return out + b"".join(images)


def main(argv):
    out_dir = argv[1] if len(argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), os.pardir, "res")
    os.makedirs(out_dir, exist_ok=True)
    for name, make in (("skin.bmp", make_skin), ("turn.wav", make_turn),
                       ("quillet.ico", make_icon)):
        path = os.path.join(out_dir, name)
        with open(path, "wb") as f:
            f.write(make())
        print(os.path.normpath(path))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
