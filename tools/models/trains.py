#!/usr/bin/env python3
"""The trains' models: the five player locomotives (a blue electric, a red and black steam engine
with its tender, a green hood-unit diesel, a yellow streamlined diesel and a heavy dark grey
six-axle diesel), the coaches of the two passenger trains, the goods wagons (open coal wagons, log
flats with stakes, container flats, tank wagons and box vans) with their loads and the looks they
have once emptied, the wheelsets that turn on the trains' tyres, the gangways and couplings that
fill the gap between two cars, a tail lamp, and the locomotive of the other train.

    python3 tools/models/trains.py [--content FOLDER]   # writes content/resources/Models/Trains/*.glb

tools/make_trains_and_testtrack.py places these files on the trains it writes. Every model is
drawn in the frame of the rails: y 0 on the line the tyres roll on, z 0 in the vehicle's middle,
+z to its front, x across (metres). A vehicle fits the collider box its train gives it: across
(x within 1.3 m of the middle) and along (z within half its length); roofs, chimneys and
pantographs stand above the box, wheels below it. A cab is drawn from inside as well as from
outside, with openings where its windows are, around the driver's eye in `EYES`, which the train
generator reads from here so that the camera and the cab agree.

Each model is one painted primitive, plus one for the lamps that glow, so a vehicle costs one or
two draws. Running the script twice writes the same bytes: the coal heaps' irregular facets come
from a hash of their place."""
import math
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from gltf_kit import PAINT, Material, Mesh, Node, add, cross, dot, models_folder, norm, scale, sub, write_glb  # noqa: E402

# --- palette ------------------------------------------------------------------------------------

BLACK = (0.07, 0.07, 0.08)
IRON = (0.16, 0.16, 0.18)        # frames, bogies, buffer housings
DARK = (0.24, 0.25, 0.27)        # underframe boxes, fuel tanks
STEEL = (0.62, 0.63, 0.66)       # buffer heads, rods, rails
SILVER = (0.78, 0.8, 0.82)
BRASS = (0.86, 0.66, 0.26)
COPPER = (0.72, 0.4, 0.22)
GLASS = (0.16, 0.22, 0.3)
WHITE = (0.93, 0.93, 0.9)
SAFETY = (0.96, 0.78, 0.1)       # handrails, steps, warning panels
WOOD = (0.56, 0.4, 0.24)
DARK_WOOD = (0.34, 0.23, 0.14)
SPRING = (0.78, 0.62, 0.18)
CAB_INSIDE = (0.58, 0.66, 0.62)  # the cabs' walls as the driver sees them
CAB_CEILING = (0.8, 0.8, 0.76)
DESK = (0.2, 0.21, 0.23)

LAMP = Material("lamp", colour=(1.0, 0.96, 0.8, 1), emissive=(1.0, 0.9, 0.62))
TAIL = Material("tail", colour=(1.0, 0.16, 0.1, 1), emissive=(0.9, 0.08, 0.04))
MATERIALS = {"lamp": LAMP, "tail": TAIL}

# The track draws its rails' heads 0.2 m over the line the tyres roll on; every wheel is drawn round
# an axle as high as the tyres' all the same, so that a wheel turning on a tyre and the one standing
# beside it in the same bogie sit alike.
WHEEL_R = 0.33      # the wheels of bogies and wagons (the tyres' own roll on 0.35 m)
WHEEL_Y = 0.35      # their axles' height, as the tyres'
TREAD_X = 0.72      # the wheels' middle across, over the rails
BUFFER_Y = 1.0


def mul(c, f):
    return tuple(min(1.0, v * f) for v in c[:3])


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a[:3], b[:3]))


# --- shapes on the kit's meshes -----------------------------------------------------------------

