#!/usr/bin/env python3
"""The lineside models: stations (platform with canopy, benches, lamps and name boards; the
station house), signals, buffer stops, tunnel portals, a girder bridge, a level crossing, trees of
three kinds, bushes, boulders, a fence, houses (cottage, townhouse, barn, each in a few wall
colours, and their roofs in a few colours), rails for sidings, the goods yard's crane, the
rockfall's cliff and the passengers with their walk clip.

    python3 tools/models/scenery.py [--content FOLDER]   # writes content/resources/Models/Scenery/*.glb

The scene generators (tools/lineside.py, tools/make_junctiontest.py, the tunnel of
tools/make_trains_and_testtrack.py) place these files by the names below; the sizes they rely on
(a platform's footprint, a boulder's unit diameter, the portal's bore) are the figures at the top
of each model. A model is one painted primitive, plus one for what glows (lamps), so that a copy
costs one or two draws (the level crossing's barriers are nodes of their own, to be raised one
day); round parts are smooth, rock and foliage are faceted. Running the
script twice writes the same bytes: every irregular shape comes from a seeded hash."""
import math
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from gltf_kit import IDENTITY, PAINT, Clip, Material, Mesh, Node, models_folder, quat_axis, quat_mul, write_glb  # noqa: E402

# --- the palette ------------------------------------------------------------------------------

WHITE = (0.93, 0.92, 0.88)
CREAM = (0.9, 0.84, 0.7)
IRON = (0.16, 0.3, 0.22)        # the railway's green paint on posts, benches' ends, lamps
DARK_IRON = (0.12, 0.13, 0.14)
STEEL = (0.55, 0.56, 0.58)
CONCRETE = (0.66, 0.64, 0.6)
PAVING = (0.74, 0.71, 0.66)
COPING = (0.86, 0.84, 0.78)
SAFETY_YELLOW = (0.97, 0.82, 0.12)
TIMBER = (0.55, 0.37, 0.2)
DARK_TIMBER = (0.33, 0.22, 0.13)
BRICK = (0.62, 0.3, 0.22)
GLASS = (0.32, 0.42, 0.52)
STONE = (0.58, 0.55, 0.5)
SIGN_BLUE = (0.13, 0.24, 0.5)
RED = (0.82, 0.12, 0.1)
SLEEPER = (0.36, 0.25, 0.16)     # as the engine's own track draws its sleepers, ballast and rails
BALLAST = (0.45, 0.42, 0.38)
RAIL = (0.62, 0.62, 0.66)

LAMP = Material("lamp", colour=(1.0, 0.93, 0.72, 1), emissive=(1.0, 0.86, 0.55))
RED_LAMP = Material("red_lamp", colour=(1.0, 0.2, 0.14, 1), emissive=(1.0, 0.12, 0.06))
GREEN_LAMP = Material("green_lamp", colour=(0.3, 1.0, 0.45, 1), emissive=(0.15, 1.0, 0.35))
# The panes of a window lit from inside at night, in the houses' and the station's lit variants.
LIT_WINDOW = Material("lit_window", colour=(1.0, 0.86, 0.56, 1), emissive=(0.85, 0.62, 0.3))


def mul(c, f):
    return tuple(min(1.0, v * f) for v in c[:3])


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a[:3], b[:3]))


# --- shaping helpers on the kit's meshes --------------------------------------------------------

def hash3(p, seed):
    """Three numbers in -1..1 from a point and a seed: the same point always moves the same way,
    so the seam vertices a shape repeats stay joined when it is made irregular."""
    key = struct.pack("<3i", *(int(round(c * 1000)) for c in p)) + seed.encode()
    h = zlib.crc32(key)
    return tuple(((h >> s) & 0x3FF) / 511.5 - 1 for s in (0, 10, 20))


def jitter(mesh, amount, seed, material=PAINT):
    """Moves every vertex of `mesh` by up to `amount` (a number or x, y, z) in a direction given by
    its place: rock and foliage lose their geometric look."""
    if not isinstance(amount, (tuple, list)):
        amount = (amount, amount, amount)
    ps = mesh.groups[material][0]
    for i, p in enumerate(ps):
        d = hash3(p, seed)
        ps[i] = (p[0] + d[0] * amount[0], p[1] + d[1] * amount[1], p[2] + d[2] * amount[2])


def flatten(mesh, material=PAINT):
    """Gives every triangle its own corners and its face's normal: a faceted, cut look."""
    g = mesh.groups[material]
    ps, ns, cs, uvs, idx = g
    fp, fn, fc, fu, fi = [], [], [], [], []
    for a, b, c in idx:
        pa, pb, pc = ps[a], ps[b], ps[c]
        u = (pb[0] - pa[0], pb[1] - pa[1], pb[2] - pa[2])
        v = (pc[0] - pa[0], pc[1] - pa[1], pc[2] - pa[2])
        n = (u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0])
        length = math.sqrt(n[0] ** 2 + n[1] ** 2 + n[2] ** 2)
        if length < 1e-9:
            continue  # a sliver at a pole: nothing to see
        n = (n[0] / length, n[1] / length, n[2] / length)
        base = len(fp)
        for k in (a, b, c):
            fp.append(ps[k])
            fn.append(n)
            fc.append(cs[k])
            fu.append(uvs[k])
        fi.append((base, base + 1, base + 2))
    mesh.groups[material] = [fp, fn, fc, fu, fi]


def paint(mesh, fn, material=PAINT):
    """Repaints each vertex with fn(position, normal, colour) -> colour."""
    g = mesh.groups[material]
    for i, (p, n, c) in enumerate(zip(g[0], g[1], g[2])):
        out = fn(p, n, c)
        g[2][i] = tuple(out[:3]) + (c[3],)


def lump(mesh, centre, radii, colour, seed, rough=0.12, rings=5, segments=7, lower=True, light=None):
    """A faceted blob (a rock, a part of a tree's crown): a coarse ellipsoid made irregular and
    cut flat, lighter on top and darker beneath when `light` gives the two factors."""
    part = Mesh("lump")
    part.sphere((0, 0, 0), radii, colour, rings=rings, segments=segments, lower=lower)
    r = radii if isinstance(radii, (tuple, list)) else (radii,) * 3
    jitter(part, (r[0] * rough, r[1] * rough, r[2] * rough), seed)
    flatten(part)
    if light:
        low, high = light
        paint(part, lambda p, n, c: mul(c, low + (high - low) * (0.5 + 0.5 * n[1])))
    mesh.extend(part, place=(centre, IDENTITY))


def face(mesh, corners, colour, out, material=PAINT):
    """A flat face (a triangle or a quad) seen from the side `out` points to, whatever order its
    corners are given in."""
    a, b, c = corners[0], corners[1], corners[2]
    u = (b[0] - a[0], b[1] - a[1], b[2] - a[2])
    v = (c[0] - a[0], c[1] - a[1], c[2] - a[2])
    n = (u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0])
    if n[0] * out[0] + n[1] * out[1] + n[2] * out[2] < 0:
        corners = list(corners)[::-1]
    if len(corners) == 4:
        mesh.quad(list(corners), colour, material=material)
    else:
        length = math.sqrt(sum(x * x for x in n)) or 1
        sign = 1 if n[0] * out[0] + n[1] * out[1] + n[2] * out[2] >= 0 else -1
        normal = tuple(sign * x / length for x in n)
        mesh.triangles(material, [(p, normal, (0, 0)) for p in corners], [(0, 1, 2)], colour)


def slab(mesh, x0, x1, y0, y1, z0, z1, colour, faces="all"):
    """A box by its extents, which reads better than centre and size for built-up parts."""
    mesh.box(((x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2), (x1 - x0, y1 - y0, z1 - z0), colour, faces=faces)


def post(mesh, x, z, y0, y1, r, colour, segments=8, top=True):
    mesh.cylinder((x, (y0 + y1) / 2, z), r, y1 - y0, colour, segments=segments, caps=(False, top))


def beam(mesh, a, b, w, h, colour, faces="all"):
    """A square-ended member of section w x h from point a to point b (a strut, a truss's
    diagonal), its h side kept as upright as the direction allows."""
    d = (b[0] - a[0], b[1] - a[1], b[2] - a[2])
    length = math.sqrt(d[0] ** 2 + d[1] ** 2 + d[2] ** 2)
    yaw = math.degrees(math.atan2(d[0], d[2]))
    pitch = math.degrees(-math.asin(max(-1.0, min(1.0, d[1] / length))))
    rot = quat_mul(quat_axis("y", yaw), quat_axis("x", pitch))
    mid = ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2)
    mesh.box((0, 0, 0), (w, h, length), colour, faces=faces, place=(mid, rot))


def paint_faces(mesh, fn, material=PAINT):
    """Repaints a flattened mesh face by face with fn(centre, normal, colour) -> colour."""
    g = mesh.groups[material]
    for a, b, c in g[4]:
        ctr = tuple((g[0][a][i] + g[0][b][i] + g[0][c][i]) / 3 for i in range(3))
        out = fn(ctr, g[1][a], g[2][a])
        for k in (a, b, c):
            g[2][k] = tuple(out[:3]) + (g[2][k][3],)


def grid_face(mesh, origin, du, dv, nu, nv, colour, out):
    """A face of nu x nv quads spanning origin + u * du + v * dv (0..1), to be bent and jittered."""
    for i in range(nu):
        for j in range(nv):
            p = lambda a, b: tuple(origin[k] + du[k] * a / nu + dv[k] * b / nv for k in range(3))
            face(mesh, [p(i, j), p(i + 1, j), p(i + 1, j + 1), p(i, j + 1)], colour, out)


def models():
    """Every model of the kit: name -> (roots, materials, clips)."""
    out = {"Platform": platform(), "Stationhouse": station_house(), "Signal": signal(), "Bufferstop": buffer_stop(),
           "Girderbridge": girder_bridge(), "Stream": water(), "Levelcrossing": level_crossing(), "Fence": fence(),
           "Crane": crane(), "Cliff": cliff()}
    for name, look in PASSENGER_LOOKS.items():
        out[name] = passenger(look)
    for name, height in PORTAL_HEIGHTS.items():
        out[name] = tunnel_portal(height)
    for kind in TRUNK_TOP:
        out[kind + "trunk"] = trunk(kind)
        out[kind + "trunkfar"] = trunk_far(kind)
        for green, colour in GREENS.items():
            out[kind + green] = crown(kind, colour)
            out[kind + green + "far"] = crown_far(kind, colour)
    for k in range(2):
        out["Bush%d" % (k + 1)] = bush(k)
    for k in range(3):
        out["Boulder%d" % (k + 1)] = boulder(k)
    out["Stationhouselit"] = station_house(lit=True)
    for kind in HOUSE_KINDS:
        for wall, colour in WALLS.items():
            out[kind + wall] = house_walls(kind, colour)
            out[kind + wall + "lit"] = house_walls(kind, colour, lit=True)
    for kind in ROOF_RISE:
        for roof, colour in ROOFS.items():
            out[kind + roof] = house_roof(kind, colour)
    for name, sleepers in RAIL_SEGMENTS.items():
        out[name] = rails(sleepers)
    return out


# --- stations ---------------------------------------------------------------------------------