def blk(m, x0, x1, y0, y1, z0, z1, c, faces="all", mat=PAINT):
    """A box from its lower to its upper corner; `faces` leaves out the sides nobody sees."""
    x0, x1 = min(x0, x1), max(x0, x1)
    m.box(((x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2), (x1 - x0, y1 - y0, z1 - z0), c, material=mat, faces=faces)


def poly(m, pts, c, facing, mat=PAINT):
    """A flat convex polygon whose front faces `facing`, its corners given in either order."""
    n = cross(sub(pts[1], pts[0]), sub(pts[2], pts[0]))
    if dot(n, facing) < 0:
        pts = pts[::-1]
        n = scale(n, -1)
    n = norm(n)
    m.triangles(mat, [(p, n, (0, 0)) for p in pts], [(0, k, k + 1) for k in range(1, len(pts) - 1)], c)


def on_axis(axis, centre, u, v, w=0.0):
    """The point (u, v) in the plane across `axis` through `centre`, `w` along the axis."""
    x, y, z = centre
    if axis == "x":
        return (x + w, y + u, z + v)
    if axis == "y":
        return (x + u, y + w, z + v)
    return (x + u, y + v, z + w)


def unit(axis, sign=1):
    return {"x": (sign, 0, 0), "y": (0, sign, 0), "z": (0, 0, sign)}[axis]


def disc(m, centre, r, axis, sign, c, segs=12, mat=PAINT):
    pts = [on_axis(axis, centre, r * math.cos(2 * math.pi * k / segs), r * math.sin(2 * math.pi * k / segs))
           for k in range(segs)]
    poly(m, pts, c, unit(axis, sign), mat)


def annulus(m, centre, r0, r1, axis, sign, c, segs=12):
    for k in range(segs):
        a0, a1 = 2 * math.pi * k / segs, 2 * math.pi * (k + 1) / segs
        pts = [on_axis(axis, centre, r * math.cos(a), r * math.sin(a)) for r, a in ((r0, a0), (r1, a0), (r1, a1), (r0, a1))]
        poly(m, pts, c, unit(axis, sign))


def cyl(m, axis, centre, r, length, c, segs=12, caps=(True, True), smooth=True, mat=PAINT):
    m.cylinder(centre, r, length, c, axis=axis, segments=segs, caps=caps, smooth=smooth, material=mat)


def frame_box(m, centre, xf, yf, zf, hx, hy, hz, c, skip=()):
    """A box along the unit axes xf, yf, zf (half sizes hx, hy, hz): a bar set at any angle."""
    def corner(i, j, k):
        return add(add(add(centre, scale(xf, i * hx)), scale(yf, j * hy)), scale(zf, k * hz))
    sides = {"+x": (xf, [(1, -1, -1), (1, 1, -1), (1, 1, 1), (1, -1, 1)]),
             "-x": (scale(xf, -1), [(-1, -1, -1), (-1, 1, -1), (-1, 1, 1), (-1, -1, 1)]),
             "+y": (yf, [(-1, 1, -1), (1, 1, -1), (1, 1, 1), (-1, 1, 1)]),
             "-y": (scale(yf, -1), [(-1, -1, -1), (1, -1, -1), (1, -1, 1), (-1, -1, 1)]),
             "+z": (zf, [(-1, -1, 1), (1, -1, 1), (1, 1, 1), (-1, 1, 1)]),
             "-z": (scale(zf, -1), [(-1, -1, -1), (1, -1, -1), (1, 1, -1), (-1, 1, -1)])}
    for key, (facing, cs) in sides.items():
        if key not in skip:
            poly(m, [corner(*q) for q in cs], c, facing)


def bar(m, p0, p1, w, h, c, up=(0, 1, 0), skip=("+z", "-z")):
    """A bar of cross-section w x h from p0 to p1, its h side towards `up`."""
    d = sub(p1, p0)
    length = math.sqrt(dot(d, d))
    zf = scale(d, 1 / length)
    xf = cross(up, zf)
    xf = norm(xf) if dot(xf, xf) > 1e-9 else (1.0, 0.0, 0.0)
    yf = cross(zf, xf)
    frame_box(m, scale(add(p0, p1), 0.5), xf, yf, zf, w / 2, h / 2, length / 2, c, skip)


def holed(m, o, u, v, width, height, holes, c, facing):
    """A flat rectangle o + a u + b v (a to `width`, b to `height` metres along the unit vectors
    u and v) with rectangular openings (a0, b0, a1, b1), facing `facing`: a wall with its windows
    left open. Each row between the openings' edges is one quad per solid stretch."""
    cuts_a = sorted({0.0, width} | {h[0] for h in holes} | {h[2] for h in holes})
    cuts_b = sorted({0.0, height} | {h[1] for h in holes} | {h[3] for h in holes})

    def point(a, b):
        return add(add(o, scale(u, a)), scale(v, b))

    for j in range(len(cuts_b) - 1):
        b0, b1 = cuts_b[j], cuts_b[j + 1]
        run = None
        for i in range(len(cuts_a)):
            solid = False
            if i < len(cuts_a) - 1:
                ca, cb = (cuts_a[i] + cuts_a[i + 1]) / 2, (b0 + b1) / 2
                solid = not any(h[0] < ca < h[2] and h[1] < cb < h[3] for h in holes)
            if solid and run is None:
                run = cuts_a[i]
            elif not solid and run is not None:
                poly(m, [point(run, b0), point(cuts_a[i], b0), point(cuts_a[i], b1), point(run, b1)], c, facing)
                run = None


def thick_wall(m, o, u, v, n, width, height, t, holes, outer, inner, reveal=None):
    """A wall `t` thick with openings: its outer face towards n, its inner face behind it towards
    -n, and the openings' reveals, so that it looks right from both sides."""
    holed(m, o, u, v, width, height, holes, outer, n)
    back = sub(o, scale(n, t))
    holed(m, back, u, v, width, height, holes, inner, scale(n, -1))
    rc = reveal or outer
    for a0, b0, a1, b1 in holes:
        def p(a, b, d):
            return add(add(add(o, scale(u, a)), scale(v, b)), scale(n, -d))
        poly(m, [p(a0, b0, 0), p(a1, b0, 0), p(a1, b0, t), p(a0, b0, t)], rc, v)
        poly(m, [p(a0, b1, 0), p(a1, b1, 0), p(a1, b1, t), p(a0, b1, t)], rc, scale(v, -1))
        poly(m, [p(a0, b0, 0), p(a0, b1, 0), p(a0, b1, t), p(a0, b0, t)], rc, u)
        poly(m, [p(a1, b0, 0), p(a1, b1, 0), p(a1, b1, t), p(a1, b0, t)], rc, scale(u, -1))


def rounded_ring(w, yb, yt, rt, rb, levels, corner=3):
    """A closed loop of (x, y) round a body's cross-section: width 2w, from yb to yt, its upper
    corners rounded by rt and its lower by rb, with a point on each flat side at every height in
    `levels` (where a stripe's edge or a window's sill runs). Every loop made with the same number
    of levels has the same number of points, so loops can be lofted one to the next."""
    right = [(0.0, yb)]
    for j in range(corner + 1):
        a = -math.pi / 2 + math.pi / 2 * j / corner
        right.append((w - rb + rb * math.cos(a), yb + rb + rb * math.sin(a)))
    right += [(w, y) for y in levels]
    for j in range(corner + 1):
        a = math.pi / 2 * j / corner
        right.append((w - rt + rt * math.cos(a), yt - rt + rt * math.sin(a)))
    top = (0.0, yt)
    left = [(-x, y) for x, y in reversed(right[1:])]
    return right + [top] + left


def loft(m, rings, colour_of, inward=False, skip=None):
    """A smooth skin through closed loops of (x, y) points at increasing z, `rings` = [(z,
    points)], facing out (or, `inward`, in: a cab seen from inside). `colour_of(ring, point,
    centre)` paints each quad; `skip` leaves quads out (a window seen from inside)."""
    grid = [[(x, y, z) for x, y in pts] for z, pts in rings]
    n_pts = len(grid[0])
    mid_y = [sum(p[1] for p in row) / n_pts for row in grid]
    quads = {}
    acc = [[(0.0, 0.0, 0.0) for _ in range(n_pts)] for _ in grid]
    for k in range(len(grid) - 1):
        for i in range(n_pts):
            j = (i + 1) % n_pts
            q = [grid[k][i], grid[k][j], grid[k + 1][j], grid[k + 1][i]]
            n = add(cross(sub(q[1], q[0]), sub(q[3], q[0])), cross(sub(q[3], q[2]), sub(q[1], q[2])))
            if dot(n, n) < 1e-12:
                continue
            centre = scale(add(add(q[0], q[1]), add(q[2], q[3])), 0.25)
            out = sub(centre, (0.0, (mid_y[k] + mid_y[k + 1]) / 2, centre[2]))
            if dot(n, out) < 0:
                n = scale(n, -1)
            n = norm(n)
            quads[(k, i)] = (q, n, centre)
            for kk, ii in ((k, i), (k, j), (k + 1, j), (k + 1, i)):
                acc[kk][ii] = add(acc[kk][ii], n)
    for (k, i), (q, n, centre) in sorted(quads.items()):
        if skip and skip(k, i, centre):
            continue
        j = (i + 1) % n_pts
        normals = [norm(acc[kk][ii]) for kk, ii in ((k, i), (k, j), (k + 1, j), (k + 1, i))]
        pts = q
        if inward:
            n = scale(n, -1)
            normals = [scale(v, -1) for v in normals]
        if dot(cross(sub(pts[1], pts[0]), sub(pts[2], pts[0])), n) < 0:
            pts, normals = pts[::-1], normals[::-1]
        m.triangles(PAINT, [(p, nv, (0, 0)) for p, nv in zip(pts, normals)], [(0, 1, 2), (0, 2, 3)],
                    colour_of(k, i, centre))


def ring_cap(m, z, pts, c, sign):
    poly(m, [(x, y, z) for x, y in pts], c, (0, 0, sign))


def quat_x(degrees):
    """A turn of `degrees` about x: a shape built along y laid along z (+90) or -z (-90)."""
    h = math.radians(degrees) / 2
    return (math.cos(h), math.sin(h), 0.0, 0.0)


def hash3(p, seed):
    """Three numbers in -1..1 from a point and a seed: the same point always moves the same way."""
    key = struct.pack("<3i", *(int(round(c * 1000)) for c in p)) + seed.encode()
    h = zlib.crc32(key)
    return tuple(((h >> s) & 0x3FF) / 511.5 - 1 for s in (0, 10, 20))


# --- running gear ---------------------------------------------------------------------------------

def wheel(m, x, y, z, r, side, tyre, face, hub, segs=14, w=0.13, turning=True):
    """A wheel whose tread is centred at x, its face turned outwards (side +1 right, -1 left); one
    that turns has a proud hub and two dark holes in its face so that it is seen to."""
    cyl(m, "x", (x, y, z), r, w, tyre, segs, caps=(side < 0, side > 0))
    xo = x + side * (w / 2 + 0.004)
    disc(m, (xo, y, z), r * 0.8, "x", side, face, segs)
    if not turning:
        disc(m, (xo + side * 0.003, y, z), r * 0.22, "x", side, hub, 6)
        return
    cyl(m, "x", (xo + side * 0.03, y, z), r * 0.22, 0.06, hub, 8, caps=(side < 0, side > 0))
    for a in (0.4, 0.4 + math.pi):
        cy, cz = y + r * 0.52 * math.sin(a), z + r * 0.52 * math.cos(a)
        h = r * 0.1
        poly(m, [(xo + side * 0.002, cy - h, cz - h), (xo + side * 0.002, cy + h, cz - h),
                 (xo + side * 0.002, cy + h, cz + h), (xo + side * 0.002, cy - h, cz + h)], mul(tyre, 1.2), (side, 0, 0))


def axle(m, z, face, tyre=IRON, hub=STEEL, y=WHEEL_Y, r=WHEEL_R, segs=10, turning=False):
    for s in (-1, 1):
        wheel(m, s * TREAD_X, y, z, r, s, tyre, face, hub, segs, turning=turning)


def bogie(m, zc, axles, frame, box, spring, face, tyres=()):
    """A bogie's side frames outside the wheels, its axleboxes and springs, and the wheels of every
    axle but those at `tyres` (where the train's tyres turn their own)."""
    z0, z1 = min(axles) - 0.55, max(axles) + 0.55
    for s in (-1, 1):
        blk(m, s * 0.83, s * 0.95, 0.4, 0.62, z0, z1, frame)
        blk(m, s * 0.83, s * 0.95, 0.24, 0.4, min(axles) + 0.22, max(axles) - 0.22, frame, faces="+y")
        for a in axles:
            blk(m, s * 0.82, s * 1.0, 0.2, 0.5, a - 0.17, a + 0.17, box, faces="+y")
            cyl(m, "y", (s * 0.89, 0.71, a), 0.075, 0.18, spring, 8, caps=(False, False))
        # The bolster's springs, where the body rests on the bogie.
        for dz in (-0.22, 0.22):
            cyl(m, "y", (s * 0.89, 0.72, zc + dz), 0.09, 0.2, spring, 8, caps=(False, False))
    for a in axles:
        if all(abs(a - t) > 0.01 for t in tyres):
            axle(m, a, face)


def buffers(m, z_face, dirn, housing=IRON, head=STEEL, xs=0.85, y=BUFFER_Y):
    """Two buffers whose heads end at z_face, pointing `dirn` (+1 forwards, -1 backwards), and the
    coupling hook between them; their beam's face is 0.37 m behind the heads."""
    zb = z_face - dirn * 0.37
    for s in (-1, 1):
        x = s * xs
        r0, r1 = (0.13, 0.08) if dirn > 0 else (0.08, 0.13)
        m.frustum((x, y, zb + dirn * 0.16), r0, r1, 0.32, housing, segments=8, axis="z", caps=(False, False))
        cyl(m, "z", (x, y, z_face - dirn * 0.025), 0.19, 0.05, head, 10)
    blk(m, -0.07, 0.07, y - 0.07, y + 0.07, zb, zb + dirn * 0.18, BLACK, faces="-z" if dirn > 0 else "+z")
    return zb


def lamp(m, x, y, z, dirn, r=0.1, lens=LAMP, housing=BLACK, lit=True):
    """A lamp on a face at z pointing `dirn`: a short housing and its lens; a lamp that is not lit
    gets a lens of plain paint."""
    cyl(m, "z", (x, y, z + dirn * 0.04), r * 1.3, 0.08, housing, 10, caps=(dirn < 0, dirn > 0))
    zl = z + dirn * 0.083
    if lit:
        disc(m, (x, y, zl), r, "z", dirn, (1, 1, 1), 10, mat=lens.name)
    else:
        disc(m, (x, y, zl), r, "z", dirn, mul(lens.colour, 0.75), 10)


def handrail(m, x, y0, y1, z0, z1, posts, c=SAFETY, t=0.045):
    """A walkway's railing: posts at the z in `posts` from y0 up to y1, a top rail and a middle one."""
    for z in posts:
        blk(m, x - t / 2, x + t / 2, y0, y1, z - t / 2, z + t / 2, c, faces="-y,+y")
    for y in (y1, (y0 + y1) / 2 + 0.05):
        blk(m, x - t / 2, x + t / 2, y - t / 2, y + t / 2, z0, z1, c, faces="-z,+z")


def grab(m, x, y0, y1, z, side, c=SAFETY):
    """An upright grab handle standing off a side wall facing `side`."""
    blk(m, x + side * 0.012, x + side * 0.045, y0, y1, z - 0.02, z + 0.02, c, faces="-y,+y")


def grille_x(m, side, x, y0, y1, z0, z1, panel, slat, slats=7):
    """Louvres on a side facing side * x: a dark panel and horizontal slats standing off it."""
    xo = x + side * 0.003
    poly(m, [(xo, y0, z0), (xo, y0, z1), (xo, y1, z1), (xo, y1, z0)], panel, (side, 0, 0))
    for k in range(slats):
        yk = y0 + (k + 0.5) * (y1 - y0) / slats
        blk(m, xo, xo + side * 0.035, yk - 0.022, yk + 0.022, z0 + 0.04, z1 - 0.04, slat,
            faces=("-x" if side > 0 else "+x") + ",-z,+z")


def grille_y(m, y, x0, x1, z0, z1, panel, slat, slats=6):
    """Louvres on a roof."""
    poly(m, [(x0, y + 0.003, z0), (x1, y + 0.003, z0), (x1, y + 0.003, z1), (x0, y + 0.003, z1)], panel, (0, 1, 0))
    for k in range(slats):
        zk = z0 + (k + 0.5) * (z1 - z0) / slats
        blk(m, x0 + 0.04, x1 - 0.04, y, y + 0.035, zk - 0.03, zk + 0.03, slat, faces="-y,-x,+x")


def fan(m, x, y, z, r, ring, blade):
    """A roof fan: a ring, the dark hole and a cross of blades over it."""
    cyl(m, "y", (x, y + 0.04, z), r, 0.08, ring, 14, caps=(False, False))
    annulus(m, (x, y + 0.08, z), r * 0.86, r, "y", 1, ring, 14)
    disc(m, (x, y + 0.05, z), r * 0.86, "y", 1, BLACK, 14)
    for a in (0, 90):
        ca, sa = math.cos(math.radians(a)), math.sin(math.radians(a))
        bar(m, (x - ca * r * 0.84, y + 0.065, z - sa * r * 0.84), (x + ca * r * 0.84, y + 0.065, z + sa * r * 0.84),
            0.06, 0.02, blade)


def glass_x(m, side, x, y0, y1, z0, z1, c=GLASS):
    """A window pane on a side facing side * x, with a lighter streak of sky in its top third."""
    xo = x + side * 0.004
    yh = y0 + (y1 - y0) * 0.7
    poly(m, [(xo, y0, z0), (xo, y0, z1), (xo, yh, z1), (xo, yh, z0)], c, (side, 0, 0))
    poly(m, [(xo, yh, z0), (xo, yh, z1), (xo, y1, z1), (xo, y1, z0)], mix(c, (0.55, 0.68, 0.8), 0.45), (side, 0, 0))


def cab_inside(m, x0, x1, y0, y1, z0, z1, front=(), left=(), right=(), back=(), wall=CAB_INSIDE, ceiling=CAB_CEILING):
    """A cab's inside for a box-shaped cab from (x0, y0, z0) to (x1, y1, z1): its walls facing in,
    with openings where the windows are (front and back as (x0, y0, x1, y1); sides as (z0, y0,
    z1, y1)) and its ceiling. From outside nobody sees these faces: they face away."""
    w, h, d = x1 - x0, y1 - y0, z1 - z0
    holed(m, (x0, y0, z1), (1, 0, 0), (0, 1, 0), w, h, [(a - x0, b - y0, c - x0, e - y0) for a, b, c, e in front], wall, (0, 0, -1))
    holed(m, (x0, y0, z0), (1, 0, 0), (0, 1, 0), w, h, [(a - x0, b - y0, c - x0, e - y0) for a, b, c, e in back], wall, (0, 0, 1))
    holed(m, (x0, y0, z0), (0, 0, 1), (0, 1, 0), d, h, [(a - z0, b - y0, c - z0, e - y0) for a, b, c, e in left], wall, (1, 0, 0))
    holed(m, (x1, y0, z0), (0, 0, 1), (0, 1, 0), d, h, [(a - z0, b - y0, c - z0, e - y0) for a, b, c, e in right], wall, (-1, 0, 0))
    poly(m, [(x0, y1, z0), (x1, y1, z0), (x1, y1, z1), (x0, y1, z1)], ceiling, (0, -1, 0))


def desk(m, x0, x1, y0, y_back, y_front, z0, z1, c=DESK, gauges=()):
    """The driver's desk under the front windows, its top sloping up towards them, with round
    gauges (x, along the slope 0..1) on it."""
    blk(m, x0, x1, y0, y_back, z0, z1, c, faces="-y,+y,+z")
    top = [(x0, y_back, z0), (x1, y_back, z0), (x1, y_front, z1), (x0, y_front, z1)]
    poly(m, top, mul(c, 1.25), (0, 1, -0.3))
    for x in (x0, x1):
        side = 1 if x == x1 else -1
        poly(m, [(x, y_back, z0), (x, y_back, z1), (x, y_front, z1)], c, (side, 0, 0))
    slope = norm((0, z1 - z0, -(y_front - y_back)))
    along = norm((0, y_front - y_back, z1 - z0))
    # The power handle, right of the gauges.
    base = (x0 + (x1 - x0) * 0.8, y_back + (y_front - y_back) * 0.4, z0 + (z1 - z0) * 0.4)
    bar(m, base, add(base, (0, 0.12, -0.04)), 0.022, 0.022, STEEL, skip=("-z",))
    blk(m, base[0] - 0.035, base[0] + 0.035, base[1] + 0.11, base[1] + 0.145, base[2] - 0.06, base[2] - 0.025, BLACK)
    for gx, t in gauges:
        centre = add((gx, y_back + (y_front - y_back) * t, z0 + (z1 - z0) * t), scale(slope, 0.006))

        def round_face(r, lift):
            return [add(add(add(centre, scale(slope, lift)), (r * math.cos(2 * math.pi * k / 10), 0, 0)),
                        scale(along, r * math.sin(2 * math.pi * k / 10))) for k in range(10)]
        poly(m, round_face(0.038, 0), BLACK, slope)
        poly(m, round_face(0.03, 0.003), (0.86, 0.86, 0.78), slope)
        tip = add(add(centre, scale(slope, 0.006)), add((0.02, 0, 0), scale(along, 0.015)))
        poly(m, [add(centre, scale(slope, 0.006)), add(add(centre, scale(slope, 0.006)), (0.006, 0, 0)), tip],
             (0.8, 0.1, 0.05), slope)


def side_profile(m, pts_zy, x0, x1, c):
    """A prism across the vehicle: an outline of (z, y) points counter-clockwise as seen from the
    right (z to the right, y up), from x0 to x1: a body's side view with its raked ends."""
    # The kit pushes outlines along x with their first axis running to -z, so the outline is
    # mirrored, and walked the other way round to stay counter-clockwise.
    m.extrude([(-z, y) for z, y in reversed(pts_zy)], x1 - x0, c, centre=((x0 + x1) / 2, 0, 0), axis="x")


def cross_profile(m, pts_xy, z0, z1, c):
    """A prism along the vehicle: an outline of (x, y) points counter-clockwise as seen from the
    front, from z0 to z1: a roof, a hood, a tank."""
    m.extrude(pts_xy, z1 - z0, c, centre=(0, 0, (z0 + z1) / 2), axis="z")


def slope_quad(m, a, b, x0, x1, t0, t1, c, lift=0.005, mat=PAINT):
    """A panel on the sloped face that rises from (z, y) point a to b, across x0..x1 and from t0
    to t1 of the way up, standing `lift` off it: a raked windscreen's pane."""
    (za, ya), (zb, yb) = a, b
    n = norm((0, zb - za, -(yb - ya)))
    if n[2] < 0 and za > 0 or n[2] > 0 and za < 0:
        n = scale(n, -1)

    def p(x, t):
        return (x + n[0] * lift, ya + (yb - ya) * t + n[1] * lift, za + (zb - za) * t + n[2] * lift)

    yh = t0 + (t1 - t0) * 0.7
    poly(m, [p(x0, t0), p(x1, t0), p(x1, yh), p(x0, yh)], c, n, mat)
    poly(m, [p(x0, yh), p(x1, yh), p(x1, t1), p(x0, t1)], mix(c, (0.55, 0.68, 0.8), 0.45) if c == GLASS else c, n, mat)


# --- the models, by file name ------------------------------------------------------------------------

MODELS = {}


def model(name):
    def register(fn):
        MODELS[name] = fn
        return fn
    return register


# --- the locomotives --------------------------------------------------------------------------------

# Where each locomotive's driver sits (x, y, z in the model's frame): the train generator puts the
# camera's "Driverposition" here, tilted 3 degrees down. The cab around it is made so that, looking
# ahead, the window's top edge is some 22 degrees up (the roof's edge along the top of the picture,
# whose top edge is 27 degrees up, and sky below it) and its sill 13 to 20 degrees down (the desk
# or the boiler's back below, the line ahead).
EYES = {}


def pantograph(m, pz, raised, facing):
    """A single-arm pantograph on insulators at z pz, its knee towards `facing` (+1 / -1)."""
    porcelain = (0.86, 0.84, 0.78)
    for x in (-0.38, 0.38):
        for dz in (-0.42, 0.42):
            cyl(m, "y", (x, 3.36, pz + dz), 0.05, 0.16, porcelain, 8, caps=(False, True))
    blk(m, -0.45, 0.45, 3.44, 3.5, pz - 0.55, pz + 0.55, IRON)
    hinge = (0, 3.52, pz - facing * 0.4)
    if raised:
        knee, head = (0, 3.98, pz + facing * 0.62), (0, 4.34, pz - facing * 0.12)
    else:
        knee, head = (0, 3.62, pz + facing * 0.62), (0, 3.7, pz - facing * 0.05)
    for x in (-0.2, 0.2):
        bar(m, add(hinge, (x, 0, 0)), add(knee, (x * 0.3, 0, 0)), 0.07, 0.07, STEEL)
    bar(m, knee, head, 0.05, 0.05, STEEL)
    bar(m, (-0.72, head[1] + 0.04, head[2]), (0.72, head[1] + 0.04, head[2]), 0.06, 0.05, SILVER, up=(0, 1, 0))
    for s in (-1, 1):
        bar(m, (s * 0.72, head[1] + 0.04, head[2]), (s * 0.92, head[1] - 0.08, head[2]), 0.05, 0.05, SILVER, up=(0, 0, 1))
    bar(m, add(hinge, (0, 0.02, facing * 0.1)), add(knee, (0, -0.12, -facing * 0.25)), 0.04, 0.04, IRON)


EYES["Electric"] = (-0.6, 2.62, 4.5)


@model("Electric")
def electric():
    """Train 1: a blue double-ended electric, 12 m, on two bogies, a pantograph up on the roof."""
    m = Mesh("Electric")
    blue, roof = (0.13, 0.3, 0.8), (0.11, 0.24, 0.72)
    half, body_end = 6.0, 5.6
    blk(m, -1.25, 1.25, 0.85, 1.15, -body_end, body_end, IRON, faces="-y,-z,+z")
    side_profile(m, [(-body_end, 1.15), (body_end, 1.15), (body_end, 2.2), (5.35, 3.1), (-5.35, 3.1), (-body_end, 2.2)],
                 -1.25, 1.25, blue)
    cross_profile(m, [(-1.25, 3.1), (1.25, 3.1), (1.08, 3.28), (-1.08, 3.28)], -5.35, 5.35, roof)
    for s in (-1, 1):
        xs = s * 1.25
        poly(m, [(xs + s * 0.003, 1.72, -body_end), (xs + s * 0.003, 1.72, body_end), (xs + s * 0.003, 1.84, body_end),
                 (xs + s * 0.003, 1.84, -body_end)], WHITE, (s, 0, 0))
        for k in range(4):
            z0 = -2.925 + k * 1.5
            grille_x(m, s, xs, 2.0, 2.85, z0, z0 + 1.35, (0.36, 0.4, 0.48), SILVER)
        for e in (-1, 1):
            # Each end's cab: a door, its grab handles and steps, and the side window ahead of it.
            d0, d1 = sorted((e * 3.55, e * 4.2))
            xo = xs + s * 0.006
            poly(m, [(xo, 1.2, d0), (xo, 1.2, d1), (xo, 2.92, d1), (xo, 2.92, d0)], mul(blue, 0.78), (s, 0, 0))
            glass_x(m, s, xo, 2.3, 2.75, d0 + 0.12, d1 - 0.12)
            for z in (d0 - 0.06, d1 + 0.06):
                grab(m, xs, 1.35, 2.6, z, s, SILVER)
            for y in (0.55, 0.8):
                blk(m, s * 0.98, s * 1.24, y, y + 0.05, d0 + 0.05, d1 - 0.05, SAFETY)
            w0, w1 = sorted((e * 4.4, e * 5.25))
            glass_x(m, s, xs, 2.3, 2.8, w0, w1)
    for e in (-1, 1):
        zf = e * body_end
        poly(m, [(-1.22, 1.18, zf + e * 0.004), (1.22, 1.18, zf + e * 0.004), (1.22, 2.18, zf + e * 0.004),
                 (-1.22, 2.18, zf + e * 0.004)], SAFETY, (0, 0, e))
        for x0, x1 in ((-1.12, -0.07), (0.07, 1.12)):
            slope_quad(m, (zf, 2.2), (e * 5.35, 3.1), x0, x1, 0.12, 0.9, GLASS)
        for s in (-1, 1):
            lamp(m, s * 0.78, 1.52, zf, e, 0.11, lit=e > 0)
            lamp(m, s * 0.78, 1.88, zf, e, 0.06, TAIL, lit=e < 0)
        lamp(m, 0, 3.19, e * 5.35, e, 0.08, lit=e > 0)
        zb = buffers(m, e * (half - 0.01), e)
        blk(m, -1.22, 1.22, 0.72, 1.18, zb, zb - e * 0.16, IRON)
        m.extrude([(-0.6, 0.3), (0.6, 0.3), (1.05, 0.72), (-1.05, 0.72)], 0.12, IRON, centre=(0, 0, zb - e * 0.1), axis="z")
    for e in (-1, 1):
        bogie(m, e * 2.45, (e * 3.5, e * 1.4), IRON, DARK, SPRING, (0.3, 0.3, 0.32), tyres=(e * 3.5,))
    blk(m, -0.95, 0.95, 0.55, 0.85, -0.95, 0.95, DARK, faces="+y")
    cyl(m, "z", (0.55, 0.62, 0), 0.2, 1.6, (0.3, 0.31, 0.33), 10)
    # The roof: a pantograph raised at the front, one folded at the back, the equipment between.
    pantograph(m, -3.2, False, 1)
    pantograph(m, 3.0, True, -1)
    blk(m, -0.5, 0.5, 3.28, 3.45, 0.2, 1.7, (0.5, 0.52, 0.56), faces="-y")
    for z in (-1.4, 1.9):
        cyl(m, "y", (0.55, 3.36, z), 0.1, 0.16, (0.86, 0.84, 0.78), 8, caps=(False, True))
    # The front cab from inside.
    cab_inside(m, -1.18, 1.18, 1.25, 3.04, 4.0, 5.3, front=[(-1.1, 2.38, -0.08, 2.95), (0.08, 2.38, 1.1, 2.95)],
               left=[(4.4, 2.3, 5.25, 2.8)], right=[(4.4, 2.3, 5.25, 2.8)])
    desk(m, -1.15, 1.15, 1.25, 2.15, 2.32, 4.95, 5.3, gauges=[(-0.8, 0.8), (-0.5, 0.8), (0.35, 0.8)])
    return m



def spoked_wheel(m, x, y, z, r, side, tyre, body, spokes=8, segs=16, w=0.13, crank=None):
    """A spoked wheel (a steam engine's): black tyre, coloured rim, spokes and hub over the dark
    between them, and, given a crank angle, its balance weight opposite the crank pin."""
    cyl(m, "x", (x, y, z), r, w, tyre, segs, caps=(side < 0, side > 0))
    xo = x + side * (w / 2)
    annulus(m, (xo + side * 0.006, y, z), r * 0.74, r * 0.88, "x", side, body, segs)
    for k in range(spokes):
        a = 2 * math.pi * (k + 0.5) / spokes
        p0 = (xo + side * 0.02, y + r * 0.2 * math.sin(a), z + r * 0.2 * math.cos(a))
        p1 = (xo + side * 0.02, y + r * 0.76 * math.sin(a), z + r * 0.76 * math.cos(a))
        bar(m, p0, p1, max(0.04, r * 0.08), 0.03, body, up=(1, 0, 0))
    cyl(m, "x", (xo + side * 0.04, y, z), r * 0.22, 0.08, body, 10, caps=(side < 0, side > 0))
    if crank is not None:
        # The balance weight: a crescent between the spokes, opposite the crank.
        pts = []
        for k in range(5):
            a = crank + math.pi + math.radians(-40 + 20 * k)
            pts.append((r * 0.3, a))
        for k in range(5):
            a = crank + math.pi + math.radians(40 - 20 * k)
            pts.append((r * 0.74, a))
        for k in range(4):
            (ra, aa), (rb, ab) = pts[k], pts[k + 1]
            (rc, ac), (rd, ad) = pts[8 - k], pts[9 - k]
            quad = [(xo + side * 0.035, y + rr * math.sin(aa2), z + rr * math.cos(aa2)) for rr, aa2 in ((ra, aa), (rb, ab), (rc, ac), (rd, ad))]
            poly(m, quad, body, (side, 0, 0))


STEAM_RED = (0.74, 0.1, 0.07)
BUFF = (0.82, 0.74, 0.58)   # a steam cab's inside

EYES["Steam"] = (-0.66, 2.76, -0.5)


@model("Steam")
def steam():
    """Train 2: a red and black steam engine with six coupled driving wheels and its tender, 12 m
    over the buffers. The train's tyres turn the pony truck's wheels under the smokebox and the
    tender's front axle; the driving wheels and their rods stand still."""
    m = Mesh("Steam")
    red = STEAM_RED
    # Frames, footplate and the buffer beam.
    for s in (-1, 1):
        blk(m, s * 0.5, s * 0.6, 0.55, 1.3, -1.9, 5.45, BLACK, faces="-x" if s > 0 else "+x")
        blk(m, s * 1.19, s * 1.26, 1.16, 1.36, -1.9, 5.45, red, faces="-x" if s > 0 else "+x")
    blk(m, -1.19, 1.19, 1.3, 1.36, -1.9, 5.45, BLACK)
    zb = buffers(m, 5.99, 1, BLACK, STEEL)
    blk(m, -1.22, 1.22, 0.75, 1.22, zb - 0.17, zb, red)
    # Driving wheels, cylinders and the motion: the coupling rod joins the three crank pins, the
    # connecting rod runs from the crosshead to the middle one.
    drivers, r_drive, y_drive = (2.45, 1.05, -0.35), 0.62, 0.65
    for s in (-1, 1):
        crank = math.radians(-40 if s > 0 else 50)
        for z in drivers:
            spoked_wheel(m, s * TREAD_X, y_drive, z, r_drive, s, BLACK, red, crank=crank)
        pins = [(z + 0.3 * math.cos(crank), y_drive + 0.3 * math.sin(crank)) for z in drivers]
        for z, y in pins:
            cyl(m, "x", (s * 0.88, y, z), 0.055, 0.16, STEEL, 8)
        bar(m, (s * 0.87, pins[0][1], pins[0][0] + 0.12), (s * 0.87, pins[2][1], pins[2][0] - 0.12), 0.05, 0.1, STEEL,
            up=(0, 1, 0), skip=())
        cyl(m, "z", (s * 1.0, 0.88, 4.4), 0.27, 0.9, BLACK, 12)
        for zc in (3.95, 4.85):
            disc(m, (s * 1.0, 0.88, zc + (0.003 if zc > 4 else -0.003)), 0.2, "z", 1 if zc > 4 else -1, STEEL, 12)
        blk(m, s * 0.78, s * 1.2, 1.12, 1.3, 4.0, 4.8, BLACK, faces="+y")
        for y in (0.8, 0.96):
            bar(m, (s * 1.0, y, 3.95), (s * 1.0, y, 3.05), 0.05, 0.03, STEEL, skip=("+z",))
        blk(m, s * 0.93, s * 1.07, 0.82, 0.94, 3.15, 3.45, STEEL)
        bar(m, (s * 1.0, 0.88, 3.95), (s * 1.0, 0.88, 3.4), 0.04, 0.04, SILVER)
        bar(m, (s * 0.96, 0.88, 3.3), (s * 0.96, pins[1][1], pins[1][0]), 0.05, 0.1, STEEL, skip=())
    # Smokebox, boiler and what stands on it.
    blk(m, -0.55, 0.55, 1.36, 1.7, 4.35, 5.35, BLACK, faces="-y")
    cyl(m, "z", (0, 2.1, 4.85), 0.8, 1.2, BLACK, 16, caps=(False, True))
    disc(m, (0, 2.1, 5.455), 0.64, "z", 1, (0.2, 0.2, 0.22), 16)
    cyl(m, "z", (0, 2.1, 5.5), 0.1, 0.08, STEEL, 8, caps=(False, True))
    for y in (2.4, 1.85):
        blk(m, -0.52, 0.0, y - 0.03, y + 0.03, 5.456, 5.48, STEEL, faces="-z")
    disc(m, (0, 2.5, 5.458), 0.12, "z", 1, BRASS, 10)
    cyl(m, "z", (0, 2.1, 2.275), 0.72, 3.95, red, 16, caps=(False, False))
    for z in (1.3, 2.3, 3.3):
        cyl(m, "z", (0, 2.1, z), 0.73, 0.05, BRASS, 16, caps=(False, False))
    m.frustum((0, 3.15, 5.0), 0.2, 0.25, 0.8, BLACK, segments=12, caps=(False, False))
    cyl(m, "y", (0, 3.59, 5.0), 0.3, 0.08, COPPER, 12, caps=(True, True))
    disc(m, (0, 3.632, 5.0), 0.19, "y", 1, (0.03, 0.03, 0.03), 10)
    cyl(m, "y", (0, 2.9, 2.75), 0.3, 0.4, BRASS, 12, caps=(False, False))
    m.sphere((0, 3.1, 2.75), (0.3, 0.16, 0.3), BRASS, rings=6, segments=12, lower=False)
    cyl(m, "y", (0, 2.88, 3.85), 0.22, 0.24, red, 10, caps=(False, False))
    m.sphere((0, 3.0, 3.85), (0.22, 0.12, 0.22), red, rings=4, segments=10, lower=False)
    for x in (-0.1, 0.1):
        cyl(m, "y", (x, 2.95, 0.9), 0.07, 0.26, BRASS, 8, caps=(False, True))
    cyl(m, "y", (0.3, 3.05, 0.55), 0.04, 0.3, BRASS, 6, caps=(False, True))
    for s in (-1, 1):
        bar(m, (s * 0.8, 2.45, 0.4), (s * 0.8, 2.45, 5.3), 0.035, 0.035, STEEL)
    # Lamps: two on the buffer beam, one at the top of the smokebox.
    for x, y, z in ((-0.62, 1.36, 5.5), (0.62, 1.36, 5.5), (0, 2.92, 5.3)):
        blk(m, x - 0.11, x + 0.11, y, y + 0.24, z - 0.1, z + 0.08, WHITE, faces="-y")
        lamp(m, x, y + 0.12, z + 0.08, 1, 0.07, housing=WHITE)
    # The cab: a spectacle plate with its two windows either side of the boiler, sides with their
    # windows and the opening behind, an arched roof; open at the back towards the tender.
    cab_z0, cab_z1, top = -1.9, 0.3, 3.22
    h = top - 1.36
    thick_wall(m, (-1.22, 1.36, cab_z1), (1, 0, 0), (0, 1, 0), (0, 0, 1), 2.44, h, 0.06,
               [(0.14, 1.22, 0.84, 1.71), (1.6, 1.22, 2.3, 1.71)], red, BUFF, BLACK)
    for s in (-1, 1):
        thick_wall(m, (s * 1.22, 1.36, cab_z0), (0, 0, 1), (0, 1, 0), (s, 0, 0), cab_z1 - cab_z0, h, 0.06,
                   [(1.55, 0.99, 2.05, 1.59), (0.0, 0.0, 0.55, 1.34)], red, BUFF, BLACK)
        poly(m, [(s * 1.22, 2.7, cab_z0), (s * 1.16, 2.7, cab_z0), (s * 1.16, top, cab_z0), (s * 1.22, top, cab_z0)],
             BLACK, (0, 0, -1))
        poly(m, [(s * 1.223, 1.95, -1.05), (s * 1.223, 1.95, -0.45), (s * 1.223, 2.2, -0.45), (s * 1.223, 2.2, -1.05)],
             BRASS, (s, 0, 0))
        grab(m, s * 1.22, 1.45, 2.6, cab_z0 - 0.03, s, STEEL)
        for y in (0.72, 0.98):
            blk(m, s * 1.02, s * 1.24, y, y + 0.05, -1.85, -1.4, BLACK)
    cross_profile(m, [(-1.3, top), (1.3, top), (1.24, 3.33), (0.8, 3.45), (0, 3.5), (-0.8, 3.45), (-1.24, 3.33)],
                  -2.15, 0.45, BLACK)
    poly(m, [(-1.16, top - 0.005, cab_z0), (1.16, top - 0.005, cab_z0), (1.16, top - 0.005, cab_z1 - 0.06),
             (-1.16, top - 0.005, cab_z1 - 0.06)], BUFF, (0, -1, 0))
    blk(m, -1.16, 1.16, 1.3, 1.38, cab_z0, cab_z1 - 0.06, DARK_WOOD, faces="-y")
    # The backhead: the firebox's end inside the cab, its fire door, gauges and regulator.
    blk(m, -0.62, 0.62, 1.38, 2.42, 0.06, cab_z1 - 0.06, BLACK, faces="+z,-y")
    blk(m, -0.22, 0.22, 1.55, 1.85, 0.02, 0.06, BRASS, faces="+z")
    for x in (-0.2, 0.2):
        # The pressure gauges high on the plate, where the driver sees them past the boiler.
        disc(m, (x, 2.56, cab_z1 - 0.064), 0.065, "z", -1, BRASS, 10)
        disc(m, (x, 2.56, cab_z1 - 0.068), 0.052, "z", -1, (0.92, 0.9, 0.82), 10)
        poly(m, [(x - 0.004, 2.56, cab_z1 - 0.071), (x + 0.004, 2.56, cab_z1 - 0.071), (x + 0.03, 2.59, cab_z1 - 0.071)],
             BLACK, (0, 0, -1))
        cyl(m, "y", (x * 2.2, 2.2, 0.04), 0.022, 0.3, BRASS, 6)
    bar(m, (0.05, 2.3, 0.05), (0.42, 2.15, -0.08), 0.05, 0.05, STEEL, skip=())
    # The tender: its tank, the coal heaped at the front, frames and wheels, buffers at the back.
    t0, t1 = -5.62, -2.15
    blk(m, -1.18, 1.18, 1.15, 2.5, t0 + 0.16, t1, red, faces="-y")
    blk(m, -1.24, 1.24, 2.5, 2.6, t0 + 0.16, t1, BLACK, faces="-y")
    blk(m, -1.1, 1.1, 2.6, 2.95, t1 - 0.1, t1, red, faces="-y")
    coal = Mesh("coal")
    heap(coal, -1.12, 1.12, t1 - 3.6 + 2.0 - 0.1, t1 - 0.1, 2.6, 2.98, "tender")
    m.extend(coal)
    cyl(m, "y", (0, 2.65, -4.9), 0.22, 0.1, BLACK, 10, caps=(False, True))
    blk(m, -0.8, 0.8, 1.3, 1.36, t1 - 0.05, cab_z0 + 0.05, IRON)
    for s in (-1, 1):
        blk(m, s * 0.95, s * 1.05, 0.7, 1.15, t0 + 0.2, t1 - 0.15, BLACK)
        for z in (-3.5, -4.9):
            blk(m, s * 0.95, s * 1.12, 0.42, 0.72, z - 0.15, z + 0.15, BLACK, faces="+y")
            blk(m, s * 1.02, s * 1.1, 0.74, 0.8, z - 0.5, z + 0.5, STEEL)
        for y in (0.72, 0.98):
            blk(m, s * 1.0, s * 1.22, y, y + 0.05, t1 - 0.45, t1 - 0.05, BLACK)
        grab(m, s * 1.18, 1.3, 2.35, t1 - 0.06, s, STEEL)
    for s in (-1, 1):
        spoked_wheel(m, s * TREAD_X, WHEEL_Y, -4.9, WHEEL_R, s, BLACK, red, spokes=6, segs=12)
    zb = buffers(m, -5.99, -1, BLACK, STEEL)
    blk(m, -1.22, 1.22, 0.75, 1.2, zb, zb + 0.17, red)
    for s in (-1, 1):
        bar(m, (s * 0.3, 1.25, t0 + 0.14), (s * 0.3, 2.55, t0 + 0.14), 0.04, 0.04, STEEL)
    for k in range(5):
        y = 1.4 + k * 0.25
        bar(m, (-0.3, y, t0 + 0.14), (0.3, y, t0 + 0.14), 0.03, 0.03, STEEL, up=(0, 0, 1))
    blk(m, 0.55, 0.75, 2.1, 2.34, t0 + 0.06, t0 + 0.16, WHITE, faces="-y")
    lamp(m, 0.65, 2.22, t0 + 0.06, -1, 0.07, TAIL, housing=WHITE)
    return m


def hazard_beam(m, x0, x1, y0, y1, z, sign, base=SAFETY, stripe=BLACK, n=6):
    """A buffer beam's face (at z, facing `sign`) in yellow with black diagonal stripes."""
    zf = z + sign * 0.003
    poly(m, [(x0, y0, zf), (x1, y0, zf), (x1, y1, zf), (x0, y1, zf)], base, (0, 0, sign))
    w = (x1 - x0) / n
    h = y1 - y0
    for k in range(n):
        a = x0 + k * w + w * 0.1
        pts = [(max(x0, a), y0), (min(x1, a + w * 0.45), y0), (min(x1, a + w * 0.45 + h * 0.5), y1), (min(x1, a + h * 0.5), y1)]
        if pts[1][0] - pts[0][0] < 1e-3 or pts[2][0] - pts[3][0] < 1e-3:
            continue
        poly(m, [(x, y, zf + sign * 0.002) for x, y in pts], stripe, (0, 0, sign))


def pilot(m, zb, e):
    """The plough under a buffer beam whose face is at zb, at the end `e` (+1 front, -1 back)."""
    m.extrude([(-0.6, 0.28), (0.6, 0.28), (1.08, 0.72), (-1.08, 0.72)], 0.12, IRON, centre=(0, 0, zb - e * 0.08), axis="z")


def walkway_rails(m, z0, z1, posts, end_rails=()):
    for s in (-1, 1):
        handrail(m, s * 1.24, 1.3, 2.3, z0, z1, posts)
    for z in end_rails:
        for y in (2.3, 1.85):
            blk(m, -1.24, 1.24, y - 0.0225, y + 0.0225, z - 0.0225, z + 0.0225, SAFETY, faces="-x,+x")


HOOD = {"body": (0.12, 0.5, 0.22), "stripe": SAFETY, "roof": (0.8, 0.82, 0.8), "sill_stripe": SAFETY}
OTHER_HOOD = {"body": (0.86, 0.4, 0.1), "stripe": WHITE, "roof": (0.3, 0.3, 0.32), "sill_stripe": WHITE}

EYES["Hooddiesel"] = (-0.66, 2.74, -3.6)


@model("Hooddiesel")
def hood_diesel(colours=HOOD, name="Hooddiesel", length=13.0):
    """Train 3: a green hood-unit goods diesel, 13 m: the cab near the back, a long hood ahead of
    it with its radiators and fans, a short hood behind, walkways with railings all round."""
    m = Mesh(name)
    body, roof = colours["body"], colours["roof"]
    half = length / 2
    deck_end = half - 0.45
    blk(m, -1.28, 1.28, 1.0, 1.28, -deck_end, deck_end, (0.28, 0.29, 0.3), faces="-y")
    for s in (-1, 1):
        xs = s * 1.283
        poly(m, [(xs, 1.0, -deck_end), (xs, 1.0, deck_end), (xs, 1.28, deck_end), (xs, 1.28, -deck_end)], body, (s, 0, 0))
        poly(m, [(xs + s * 0.002, 1.02, -deck_end), (xs + s * 0.002, 1.02, deck_end), (xs + s * 0.002, 1.08, deck_end),
                 (xs + s * 0.002, 1.08, -deck_end)], colours["sill_stripe"], (s, 0, 0))
    for e in (-1, 1):
        zb = buffers(m, e * (half - 0.01), e)
        blk(m, -1.28, 1.28, 0.72, 1.28, zb, e * deck_end, IRON)
        hazard_beam(m, -1.28, 1.28, 0.72, 1.28, zb, e)
        pilot(m, zb, e)
        for s in (-1, 1):
            for y in (0.55, 0.8):
                blk(m, s * 1.0, s * 1.26, y, y + 0.05, e * (deck_end - 0.35), e * (deck_end - 0.02), SAFETY)
    # The long hood.
    hood_front, cab_back, short_back = half - 0.95, -half + 1.35, -(half - 0.75)
    cab_front = cab_back + 2.3
    hood = [(-0.88, 1.28), (0.88, 1.28), (0.88, 2.16), (0.74, 2.32), (-0.74, 2.32), (-0.88, 2.16)]
    cross_profile(m, hood, cab_front, hood_front, body)
    for s in (-1, 1):
        xs = s * 0.883
        poly(m, [(xs, 1.56, cab_front), (xs, 1.56, hood_front), (xs, 1.7, hood_front), (xs, 1.7, cab_front)],
             colours["stripe"], (s, 0, 0))
        for z in (-2.0, -1.1, -0.2, 0.7, 1.6, 2.5):
            poly(m, [(xs + s * 0.002, 1.36, z), (xs + s * 0.002, 1.36, z + 0.025), (xs + s * 0.002, 2.1, z + 0.025),
                     (xs + s * 0.002, 2.1, z)], mul(body, 0.65), (s, 0, 0))
        grille_x(m, s, s * 0.88, 1.4, 2.06, 3.4, hood_front - 0.25, (0.12, 0.13, 0.13), (0.5, 0.53, 0.52), slats=8)
    zf = hood_front + 0.003
    poly(m, [(-0.88, 1.56, zf), (0.88, 1.56, zf), (0.88, 1.7, zf), (-0.88, 1.7, zf)], colours["stripe"], (0, 0, 1))
    poly(m, [(-0.3, 2.12, zf), (0.3, 2.12, zf), (0.3, 2.27, zf), (-0.3, 2.27, zf)], BLACK, (0, 0, 1))
    for s in (-1, 1):
        lamp(m, s * 0.45, 1.97, hood_front, 1, 0.1)
        lamp(m, s * 0.6, 1.4, hood_front, 1, 0.05, TAIL, lit=False)
        cyl(m, "z", (s * 0.12, 2.45, hood_front - 0.3), 0.05, 0.3, BLACK, 6, caps=(False, True))
    for z in (hood_front - 1.55, hood_front - 0.6):
        fan(m, 0, 2.32, z, 0.34, (0.2, 0.21, 0.2), (0.42, 0.44, 0.42))
    grille_y(m, 2.32, -0.55, 0.55, -0.3, 1.4, (0.12, 0.13, 0.13), mul(body, 0.8))
    blk(m, -0.14, 0.14, 2.32, 2.6, 2.3, 2.62, BLACK, faces="-y")
    blk(m, -0.17, 0.17, 2.6, 2.64, 2.27, 2.65, (0.3, 0.3, 0.3), faces="-y")
    # The short hood behind the cab.
    short = [(-0.88, 1.28), (0.88, 1.28), (0.88, 2.05), (0.72, 2.2), (-0.72, 2.2), (-0.88, 2.05)]
    cross_profile(m, short, short_back, cab_back, body)
    zr = short_back - 0.003
    poly(m, [(-0.88, 1.56, zr), (0.88, 1.56, zr), (0.88, 1.7, zr), (-0.88, 1.7, zr)], colours["stripe"], (0, 0, -1))
    for s in (-1, 1):
        lamp(m, s * 0.45, 1.95, short_back, -1, 0.09, lit=False)
        lamp(m, s * 0.6, 1.4, short_back, -1, 0.05, TAIL)
    # The cab: thick walls round its windows, seen from outside and from the driver's seat.
    top = 3.2
    h = top - 1.28
    inside = CAB_INSIDE
    thick_wall(m, (-1.22, 1.28, cab_front), (1, 0, 0), (0, 1, 0), (0, 0, 1), 2.44, h, 0.06,
               [(0.12, 1.22, 0.9, 1.75), (1.54, 1.22, 2.32, 1.75)], body, inside, mul(body, 0.7))
    thick_wall(m, (-1.22, 1.28, cab_back), (1, 0, 0), (0, 1, 0), (0, 0, -1), 2.44, h, 0.06,
               [(0.22, 1.12, 0.87, 1.67), (1.57, 1.12, 2.22, 1.67)], body, inside, mul(body, 0.7))
    for s in (-1, 1):
        thick_wall(m, (s * 1.22, 1.28, cab_back), (0, 0, 1), (0, 1, 0), (s, 0, 0), cab_front - cab_back, h, 0.06,
                   [(1.3, 1.02, 2.18, 1.67)], body, inside, mul(body, 0.7))
        xs = s * 1.224
        d0, d1 = cab_back + 0.2, cab_back + 0.85
        poly(m, [(xs, 1.3, d0), (xs, 1.3, d1), (xs, 3.0, d1), (xs, 3.0, d0)], mul(body, 0.85), (s, 0, 0))
        glass_x(m, s, xs + s * 0.002, 2.35, 2.85, d0 + 0.1, d1 - 0.1)
        poly(m, [(xs, 1.56, cab_back), (xs, 1.56, d0), (xs, 1.7, d0), (xs, 1.7, cab_back)], colours["stripe"], (s, 0, 0))
        poly(m, [(xs, 1.56, d1), (xs, 1.56, cab_front), (xs, 1.7, cab_front), (xs, 1.7, d1)], colours["stripe"], (s, 0, 0))
        grab(m, s * 1.22, 1.4, 2.8, d0 - 0.05, s)
        grab(m, s * 1.22, 1.4, 2.8, d1 + 0.05, s)
    for e, z in ((1, cab_front), (-1, cab_back)):
        zf = z + e * 0.003
        poly(m, [(-1.22, 1.56, zf), (-0.88, 1.56, zf), (-0.88, 1.7, zf), (-1.22, 1.7, zf)], colours["stripe"], (0, 0, e))
        poly(m, [(0.88, 1.56, zf), (1.22, 1.56, zf), (1.22, 1.7, zf), (0.88, 1.7, zf)], colours["stripe"], (0, 0, e))
    cross_profile(m, [(-1.3, top), (1.3, top), (1.22, 3.3), (0.6, 3.36), (-0.6, 3.36), (-1.22, 3.3)],
                  cab_back - 0.12, cab_front + 0.15, roof)
    poly(m, [(-1.16, top - 0.005, cab_back + 0.06), (1.16, top - 0.005, cab_back + 0.06), (1.16, top - 0.005, cab_front - 0.06),
             (-1.16, top - 0.005, cab_front - 0.06)], CAB_CEILING, (0, -1, 0))
    desk(m, -1.14, 1.14, 1.28, 2.25, 2.42, cab_front - 0.4, cab_front - 0.06, gauges=[(-0.85, 0.8), (-0.55, 0.8), (0.4, 0.8)])
    for s in (-1, 1):
        cyl(m, "y", (s * 0.5, 3.42, cab_front - 0.3), 0.05, 0.12, BLACK, 6, caps=(False, True))
    # Railings, the fuel tank and the bogies.
    walkway_rails(m, cab_front + 0.05, deck_end - 0.03, [cab_front + 0.08, -1.4, 0.05, 1.5, 2.95, 4.4, deck_end - 0.03],
                  end_rails=(deck_end - 0.03,))
    for s in (-1, 1):
        handrail(m, s * 1.24, 1.3, 2.3, -deck_end + 0.03, cab_back - 0.05, [-deck_end + 0.03, cab_back - 0.08])
    for y in (2.3, 1.85):
        blk(m, -1.24, 1.24, y - 0.0225, y + 0.0225, -deck_end + 0.0075, -deck_end + 0.0525, SAFETY, faces="-x,+x")
    cross_profile(m, [(-1.0, 0.45), (1.0, 0.45), (1.06, 0.55), (1.06, 0.9), (1.0, 1.0), (-1.0, 1.0), (-1.06, 0.9), (-1.06, 0.55)],
                  -1.25, 1.25, DARK)
    cyl(m, "x", (1.1, 0.85, 0.6), 0.07, 0.08, BLACK, 8, caps=(False, True))
    tz = half - 2.5
    for e in (-1, 1):
        bogie(m, e * (tz - 1.05), (e * tz, e * (tz - 2.1)), IRON, DARK, SPRING, (0.3, 0.3, 0.32), tyres=(e * tz,))
    return m


STREAM_YELLOW = (0.95, 0.74, 0.1)
STREAM_RED = (0.78, 0.12, 0.08)
STREAM_LEVELS = (1.35, 1.62, 1.78, 2.25, 2.65)   # skirt, stripe, side windows
# The nose's stations: z, half width, top, roundness of the top corners.
STREAM_NOSE = [(4.45, 1.24, 3.1, 0.5), (5.1, 1.18, 2.3, 0.55), (5.5, 1.08, 1.95, 0.5), (5.78, 0.92, 1.7, 0.42),
               (5.97, 0.7, 1.5, 0.3)]
STREAM_SCREEN = (4.45, 5.1)   # the windscreen, between these two stations


def stream_ring(w, yt, rt, yb=1.0, rb=0.06):
    full_top = 3.15 - 0.45
    f = (yt - rt - (yb + rb)) / (full_top - (yb + rb))
    levels = [yb + rb + (y - yb - rb) * f for y in STREAM_LEVELS]
    return rounded_ring(w, yb, yt, rt, rb, levels)


def stream_band(i, n_pts=28):
    """Which band of the cross-section quad i lies in, counted on the right side from the bottom:
    0-3 underside, 4 skirt, 5 body, 6 stripe, 7 body, 8 side windows, 9 body, 10-13 roof."""
    return i if i <= n_pts // 2 - 1 else n_pts - 1 - i


EYES["Streamliner"] = (-0.6, 2.68, 3.5)


@model("Streamliner")
def streamliner():
    """Train 4: a yellow streamlined passenger diesel, 12 m, its rounded nose wrapped in a red
    stripe that sweeps down to the tip, the cab's windscreen wrapped round the top of the nose."""
    m = Mesh("Streamliner")
    yellow, red, roof = STREAM_YELLOW, STREAM_RED, (0.55, 0.56, 0.58)
    body = [(-5.7, 1.25, 3.15, 0.45), (3.2, 1.25, 3.15, 0.45), (3.7, 1.25, 3.15, 0.45), (4.3, 1.25, 3.15, 0.45)] + STREAM_NOSE
    rings = [(z, stream_ring(w, yt, rt)) for z, w, yt, rt in body]

    def screen(z):
        return STREAM_SCREEN[0] < z < STREAM_SCREEN[1]

    def outside(k, i, c):
        band = stream_band(i)
        if band <= 3:
            return DARK
        if band == 4:
            return SILVER
        if band == 6:
            return red
        if band >= 10 and screen(c[2]):
            return GLASS if band >= 11 else mix(GLASS, (0.5, 0.62, 0.75), 0.4)
        if band >= 12 and c[2] < 4.45:
            return roof
        return yellow
    loft(m, rings, outside)
    ring_cap(m, -5.7, rings[0][1], yellow, -1)
    ring_cap(m, 5.97, rings[-1][1], yellow, 1)
    # The cab from inside: the same skin a little within, facing in, open at the windscreen and
    # the side windows.
    inner = [(z, [(x * 0.965, 2.1 + (y - 2.1) * 0.975) for x, y in pts]) for z, pts in rings[1:]]

    def window(k, i, c):
        band = stream_band(i)
        return (band >= 10 and screen(c[2])) or (band == 8 and 3.7 < c[2] < 4.3)

    def inside(k, i, c):
        band = stream_band(i)
        if band >= 10 and c[2] < 4.45:
            return CAB_CEILING
        if band >= 8 and c[2] < STREAM_SCREEN[1]:
            return CAB_INSIDE
        return mul(DESK, 1.4)
    loft(m, inner, inside, inward=True, skip=window)
    desk(m, -1.08, 1.08, 1.2, 2.2, 2.3, 4.3, 4.7, gauges=[(-0.85, 0.8), (-0.55, 0.8), (0.35, 0.8)])
    for s in (-1, 1):
        xs = s * 1.25
        glass_x(m, s, xs, 2.25, 2.65, 3.72, 4.28)
        for z in (-4.6, -3.2, -1.8, -0.4, 1.0, 2.4):
            annulus(m, (xs + s * 0.004, 2.45, z), 0.2, 0.25, "x", s, SILVER, 12)
            disc(m, (xs + s * 0.004, 2.45, z), 0.2, "x", s, GLASS, 12)
        for z0 in (-1.6, 0.2):
            grille_x(m, s, xs, 1.86, 2.18, z0, z0 + 1.4, (0.3, 0.24, 0.08), mul(yellow, 0.8), slats=4)
        # The door behind the cab and its steps.
        xo = xs + s * 0.005
        poly(m, [(xo, 1.1, 2.6), (xo, 1.1, 3.15), (xo, 2.95, 3.15), (xo, 2.95, 2.6)], mul(yellow, 0.85), (s, 0, 0))
        glass_x(m, s, xo, 2.3, 2.7, 2.68, 3.07)
        grab(m, xs, 1.3, 2.5, 2.55, s, SILVER)
        for y in (0.55, 0.8):
            blk(m, s * 1.0, s * 1.22, y, y + 0.05, 2.65, 3.1, SILVER)
    for s in (-1, 1):
        lamp(m, s * 0.42, 1.45, 5.9, 1, 0.1)
    lamp(m, 0, 2.02, 5.45, 1, 0.09)
    bar(m, (0, 3.09, 4.46), (0, 2.32, 5.09), 0.07, 0.05, (0.25, 0.26, 0.28), up=(0, 0, -1))
    grille_y(m, 3.15, -0.5, 0.5, -4.6, -2.6, (0.25, 0.26, 0.27), roof, slats=8)
    for s in (-1, 1):
        cyl(m, "z", (s * 0.15, 3.22, 3.9), 0.05, 0.35, BLACK, 6, caps=(False, True))
    fan(m, 0, 3.15, -1.2, 0.36, (0.4, 0.41, 0.43), (0.6, 0.62, 0.64))
    fan(m, 0, 3.15, 0.0, 0.36, (0.4, 0.41, 0.43), (0.6, 0.62, 0.64))
    # Under the body: sills, the nose's plough, the back's beam and buffers, the bogies.
    blk(m, -1.2, 1.2, 0.85, 1.0, -5.6, 5.5, IRON, faces="-y")
    m.extrude([(-0.55, 0.3), (0.55, 0.3), (1.0, 1.0), (-1.0, 1.0)], 0.3, SILVER, centre=(0, 0, 5.62), axis="z")
    zb = buffers(m, -5.99, -1)
    blk(m, -1.2, 1.2, 0.72, 1.02, zb, zb + 0.1, IRON)
    blk(m, -0.55, 0.55, 1.25, 2.9, -5.95, -5.7, (0.12, 0.12, 0.13), faces="+z")
    for s in (-1, 1):
        lamp(m, s * 0.85, 1.3, -5.7, -1, 0.07, TAIL)
        lamp(m, s * 0.85, 2.75, -5.7, -1, 0.06, lit=False)
    for e in (-1, 1):
        bogie(m, e * 2.45, (e * 3.5, e * 1.4), IRON, DARK, SILVER, (0.3, 0.3, 0.32), tyres=(e * 3.5,))
    blk(m, -1.0, 1.0, 0.5, 0.85, -0.95, 0.95, DARK, faces="+y")
    return m


def chevrons(m, x0, x1, y0, y1, z, sign, c, w=0.16):
    """A V of two stripes on an end face at z facing `sign`, its point at the bottom middle."""
    zf = z + sign * 0.004
    xm = (x0 + x1) / 2
    for xe in (x0, x1):
        d = 1 if xe > xm else -1
        poly(m, [(xm - d * w / 2, y0, zf), (xm + d * w / 2, y0, zf), (xe, y1, zf), (xe - d * w, y1, zf)], c, (0, 0, sign))


FREIGHT_GREY = (0.31, 0.32, 0.35)
FREIGHT_ORANGE = (0.98, 0.55, 0.1)

EYES["Freightdiesel"] = (-0.62, 2.76, 4.25)


@model("Freightdiesel")
def freight_diesel():
    """Train 5: a heavy dark grey freight diesel, 14 m, on two three-axle bogies: a wide cab
    behind a short nose at the front, a long hood behind it with the dynamic brake's blister and
    the broad radiators at its back, orange stripes and chevrons, yellow railings."""
    m = Mesh("Freightdiesel")
    grey, orange, roof = FREIGHT_GREY, FREIGHT_ORANGE, (0.2, 0.2, 0.22)
    half = 7.0
    deck_end = half - 0.45
    blk(m, -1.28, 1.28, 1.0, 1.28, -deck_end, deck_end, (0.3, 0.31, 0.32), faces="-y")
    for s in (-1, 1):
        xs = s * 1.283
        poly(m, [(xs, 1.0, -deck_end), (xs, 1.0, deck_end), (xs, 1.28, deck_end), (xs, 1.28, -deck_end)], orange, (s, 0, 0))
    for e in (-1, 1):
        zb = buffers(m, e * (half - 0.01), e)
        blk(m, -1.28, 1.28, 0.72, 1.28, zb, e * deck_end, IRON)
        hazard_beam(m, -1.28, 1.28, 0.72, 1.28, zb, e, base=orange)
        pilot(m, zb, e)
        for s in (-1, 1):
            for y in (0.55, 0.8):
                blk(m, s * 1.0, s * 1.26, y, y + 0.05, e * (deck_end - 0.35), e * (deck_end - 0.02), SAFETY)
    # The short nose ahead of the cab.
    nose0, nose1, cab0 = 5.0, half - 0.5, 3.0
    side_profile(m, [(nose0, 1.28), (nose1, 1.28), (nose1, 1.95), (nose1 - 0.15, 2.12), (nose0, 2.35)], -1.1, 1.1, grey)
    chevrons(m, -1.1, 1.1, 1.3, 1.92, nose1, 1, orange)
    for s in (-1, 1):
        lamp(m, s * 0.42, 1.8, nose1, 1, 0.1)
        lamp(m, s * 0.85, 1.42, nose1, 1, 0.07)
        poly(m, [(s * 1.103, 1.5, nose0), (s * 1.103, 1.5, nose1), (s * 1.103, 1.62, nose1), (s * 1.103, 1.62, nose0)],
             orange, (s, 0, 0))
    poly(m, [(-0.3, 2.0, nose1 + 0.004), (0.3, 2.0, nose1 + 0.004), (0.3, 2.1, nose1 - 0.1 + 0.004), (-0.3, 2.1, nose1 - 0.1 + 0.004)],
         BLACK, (0, 0.5, 1))
    # The wide cab.
    top = 3.25
    h = top - 1.28
    thick_wall(m, (-1.25, 1.28, nose0), (1, 0, 0), (0, 1, 0), (0, 0, 1), 2.5, h, 0.06,
               [(0.1, 1.22, 1.19, 1.77), (1.31, 1.22, 2.4, 1.77)], grey, CAB_INSIDE, BLACK)
    thick_wall(m, (-1.25, 1.28, cab0), (1, 0, 0), (0, 1, 0), (0, 0, -1), 2.5, h, 0.06, [], grey, CAB_INSIDE)
    for s in (-1, 1):
        thick_wall(m, (s * 1.25, 1.28, cab0), (0, 0, 1), (0, 1, 0), (s, 0, 0), nose0 - cab0, h, 0.06,
                   [(0.5, 1.07, 1.1, 1.67), (1.15, 1.07, 1.75, 1.67)], grey, CAB_INSIDE, BLACK)
        xs = s * 1.253
        poly(m, [(xs, 1.5, cab0), (xs, 1.5, nose0), (xs, 1.62, nose0), (xs, 1.62, cab0)], orange, (s, 0, 0))
        poly(m, [(xs, 1.3, cab0 + 0.05), (xs, 1.3, cab0 + 0.45), (xs, 3.05, cab0 + 0.45), (xs, 3.05, cab0 + 0.05)],
             mul(grey, 0.8), (s, 0, 0))
        grab(m, s * 1.25, 1.4, 2.8, cab0 + 0.5, s)
    cross_profile(m, [(-1.3, top), (1.3, top), (1.22, 3.33), (0.5, 3.38), (-0.5, 3.38), (-1.22, 3.33)], cab0 - 0.05, nose0 + 0.22, roof)
    poly(m, [(-1.19, top - 0.005, cab0 + 0.06), (1.19, top - 0.005, cab0 + 0.06), (1.19, top - 0.005, nose0 - 0.06),
             (-1.19, top - 0.005, nose0 - 0.06)], CAB_CEILING, (0, -1, 0))
    desk(m, -1.17, 1.17, 1.28, 2.28, 2.45, nose0 - 0.4, nose0 - 0.06, gauges=[(-0.82, 0.8), (-0.52, 0.8), (0.38, 0.8)])
    for x in (-0.35, 0.35):
        cyl(m, "z", (x, 3.45, 4.6), 0.05, 0.35, BLACK, 6, caps=(False, True))
    # The long hood, the dynamic brake's blister and the radiators.
    rad0, rad1 = -(half - 0.7), -3.6
    hood = [(-0.95, 1.28), (0.95, 1.28), (0.95, 2.6), (0.82, 2.75), (-0.82, 2.75), (-0.95, 2.6)]
    cross_profile(m, hood, rad1, cab0, grey)
    cross_profile(m, [(-1.1, 1.28), (1.1, 1.28), (1.1, 2.72), (0.96, 2.86), (-0.96, 2.86), (-1.1, 2.72)], rad0, rad1, grey)
    for s in (-1, 1):
        xs = s * 0.953
        poly(m, [(xs, 1.5, rad1), (xs, 1.5, cab0), (xs, 1.62, cab0), (xs, 1.62, rad1)], orange, (s, 0, 0))
        for z in (-3.2, -2.35, -1.5, -0.65, 0.2, 1.05, 1.9):
            poly(m, [(xs + s * 0.002, 1.7, z), (xs + s * 0.002, 1.7, z + 0.025), (xs + s * 0.002, 2.55, z + 0.025),
                     (xs + s * 0.002, 2.55, z)], mul(grey, 0.65), (s, 0, 0))
        grille_x(m, s, s * 0.95, 1.9, 2.5, 2.05, 2.85, (0.1, 0.1, 0.11), (0.45, 0.46, 0.48), slats=6)
        grille_x(m, s, s * 1.1, 1.75, 2.68, rad0 + 0.2, rad1 - 0.2, (0.08, 0.08, 0.09), (0.42, 0.43, 0.45), slats=10)
        poly(m, [(s * 1.103, 1.5, rad0), (s * 1.103, 1.5, rad1), (s * 1.103, 1.62, rad1), (s * 1.103, 1.62, rad0)],
             orange, (s, 0, 0))
    for z in (rad0 + 0.55, rad0 + 1.4, rad0 + 2.25):
        fan(m, 0, 2.86, z, 0.38, (0.18, 0.18, 0.2), (0.4, 0.41, 0.43))
    blk(m, -0.75, 0.75, 2.75, 2.95, -0.9, 0.9, grey, faces="-y")
    for z in (-0.45, 0.45):
        fan(m, 0, 2.95, z, 0.3, (0.18, 0.18, 0.2), (0.4, 0.41, 0.43))
    for z in (1.5, 2.0):
        blk(m, -0.12, 0.12, 2.75, 2.98, z - 0.18, z + 0.18, BLACK, faces="-y")
    chevrons(m, -1.1, 1.1, 1.3, 2.1, rad0, -1, orange)
    for s in (-1, 1):
        lamp(m, s * 0.5, 2.45, rad0, -1, 0.09, lit=False)
        lamp(m, s * 0.85, 1.45, rad0, -1, 0.07, TAIL)
    # Railings, the fuel tank and the bogies.
    for s in (-1, 1):
        handrail(m, s * 1.24, 1.3, 2.3, -deck_end + 0.03, cab0 - 0.05,
                 [-deck_end + 0.03, -5.0, -3.5, -2.0, -0.5, 1.0, cab0 - 0.08])
        handrail(m, s * 1.24, 1.3, 2.3, nose0 + 0.05, deck_end - 0.03, [nose0 + 0.08, deck_end - 0.03])
    for e in (-1, 1):
        for s in (-1, 1):
            for y in (2.3, 1.85):
                blk(m, s * 1.1, s * 1.24, y - 0.0225, y + 0.0225, e * (deck_end - 0.0075), e * (deck_end - 0.0525), SAFETY,
                    faces="-x,+x")
    cross_profile(m, [(-1.05, 0.4), (1.05, 0.4), (1.12, 0.5), (1.12, 0.9), (1.05, 1.0), (-1.05, 1.0), (-1.12, 0.9), (-1.12, 0.5)],
                  -1.6, 1.6, DARK)
    poly(m, [(1.124, 0.6, -1.2), (1.124, 0.6, 1.2), (1.124, 0.66, 1.2), (1.124, 0.66, -1.2)], orange, (1, 0, 0))
    poly(m, [(-1.124, 0.6, -1.2), (-1.124, 0.6, 1.2), (-1.124, 0.66, 1.2), (-1.124, 0.66, -1.2)], orange, (-1, 0, 0))
    tz = half - 2.5
    for e in (-1, 1):
        bogie(m, e * (tz - 1.1), (e * tz, e * (tz - 1.1), e * (tz - 2.2)), IRON, DARK, SPRING, (0.3, 0.3, 0.32), tyres=(e * tz,))
    return m


def heap(m, x0, x1, z0, z1, base, peak, seed, c=(0.11, 0.11, 0.12), cells=(6, 4)):
    """A heap of coal over x0..x1, z0..z1: a faceted mound from `base` at its edges up to about
    `peak`, every facet flat, some catching the light more than others."""
    nx, nz = cells[0], cells[1]
    pts = {}
    for i in range(nx + 1):
        for k in range(nz + 1):
            u, v = i / nx, k / nz
            x, z = x0 + (x1 - x0) * u, z0 + (z1 - z0) * v
            edge = i in (0, nx) or k in (0, nz)
            rise = math.sin(math.pi * u) * (math.sin(math.pi * v) ** 0.6)
            j = hash3((x, 0, z), seed)
            y = base if edge else base + (peak - base) * (0.55 + 0.45 * rise) + j[1] * 0.06
            pts[(i, k)] = (x + (0 if edge else j[0] * 0.05), y, z + (0 if edge else j[2] * 0.05))
    for i in range(nx):
        for k in range(nz):
            a, b, c2, d = pts[(i, k)], pts[(i + 1, k)], pts[(i + 1, k + 1)], pts[(i, k + 1)]
            for tri in ((a, b, c2), (a, c2, d)):
                shade = 1 + 0.9 * max(0.0, hash3(tri[0], seed + "s")[0])
                poly(m, list(tri), mul(c, shade), (0, 1, 0))


# --- what runs on the tyres, and between the cars --------------------------------------------------

@model("Wheelset")
def wheelset():
    """The wheels and axle that turn on a diesel's or the electric's tyre: drawn round the tyre's
    axle, which the train's physics turns."""
    m = Mesh("Wheelset")
    for s in (-1, 1):
        wheel(m, s * TREAD_X, 0, 0, WHEEL_R, s, IRON, (0.3, 0.3, 0.32), STEEL)
    cyl(m, "x", (0, 0, 0), 0.07, 2 * TREAD_X - 0.13, DARK, 8, caps=(False, False))
    return m


@model("Steamwheelset")
def steam_wheelset():
    """The steam engine's spoked red wheels on its tyres (the pony truck's and the tender's)."""
    m = Mesh("Steamwheelset")
    for s in (-1, 1):
        spoked_wheel(m, s * TREAD_X, 0, 0, WHEEL_R, s, BLACK, STEAM_RED, spokes=6, segs=12)
    cyl(m, "x", (0, 0, 0), 0.07, 2 * TREAD_X - 0.13, DARK, 8, caps=(False, False))
    return m


END_FACE = 0.37   # from a car's end back to its body's end face (the buffers' beam)


@model("Gangway")
def gangway():
    """The bellows between two coaches (or a coach and the streamlined engine): 1 m long, the gap
    between their collider boxes, centred on the model's origin."""
    m = Mesh("Gangway")
    blk(m, -0.5, 0.5, 1.25, 2.85, -0.5, 0.5, (0.13, 0.13, 0.14), faces="-z,+z")
    for z in (-0.3, -0.1, 0.1, 0.3):
        blk(m, -0.52, 0.52, 1.23, 2.87, z - 0.03, z + 0.03, (0.22, 0.22, 0.23), faces="-z,+z")
    return m


@model("Coupling")
def coupling():
    """The screw coupling and brake hoses across the 1 m between two cars' buffers."""
    m = Mesh("Coupling")
    y = BUFFER_Y
    bar(m, (0, y, -0.5), (0, y, 0.5), 0.05, 0.05, BLACK)
    cyl(m, "z", (0, y, 0), 0.055, 0.32, IRON, 6, caps=(False, False))
    for s in (-1, 1):
        x = s * 0.32
        bar(m, (x, y - 0.05, -0.48), (x, y - 0.3, 0.0), 0.05, 0.05, (0.15, 0.15, 0.16))
        bar(m, (x, y - 0.3, 0.0), (x, y - 0.05, 0.48), 0.05, 0.05, (0.15, 0.15, 0.16))
    return m


@model("Taillamp")
def tail_lamp():
    """The red lamps at the back of the last car, set on its end face at the model's origin."""
    m = Mesh("Taillamp")
    for s in (-1, 1):
        lamp(m, s * 0.75, 1.42, 0, -1, 0.08, TAIL)
    return m


# --- coaches ----------------------------------------------------------------------------------------

def coach(name, length, lower, upper, roof, band=None, skirt=None, door=None):
    """A coach: a lower body and a window band, a rounded roof, seven windows a side, a door at
    each end of each side with its steps, gangway ends, and two bogies."""
    m = Mesh(name)
    half = length / 2
    end = half - END_FACE
    blk(m, -1.2, 1.2, 0.85, 1.15, -end, end, IRON, faces="-y,-z,+z")
    blk(m, -1.25, 1.25, 1.15, 2.05, -end, end, lower, faces="-y,+y")
    blk(m, -1.25, 1.25, 2.05, 2.85, -end, end, upper, faces="-y,+y")
    cross_profile(m, [(-1.25, 2.85), (1.25, 2.85), (1.12, 3.04), (0.6, 3.16), (-0.6, 3.16), (-1.12, 3.04)], -end, end,
                  mul(upper, 0.92))
    cross_profile(m, [(-0.95, 3.09), (0.95, 3.09), (0.6, 3.19), (-0.6, 3.19)], -end + 0.05, end - 0.05, roof)
    door = door or mul(lower, 0.85)
    for s in (-1, 1):
        xs = s * 1.25
        if skirt:
            poly(m, [(xs + s * 0.003, 1.15, -end), (xs + s * 0.003, 1.15, end), (xs + s * 0.003, 1.35, end),
                     (xs + s * 0.003, 1.35, -end)], skirt, (s, 0, 0))
        if band:
            y0, y1, c = band
            poly(m, [(xs + s * 0.003, y0, -end), (xs + s * 0.003, y0, end), (xs + s * 0.003, y1, end),
                     (xs + s * 0.003, y1, -end)], c, (s, 0, 0))
        for k in range(7):
            z0 = -4.7 + k * 1.4
            glass_x(m, s, xs, 2.15, 2.72, z0, z0 + 1.0)
        for e in (-1, 1):
            d0, d1 = sorted((e * (end - 1.2), e * (end - 0.35)))
            xo = xs + s * 0.006
            poly(m, [(xo, 1.18, d0), (xo, 1.18, d1), (xo, 2.82, d1), (xo, 2.82, d0)], door, (s, 0, 0))
            glass_x(m, s, xo, 2.2, 2.65, d0 + 0.15, d1 - 0.15)
            for z in (d0 - 0.05, d1 + 0.05):
                grab(m, xs, 1.35, 2.5, z, s, SILVER)
            for y in (0.6, 0.85):
                blk(m, s * 1.0, s * 1.24, y, y + 0.05, d0 + 0.05, d1 - 0.05, STEEL)
    for e in (-1, 1):
        blk(m, -0.55, 0.55, 1.22, 2.9, e * end, e * (half - 0.03), (0.13, 0.13, 0.14), faces="-z" if e > 0 else "+z")
        zb = buffers(m, e * (half - 0.01), e)
        blk(m, -1.2, 1.2, 0.78, 1.15, zb, zb - e * 0.01, IRON, faces="-y")
    for z in (-4.8, -2.4, 0.0, 2.4, 4.8):
        cyl(m, "y", (0, 3.22, z), 0.17, 0.08, mul(roof, 1.3), 8, caps=(False, True))
    for z in (-3.6, -1.2, 1.2, 3.6):
        poly(m, [(-0.6, 3.194, z - 0.03), (0.6, 3.194, z - 0.03), (0.6, 3.194, z + 0.03), (-0.6, 3.194, z + 0.03)],
             mul(roof, 0.75), (0, 1, 0))
    blk(m, -0.9, 0.9, 0.55, 0.85, -2.6, -0.4, DARK, faces="+y")
    cyl(m, "z", (0.3, 0.66, 1.5), 0.22, 1.8, DARK, 10)
    for e in (-1, 1):
        zc = e * (half - 2.2)
        bogie(m, zc, (zc - 1.05, zc + 1.05), IRON, DARK, SPRING, (0.3, 0.3, 0.32))
    return m


@model("Coach1")
def coach1():
    """Train 1's coach: blue below, white round the windows, a grey roof."""
    return coach("Coach1", 14, (0.13, 0.3, 0.8), WHITE, (0.42, 0.44, 0.48), band=(2.85 - 0.06, 2.85, (0.13, 0.3, 0.8)))


@model("Coach4")
def coach4():
    """Train 4's coach: yellow with the engine's red stripe and silver skirt."""
    return coach("Coach4", 14, STREAM_YELLOW, STREAM_YELLOW, (0.5, 0.51, 0.54), band=(1.62, 1.78, STREAM_RED),
                 skirt=SILVER, door=mul(STREAM_YELLOW, 0.88))


# --- goods wagons -----------------------------------------------------------------------------------

def chassis(m, length, frame=IRON, face=(0.3, 0.3, 0.32)):
    """A two-axle wagon's underframe: solebars, buffer beams and buffers, and at each axle the
    axle guards, axleboxes and leaf springs outside the wheels. Returns the body's end (z)."""
    half = length / 2
    end = half - END_FACE
    for s in (-1, 1):
        blk(m, s * 1.13, s * 1.25, 0.85, 1.15, -end, end, frame, faces="-z,+z")
    for e in (-1, 1):
        zb = buffers(m, e * (half - 0.01), e)
        blk(m, -1.25, 1.25, 0.8, 1.2, zb, zb - e * 0.14, frame)
    for a in (-(half - 1.8), half - 1.8):
        for s in (-1, 1):
            blk(m, s * 1.03, s * 1.15, 0.32, 0.85, a - 0.38, a + 0.38, frame, faces="+y")
            blk(m, s * 1.0, s * 1.19, 0.22, 0.5, a - 0.15, a + 0.15, DARK, faces="+y")
            blk(m, s * 1.06, s * 1.16, 0.7, 0.78, a - 0.6, a + 0.6, (0.2, 0.2, 0.22))
        axle(m, a, face)
    return end


WAGON_GREY = (0.56, 0.56, 0.54)


def coal_wagon(name, length, body=WAGON_GREY, iron=BLACK):
    """An open wagon for coal: plank sides with iron straps and a drop door in each, its floor
    left to the empty look (a load hides it)."""
    m = Mesh(name)
    end = chassis(m, length)
    top = 2.4
    for s in (-1, 1):
        blk(m, s * 1.19, s * 1.25, 1.15, top, -end, end, body, faces="-y")
        xs = s * 1.253
        for y in (1.55, 1.97):
            poly(m, [(xs, y, -end), (xs, y, end), (xs, y + 0.03, end), (xs, y + 0.03, -end)], mul(body, 0.7), (s, 0, 0))
        for z in (-end + 0.08, -end / 2, -0.62, 0.62, end / 2, end - 0.08):
            blk(m, xs - s * 0.003, xs + s * 0.03, 1.15, top, z - 0.05, z + 0.05, iron, faces=("-x" if s > 0 else "+x") + ",-y")
        for y in (1.35, 2.2):
            blk(m, xs - s * 0.003, xs + s * 0.03, y - 0.04, y + 0.04, -0.55, 0.55, iron, faces=("-x" if s > 0 else "+x"))
        blk(m, s * 1.17, s * 1.28, top, top + 0.05, -end - 0.02, end + 0.02, mul(body, 0.6))
    for e in (-1, 1):
        blk(m, -1.19, 1.19, 1.15, top, e * (end - 0.06), e * end, body, faces="-y")
        blk(m, -1.19, 1.19, top, top + 0.05, e * (end - 0.08), e * (end + 0.02), mul(body, 0.6))
        for x in (-0.6, 0.6):
            blk(m, x - 0.05, x + 0.05, 1.15, top, e * end, e * (end + 0.03), iron, faces="-y")
    return m


def coal_load(name, length, seed):
    m = Mesh(name)
    end = length / 2 - END_FACE
    heap(m, -1.19, 1.19, -end + 0.06, end - 0.06, 2.28, 2.9, seed, cells=(8, 4))
    return m


def coal_empty(name, length):
    """The coal wagon emptied: its plank floor and the dust the coal left in the corners."""
    m = Mesh(name)
    end = length / 2 - END_FACE - 0.06
    poly(m, [(-1.19, 1.25, -end), (1.19, 1.25, -end), (1.19, 1.25, end), (-1.19, 1.25, end)], (0.46, 0.36, 0.26), (0, 1, 0))
    for x in (-0.8, -0.4, 0.0, 0.4, 0.8):
        poly(m, [(x - 0.015, 1.253, -end), (x + 0.015, 1.253, -end), (x + 0.015, 1.253, end), (x - 0.015, 1.253, end)],
             (0.3, 0.23, 0.16), (0, 1, 0))
    for k in range(6):
        j = hash3((k, 1, 2), name)
        x, z = j[0] * 0.9, j[2] * (end - 0.5)
        r = 0.25 + 0.15 * abs(j[1])
        poly(m, [(x + r * math.cos(a * math.pi / 3), 1.256, z + r * 0.7 * math.sin(a * math.pi / 3)) for a in range(6)],
             (0.14, 0.14, 0.15), (0, 1, 0))
    return m


LOG_STAKES = (-3.0, -1.2, 1.2, 3.0)


def log_flat(name, length, frame=(0.2, 0.3, 0.22)):
    """A flat wagon for logs: a plank deck on its frame, bolsters across it and four steel stakes
    a side that stay up when the logs are gone."""
    m = Mesh(name)
    end = chassis(m, length, frame)
    blk(m, -1.25, 1.25, 1.15, 1.3, -end, end, WOOD, faces="-y")
    for x in (-0.75, -0.25, 0.25, 0.75):
        poly(m, [(x - 0.012, 1.302, -end), (x + 0.012, 1.302, -end), (x + 0.012, 1.302, end), (x - 0.012, 1.302, end)],
             DARK_WOOD, (0, 1, 0))
    for z in LOG_STAKES:
        blk(m, -1.2, 1.2, 1.3, 1.4, z - 0.1, z + 0.1, frame, faces="-y")
        for s in (-1, 1):
            blk(m, s * 1.12, s * 1.22, 1.3, 2.58, z - 0.05, z + 0.05, frame, faces="-y")
            blk(m, s * 1.1, s * 1.24, 2.55, 2.61, z - 0.07, z + 0.07, SAFETY, faces="-y")
    return m


def log_load(name, length, seed):
    """The logs: three tiers between the stakes, their cut ends pale, two chains over the top."""
    m = Mesh(name)
    end = length / 2 - END_FACE - 0.15
    r = 0.26
    tiers = [(1.4 + r, (-0.78, -0.26, 0.26, 0.78)), (1.4 + r * 2.75, (-0.52, 0.0, 0.52)), (1.4 + r * 4.5, (-0.26, 0.26))]
    for y, xs in tiers:
        for x in xs:
            j = hash3((x, y, 0), seed)
            z0, z1 = -end + 0.12 * abs(j[0]), end - 0.12 * abs(j[2])
            rr = r * (0.92 + 0.08 * j[1])
            bark = mix((0.42, 0.28, 0.16), (0.52, 0.36, 0.2), 0.5 + 0.5 * j[1])
            cyl(m, "z", (x, y, (z0 + z1) / 2), rr, z1 - z0, bark, 8, caps=(False, False))
            for z, sign in ((z0, -1), (z1, 1)):
                disc(m, (x, y, z), rr, "z", sign, (0.86, 0.72, 0.5), 8)
                disc(m, (x, y, z + sign * 0.003), rr * 0.45, "z", sign, (0.74, 0.58, 0.36), 6)
    top = tiers[-1][0] + r
    for z in (-2.1, 2.1):
        pts = [(-1.14, 1.4), (-1.06, 2.2), (-0.55, top - 0.02), (0.55, top - 0.02), (1.06, 2.2), (1.14, 1.4)]
        for (xa, ya), (xb, yb) in zip(pts, pts[1:]):
            bar(m, (xa, ya, z), (xb, yb, z), 0.04, 0.04, (0.2, 0.2, 0.22), up=(0, 0, 1), skip=())
    return m


def log_empty(name, length):
    """The log flat emptied: its two chains lying slack along the deck."""
    m = Mesh(name)
    end = length / 2 - END_FACE - 0.3
    for x in (-0.95, 0.95):
        bar(m, (x, 1.33, -end), (x, 1.33, end), 0.05, 0.04, (0.2, 0.2, 0.22))
    return m


CONTAINER_COLOURS = [((0.78, 0.2, 0.14), (0.16, 0.36, 0.66)), ((0.92, 0.52, 0.1), (0.2, 0.52, 0.3)),
                     ((0.82, 0.82, 0.8), (0.9, 0.74, 0.12))]


def container_flat(name, length, frame=(0.36, 0.13, 0.1)):
    """A flat wagon for containers: an open frame deck, nothing to hide the load."""
    m = Mesh(name)
    end = chassis(m, length, frame)
    blk(m, -1.25, 1.25, 1.15, 1.3, -end, end, frame, faces="-y")
    for z in (-end + 0.7, -1.6, 0.0, 1.6, end - 0.7):
        poly(m, [(-1.0, 1.302, z - 0.06), (1.0, 1.302, z - 0.06), (1.0, 1.302, z + 0.06), (-1.0, 1.302, z + 0.06)],
             mul(frame, 0.6), (0, 1, 0))
    return m


def container(m, z0, z1, c, y0=1.32, h=2.4, w=1.2):
    """A ribbed container from z0 to z1 standing on y0: its doors at the z0 end."""
    y1 = y0 + h
    blk(m, -w, w, y0, y1, z0, z1, c, faces="-y")
    # Few and soft ribs: fine, bright ones shimmer into patterns at a distance.
    dark, light = mul(c, 0.72), mul(c, 1.05)
    n = max(3, int((z1 - z0 - 0.3) / 0.55))
    for s in (-1, 1):
        for k in range(n):
            z = z0 + 0.2 + (k + 0.5) * (z1 - z0 - 0.4) / n
            blk(m, s * w, s * (w + 0.025), y0 + 0.12, y1 - 0.12, z - 0.05, z + 0.05, light, faces=("-x" if s > 0 else "+x") + ",-y,+y")
        poly(m, [(s * (w + 0.004), y1 - 0.12, z0), (s * (w + 0.004), y1 - 0.12, z1), (s * (w + 0.004), y1, z1),
                 (s * (w + 0.004), y1, z0)], dark, (s, 0, 0))
    for k in range(1, int((z1 - z0) / 0.8)):
        z = z0 + k * 0.8
        poly(m, [(-w + 0.1, y1 + 0.003, z - 0.025), (w - 0.1, y1 + 0.003, z - 0.025), (w - 0.1, y1 + 0.003, z + 0.025),
                 (-w + 0.1, y1 + 0.003, z + 0.025)], dark, (0, 1, 0))
    for x in (-0.7, -0.35, 0.35, 0.7):
        blk(m, x - 0.025, x + 0.025, y0 + 0.1, y1 - 0.1, z0 - 0.03, z0, STEEL, faces="+z")
    poly(m, [(-0.01, y0 + 0.05, z0 - 0.004), (0.01, y0 + 0.05, z0 - 0.004), (0.01, y1 - 0.05, z0 - 0.004),
             (-0.01, y1 - 0.05, z0 - 0.004)], dark, (0, 0, -1))
    for x in (-w, w - 0.12):
        for z in (z0, z1 - 0.12):
            for y in (y0, y1 - 0.12):
                blk(m, x - 0.01, x + 0.13, y, y + 0.12, z - 0.01, z + 0.13, (0.15, 0.15, 0.16), faces="-y" if y == y0 else "all")


def container_load(name, length, colours):
    m = Mesh(name)
    end = length / 2 - END_FACE - 0.05
    split = -end + (2 * end - 0.25) * 0.64
    container(m, -end, split, colours[0])
    container(m, split + 0.25, end, colours[1])
    return m


def container_empty(name, length):
    """The container flat emptied: the yellow locking spigots where the containers' corners sat."""
    m = Mesh(name)
    end = length / 2 - END_FACE - 0.05
    split = -end + (2 * end - 0.25) * 0.64
    for z in (-end + 0.06, split - 0.06, split + 0.31, end - 0.06):
        for x in (-1.14, 1.14):
            blk(m, x - 0.06, x + 0.06, 1.3, 1.38, z - 0.06, z + 0.06, SAFETY, faces="-y")
    return m


TANK = (0.84, 0.84, 0.82)
TANK_BAND = (0.92, 0.45, 0.1)


def tank_wagon(name, length, tank=TANK, band=TANK_BAND):
    """A tank wagon: the barrel on two saddles, domed ends, a coloured belt, ladders up to the dome
    and a walkway round it; the dome's lid is the loaded or the empty look."""
    m = Mesh(name)
    end = chassis(m, length)
    blk(m, -1.2, 1.2, 1.15, 1.22, -end, end, IRON, faces="-y")
    cy, r = 2.2, 0.95
    half = end - 0.38
    cyl(m, "z", (0, cy, 0), r, 2 * half, tank, 16, caps=(False, False))
    for e in (-1, 1):
        m.sphere((0, 0, 0), (r, 0.36, r), tank, rings=6, segments=16, lower=False,
                 place=((0, cy, e * half), quat_x(90 * e)))
        blk(m, -0.75, 0.75, 1.22, 1.55, e * 2.6 - 0.22, e * 2.6 + 0.22, IRON, faces="-y")
        cyl(m, "z", (0, cy, e * 2.6), r + 0.015, 0.08, IRON, 16, caps=(False, False))
    cyl(m, "z", (0, cy, 0), r + 0.008, 1.5, band, 16, caps=(False, False))
    cyl(m, "y", (0, 3.22, 0), 0.36, 0.24, tank, 12, caps=(False, False))
    blk(m, -0.75, 0.75, 3.1, 3.14, -0.75, 0.75, (0.3, 0.3, 0.32))
    for s in (-1, 1):
        x = s * 0.72
        bar(m, (x, 3.14, -0.7), (x, 3.14, 0.7), 0.03, 0.03, SAFETY)
        bar(m, (x, 3.55, -0.7), (x, 3.55, 0.7), 0.035, 0.035, SAFETY)
        for z in (-0.7, 0.7):
            bar(m, (x, 3.14, z), (x, 3.57, z), 0.035, 0.035, SAFETY)
        for z in (0.9, 1.3):
            bar(m, (s * 1.0, 1.2, z), (s * 0.78, 3.12, z), 0.035, 0.035, SAFETY, skip=())
        for k in range(6):
            t = (k + 0.5) / 6
            x, y = s * (1.0 - 0.22 * t), 1.2 + 1.92 * t
            bar(m, (x, y, 0.9), (x, y, 1.3), 0.03, 0.03, SAFETY)
    return m


def tank_lid(name, open_):
    """The tank's dome lid: shut on a loaded tank, thrown open on an emptied one."""
    m = Mesh(name)
    if open_:
        disc(m, (0, 3.342, 0), 0.3, "y", 1, BLACK, 12)
        annulus(m, (0, 3.341, 0), 0.3, 0.36, "y", 1, mul(TANK, 0.8), 12)
        cyl(m, "x", (0.42, 3.72, 0), 0.38, 0.06, mul(TANK, 0.9), 12)
    else:
        cyl(m, "y", (0, 3.37, 0), 0.39, 0.06, mul(TANK, 0.9), 12, caps=(False, True))
        blk(m, 0.3, 0.45, 3.34, 3.42, -0.06, 0.06, IRON)
    return m


VAN_BROWN = (0.56, 0.23, 0.15)


def box_van(name, length, body=VAN_BROWN, roof=(0.8, 0.8, 0.77)):
    """A box van: plank sides with a door opening in each (its sliding door is the loaded or the
    empty look), bracing, an arched roof; its inside shows through an open door."""
    m = Mesh(name)
    end = chassis(m, length)
    inside = (0.62, 0.5, 0.36)
    blk(m, -1.2, 1.2, 1.15, 1.25, -end, end, inside, faces="-y")
    top = 2.9
    for s in (-1, 1):
        thick_wall(m, (s * 1.2, 1.25, -end), (0, 0, 1), (0, 1, 0), (s, 0, 0), 2 * end, top - 1.25, 0.05,
                   [(end - 1.0, 0.0, end + 1.0, 1.5)], body, inside, mul(body, 0.6))
        xs = s * 1.203
        for z in (-end + 0.06, -end / 2 - 0.5, end / 2 + 0.5, end - 0.06):
            blk(m, xs - s * 0.003, xs + s * 0.03, 1.25, top, z - 0.05, z + 0.05, BLACK, faces=("-x" if s > 0 else "+x") + ",-y")
        for z0, z1 in ((-end + 0.06, -end / 2 - 0.5), (end / 2 + 0.5, end - 0.06)):
            bar(m, (xs + s * 0.015, 1.3, z0), (xs + s * 0.015, top - 0.05, z1), 0.08, 0.03, BLACK, up=(s, 0, 0))
        for y in (1.2, top - 0.05):
            bar(m, (xs + s * 0.02, y, -1.1), (xs + s * 0.02, y, 3.3), 0.05, 0.04, IRON)
    for e in (-1, 1):
        blk(m, -1.15, 1.15, 1.25, top, e * (end - 0.06), e * end, body, faces="-y")
        for x in (-0.8, 0.0, 0.8):
            blk(m, x - 0.05, x + 0.05, 1.25, top, e * end, e * (end + 0.03), BLACK, faces="-y")
    cross_profile(m, [(-1.28, top), (1.28, top), (1.18, 3.02), (0.6, 3.13), (-0.6, 3.13), (-1.18, 3.02)], -end - 0.06, end + 0.06, roof)
    return m


def van_doors(name, open_, body=VAN_BROWN):
    """The van's two sliding doors: shut over their openings, or slid back along the side."""
    m = Mesh(name)
    z0 = 1.12 if open_ else -1.05
    z1 = z0 + 2.1
    for s in (-1, 1):
        blk(m, s * 1.21, s * 1.25, 1.22, 2.8, z0, z1, mul(body, 0.92), faces="-x" if s > 0 else "+x")
        xs = s * 1.253
        for y in (1.3, 2.72):
            poly(m, [(xs, y - 0.04, z0), (xs, y - 0.04, z1), (xs, y + 0.04, z1), (xs, y + 0.04, z0)], BLACK, (s, 0, 0))
        bar(m, (xs + s * 0.01, 1.34, z0 + 0.05), (xs + s * 0.01, 2.68, z1 - 0.05), 0.08, 0.02, BLACK, up=(s, 0, 0))
        blk(m, xs, xs + s * 0.04, 1.9, 2.1, z1 - 0.2, z1 - 0.15, STEEL, faces="-x" if s > 0 else "+x")
    return m


# The goods wagons and their looks, by train: the body, and for each car its loaded and empty look.
@model("Coalwagon")
def _coal_wagon():
    return coal_wagon("Coalwagon", 8)


for _k in (1, 2, 3):
    model("Coalload%d" % _k)(lambda k=_k: coal_load("Coalload%d" % k, 8, "coal%d" % k))
model("Coalempty")(lambda: coal_empty("Coalempty", 8))
model("Logflat")(lambda: log_flat("Logflat", 9))
for _k in (1, 2, 3):
    model("Logload%d" % _k)(lambda k=_k: log_load("Logload%d" % k, 9, "logs%d" % k))
model("Logempty")(lambda: log_empty("Logempty", 9))
model("Containerflat")(lambda: container_flat("Containerflat", 9))
for _k in (1, 2, 3):
    model("Containerload%d" % _k)(lambda k=_k: container_load("Containerload%d" % k, 9, CONTAINER_COLOURS[k - 1]))
model("Containerempty")(lambda: container_empty("Containerempty", 9))
model("Tankwagon")(lambda: tank_wagon("Tankwagon", 9))
model("Tankshut")(lambda: tank_lid("Tankshut", False))
model("Tankopen")(lambda: tank_lid("Tankopen", True))
model("Boxvan")(lambda: box_van("Boxvan", 9))
model("Vandoorsshut")(lambda: van_doors("Vandoorsshut", False))
model("Vandoorsopen")(lambda: van_doors("Vandoorsopen", True))
model("Otherloco")(lambda: hood_diesel(OTHER_HOOD, "Otherloco", 12.0))


def write_all(out):
    os.makedirs(out, exist_ok=True)
    total = {}
    for name, fn in MODELS.items():
        mesh = fn()
        write_glb(os.path.join(out, name + ".glb"), [Node(name, mesh)],
                  {k: v for k, v in MATERIALS.items() if k in mesh.groups})
        total[name] = mesh.triangle_count()
    # A file left from a model no longer made would be placed by nothing and still shipped.
    for f in sorted(os.listdir(out)):
        if f.endswith(".glb") and f[:-4] not in MODELS:
            os.remove(os.path.join(out, f))
    return total


if __name__ == "__main__":
    for name, tris in write_all(models_folder(sys.argv, "Trains")).items():
        print("%-16s %5d triangles" % (name, tris))