# The platform as the station lays it: 3.6 m wide (its track edge at +x), 64 m long, its top 1 m
# above the rails, centred on its origin at ground level.
PLATFORM_W, PLATFORM_L, PLATFORM_TOP = 3.6, 64.0, 1.0
# Under the canopy the platform's camera view, 4 m above the paving and a little behind the
# platform, sees the train beneath the canopy's eaves.
CANOPY_FROM, CANOPY_TO, CANOPY_H = -22.0, 10.0, 4.3
NAMEBOARDS = (-28.0, 15.0)       # the name boards' middles along the platform
NAMEBOARD_X, NAMEBOARD_Y, NAMEBOARD_W, NAMEBOARD_H = -1.45, 3.0, 3.2, 0.8
HOUSE_GAP = (19.3, 28.7)         # where the station house stands against the platform's back


def platform():
    m = Mesh("Platform")
    hw, hl, top = PLATFORM_W / 2, PLATFORM_L / 2, PLATFORM_TOP
    edge = hw - 0.5  # where the coping begins
    pave = top - 0.02
    # The body: its faces (a darker plinth course along the track side), no bottom.
    brick = (0.64, 0.36, 0.27)
    slab(m, -hw, hw - 0.1, 0, pave, -hl, hl, mul(brick, 0.9), faces="-y,+y,+x")
    slab(m, hw - 0.1, hw, 0, 0.16, -hl, hl, mul(CONCRETE, 0.62), faces="-y,-x,+y")
    slab(m, hw - 0.1, hw, 0.16, top - 0.08, -hl, hl, brick, faces="-y,-x,+y")
    # Paving slabs in bands of two tones, then the coping with its yellow line.
    step = 1.6
    for k in range(int(PLATFORM_L / step)):
        z0 = -hl + k * step
        tone = PAVING if k % 2 else mul(PAVING, 0.93)
        face(m, [(-hw, pave, z0), (edge, pave, z0), (edge, pave, z0 + step), (-hw, pave, z0 + step)], tone, (0, 1, 0))
    slab(m, edge, hw + 0.1, top - 0.08, top, -hl, hl, COPING, faces="+y,-y")
    face(m, [(hw - 0.1, top - 0.08, -hl), (hw + 0.1, top - 0.08, -hl), (hw + 0.1, top - 0.08, hl),
             (hw - 0.1, top - 0.08, hl)], mul(COPING, 0.6), (0, -1, 0))
    for x0, x1, colour in ((edge, edge + 0.05, COPING), (edge + 0.05, edge + 0.17, SAFETY_YELLOW),
                           (edge + 0.17, hw + 0.1, COPING)):
        face(m, [(x0, top, -hl), (x0, top, hl), (x1, top, hl), (x1, top, -hl)], colour, (0, 1, 0))

    # The canopy: posts along the back, a beam, the roof sloping to the back, its valance.
    y_eave = top + CANOPY_H
    posts = [CANOPY_FROM + 0.5 + k * 8 for k in range(int((CANOPY_TO - CANOPY_FROM) // 8) + 1)]
    for z in posts:
        post(m, -1.35, z, top, y_eave - 0.35, 0.09, IRON, segments=10, top=False)
        post(m, -1.35, z, top, top + 0.25, 0.14, mul(IRON, 0.8), segments=10)
        slab(m, -1.42, -1.28, y_eave - 0.5, y_eave - 0.35, z - 0.6, z + 0.6, IRON)  # bracket
    slab(m, -1.45, -1.25, y_eave - 0.42, y_eave - 0.3, CANOPY_FROM, CANOPY_TO, IRON)
    x_front, x_back = hw - 0.05, -hw - 0.15
    fall = 0.35
    roof_top, roof_under = (0.32, 0.38, 0.44), mul(CREAM, 0.95)
    ya, yb = y_eave - fall + 0.1, y_eave + 0.1
    zf, zt = CANOPY_FROM, CANOPY_TO
    face(m, [(x_back, ya, zf), (x_back, ya, zt), (x_front, yb, zt), (x_front, yb, zf)], roof_top, (0, 1, 0))
    face(m, [(x_back, ya - 0.1, zf), (x_back, ya - 0.1, zt), (x_front, yb - 0.1, zt), (x_front, yb - 0.1, zf)],
         roof_under, (0, -1, 0))
    face(m, [(x_back, ya - 0.1, zf), (x_back, ya - 0.1, zt), (x_back, ya, zt), (x_back, ya, zf)], mul(roof_top, 0.8),
         (-1, 0, 0))
    for z, sz in ((zf, -1), (zt, 1)):
        face(m, [(x_back, ya - 0.1, z), (x_front, yb - 0.1, z), (x_front, yb, z), (x_back, ya, z)], mul(roof_top, 0.8),
             (0, 0, sz))
    # The valance: a cream board along the front edge with a saw-tooth lower edge, seen from the
    # track and from under the canopy alike.
    vy0, vy1 = y_eave - 0.3, y_eave + 0.1
    tooth = 0.32
    for x, out in ((x_front + 0.02, 1), (x_front - 0.01, -1)):
        face(m, [(x, vy0, zf), (x, vy0, zt), (x, vy1, zt), (x, vy1, zf)], CREAM, (out, 0, 0))
        for k in range(int((zt - zf) / tooth)):
            z0 = zf + k * tooth
            face(m, [(x, vy0, z0), (x, vy0 - 0.14, z0 + tooth / 2), (x, vy0, z0 + tooth)], CREAM, (out, 0, 0))

    # Benches between the posts, facing the track, and a lamp over every other one (not over the
    # one beside the platform's camera view, which it would hide the train behind).
    for k in range(len(posts) - 1):
        z = (posts[k] + posts[k + 1]) / 2
        bench(m, -1.05, z)
        if k % 3 == 0:
            lantern(m, -1.35, y_eave - 0.45, z, hang=True)
    # Lamp posts along the open ends, the name boards, the back railing.
    for z in (-31.0, -24.0, 13.0, 18.5, 31.0):
        if abs(z - NAMEBOARDS[0]) > 2 and abs(z - NAMEBOARDS[1]) > 2:
            lamp_post(m, -1.3, z)
    for z in NAMEBOARDS:
        nameboard(m, NAMEBOARD_X, z)
    railing(m, -hw + 0.05, -hl, HOUSE_GAP[0])
    railing(m, -hw + 0.05, HOUSE_GAP[1], hl)
    # A planter of flowers by each board.
    for z in NAMEBOARDS:
        planter(m, -1.2, z + 2.4)
    return [Node("Platformbody", m)], {"lamp": LAMP}, []


def bench(m, x, z, length=1.8):
    """A slatted wooden bench on two cast iron ends, its seat to +x."""
    for dz in (-length / 2 + 0.12, length / 2 - 0.12):
        slab(m, x - 0.22, x + 0.22, PLATFORM_TOP, PLATFORM_TOP + 0.42, z + dz - 0.03, z + dz + 0.03, DARK_IRON,
             faces="-y")
        slab(m, x - 0.26, x - 0.2, PLATFORM_TOP + 0.42, PLATFORM_TOP + 0.85, z + dz - 0.03, z + dz + 0.03, DARK_IRON,
             faces="-y")
    for k, dx in enumerate((-0.12, 0.0, 0.12)):
        slab(m, x + dx - 0.05, x + dx + 0.05, PLATFORM_TOP + 0.42, PLATFORM_TOP + 0.46, z - length / 2, z + length / 2,
             TIMBER if k % 2 else mul(TIMBER, 1.1))
    for dy in (0.55, 0.72):
        slab(m, x - 0.25, x - 0.21, PLATFORM_TOP + dy, PLATFORM_TOP + dy + 0.1, z - length / 2, z + length / 2, TIMBER)


def lantern(m, x, y, z, hang=False):
    """A lamp's glowing box under a dark cap (the glow is its own material)."""
    if hang:
        slab(m, x - 0.02, x + 0.02, y - 0.3, y, z - 0.02, z + 0.02, DARK_IRON)
        y -= 0.3
    m.box((x, y - 0.22, z), (0.24, 0.3, 0.24), (1, 1, 1), material="lamp")
    m.frustum((x, y - 0.03, z), 0.2, 0.05, 0.12, IRON, segments=8, caps=(True, False))
    slab(m, x - 0.13, x + 0.13, y - 0.4, y - 0.37, z - 0.13, z + 0.13, IRON)


def lamp_post(m, x, z):
    top = PLATFORM_TOP + 3.4
    post(m, x, z, PLATFORM_TOP, top, 0.06, IRON, segments=8, top=False)
    post(m, x, z, PLATFORM_TOP, PLATFORM_TOP + 0.4, 0.1, mul(IRON, 0.8), segments=8)
    slab(m, x - 0.03, x + 0.55, top - 0.05, top, z - 0.03, z + 0.03, IRON)
    lantern(m, x + 0.5, top, z, hang=False)


def nameboard(m, x, z):
    """A board on two posts, its faces to either side, for the station's name (drawn over it)."""
    w, h, y = NAMEBOARD_W, NAMEBOARD_H, NAMEBOARD_Y
    for dz in (-w / 2 + 0.25, w / 2 - 0.25):
        post(m, x, z + dz, PLATFORM_TOP, y + h / 2 + 0.05, 0.05, IRON, segments=8)
    slab(m, x - 0.05, x + 0.05, y - h / 2 - 0.06, y + h / 2 + 0.06, z - w / 2 - 0.06, z + w / 2 + 0.06, WHITE)
    for sx in (-1, 1):
        xf = x + sx * 0.052
        face(m, [(xf, y - h / 2, z - w / 2), (xf, y - h / 2, z + w / 2), (xf, y + h / 2, z + w / 2),
                 (xf, y + h / 2, z - w / 2)], SIGN_BLUE, (sx, 0, 0))


def railing(m, x, z0, z1, height=1.0, gap=2.0):
    """Posts and two rails along the platform's back."""
    n = max(1, int(round((z1 - z0) / gap)))
    step = (z1 - z0) / n
    top = PLATFORM_TOP + height
    for k in range(n + 1):
        z = z0 + k * step
        slab(m, x - 0.03, x + 0.03, PLATFORM_TOP, top, z - 0.03, z + 0.03, IRON, faces="-y")
    for y in (top - 0.05, PLATFORM_TOP + 0.5):
        slab(m, x - 0.025, x + 0.025, y - 0.03, y + 0.03, z0, z1, IRON)


def planter(m, x, z):
    slab(m, x - 0.3, x + 0.3, PLATFORM_TOP, PLATFORM_TOP + 0.45, z - 0.5, z + 0.5, TIMBER, faces="-y")
    for k, (dz, colour) in enumerate(((-0.25, (0.85, 0.2, 0.25)), (0.0, (0.95, 0.8, 0.2)), (0.25, (0.7, 0.3, 0.7)))):
        lump(m, (x, PLATFORM_TOP + 0.55, z + dz), (0.22, 0.18, 0.2), (0.25, 0.5, 0.2), "planter%d" % k,
             rings=4, segments=6)
        lump(m, (x + 0.05, PLATFORM_TOP + 0.68, z + dz), 0.07, colour, "flower%d" % k, rings=3, segments=5)


# The station house stands on a plinth as high as the platform, its door on the platform at +x.
HOUSE_W, HOUSE_D, HOUSE_WALL_TOP = 5.0, 9.0, 4.4


def wall_quad(m, face_x, sign, off, z0, z1, y0, y1, colour, material=PAINT):
    """A rectangle on a wall that faces +x (sign 1) or -x (sign -1) at x = face_x, `off` proud."""
    x = face_x + sign * off
    face(m, [(x, y0, z0), (x, y0, z1), (x, y1, z1), (x, y1, z0)], colour, (sign, 0, 0), material=material)


def window(m, face_x, sign, z, y0, w=1.0, h=1.4, frame=WHITE, glass=GLASS, shutters=None, lit=False):
    """A window on a wall facing +x (sign 1) or -x (sign -1): frame, glass, glazing bars and a
    sill standing just proud of the wall, shutters when given their colour; its panes glow when
    `lit` (the model must then carry LIT_WINDOW)."""
    wall_quad(m, face_x, sign, 0.015, z - w / 2 - 0.08, z + w / 2 + 0.08, y0 - 0.08, y0 + h + 0.08, frame)
    if lit:
        wall_quad(m, face_x, sign, 0.03, z - w / 2, z + w / 2, y0, y0 + h, (1, 1, 1), material=LIT_WINDOW.name)
    else:
        wall_quad(m, face_x, sign, 0.03, z - w / 2, z + w / 2, y0, y0 + h, glass)
    wall_quad(m, face_x, sign, 0.045, z - 0.03, z + 0.03, y0, y0 + h, frame)
    wall_quad(m, face_x, sign, 0.045, z - w / 2, z + w / 2, y0 + h * 0.6 - 0.03, y0 + h * 0.6 + 0.03, frame)
    x0, x1 = sorted((face_x, face_x + sign * 0.12))
    slab(m, x0, x1, y0 - 0.14, y0 - 0.06, z - w / 2 - 0.12, z + w / 2 + 0.12, frame, faces="-y")
    if shutters:
        for side in (-1, 1):
            zs = z + side * (w / 2 + 0.32)
            wall_quad(m, face_x, sign, 0.03, zs - 0.24, zs + 0.24, y0, y0 + h, shutters)


def door(m, face_x, sign, z, y0, w=1.1, h=2.2, colour=(0.16, 0.36, 0.26), frame=WHITE, fanlight=True):
    wall_quad(m, face_x, sign, 0.015, z - w / 2 - 0.1, z + w / 2 + 0.1, y0, y0 + h + 0.1, frame)
    body = h - (0.4 if fanlight else 0)
    wall_quad(m, face_x, sign, 0.03, z - w / 2, z + w / 2, y0, y0 + body, colour)
    if fanlight:
        wall_quad(m, face_x, sign, 0.03, z - w / 2, z + w / 2, y0 + body + 0.06, y0 + h, GLASS)
    # Two lighter panels on the leaf and a brass knob.
    for y_a, y_b in ((y0 + 0.2, y0 + body * 0.45), (y0 + body * 0.55, y0 + body - 0.15)):
        wall_quad(m, face_x, sign, 0.04, z - w / 2 + 0.15, z + w / 2 - 0.15, y_a, y_b, mul(colour, 1.3))
    wall_quad(m, face_x, sign, 0.05, z + w / 2 - 0.14, z + w / 2 - 0.08, y0 + 1.0, y0 + 1.06, (0.85, 0.7, 0.3))


def on_wall(m, build, angle):
    """Builds a part with `build(mesh)` as for a wall facing +x and turns it about y by `angle`."""
    part = Mesh("part")
    build(part)
    m.extend(part, place=((0, 0, 0), quat_axis("y", angle)))


def gable_roof(m, w, d, y_eave, rise, overhang, colour, soffit, ridge=None, fascia=WHITE, thick=0.14, ridge_w=0.16):
    """A pitched roof whose ridge runs along z: two sloped slabs meeting over the middle, with
    eaves and verges overhanging the walls, bargeboards along their edges and a ridge capping."""
    hw, hd = w / 2 + overhang, d / 2 + overhang * 0.8
    slope = rise / (w / 2)
    y_low = y_eave - overhang * slope
    top = y_eave + rise
    for sx in (-1, 1):
        ox, oy = sx * hw, y_low
        up = (sx * rise, w / 2, 0)  # the slope's outward normal, unscaled
        face(m, [(ox, oy, -hd), (0, top, -hd), (0, top, hd), (ox, oy, hd)], colour, up)
        face(m, [(ox, oy - thick, -hd), (0, top - thick, -hd), (0, top - thick, hd), (ox, oy - thick, hd)], soffit,
             (-up[0], -up[1], 0))
        face(m, [(ox, oy - thick, -hd), (ox, oy - thick, hd), (ox, oy, hd), (ox, oy, -hd)], fascia, (sx, 0, 0))
        for sz in (-1, 1):
            z = sz * hd
            face(m, [(ox, oy - thick, z), (0, top - thick, z), (0, top, z), (ox, oy, z)], fascia, (0, 0, sz))
    if ridge:
        m.extrude([(-ridge_w, 0), (ridge_w, 0), (0, ridge_w * 0.9)], 2 * hd + 0.04, ridge, centre=(0, top - ridge_w / 4, 0),
                  axis="z")


def gable_ends(m, w, d, y_eave, rise, colour):
    """The wall's triangles under a gable roof at both ends."""
    for sz in (-1, 1):
        z = sz * d / 2
        face(m, [(-w / 2, y_eave, z), (w / 2, y_eave, z), (0, y_eave + rise, z)], colour, (0, 0, sz))


def chimney(m, x, z, y0, height, colour=BRICK):
    slab(m, x - 0.32, x + 0.32, y0, y0 + height, z - 0.32, z + 0.32, colour, faces="-y")
    slab(m, x - 0.4, x + 0.4, y0 + height, y0 + height + 0.12, z - 0.4, z + 0.4, mul(STONE, 1.1))
    for dx in (-0.14, 0.14):
        m.cylinder((x + dx, y0 + height + 0.3, z), 0.09, 0.36, (0.6, 0.32, 0.22), segments=6, caps=(False, True))


def station_house(lit=False):
    """The station house; with `lit`, its windows glow as at night."""
    m = Mesh("Stationhouse")
    hw, hd, plinth, wall_top = HOUSE_W / 2, HOUSE_D / 2, PLATFORM_TOP, HOUSE_WALL_TOP
    wall, base, quoin = (0.92, 0.84, 0.66), (0.55, 0.42, 0.34), (0.72, 0.44, 0.32)
    # The plinth (its platform side lies under the platform) and the walls.
    slab(m, -hw - 0.08, hw, 0, plinth, -hd - 0.08, hd + 0.08, base, faces="-y,+x")
    slab(m, -hw, hw, plinth, wall_top, -hd, hd, wall, faces="-y,+y")
    # Brick quoins at the corners, a string course under the eaves.
    for sx in (-1, 1):
        for sz in (-1, 1):
            for k in range(int((wall_top - plinth) / 0.5)):
                y0 = plinth + k * 0.5
                long_x = k % 2 == 0
                dx, dz = (0.5, 0.25) if long_x else (0.25, 0.5)
                x0, x1 = sorted((sx * (hw + 0.03), sx * (hw - dx)))
                z0, z1 = sorted((sz * (hd + 0.03), sz * (hd - dz)))
                slab(m, x0, x1, y0 + 0.02, y0 + 0.48, z0, z1, quoin, faces="-y")
    slab(m, -hw - 0.06, hw + 0.06, wall_top - 0.25, wall_top - 0.1, -hd - 0.06, hd + 0.06, mul(wall, 0.85), faces="")
    # The platform side: the door and two windows; the far side three windows; a window at each end.
    door(m, hw, 1, -3.0, plinth, w=1.2, h=2.3)
    for z in (0.2, 2.9):
        window(m, hw, 1, z, plinth + 0.95, w=1.1, h=1.5, lit=lit)
    for z in (-2.8, 0.0, 2.8):
        window(m, -hw, -1, z, plinth + 0.95, w=1.0, h=1.5, lit=lit)
    for angle in (-90, 90):
        on_wall(m, lambda p: window(p, hd, 1, 0.0, plinth + 0.95, w=1.0, h=1.5, lit=lit), angle)
    # A small awning over the door on iron brackets.
    slab(m, hw, hw + 0.9, plinth + 2.55, plinth + 2.65, -3.9, -2.1, (0.32, 0.38, 0.44))
    for z in (-3.8, -2.2):
        slab(m, hw, hw + 0.85, plinth + 2.45, plinth + 2.55, z - 0.03, z + 0.03, IRON)
    rise = 1.9
    gable_ends(m, HOUSE_W, HOUSE_D, wall_top, rise, wall)
    gable_roof(m, HOUSE_W, HOUSE_D, wall_top, rise, 0.55, (0.62, 0.26, 0.17), (0.45, 0.33, 0.26), ridge=(0.4, 0.16, 0.12))
    chimney(m, -0.9, 2.6, wall_top + 0.9, 1.6)
    # A lamp by the door.
    lantern(m, hw + 0.12, plinth + 3.0, -1.9, hang=False)
    materials = {"lamp": LAMP}
    if lit:
        materials[LIT_WINDOW.name] = LIT_WINDOW
    return [Node("Stationhousebody", m)], materials, []


# --- passengers -------------------------------------------------------------------------------

# A figure 1.85 m tall facing +z: the hips (the legs' pivots) 0.9 m up, the shoulders (the arms')
# at 1.48 m, as the walk clip and the hat of the scene expect.
HIP_Y, HIP_X, SHOULDER_Y, SHOULDER_X = 0.9, 0.11, 1.48, 0.27
SKINS = {"light": (0.96, 0.78, 0.64), "tan": (0.82, 0.6, 0.44), "brown": (0.56, 0.38, 0.26), "dark": (0.38, 0.25, 0.17)}
HAIRS = {"brown": (0.3, 0.18, 0.1), "black": (0.1, 0.08, 0.07), "blond": (0.85, 0.7, 0.35), "grey": (0.68, 0.66, 0.64),
         "red": (0.6, 0.25, 0.1)}
# name: coat, trousers, shoes, skin, hair, carries a case
PASSENGER_LOOKS = {
    "Passenger1": dict(coat=(0.8, 0.2, 0.2), legs=(0.2, 0.2, 0.35), shoes=(0.12, 0.1, 0.08), skin="light",
                       hair="brown", case=True),
    "Passenger2": dict(coat=(0.2, 0.5, 0.8), legs=(0.16, 0.16, 0.18), shoes=(0.3, 0.18, 0.1), skin="brown",
                       hair="black", case=False),
    "Passenger3": dict(coat=(0.95, 0.78, 0.22), legs=(0.32, 0.26, 0.2), shoes=(0.12, 0.1, 0.08), skin="tan",
                       hair="black", case=True),
    "Passenger4": dict(coat=(0.3, 0.66, 0.35), legs=(0.22, 0.22, 0.3), shoes=(0.14, 0.12, 0.1), skin="light",
                       hair="blond", case=False),
    "Passenger5": dict(coat=(0.58, 0.3, 0.7), legs=(0.26, 0.2, 0.2), shoes=(0.1, 0.08, 0.08), skin="dark",
                       hair="black", case=False),
    "Passenger6": dict(coat=(0.92, 0.5, 0.2), legs=(0.2, 0.2, 0.26), shoes=(0.3, 0.18, 0.1), skin="light",
                       hair="red", case=True),
    "Passenger7": dict(coat=(0.86, 0.86, 0.9), legs=(0.12, 0.12, 0.22), shoes=(0.1, 0.08, 0.08), skin="tan",
                       hair="grey", case=False),
}
WALK = "Z_SUIT2"   # the walk clip's name, as the game plays it


def passenger(look):
    skin, hair = SKINS[look["skin"]], HAIRS[look["hair"]]
    coat, legs, shoes = look["coat"], look["legs"], look["shoes"]
    body = Mesh("Body")
    # Torso: a coat tapering to the shoulders, a belt line, a collar; neck and head.
    body.frustum((0, 1.2, 0), 0.2, 0.23, 0.62, coat, segments=10, caps=(True, True))
    body.frustum((0, 0.93, 0), 0.19, 0.2, 0.1, mul(coat, 0.75), segments=10, caps=(True, False))
    body.sphere((0, 1.5, 0), (0.24, 0.06, 0.15), coat, rings=4, segments=10, lower=False)
    body.cylinder((0, 1.57, 0), 0.06, 0.12, skin, segments=6, caps=(False, False))
    body.sphere((0, 1.72, 0.01), (0.13, 0.15, 0.13), skin, rings=6, segments=10)
    body.sphere((0, 1.76, -0.015), (0.14, 0.13, 0.14), hair, rings=6, segments=10, lower=False)
    body.box((0, 1.72, -0.1), (0.24, 0.16, 0.08), hair, faces="-y,+z")
    for x in (-0.045, 0.045):
        body.box((x, 1.74, 0.13), (0.03, 0.035, 0.01), (0.1, 0.08, 0.08), faces="-z")
    body.box((0, 1.69, 0.14), (0.03, 0.05, 0.03), mul(skin, 0.92), faces="-z")
    # Buttons down the coat's front.
    for y in (1.08, 1.2, 1.32):
        body.box((0, y, 0.215), (0.03, 0.03, 0.01), mul(coat, 0.55), faces="-z")

    leg = Mesh("Leg")
    leg.frustum((0, -0.4, 0), 0.075, 0.095, 0.8, legs, segments=7, caps=(False, True))
    leg.box((0, -0.84, 0.04), (0.12, 0.09, 0.26), shoes, faces="-y")

    def arm_mesh(with_case):
        a = Mesh("Arm")
        a.frustum((0, -0.26, 0), 0.055, 0.07, 0.52, coat, segments=7, caps=(False, True))
        a.sphere((0, -0.55, 0), 0.055, skin, rings=4, segments=6)
        if with_case:
            # A suitcase by its handle, held a little away from the leg.
            a.box((0.08, -0.8, 0), (0.11, 0.36, 0.48), (0.38, 0.22, 0.12), faces="all")
            a.box((0.08, -0.8, 0), (0.12, 0.05, 0.49), (0.25, 0.15, 0.08), faces="-y")
            a.box((0.08, -0.6, 0), (0.03, 0.05, 0.14), (0.15, 0.1, 0.06), faces="-y")
        return a

    arm = arm_mesh(False)
    figure = Node("Figure", body, children=[
        Node("Legleft", leg, at=(-HIP_X, HIP_Y, 0)),
        Node("Legright", leg, at=(HIP_X, HIP_Y, 0)),
        Node("Armleft", arm, at=(-SHOULDER_X, SHOULDER_Y, 0), rotation=quat_axis("z", -4)),
        Node("Armright", arm_mesh(True) if look["case"] else arm, at=(SHOULDER_X, SHOULDER_Y, 0),
             rotation=quat_axis("z", 4)),
    ])
    return [figure], {}, [walk_clip()]


def walk_clip():
    """One stride a second: legs swing 28 degrees either way, arms against them, the body rising
    a little as each leg passes under it; the last key is the first, so it loops smoothly."""
    times = [0, 0.25, 0.5, 0.75, 1.0]
    swing = lambda a: [quat_axis("x", a * s) for s in (1, 0, -1, 0, 1)]
    arm_tilt = {"Armleft": -4, "Armright": 4}
    clip = Clip(WALK)
    clip.channel("Legleft", "rotation", times, swing(28))
    clip.channel("Legright", "rotation", times, swing(-28))
    for name, sign in (("Armleft", -1), ("Armright", 1)):
        tilt = quat_axis("z", arm_tilt[name])
        clip.channel(name, "rotation", times, [quat_mul(tilt, q) for q in swing(22 * sign)])
    clip.channel("Figure", "translation", times, [(0, 0, 0), (0, 0.06, 0), (0, 0, 0), (0, 0.06, 0), (0, 0, 0)])
    return clip


# --- signals ----------------------------------------------------------------------------------

def signal():
    """A colour light signal facing -z (the oncoming train): a concrete base, a mast, a ladder, a
    black head on a white-edged backboard with a red lamp above a green one. The green one is lit
    (the line ahead is clear); the red one is a dark lens."""
    m = Mesh("Signal")
    slab(m, -0.35, 0.35, -0.3, 0.3, -0.35, 0.35, mul(CONCRETE, 0.9), faces="-y")
    post(m, 0, 0, 0.3, 4.9, 0.09, (0.62, 0.62, 0.64), segments=10)
    # The ladder up the mast's back.
    for x in (-0.16, 0.16):
        slab(m, x - 0.02, x + 0.02, 0.3, 3.9, 0.14, 0.18, DARK_IRON)
    for k in range(10):
        y = 0.6 + k * 0.33
        slab(m, -0.16, 0.16, y - 0.015, y + 0.015, 0.15, 0.17, DARK_IRON)
    slab(m, -0.35, 0.35, 3.88, 3.94, -0.3, 0.3, DARK_IRON)  # the standing plate under the head
    # The backboard: a rounded white-bordered plate, the head in front of it.
    outline = [(0.42 * math.cos(a), 0.45 + 0.42 * math.sin(a)) for a in [math.pi * k / 8 for k in range(9)]]
    outline += [(-x, -y) for x, y in outline]
    m.extrude(outline, 0.05, WHITE, centre=(0, 4.65, -0.06), axis="z")
    inner = [(x * 0.85, y * 0.92) for x, y in outline]
    m.extrude(inner, 0.06, DARK_IRON, centre=(0, 4.65, -0.1), axis="z")
    for y, lit in ((4.92, False), (4.38, True)):
        # Lens and hood.
        m.cylinder((0, y, -0.16), 0.15, 0.04, (1, 1, 1) if lit else (0.35, 0.05, 0.04), axis="z", segments=12,
                   caps=(True, False), material="green_lamp" if lit else PAINT)
        m.frustum((0, y + 0.06, -0.24), 0.2, 0.2, 0.16, DARK_IRON, axis="z", segments=10, caps=(False, False))
    # The signal's number plate on the mast.
    slab(m, -0.14, 0.14, 2.6, 2.9, -0.13, -0.09, WHITE)
    slab(m, -0.1, 0.1, 2.66, 2.84, -0.135, -0.13, DARK_IRON, faces="-y,+z")
    return [Node("Signalbody", m)], {"green_lamp": GREEN_LAMP}, []


# --- buffer stops -----------------------------------------------------------------------------

def buffer_stop():
    """A buffer stop facing -z, where the train comes from: the rails run on under it and bend up
    into the struts that hold the headstock, a red and white beam with two buffers, and a red lamp
    on top. Its front (the buffers' faces) lies at z -0.5, where the scene's collider begins."""
    m = Mesh("Bufferstop")
    gauge = 1.435
    # Ballast and sleepers under it, and the rails' last metres.
    slab(m, -1.6, 1.6, -0.05, 0.05, -0.5, 2.6, BALLAST, faces="-y,-z")
    for z in (-0.2, 0.6, 1.4, 2.2):
        slab(m, -1.25, 1.25, 0.05, 0.1, z - 0.11, z + 0.11, SLEEPER, faces="-y")
    for sx in (-1, 1):
        x = sx * gauge / 2
        slab(m, x - 0.04, x + 0.04, 0.1, 0.2, -0.5, 2.3, RAIL, faces="-y,-z")
        # A rail bent up from behind into a strut and along the top to the headstock.
        beam(m, (x, 0.2, 2.3), (x, 1.05, 0.2), 0.09, 0.12, mul(RAIL, 0.8))
        beam(m, (x, 0.15, 1.2), (x, 0.95, 0.15), 0.08, 0.1, mul(RAIL, 0.75))
    # The headstock: a timber beam in red and white bands across the line.
    bands = 7
    for k in range(bands):
        x0 = -1.25 + 2.5 * k / bands
        slab(m, x0, x0 + 2.5 / bands, 0.8, 1.3, -0.3, 0.2, RED if k % 2 == 0 else WHITE)
    for sx in (-1, 1):
        x = sx * 0.85
        m.cylinder((x, 1.05, -0.36), 0.09, 0.12, STEEL, axis="z", segments=10, caps=(False, False))
        m.cylinder((x, 1.05, -0.46), 0.22, 0.08, DARK_IRON, axis="z", segments=12, caps=(True, False))
    # The lamp on its little post.
    slab(m, -0.06, 0.06, 1.3, 1.65, -0.1, 0.02, DARK_IRON, faces="-y")
    m.box((0, 1.78, -0.06), (0.22, 0.24, 0.16), (1, 1, 1), material="red_lamp")
    slab(m, -0.14, 0.14, 1.9, 1.96, -0.16, 0.04, DARK_IRON)
    return [Node("Bufferstopbody", m)], {"red_lamp": RED_LAMP}, []


# --- tunnels ----------------------------------------------------------------------------------

# A portal stands at a bore's mouth, its face across z (the outside at -z), centred on the line:
# 10 m wide openings whose arches spring 5 m below the bore's top, a face 14 m either side of the
# line and 5.5 m above the bore (the tunnel's figures in make_trains_and_testtrack.py).
BORE_W, PORTAL_HALF, PORTAL_DEPTH, PORTAL_ABOVE = 10.0, 14.0, 1.6, 5.5
PORTAL_HEIGHTS = {"Tunnelportal": 9.5, "Tunnelportaltall": 15.0}


def tunnel_portal(height):
    m = Mesh("Tunnelportal")
    r = BORE_W / 2
    spring = height - r
    top = height + PORTAL_ABOVE
    zf, zb = -PORTAL_DEPTH / 2, PORTAL_DEPTH / 2
    n = 13
    arch = [(round(r * math.cos(math.pi - math.pi * k / n), 6), round(spring + r * math.sin(math.pi * k / n), 6))
            for k in range(n + 1)]
    stone = STONE
    course = 0.9

    def tone(y):
        k = int(y / course)
        return mul(stone, (0.96, 1.0, 0.92, 1.03)[k % 4])

    left = arch[:n // 2 + 1]   # from the left springing up to the last corner before the crown
    flat = left[-1][1]        # the arch's top chord lies level at this height

    def opening(y, above):
        """Half the opening's width at height y, just above it or just below it."""
        if y < spring or (y == spring and not above):
            return r
        if y > flat or (y == flat and above):
            return 0.0
        for (xa, ya), (xb, yb) in zip(left, left[1:]):
            if ya <= y <= yb:
                return -(xa + (xb - xa) * (y - ya) / (yb - ya))
        return r

    # The face in courses, split where the arch's corners lie so its edge is the arch itself.
    levels = sorted(set([k * course for k in range(int(top / course) + 1)] + [top] + [y for _, y in left]))
    levels = [y for y in levels if 0 <= y <= top]
    for y0, y1 in zip(levels, levels[1:]):
        w0, w1 = opening(y0, True), opening(y1, False)
        c = tone((y0 + y1) / 2)
        for sx in (-1, 1):
            if w0 > 0 or w1 > 0:
                face(m, [(sx * PORTAL_HALF, y0, zf), (sx * w0, y0, zf), (sx * w1, y1, zf), (sx * PORTAL_HALF, y1, zf)],
                     c, (0, 0, -1))
            else:
                if sx > 0:
                    face(m, [(-PORTAL_HALF, y0, zf), (PORTAL_HALF, y0, zf), (PORTAL_HALF, y1, zf), (-PORTAL_HALF, y1, zf)],
                         c, (0, 0, -1))
    # The opening's sides and soffit through the face's depth, and the spandrels seen from inside.
    dark = mul(stone, 0.55)
    for sx in (-1, 1):
        face(m, [(sx * r, 0, zf), (sx * r, spring, zf), (sx * r, spring, zb), (sx * r, 0, zb)], dark, (-sx, 0, 0))
    for (xa, ya), (xb, yb) in zip(arch, arch[1:]):
        inward = (-(xa + xb) / 2, spring - (ya + yb) / 2, 0)
        face(m, [(xa, ya, zf), (xb, yb, zf), (xb, yb, zb), (xa, ya, zb)], dark, inward)
        face(m, [(xa, ya, zb), (xb, yb, zb), (xb, height, zb), (xa, height, zb)], mul(dark, 0.8), (0, 0, 1))
    # The arch ring of voussoirs standing proud, the keystone larger; imposts at the springing.
    ring_out, proud = r + 1.2, 0.16
    zr = zf - proud
    for k, ((xa, ya), (xb, yb)) in enumerate(zip(arch, arch[1:])):
        a0, a1 = math.pi - math.pi * k / n, math.pi - math.pi * (k + 1) / n
        key = k == n // 2
        out_r = ring_out + (0.6 if key else 0)
        z_front = zr - (0.1 if key else 0)
        c = mul(stone, 1.18 if k % 2 else 1.1)
        pa = (out_r * math.cos(a0), spring + out_r * math.sin(a0))
        pb = (out_r * math.cos(a1), spring + out_r * math.sin(a1))
        face(m, [(xa, ya, z_front), (xb, yb, z_front), (pb[0], pb[1], z_front), (pa[0], pa[1], z_front)], c, (0, 0, -1))
        face(m, [(pa[0], pa[1], z_front), (pb[0], pb[1], z_front), (pb[0], pb[1], zf), (pa[0], pa[1], zf)],
             mul(c, 0.85), ((pa[0] + pb[0]) / 2, (pa[1] + pb[1]) / 2 - spring, 0))
        face(m, [(xa, ya, z_front), (xb, yb, z_front), (xb, yb, zf), (xa, ya, zf)], dark,
             (-(xa + xb) / 2, spring - (ya + yb) / 2, 0))
        if key:
            for (x_, y_), (xo, yo) in (((xa, ya), pa), ((xb, yb), pb)):
                face(m, [(x_, y_, z_front), (xo, yo, z_front), (xo, yo, zr), (x_, y_, zr)], mul(c, 0.8),
                     (-1 if x_ < 0 else 1, 0, 0))
    for sx in (-1, 1):
        x0, x1 = sorted((sx * (r - 0.05), sx * (ring_out + 0.25)))
        slab(m, x0, x1, spring - 0.45, spring, zf - 0.22, zb - 0.3, mul(stone, 1.15), faces="+z")
        # Quoins up the jambs, long and short in turn.
        for k in range(int((spring - 0.45) / 0.9)):
            wq = 1.0 if k % 2 == 0 else 0.6
            x0, x1 = sorted((sx * r, sx * (r + wq)))
            slab(m, x0, x1, k * 0.9 + 0.04, k * 0.9 + 0.86, zf - 0.12, zf, mul(stone, 1.12), faces="+z,-y")
        # Pilasters at the face's ends and the wing walls that step down beside the cutting.
        x0, x1 = sorted((sx * (PORTAL_HALF - 1.2), sx * PORTAL_HALF))
        slab(m, x0, x1, 0, top - 0.3, zf - 0.35, zf, mul(stone, 0.9), faces="+z,-y,+y")
        wing(m, sx, top, zf)
    # The coping along the top.
    slab(m, -PORTAL_HALF - 0.3, PORTAL_HALF + 0.3, top - 0.3, top + 0.25, zf - 0.5, zb + 0.2, mul(stone, 1.22), faces="-y")
    return [Node("Tunnelportalbody", m)], {}, []


def wing(m, sx, top, zf):
    """A wing wall from the face's end, splayed outwards and stepping down in three lifts."""
    x0 = sx * PORTAL_HALF
    for k, (length, h) in enumerate(((4.0, top * 0.72), (4.0, top * 0.45), (4.0, top * 0.22))):
        a = 4.0 * k
        # Along the splay: outwards in x and forwards (to -z).
        p0 = (x0 + sx * a * 0.8, zf - a * 0.6)
        p1 = (x0 + sx * (a + length) * 0.8, zf - (a + length) * 0.6)
        t = 1.0
        nx, nz = -0.6 * sx, -0.8  # the side seen from the line, the other lies against the hill
        corners = [(p0[0], 0, p0[1]), (p1[0], 0, p1[1]), (p1[0], h, p1[1]), (p0[0], h, p0[1])]
        face(m, corners, mul(STONE, 0.94 - 0.04 * k), (nx, 0, nz))
        back = [(x - nx * t, y, z - nz * t) for x, y, z in corners]
        face(m, [corners[3], corners[2], back[2], back[3]], mul(STONE, 1.15), (0, 1, 0))
        face(m, [corners[1], back[1], back[2], corners[2]], mul(STONE, 0.8), (p1[0] - p0[0], 0, p1[1] - p0[1]))


# --- bridge -----------------------------------------------------------------------------------

# One span of a through truss bridge, centred on its origin at rail level, the line along z: the
# engine's track runs across it, so the deck is the walkways beside the ballast and the girders
# under them; the trusses stand 3 m either side of the line, clear of every train, and their top
# bracing is 6.2 m up, above the driving camera's lower views.
SPAN, TRUSS_X, TRUSS_H = 24.0, 3.0, 6.2
BRIDGE_GREEN = (0.22, 0.4, 0.3)


def girder_bridge():
    m = Mesh("Girderbridge")
    half = SPAN / 2
    paint_ = BRIDGE_GREEN
    dark = mul(paint_, 0.7)
    panel = 3.0
    bottom = [-half + k * panel for k in range(int(SPAN / panel) + 1)]
    tops = [z + panel / 2 for z in bottom[:-1]]
    for sx in (-1, 1):
        x = sx * TRUSS_X
        # The bottom chord: a deep plate girder with a lighter top flange.
        slab(m, x - 0.2, x + 0.2, -0.9, 0.35, -half - 0.3, half + 0.3, paint_)
        slab(m, x - 0.3, x + 0.3, 0.35, 0.45, -half - 0.3, half + 0.3, mul(paint_, 1.2), faces="-y")
        # The top chord between the first and last top joints, the end posts and the diagonals.
        beam(m, (x, TRUSS_H, tops[0]), (x, TRUSS_H, tops[-1]), 0.42, 0.4, paint_)
        joints = []
        for k, z in enumerate(bottom):
            joints.append((x, 0.4, z))
            if k < len(tops):
                joints.append((x, TRUSS_H, tops[k]))
        for a, b in zip(joints, joints[1:]):
            end = a == joints[0] or b == joints[-1]
            beam(m, a, b, 0.36 if end else 0.26, 0.3 if end else 0.2, paint_ if end else mul(paint_, 0.92))
        # Verticals at the bottom joints hold the deck's cross girders.
        for z in bottom[1:-1]:
            beam(m, (x, 0.4, z), (x, TRUSS_H * 0.35, z), 0.14, 0.14, dark)
        # Walkway plates between the ballast and the truss, and a hand rail.
        x0, x1 = sorted((sx * 1.65, sx * (TRUSS_X - 0.2)))
        slab(m, x0, x1, 0.0, 0.08, -half, half, (0.3, 0.3, 0.31))
        for z in bottom:
            beam(m, (sx * (TRUSS_X - 0.3), 0.08, z), (sx * (TRUSS_X - 0.3), 1.1, z), 0.05, 0.05, DARK_IRON)
        slab(m, sx * (TRUSS_X - 0.3) - 0.03, sx * (TRUSS_X - 0.3) + 0.03, 1.05, 1.12, -half, half, DARK_IRON)
    # Bracing across the top, at every top joint, and the portal frames at the ends.
    for z in tops:
        beam(m, (-TRUSS_X, TRUSS_H, z), (TRUSS_X, TRUSS_H, z), 0.22, 0.3, dark)
    for a, b in zip(tops, tops[1:]):
        beam(m, (-TRUSS_X, TRUSS_H + 0.05, a), (TRUSS_X, TRUSS_H + 0.05, b), 0.1, 0.1, dark)
        beam(m, (TRUSS_X, TRUSS_H + 0.05, a), (-TRUSS_X, TRUSS_H + 0.05, b), 0.1, 0.1, dark)
    for z in (tops[0], tops[-1]):
        beam(m, (-TRUSS_X, TRUSS_H - 0.8, z), (TRUSS_X, TRUSS_H - 0.8, z), 0.2, 0.55, paint_)
    # The abutments: stone walls the span rests on, reaching well down for a bank that falls away.
    for sz in (-1, 1):
        z0, z1 = sorted((sz * (half - 0.4), sz * (half + 1.8)))
        slab(m, -TRUSS_X - 1.4, TRUSS_X + 1.4, -3.0, 0.0, z0, z1, STONE, faces="-y")
        slab(m, -TRUSS_X - 1.5, TRUSS_X + 1.5, 0.0, 0.12, z0 - 0.05, z1 + 0.05, mul(STONE, 1.2), faces="-y")
        for sx in (-1, 1):
            x0, x1 = sorted((sx * (TRUSS_X + 0.6), sx * (TRUSS_X + 1.4)))
            slab(m, x0, x1, 0.12, 0.7, z0, z1, mul(STONE, 1.1), faces="-y")
    return [Node("Girderbridgebody", m)], {}, []


def water(length=50.0, width=12.0):
    """A stream's surface with its banks, for a bridge to cross: along x, centred."""
    m = Mesh("Stream")
    hw = width / 2
    face(m, [(-length / 2, 0.03, -hw), (length / 2, 0.03, -hw), (length / 2, 0.03, hw), (-length / 2, 0.03, hw)],
         (0.28, 0.5, 0.68), (0, 1, 0))
    for sz in (-1, 1):
        z0, z1 = sorted((sz * hw, sz * (hw + 1.6)))
        face(m, [(-length / 2, 0.035, z0), (length / 2, 0.035, z0), (length / 2, 0.035, z1), (-length / 2, 0.035, z1)],
             (0.62, 0.56, 0.42), (0, 1, 0))
    for k in range(9):
        x = -length / 2 + 3 + k * (length - 6) / 8
        if abs(x) > 5:
            for j, sz in enumerate((-1, 1)):
                lump(m, (x + 1.3 * j, 0.05, sz * (hw + 0.9)), (0.5, 0.3, 0.45), (0.5, 0.47, 0.43), "bank%d%d" % (k, j),
                     rings=4, segments=5, lower=False, light=(0.8, 1.1))
    return [Node("Streambody", m)], {}, []


# --- level crossing ---------------------------------------------------------------------------

ROAD_W, ROAD_HALF = 6.0, 16.0


def level_crossing():
    """A road across the line (along x, centred on the origin at rail level): asphalt up to
    timber panels laid level with the rail heads, white edge lines, half barriers lowered across
    the lane on each side (nodes of their own, pivoting at their posts), crossing signs with red
    lamps, and a warning triangle on each approach."""
    m = Mesh("Levelcrossing")
    hz = ROAD_W / 2
    asphalt, line = (0.3, 0.3, 0.32), (0.92, 0.92, 0.88)
    rail_top, flat = 0.19, 0.05
    for sx in (-1, 1):
        # Asphalt from the far end to the ramp up to the panels, then the panels.
        xa, xb = sorted((sx * 3.4, sx * ROAD_HALF))
        slab(m, xa, xb, -0.3, flat, -hz, hz, asphalt, faces="-y")
        xa, xb = sorted((sx * 1.9, sx * 3.4))
        p = [(sx * 1.9, rail_top), (sx * 3.4, flat)]
        face(m, [(p[0][0], p[0][1], -hz), (p[1][0], p[1][1], -hz), (p[1][0], p[1][1], hz), (p[0][0], p[0][1], hz)],
             mul(asphalt, 0.95), (0, 1, 0))
        for sz in (-1, 1):
            face(m, [(p[0][0], p[0][1], sz * hz), (p[1][0], p[1][1], sz * hz), (p[1][0], -0.3, sz * hz),
                     (p[0][0], -0.3, sz * hz)], mul(asphalt, 0.8), (0, 0, sz))
        # Edge lines and a dashed middle line.
        for sz in (-1, 1):
            z0, z1 = sorted((sz * (hz - 0.35), sz * (hz - 0.5)))
            xa, xb = sorted((sx * 3.5, sx * ROAD_HALF))
            face(m, [(xa, flat + 0.005, z0), (xb, flat + 0.005, z0), (xb, flat + 0.005, z1), (xa, flat + 0.005, z1)],
                 line, (0, 1, 0))
        for k in range(4):
            x0 = sx * (4.0 + 3.0 * k)
            xa, xb = sorted((x0, x0 + sx * 1.6))
            face(m, [(xa, flat + 0.005, -0.07), (xb, flat + 0.005, -0.07), (xb, flat + 0.005, 0.07),
                     (xa, flat + 0.005, 0.07)], line, (0, 1, 0))
        # The stop line before the crossing.
        xa, xb = sorted((sx * 5.2, sx * 5.6))
        face(m, [(xa, flat + 0.005, 0.1), (xb, flat + 0.005, 0.1), (xb, flat + 0.005, hz - 0.6), (xa, flat + 0.005, hz - 0.6)]
             if sx > 0 else
             [(xa, flat + 0.005, -hz + 0.6), (xb, flat + 0.005, -hz + 0.6), (xb, flat + 0.005, -0.1), (xa, flat + 0.005, -0.1)],
             line, (0, 1, 0))
    # Timber panels level with the rail heads, between and beside the rails (gaps for the flanges).
    for x0, x1 in ((-1.9, -0.79), (-0.65, 0.65), (0.79, 1.9)):
        slab(m, x0, x1, 0.1, rail_top, -hz, hz, (0.42, 0.32, 0.22), faces="-y")
        for k in range(1, 6):
            z = -hz + k * ROAD_W / 6
            face(m, [(x0, rail_top + 0.003, z - 0.02), (x1, rail_top + 0.003, z - 0.02), (x1, rail_top + 0.003, z + 0.02),
                     (x0, rail_top + 0.003, z + 0.02)], (0.3, 0.23, 0.16), (0, 1, 0))
    roots = [Node("Levelcrossingbody", m)]
    # Barrier posts on the right of each approaching lane; the booms lowered across it.
    for k, sx in enumerate((-1, 1), start=1):
        x, z = sx * 4.3, sx * (hz + 0.6)
        slab(m, x - 0.3, x + 0.3, 0, 0.25, z - 0.3, z + 0.3, CONCRETE, faces="-y")
        slab(m, x - 0.22, x + 0.22, 0.25, 1.25, z - 0.2, z + 0.2, (0.95, 0.8, 0.15), faces="-y")
        slab(m, x - 0.24, x + 0.24, 1.25, 1.32, z - 0.22, z + 0.22, DARK_IRON, faces="-y")
        boom = Mesh("Boom")
        length = ROAD_W / 2 + 0.5
        segs = 6
        for j in range(segs):
            a, b = 0.3 + length * j / segs, 0.3 + length * (j + 1) / segs
            slab(boom, -0.06, 0.06, -0.07, 0.07, a, b, RED if j % 2 == 0 else WHITE)
        slab(boom, -0.1, 0.1, -0.12, 0.12, -0.4, 0.3, DARK_IRON)  # the counterweight end
        boom.box((0, 0.12, length * 0.55), (0.09, 0.09, 0.09), (1, 1, 1), material="red_lamp")
        # Each boom reaches from its post across the lane that comes towards the line on its side.
        roots.append(Node("Boom%d" % k, boom, at=(x, 1.05, z), rotation=quat_axis("y", 0 if sx < 0 else 180)))
        crossing_sign(m, sx * 5.6, sx * (hz + 0.8))
        warning_triangle(m, sx * 14.0, sx * (hz + 0.9))
    return roots, {"red_lamp": RED_LAMP}, []


def crossing_sign(m, x, z):
    """Two crossed white boards edged in red on a post, two red lamps under them, facing the road
    (the cross's faces to both sides along x)."""
    post(m, x, z, 0, 3.2, 0.06, (0.9, 0.9, 0.9), segments=8)
    for angle in (40, -40):
        rot = quat_axis("x", angle)
        part = Mesh("board")
        part.box((0, 0, 0), (0.05, 0.2, 1.3), RED)
        part.box((0, 0, 0), (0.07, 0.12, 1.22), WHITE)
        m.extend(part, place=((x, 2.75, z), rot))
    slab(m, x - 0.04, x + 0.04, 1.9, 1.98, z - 0.45, z + 0.45, DARK_IRON)
    for dz in (-0.35, 0.35):
        for sx in (-1, 1):
            m.cylinder((x + sx * 0.07, 1.75, z + dz), 0.11, 0.04, (1, 1, 1), axis="x", segments=10, caps=(True, True),
                       material="red_lamp")
        m.cylinder((x, 1.75, z + dz), 0.15, 0.1, DARK_IRON, axis="x", segments=10, caps=(False, False))


def warning_triangle(m, x, z):
    post(m, x, z, 0, 2.0, 0.045, (0.7, 0.7, 0.72), segments=6)
    for sx in (-1, 1):
        xf = x + sx * 0.03
        tri = [(xf, 1.75, z - 0.55), (xf, 1.75, z + 0.55), (xf, 2.7, z)]
        face(m, tri, RED, (sx, 0, 0))
        xi = x + sx * 0.035
        face(m, [(xi, 1.86, z - 0.38), (xi, 1.86, z + 0.38), (xi, 2.52, z)], WHITE, (sx, 0, 0))
        xs = x + sx * 0.04
        face(m, [(xs, 2.0, z - 0.16), (xs, 2.0, z + 0.16), (xs, 2.2, z + 0.16), (xs, 2.2, z - 0.16)], DARK_IRON, (sx, 0, 0))


# --- trees, bushes, boulders, fences ----------------------------------------------------------

# Trees come as a trunk and a crown, two models each copy scales on its own (a tall trunk under a
# small crown, a stout one under a broad crown); a crown sits on its trunk's top, at the trunk's
# height times its scale. The crowns come in the greens below, a level's leaves picking the nearest.
TRUNK_TOP = {"Broadleaf": 3.0, "Conifer": 1.4, "Birch": 3.6}
GREENS = {"dark": (0.12, 0.31, 0.12), "mid": (0.17, 0.39, 0.14), "fresh": (0.24, 0.47, 0.16), "gold": (0.45, 0.52, 0.16),
          "snowy": (0.9, 0.92, 0.95)}
# A snowy crown is the dark green under snow on whatever faces the sky: a level asks for it by white
# leaves, the nearest to its name's colour above.
SNOW = (0.9, 0.93, 0.97)


def snowed(green):
    """The crown's green, and the painting that lays snow on its upward faces, for `green`."""
    if green != GREENS["snowy"]:
        return green, None
    return GREENS["dark"], lambda p, n, c: mix(mul(SNOW, 0.8 + 0.2 * n[1]), c, 0.15) if n[1] > 0.35 else c
BARK = (0.36, 0.24, 0.15)


def trunk(kind):
    m = Mesh(kind + "trunk")
    top = TRUNK_TOP[kind]
    if kind == "Broadleaf":
        m.frustum((0, (top - 0.5) / 2, 0), 0.24, 0.15, top + 0.5, BARK, segments=8, caps=(False, False))
        m.frustum((0, 0.1, 0), 0.38, 0.24, 0.5, mul(BARK, 0.85), segments=8, caps=(False, False))
        for a, tilt in ((30, 35), (200, 40), (120, 30)):
            part = Mesh("branch")
            part.frustum((0, 0.6, 0), 0.1, 0.05, 1.2, BARK, segments=5, caps=(False, False))
            m.extend(part, place=((0, top * 0.7, 0), quat_mul(quat_axis("y", a), quat_axis("z", tilt))))
    elif kind == "Conifer":
        m.frustum((0, (top - 0.5) / 2, 0), 0.2, 0.12, top + 0.5 + 0.6, mul(BARK, 0.9), segments=7, caps=(False, False))
    else:
        part = Mesh("birch")
        part.frustum((0, (top - 0.5) / 2 + 0.3, 0), 0.26, 0.13, top + 1.1, (0.92, 0.9, 0.86), segments=7, caps=(False, False),
                     smooth=False)
        # Birch bark: dark marks here and there around the white.
        paint_faces(part, lambda c, n, col: (0.2, 0.2, 0.2) if hash3(c, "bark")[0] > 0.55 else col)
        m.extend(part)
    return [Node(kind + "trunkbody", m)], {}, []


def crown(kind, green):
    m = Mesh(kind + "crown")
    green, snow = snowed(green)
    light = (0.72, 1.12)
    if kind == "Broadleaf":
        for k, (x, y, z, r) in enumerate(((0, 1.7, 0, 1.9), (1.1, 1.2, 0.4, 1.3), (-1.0, 1.3, -0.5, 1.35),
                                          (0.2, 1.1, -1.1, 1.2), (-0.3, 2.7, 0.3, 1.3))):
            shade = mul(green, 0.9 + 0.1 * (k % 3))
            lump(m, (x, y, z), (r, r * 0.85, r), shade, "broadleaf%d" % k, rough=0.14, rings=5, segments=7, light=light)
    elif kind == "Conifer":
        tiers = ((0.0, 2.2, 3.0), (1.6, 1.75, 2.7), (3.1, 1.3, 2.4), (4.4, 0.8, 2.1))
        for k, (y, r, h) in enumerate(tiers):
            part = Mesh("tier")
            part.frustum((0, y + h / 2, 0), r, 0.05, h, mul(green, 0.85 + 0.06 * k), segments=9,
                         caps=(k == 0, False))
            jitter(part, (0.12, 0.08, 0.12), "conifer%d" % k)
            flatten(part)
            paint(part, lambda p, n, c: mul(c, light[0] + (light[1] - light[0]) * (0.5 + 0.5 * n[1])))
            m.extend(part)
    else:
        for k, (y, r, h) in enumerate(((1.2, 1.3, 1.5), (2.5, 1.4, 1.6), (3.8, 1.0, 1.3))):
            lump(m, (0.1 * (k - 1), y, 0.08 * k), (r, h, r), mul(green, 1.0 + 0.05 * k), "birch%d" % k, rough=0.16,
                 rings=5, segments=6, light=light)
    if snow:
        paint(m, snow)
    return [Node(kind + "crownbody", m)], {}, []


# The stand-ins a tree is drawn with far away (the level generator says from where): the crown's
# outline in a few facets, in the same green and light, and a three-sided trunk.
def crown_far(kind, green):
    m = Mesh(kind + "crownfar")
    green, snow = snowed(green)
    light = (0.72, 1.12)
    if kind == "Broadleaf":
        lump(m, (0, 1.8, 0), (2.5, 2.1, 2.4), mul(green, 0.95), "broadleaffar", rough=0.08, rings=3, segments=5,
             light=light)
    elif kind == "Conifer":
        part = Mesh("cone")
        part.frustum((0, 2.75, 0), 2.2, 0.05, 5.5, mul(green, 0.9), segments=5, caps=(True, False))
        flatten(part)
        paint(part, lambda p, n, c: mul(c, light[0] + (light[1] - light[0]) * (0.5 + 0.5 * n[1])))
        m.extend(part)
    else:
        lump(m, (0, 2.5, 0), (1.4, 2.4, 1.4), mul(green, 1.05), "birchfar", rough=0.08, rings=3, segments=5, light=light)
    if snow:
        paint(m, snow)
    return [Node(kind + "crownfarbody", m)], {}, []


def trunk_far(kind):
    m = Mesh(kind + "trunkfar")
    top = TRUNK_TOP[kind]
    colour = (0.92, 0.9, 0.86) if kind == "Birch" else BARK
    m.frustum((0, top / 2, 0), 0.25, 0.15, top, colour, segments=3, caps=(False, False), smooth=False)
    return [Node(kind + "trunkfarbody", m)], {}, []


def bush(k):
    m = Mesh("Bush")
    green = (GREENS["mid"], GREENS["fresh"])[k % 2]
    parts = (((0, 0.45, 0, 0.75), (0.55, 0.35, 0.25, 0.55), (-0.45, 0.32, -0.2, 0.55)),
             ((0, 0.4, 0, 0.9), (0.8, 0.3, -0.2, 0.6), (-0.7, 0.3, 0.3, 0.65), (0.1, 0.3, 0.75, 0.5)))[k]
    for j, (x, y, z, r) in enumerate(parts):
        lump(m, (x, y, z), (r, r * 0.8, r), mul(green, 0.92 + 0.06 * j), "bush%d%d" % (k, j), rough=0.16, rings=4,
             segments=6, light=(0.7, 1.1))
    if k == 1:
        # A few blossoms on the second.
        for j, (x, y, z) in enumerate(((0.3, 0.95, 0.3), (-0.5, 0.7, 0.4), (0.7, 0.6, -0.4), (-0.2, 0.9, -0.45))):
            lump(m, (x, y, z), 0.09, (0.95, 0.9, 0.92), "blossom%d" % j, rings=3, segments=4)
    return [Node("Bushbody", m)], {}, []


ROCK_GREY = (0.52, 0.49, 0.45)


def boulder(k):
    """A boulder 1 m across (as the rocks' colliders are), faceted and lighter on top."""
    m = Mesh("Boulder")
    lump(m, (0, 0, 0), (0.5, 0.45 + 0.03 * k, 0.5), mul(ROCK_GREY, 0.95 + 0.05 * k), "boulder%d" % k, rough=0.2,
         rings=4, segments=6, light=(0.7, 1.15))
    return [Node("Boulderbody", m)], {}, []


FENCE_LENGTH = 3.0


def fence():
    """One section of a white post and rail fence, 3 m along z from its origin: sections laid end
    to end share a post where they meet."""
    m = Mesh("Fence")
    for z in (0.0, FENCE_LENGTH):
        slab(m, -0.06, 0.06, -0.3, 1.15, z - 0.06, z + 0.06, WHITE, faces="-y")
    for y in (0.5, 0.95):
        slab(m, -0.03, 0.03, y - 0.06, y + 0.06, 0.06, FENCE_LENGTH - 0.06, mul(WHITE, 0.95), faces="-z,+z")
    return [Node("Fencebody", m)], {}, []


# --- houses -----------------------------------------------------------------------------------

# A house is its walls and its roof, two models: the walls scaled to the house's width, height
# and depth, the roof set on them and scaled by the width (so every roof keeps its pitch) and the
# depth. Walls come in the colours of WALLS, roofs in those of ROOFS; a house takes the nearest.
HOUSE_KINDS = {"Cottage": (6.0, 4.0, 8.0), "Townhouse": (7.0, 7.0, 9.0), "Barn": (10.0, 5.0, 14.0),
               "Hut": (2.5, 2.6, 3.0)}   # w, h, d the model is drawn at
WALLS = {"cream": (0.9, 0.84, 0.7), "sand": (0.84, 0.7, 0.52), "timber": (0.52, 0.37, 0.23), "red": (0.62, 0.23, 0.16)}
ROOFS = {"tile": (0.62, 0.25, 0.17), "slate": (0.32, 0.33, 0.38), "dark": (0.18, 0.18, 0.2), "snow": (0.9, 0.92, 0.95)}
ROOF_RISE = {"Gableroof": 0.6, "Barnroof": 0.42}   # ridge height over half the width
SHUTTER = (0.2, 0.42, 0.3)


def house_walls(kind, wall, lit=False):
    """A house's walls of a kind in a wall colour; with `lit`, its windows glow as at night."""
    w, h, d = HOUSE_KINDS[kind]
    m = Mesh(kind)
    hw, hd = w / 2, d / 2
    plinth = mul(wall, 0.7) if wall[0] > 0.6 or wall[1] > 0.6 else mul(STONE, 0.8)
    trim = WHITE if sum(wall) < 2.2 else mul(wall, 0.78)
    slab(m, -hw - 0.05, hw + 0.05, -0.3, 0.45, -hd - 0.05, hd + 0.05, plinth, faces="-y,+y")
    slab(m, -hw, hw, 0.45, h, -hd, hd, wall, faces="-y,+y")
    if kind == "Barn":
        # Vertical boards: darker strips every 0.5 m on the long sides.
        for sx in (-1, 1):
            for k in range(int(d / 0.5)):
                if k % 2:
                    z0 = -hd + k * 0.5
                    wall_quad(m, sx * hw, sx, 0.008, z0, z0 + 0.5, 0.45, h, mul(wall, 0.9))
        for sx in (-1, 1):
            for z in (-hd * 0.5, 0.0, hd * 0.5):
                window(m, sx * hw, sx, z, h - 1.5, w=0.9, h=0.8, frame=WHITE, lit=lit)
        # Big double doors at both ends, braced white.
        for angle in (-90, 90):
            on_wall(m, lambda p: barn_door(p, hd, h), angle)
    else:
        storeys = 2 if kind == "Townhouse" else 1
        hut = kind == "Hut"
        for sx in (-1, 1):
            if hut:
                window(m, sx * hw, sx, 0.0, 1.0, w=1.3, h=0.9, lit=lit)
                continue
            door(m, sx * hw, sx, 0.0, 0.45, w=1.0, h=2.1, colour=(0.45, 0.2, 0.14) if sx > 0 else SHUTTER)
            for k in range(storeys):
                y0 = 1.3 + k * 2.9
                for z in (-hd * 0.55, hd * 0.55):
                    window(m, sx * hw, sx, z, y0, w=1.0, h=1.3, shutters=SHUTTER if kind == "Cottage" else None,
                           lit=lit and (k + int(z > 0) + int(sx > 0)) % 3 != 0)
                if k == 1:
                    window(m, sx * hw, sx, 0.0, y0, w=1.0, h=1.3, lit=lit)
            if kind == "Townhouse":
                slab(m, min(sx * hw, sx * (hw + 0.08)), max(sx * hw, sx * (hw + 0.08)), 3.6, 3.75, -hd, hd, trim,
                     faces="-y")
        for angle in (-90, 90):
            if hut:
                on_wall(m, lambda p: door(p, hd, 1, 0.0, 0.45, w=0.9, h=1.9, colour=(0.45, 0.2, 0.14), fanlight=False),
                        angle)
            else:
                on_wall(m, lambda p: [window(p, hd, 1, z, 1.3 + k * 2.9, w=0.9, h=1.2, lit=lit) for k in range(storeys)
                                      for z in ((0.0,) if w < 6.5 else (-w * 0.2, w * 0.2))], angle)
        # Corner trims.
        for sx in (-1, 1):
            for sz in (-1, 1):
                x0, x1 = sorted((sx * (hw + 0.04), sx * (hw - 0.16)))
                z0, z1 = sorted((sz * (hd + 0.04), sz * (hd - 0.16)))
                slab(m, x0, x1, 0.45, h, z0, z1, trim, faces="-y")
    # The wall's top course, under the eaves.
    slab(m, -hw - 0.06, hw + 0.06, h - 0.14, h, -hd - 0.06, hd + 0.06, trim, faces="")
    return [Node(kind + "walls", m)], {LIT_WINDOW.name: LIT_WINDOW} if lit else {}, []


def barn_door(m, face_x, h):
    w, top = 3.2, min(3.6, h - 0.6)
    wall_quad(m, face_x, 1, 0.02, -w / 2 - 0.12, w / 2 + 0.12, 0.45, top + 0.12, WHITE)
    for z0, z1 in ((-w / 2, -0.02), (0.02, w / 2)):
        wall_quad(m, face_x, 1, 0.03, z0, z1, 0.45, top, (0.55, 0.22, 0.15))
    for a, b in (((-w / 2, 0.45), (0.0, top)), ((0.0, 0.45), (-w / 2, top)), ((0.0, 0.45), (w / 2, top)),
                 ((w / 2, 0.45), (0.0, top))):
        beam(m, (face_x + 0.05, a[1], a[0]), (face_x + 0.05, b[1], b[0]), 0.03, 0.12, WHITE)


def house_roof(kind, colour):
    """A roof for walls of width 1 (scaled by the house's width) and depth 1 x the kind's depth,
    its eaves at y 0: the gable ends boarded in dark timber, a chimney or a ventilator on top."""
    m = Mesh(kind)
    w, d = 1.0, 1.0
    rise = ROOF_RISE[kind]
    soffit = mul(DARK_TIMBER, 1.3)
    boards = mul(DARK_TIMBER, 1.2)
    if kind == "Gableroof":
        # Drawn for a unit square and scaled by the scene: its overhangs are parts of the unit.
        overhang = 0.07
        gable_ends(m, w, d, 0, rise * w / 2, boards)
        gable_roof(m, w, d, 0, rise * w / 2, overhang, colour, soffit, ridge=mul(colour, 0.7), thick=0.02, ridge_w=0.025)
        # The chimney, squashed back to a square by the scene's scaling: kept slim here.
        slab(m, 0.12, 0.2, 0.02, rise * w / 2 + 0.12, 0.15, 0.25, BRICK, faces="-y")
        slab(m, 0.11, 0.21, rise * w / 2 + 0.12, rise * w / 2 + 0.14, 0.14, 0.26, mul(STONE, 1.1))
    else:
        # A gambrel: steep lower slopes, shallow upper ones.
        hw, hd = w / 2 + 0.05, d / 2 + 0.04
        knee_x, knee_y, top = w * 0.3, rise * 0.62 * w, rise * w
        pts = [(-hw, -0.04), (-knee_x, knee_y), (0, top), (knee_x, knee_y), (hw, -0.04)]
        for (xa, ya), (xb, yb) in zip(pts, pts[1:]):
            out = (yb - ya, xa - xb, 0)
            out = (-out[0], -out[1], 0) if out[1] < 0 else out
            face(m, [(xa, ya, -hd), (xb, yb, -hd), (xb, yb, hd), (xa, ya, hd)], colour, out)
            face(m, [(xa, ya - 0.015, -hd), (xb, yb - 0.015, -hd), (xb, yb - 0.015, hd), (xa, ya - 0.015, hd)], soffit,
                 (-out[0], -out[1], 0))
        for sz in (-1, 1):
            z = sz * d / 2
            # The gable's five corners a hair inside the roof's, as a fan from the middle of its foot.
            corners = [(-w / 2, 0), (-knee_x * 0.98, knee_y * 0.98), (0, top * 0.98), (knee_x * 0.98, knee_y * 0.98),
                       (w / 2, 0)]
            for a, b in zip(corners, corners[1:]):
                face(m, [(a[0], a[1], z), (b[0], b[1], z), (0, 0, z)], boards, (0, 0, sz))
            # The hay door high in the gable.
            face(m, [(-0.06, 0.1, z + sz * 0.004), (0.06, 0.1, z + sz * 0.004), (0.06, 0.24, z + sz * 0.004),
                     (-0.06, 0.24, z + sz * 0.004)], (0.55, 0.22, 0.15), (0, 0, sz))
            for (xa, ya), (xb, yb) in zip(pts, pts[1:]):
                face(m, [(xa, ya - 0.015, sz * hd), (xb, yb - 0.015, sz * hd), (xb, yb, sz * hd), (xa, ya, sz * hd)],
                     WHITE, (0, 0, sz))
        # A ventilator on the ridge.
        slab(m, -0.05, 0.05, top - 0.01, top + 0.09, -0.04, 0.04, WHITE, faces="-y")
        m.extrude([(-0.07, 0), (0.07, 0), (0, 0.05)], 0.1, colour, centre=(0, top + 0.09, 0), axis="z")
    return [Node(kind + "body", m)], {}, []


# --- rails, the crane, the cliff --------------------------------------------------------------

RAIL_SEGMENTS = {"Rails": 10, "Railslong": 50}   # sleepers per segment, 0.65 m apart as the track's
SLEEPER_GAP, GAUGE = 0.65, 1.435


def rails(sleepers):
    """A straight length of track as the engine draws its own (ballast, sleepers, rails), centred on
    its origin along z, for sidings and lines that trains do not use; laid end to end."""
    m = Mesh("Rails")
    half = sleepers * SLEEPER_GAP / 2
    face(m, [(-1.6, 0.05, -half), (1.6, 0.05, -half), (1.6, 0.05, half), (-1.6, 0.05, half)], BALLAST, (0, 1, 0))
    for sx in (-1, 1):
        face(m, [(sx * 1.6, 0.05, -half), (sx * 1.6, 0.05, half), (sx * 1.9, -0.1, half), (sx * 1.9, -0.1, -half)],
             mul(BALLAST, 0.9), (sx, 1, 0))
    for k in range(sleepers):
        z = -half + SLEEPER_GAP * (k + 0.5)
        slab(m, -1.25, 1.25, 0.05, 0.1, z - 0.11, z + 0.11, SLEEPER, faces="-y")
    for sx in (-1, 1):
        x = sx * GAUGE / 2
        slab(m, x - 0.04, x + 0.04, 0.1, 0.19, -half, half, mul(RAIL, 0.85), faces="-y,-z,+z,+y")
        face(m, [(x - 0.04, 0.19, -half), (x + 0.04, 0.19, -half), (x + 0.04, 0.19, half), (x - 0.04, 0.19, half)],
             mul(RAIL, 1.2), (0, 1, 0))
    return [Node("Railsbody", m)], {}, []


CRANE_YELLOW = (0.93, 0.66, 0.12)


def crane():
    """The goods yard's jib crane: a lattice tower on a concrete base, the jib reaching 5 m out
    to -x with its hook, a counter-jib and counterweight to +x, the driver's cab at the top."""
    m = Mesh("Crane")
    slab(m, -0.8, 0.8, 0, 0.5, -0.8, 0.8, CONCRETE, faces="-y")
    t, top = 0.25, 6.8
    corners = [(-t, -t), (t, -t), (t, t), (-t, t)]
    for x, z in corners:
        beam(m, (x, 0.5, z), (x, top, z), 0.07, 0.07, CRANE_YELLOW)
    step = 0.9
    for k in range(int((top - 0.5) / step)):
        y0, y1 = 0.5 + k * step, 0.5 + (k + 1) * step
        for (xa, za), (xb, zb) in zip(corners, corners[1:] + corners[:1]):
            a, b = ((xa, y0, za), (xb, y1, zb)) if k % 2 else ((xb, y0, zb), (xa, y1, za))
            beam(m, a, b, 0.04, 0.04, mul(CRANE_YELLOW, 0.9))
    # The slewing ring and the cab.
    m.cylinder((0, top + 0.1, 0), 0.45, 0.2, DARK_IRON, segments=12, caps=(True, True))
    slab(m, 0.1, 1.0, top + 0.2, top + 1.3, -0.45, 0.45, (0.95, 0.95, 0.92), faces="-y")
    for sz in (-1, 1):
        face(m, [(0.25, top + 0.7, sz * 0.452), (0.85, top + 0.7, sz * 0.452), (0.85, top + 1.15, sz * 0.452),
                 (0.25, top + 1.15, sz * 0.452)], GLASS, (0, 0, sz))
    slab(m, 0.05, 1.05, top + 1.3, top + 1.38, -0.5, 0.5, CRANE_YELLOW)
    # The jib: two lower chords and an upper one, laced; the counter-jib with its weight.
    y = top + 0.3
    reach, back = -5.2, 2.6
    for sz in (-1, 1):
        beam(m, (0, y, sz * 0.25), (reach, y, sz * 0.12), 0.07, 0.07, CRANE_YELLOW)
        beam(m, (0, y, sz * 0.2), (back, y, sz * 0.2), 0.08, 0.1, CRANE_YELLOW)
    beam(m, (0, y + 0.9, 0), (reach, y + 0.2, 0), 0.07, 0.07, CRANE_YELLOW)
    for k in range(6):
        xa = reach * k / 6
        xb = reach * (k + 1) / 6
        ya = y + 0.9 - 0.7 * k / 6
        for sz in (-1, 1):
            beam(m, (xa, y, sz * (0.25 - 0.13 * k / 6)), (xb, y + 0.9 - 0.7 * (k + 1) / 6, 0) if k % 2 == 0 else
                 (xa, ya, 0), 0.035, 0.035, mul(CRANE_YELLOW, 0.9))
    beam(m, (0, top + 1.38, 0), (0, y + 1.7, 0), 0.08, 0.08, CRANE_YELLOW)  # the tower's peak
    beam(m, (0, y + 1.7, 0), (reach * 0.95, y + 0.25, 0), 0.025, 0.025, DARK_IRON)
    beam(m, (0, y + 1.7, 0), (back, y + 0.05, 0), 0.025, 0.025, DARK_IRON)
    slab(m, back - 0.9, back + 0.1, y - 0.7, y + 0.05, -0.4, 0.4, mul(CONCRETE, 0.85))
    # The trolley, the cable and the hook block over the siding.
    hook_x = -4.5
    slab(m, hook_x - 0.25, hook_x + 0.25, y - 0.15, y + 0.05, -0.3, 0.3, DARK_IRON)
    beam(m, (hook_x, y - 0.15, 0), (hook_x, 5.7, 0), 0.02, 0.02, DARK_IRON)
    slab(m, hook_x - 0.14, hook_x + 0.14, 5.4, 5.7, -0.1, 0.1, RED)
    m.frustum((hook_x, 5.25, 0), 0.02, 0.07, 0.3, DARK_IRON, segments=6)
    return [Node("Cranebody", m)], {}, []


# The cliff of a rockfall: 8 m across, 30 m along the line, about 10 m high, its face to -x (the
# line's side when it stands right of the line; the scene turns it round for the left). Its face
# leans back a little from the foot, so that the rocks waiting near the top rest against it.
CLIFF_W, CLIFF_L, CLIFF_H = 8.0, 30.0, 10.0


def cliff():
    m = Mesh("Cliff")
    hw, hl = CLIFF_W / 2, CLIFF_L / 2
    nz, ny, nx = 12, 5, 4

    def lean(y):
        return -hw + 0.08 * y

    # The face toward the line, the top, the back and the two ends, in a grid each.
    for j in range(nz):
        for i in range(ny):
            z0, z1 = -hl + CLIFF_L * j / nz, -hl + CLIFF_L * (j + 1) / nz
            y0, y1 = CLIFF_H * i / ny - 0.5 * (i == 0), CLIFF_H * (i + 1) / ny
            face(m, [(lean(y0), y0, z0), (lean(y0), y0, z1), (lean(y1), y1, z1), (lean(y1), y1, z0)], ROCK_GREY, (-1, 0, 0))
    grid_face(m, (lean(CLIFF_H), CLIFF_H, -hl), (hw - lean(CLIFF_H), 0, 0), (0, 0, CLIFF_L), nx, nz, ROCK_GREY, (0, 1, 0))
    grid_face(m, (hw, -0.5, -hl), (0, CLIFF_H + 0.5, 0), (0, 0, CLIFF_L), 2, 6, ROCK_GREY, (1, 0, 0))
    for sz in (-1, 1):
        for i in range(ny):
            y0, y1 = CLIFF_H * i / ny - 0.5 * (i == 0), CLIFF_H * (i + 1) / ny
            for k in range(nx):
                xa0 = lean(y0) + (hw - lean(y0)) * k / nx
                xa1 = lean(y0) + (hw - lean(y0)) * (k + 1) / nx
                xb0 = lean(y1) + (hw - lean(y1)) * k / nx
                xb1 = lean(y1) + (hw - lean(y1)) * (k + 1) / nx
                face(m, [(xa0, y0, sz * hl), (xa1, y0, sz * hl), (xb1, y1, sz * hl), (xb0, y1, sz * hl)], ROCK_GREY,
                     (0, 0, sz))
    # Rounded off: the top's edges and the ends pulled in, the whole made rough and cut flat.
    ps = m.groups[PAINT][0]
    for i, (x, y, z) in enumerate(ps):
        ends = max(0.0, abs(z) - (hl - 6)) / 6
        y2 = y * (1 - 0.35 * ends * ends) + 1.2 * math.sin(z * 0.35) * (y / CLIFF_H)
        x2 = x + (0.0 if y < 0 else 0.6 * ends * (y / CLIFF_H)) * (1 if x < 0 else -1)
        ps[i] = (x2, y2, z)
    jitter(m, (0.45, 0.4, 0.5), "cliff")
    flatten(m)
    # Light sandstone layers, so that the face still reads when the sun is behind it.
    strata = ((0.68, 0.62, 0.52), (0.6, 0.55, 0.48), (0.74, 0.67, 0.55), (0.64, 0.57, 0.49))

    def colour(c, n, _):
        if n[1] > 0.72 and c[1] > CLIFF_H * 0.7:
            return mix((0.3, 0.5, 0.22), (0.38, 0.55, 0.25), 0.5 + 0.5 * hash3(c, "grass")[0])
        band = strata[int(max(0.0, c[1] + 0.3 * hash3(c, "band")[1]) / 1.7) % len(strata)]
        return mul(band, 0.82 + 0.18 * (0.5 + 0.5 * n[1]) + 0.06 * hash3(c, "speck")[2])

    paint_faces(m, colour)
    return [Node("Cliffbody", m)], {}, []


def write_all(out):
    os.makedirs(out, exist_ok=True)
    made = models()
    for name in sorted(made):
        roots, materials, clips = made[name]
        write_glb(os.path.join(out, name + ".glb"), roots, materials, clips)
    # A file left from a model no longer made would be placed by nothing and still shipped.
    for f in sorted(os.listdir(out)):
        if f.endswith(".glb") and f[:-4] not in made:
            os.remove(os.path.join(out, f))
    for name in sorted(made):
        tris = 0
        stack = list(made[name][0])
        while stack:
            n = stack.pop()
            if n.mesh is not None:
                tris += n.mesh.triangle_count()
            stack += n.children
        print("%-22s %5d triangles" % (name, tris))


if __name__ == "__main__":
    write_all(models_folder(sys.argv, "Scenery"))
