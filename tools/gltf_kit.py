"""A small kit for writing the game's 3D models as binary glTF 2.0 files (.glb): meshes built from
boxes, cylinders, cones, spheres, extruded outlines and quads, painted per vertex, grouped by
material; a node tree; animation clips. The model scripts in tools/models/ use it, so the models
are plain Python that anyone can read and change, and the build never needs an authoring tool.

Shapes are given in the game's own axes (x right, y up, z forward, metres; the engine's
left-handed space). The writer turns them into glTF's right-handed axes (+x to the model's left)
by mirroring x and winding every triangle the other way, so the files are standard glTF that any
tool reads the right way round, and the engine's reader mirrors them back.

Every colour is painted on the vertices, so a mesh whose parts differ only in colour is one
primitive of one material ("paint"): one draw for the whole model. A part gets a material of its
own only when it must look different in kind: it glows ("emissive"), it is seen from both sides
("two_sided"), it is see-through (alpha below 1), or it carries a texture.

Output is deterministic: the same script writes the same bytes."""
import json
import math
import os
import struct
import sys
import zlib

PAINT = "paint"


# --- small vector maths on tuples -------------------------------------------------------------

def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def scale(a, s):
    return (a[0] * s, a[1] * s, a[2] * s)


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def norm(a):
    length = math.sqrt(dot(a, a))
    return scale(a, 1 / length) if length > 1e-12 else (0.0, 1.0, 0.0)


def quat_axis(axis, degrees):
    """A rotation in the game's axes as (w, x, y, z): `degrees` about `axis` ("x", "y", "z" or a
    vector), turning the way the engine turns an object by a positive Euler angle about it."""
    if isinstance(axis, str):
        axis = {"x": (1, 0, 0), "y": (0, 1, 0), "z": (0, 0, 1)}[axis]
    axis = norm(axis)
    h = math.radians(degrees) / 2
    s = math.sin(h)
    return (math.cos(h), axis[0] * s, axis[1] * s, axis[2] * s)


def quat_mul(a, b):
    aw, ax, ay, az = a
    bw, bx, by, bz = b
    return (aw * bw - ax * bx - ay * by - az * bz,
            aw * bx + ax * bw + ay * bz - az * by,
            aw * by - ax * bz + ay * bw + az * bx,
            aw * bz + ax * by - ay * bx + az * bw)


def rotate(q, v):
    w, x, y, z = q
    u = (x, y, z)
    t = scale(cross(u, v), 2)
    return add(add(v, scale(t, w)), cross(u, t))


def euler(x=0.0, y=0.0, z=0.0):
    """The engine's Euler angles in degrees (as scene files write them) as a rotation, composed
    as the engine composes them (z * y * x: about x first, then y, then z)."""
    return quat_mul(quat_mul(quat_axis("z", z), quat_axis("y", y)), quat_axis("x", x))


IDENTITY = (1.0, 0.0, 0.0, 0.0)


# --- meshes -----------------------------------------------------------------------------------

class Material:
    def __init__(self, name, colour=(1, 1, 1, 1), emissive=None, two_sided=False, texture=None):
        self.name = name
        self.colour = tuple(colour)
        self.emissive = tuple(emissive) if emissive else None
        self.two_sided = two_sided
        self.texture = texture  # PNG bytes, or None


class Mesh:
    """Triangles grouped by material name; each vertex has a position, a normal, a colour and
    (for textured materials) a texture coordinate. Shapes take a `place`: a (translation,
    rotation) applied to the shape before it joins the mesh, so a part can be built at the origin
    and set where it belongs."""

    def __init__(self, name):
        self.name = name
        self.groups = {}  # material name -> [positions, normals, colours, uvs, indices]

    def _group(self, material):
        return self.groups.setdefault(material, [[], [], [], [], []])

    def triangles(self, material, verts, tris, colour, place=None):
        """Adds vertices (position, normal, uv) and triangles (index triples, front faces wound
        counter-clockwise seen from outside in the game's axes)."""
        at, rot = place if place else ((0, 0, 0), IDENTITY)
        g = self._group(material)
        base = len(g[0])
        c = tuple(colour) if len(colour) == 4 else tuple(colour) + (1.0,)
        for p, n, uv in verts:
            g[0].append(add(rotate(rot, p), at))
            g[1].append(norm(rotate(rot, n)))
            g[2].append(c)
            g[3].append(uv)
        for a, b, d in tris:
            g[4].append((base + a, base + b, base + d))

    def quad(self, corners, colour, material=PAINT, place=None, uv=((0, 0), (1, 0), (1, 1), (0, 1))):
        """A flat four-sided face, corners counter-clockwise seen from its front."""
        n = norm(cross(sub(corners[1], corners[0]), sub(corners[2], corners[0])))
        self.triangles(material, [(corners[i], n, uv[i]) for i in range(4)], [(0, 1, 2), (0, 2, 3)], colour, place)

    def box(self, centre, size, colour, material=PAINT, place=None, faces="all"):
        """A box of `size` (x, y, z) around `centre`; `faces` may leave some out ("-y" skips the
        bottom one: most boxes stand on something and nobody sees under them)."""
        hx, hy, hz = size[0] / 2, size[1] / 2, size[2] / 2
        cx, cy, cz = centre
        skip = set() if faces == "all" else set(faces.split(","))
        sides = [("+z", (0, 0, hz), (hx, 0, 0), (0, hy, 0)), ("-z", (0, 0, -hz), (-hx, 0, 0), (0, hy, 0)),
                 ("+x", (hx, 0, 0), (0, 0, -hz), (0, hy, 0)), ("-x", (-hx, 0, 0), (0, 0, hz), (0, hy, 0)),
                 ("+y", (0, hy, 0), (hx, 0, 0), (0, 0, -hz)), ("-y", (0, -hy, 0), (hx, 0, 0), (0, 0, hz))]
        for key, c, u, v in sides:
            if key in skip:
                continue
            c = (c[0] + cx, c[1] + cy, c[2] + cz)
            # u x v points outward: seen from outside the corners run counter-clockwise.
            corners = [sub(sub(c, u), v), sub(add(c, u), v), add(add(c, u), v), add(sub(c, u), v)]
            self.quad(corners, colour, material, place)

    def frustum(self, centre, r_bottom, r_top, height, colour, segments=12, axis="y", material=PAINT,
                place=None, caps=(True, True), smooth=True):
        """A cylinder (equal radii) or a cone's frustum along `axis`, `height` long around
        `centre`; `caps` says which ends are closed (bottom, top)."""
        verts, tris = [], []
        h = height / 2
        slope = (r_bottom - r_top) / height if height else 0
        for k in range(segments + 1):
            a = 2 * math.pi * k / segments
            ca, sa = math.cos(a), math.sin(a)
            n = norm((ca, slope, sa))
            verts.append(((r_bottom * ca, -h, r_bottom * sa), n, (k / segments, 0)))
            verts.append(((r_top * ca, h, r_top * sa), n, (k / segments, 1)))
        for k in range(segments):
            i = 2 * k
            tris += [(i, i + 1, i + 3), (i, i + 3, i + 2)]
        if not smooth:
            # Flat sides: each face its own vertices with the face's normal.
            flat_v, flat_t = [], []
            for a, b, c in tris:
                pa, pb, pc = verts[a][0], verts[b][0], verts[c][0]
                n = norm(cross(sub(pb, pa), sub(pc, pa)))
                base = len(flat_v)
                flat_v += [(pa, n, verts[a][2]), (pb, n, verts[b][2]), (pc, n, verts[c][2])]
                flat_t.append((base, base + 1, base + 2))
            verts, tris = flat_v, flat_t
        for end, (y, r, up) in enumerate(((-h, r_bottom, -1), (h, r_top, 1))):
            if not caps[end] or r <= 0:
                continue
            base = len(verts)
            verts.append(((0, y, 0), (0, up, 0), (0.5, 0.5)))
            for k in range(segments):
                a = 2 * math.pi * k / segments
                verts.append(((r * math.cos(a), y, r * math.sin(a)), (0, up, 0),
                              (0.5 + 0.5 * math.cos(a), 0.5 + 0.5 * math.sin(a))))
            for k in range(segments):
                a, b = base + 1 + k, base + 1 + (k + 1) % segments
                tris.append((base, b, a) if up > 0 else (base, a, b))
        self._placed(verts, tris, centre, axis, colour, material, place)

    def cylinder(self, centre, radius, height, colour, **kw):
        self.frustum(centre, radius, radius, height, colour, **kw)

    def sphere(self, centre, radii, colour, rings=8, segments=12, material=PAINT, place=None, lower=True):
        """An ellipsoid of half axes `radii` (a number for a ball); `lower` False leaves out the
        bottom half (a dome, a bush sitting on the ground)."""
        if not isinstance(radii, (tuple, list)):
            radii = (radii, radii, radii)
        verts, tris = [], []
        last = rings if lower else rings // 2  # rows run from the top (phi 0) down
        for r in range(0, last + 1):
            phi = math.pi * r / rings
            for s in range(segments + 1):
                th = 2 * math.pi * s / segments
                d = (math.sin(phi) * math.cos(th), math.cos(phi), math.sin(phi) * math.sin(th))
                p = (d[0] * radii[0], d[1] * radii[1], d[2] * radii[2])
                n = norm((d[0] / radii[0], d[1] / radii[1], d[2] / radii[2]))
                verts.append((p, n, (s / segments, 1 - r / rings)))
        row = segments + 1
        for r in range(last):
            for s in range(segments):
                a = r * row + s
                b = a + row
                tris += [(a, a + 1, b), (a + 1, b + 1, b)]
        self._placed(verts, tris, centre, "y", colour, material, place)

    def extrude(self, outline, depth, colour, centre=(0, 0, 0), axis="z", material=PAINT, place=None):
        """A prism: a convex outline of (u, v) points counter-clockwise in the plane across
        `axis`, pushed `depth` along it around `centre` (a roof's gable, a platform's edge)."""
        verts, tris = [], []
        h = depth / 2
        n_pts = len(outline)
        # Ends.
        for end, w, sign in ((0, -h, -1), (1, h, 1)):
            base = len(verts)
            for u, v in outline:
                verts.append(((u, v, w), (0, 0, sign), (u, v)))
            for k in range(1, n_pts - 1):
                tris.append((base, base + k + 1, base + k) if sign < 0 else (base, base + k, base + k + 1))
        # Sides, each flat.
        for k in range(n_pts):
            (u0, v0), (u1, v1) = outline[k], outline[(k + 1) % n_pts]
            n = norm((v1 - v0, -(u1 - u0), 0))
            base = len(verts)
            verts += [((u0, v0, -h), n, (0, 0)), ((u1, v1, -h), n, (1, 0)), ((u1, v1, h), n, (1, 1)),
                      ((u0, v0, h), n, (0, 1))]
            tris += [(base, base + 1, base + 2), (base, base + 2, base + 3)]
        self._placed(verts, tris, centre, axis, colour, material, place, outline_axes=True)

    def _placed(self, verts, tris, centre, axis, colour, material, place, outline_axes=False):
        # Shapes are built along y (or, for outlines, across z); turn them onto `axis`.
        if outline_axes:
            turn = {"z": IDENTITY, "x": quat_axis("y", 90), "y": quat_axis("x", -90)}[axis]
        else:
            turn = {"y": IDENTITY, "x": quat_axis("z", -90), "z": quat_axis("x", 90)}[axis]
        at, rot = place if place else ((0, 0, 0), IDENTITY)
        full_rot = quat_mul(rot, turn)
        full_at = add(rotate(rot, centre), at)
        self.triangles(material, verts, tris, colour, (full_at, full_rot))

    def extend(self, other, place=None):
        """Adds another mesh's triangles, placed, keeping their colours and materials."""
        at, rot = place if place else ((0, 0, 0), IDENTITY)
        for material, (ps, ns, cs, uvs, idx) in other.groups.items():
            g = self._group(material)
            base = len(g[0])
            for p, n, c, uv in zip(ps, ns, cs, uvs):
                g[0].append(add(rotate(rot, p), at))
                g[1].append(norm(rotate(rot, n)))
                g[2].append(c)
                g[3].append(uv)
            for a, b, d in idx:
                g[4].append((base + a, base + b, base + d))

    def triangle_count(self):
        return sum(len(g[4]) for g in self.groups.values())


# --- nodes, clips and the file ----------------------------------------------------------------

class Node:
    def __init__(self, name, mesh=None, at=(0, 0, 0), rotation=IDENTITY, scale=(1, 1, 1), children=()):
        self.name = name
        self.mesh = mesh
        self.at = tuple(at)
        self.rotation = tuple(rotation)
        self.scale = tuple(scale)
        self.children = list(children)


class Clip:
    """An animation clip: channels of (node name, "translation" | "rotation" | "scale", times,
    values in the game's axes, "LINEAR" or "STEP")."""

    def __init__(self, name):
        self.name = name
        self.channels = []

    def channel(self, node, path, times, values, interpolation="LINEAR"):
        self.channels.append((node, path, list(times), [tuple(v) for v in values], interpolation))
        return self


def _r(x):
    # Rounded, so that tiny differences of floating point never change the bytes written.
    v = round(float(x), 5)
    return 0.0 if v == 0 else v


def _to_gltf_vec(v):
    return (_r(-v[0]), _r(v[1]), _r(v[2]))


def _to_gltf_quat(q):
    w, x, y, z = q
    # glTF writes x y z w; mirroring x keeps the x part and turns the others.
    return (_r(x), _r(-y), _r(-z), _r(w))


class Writer:
    def __init__(self):
        self.bin = bytearray()
        self.doc = {"asset": {"version": "2.0", "generator": "stopline tools/gltf_kit.py"},
                    "buffers": [], "bufferViews": [], "accessors": [], "meshes": [], "materials": [],
                    "nodes": [], "scenes": [{"nodes": []}], "scene": 0}
        self.material_index = {}

    def _view(self, data, target=None):
        while len(self.bin) % 4:
            self.bin.append(0)
        view = {"buffer": 0, "byteOffset": len(self.bin), "byteLength": len(data)}
        if target:
            view["target"] = target
        self.bin += data
        self.doc["bufferViews"].append(view)
        return len(self.doc["bufferViews"]) - 1

    def _accessor(self, fmt, items, component, kind, target=34962, normalized=False, bounds=False):
        data = b"".join(struct.pack("<" + fmt, *it) if isinstance(it, tuple) else struct.pack("<" + fmt, it)
                        for it in items)
        acc = {"bufferView": self._view(data, target), "componentType": component, "count": len(items), "type": kind}
        if normalized:
            acc["normalized"] = True
        if bounds:
            acc["min"] = [min(it[i] for it in items) for i in range(3)]
            acc["max"] = [max(it[i] for it in items) for i in range(3)]
        self.doc["accessors"].append(acc)
        return len(self.doc["accessors"]) - 1

    def material(self, m):
        if m.name in self.material_index:
            return self.material_index[m.name]
        d = {"name": m.name, "pbrMetallicRoughness": {"baseColorFactor": [_r(c) for c in m.colour],
                                                      "metallicFactor": 0.0, "roughnessFactor": 0.9}}
        if m.emissive:
            d["emissiveFactor"] = [_r(c) for c in m.emissive[:3]]
        if m.two_sided:
            d["doubleSided"] = True
        if m.colour[3] < 1:
            d["alphaMode"] = "BLEND"
        if m.texture:
            self.doc.setdefault("images", []).append(
                {"bufferView": self._view(m.texture), "mimeType": "image/png"})
            self.doc.setdefault("textures", []).append({"source": len(self.doc["images"]) - 1})
            d["pbrMetallicRoughness"]["baseColorTexture"] = {"index": len(self.doc["textures"]) - 1}
        self.doc["materials"].append(d)
        self.material_index[m.name] = len(self.doc["materials"]) - 1
        return self.material_index[m.name]

    def mesh(self, mesh, materials):
        prims = []
        for name in sorted(mesh.groups, key=lambda n: (n != PAINT, n)):
            ps, ns, cs, uvs, idx = mesh.groups[name]
            if not idx:
                continue
            mat = materials[name]
            attrs = {
                "POSITION": self._accessor("3f", [_to_gltf_vec(p) for p in ps], 5126, "VEC3", bounds=True),
                "NORMAL": self._accessor("3f", [_to_gltf_vec(n) for n in ns], 5126, "VEC3"),
                "COLOR_0": self._accessor("4B", [tuple(max(0, min(255, int(round(c * 255)))) for c in col)
                                                 for col in cs], 5121, "VEC4", normalized=True),
            }
            if mat.texture:
                attrs["TEXCOORD_0"] = self._accessor("2f", [(_r(u), _r(1 - v)) for u, v in uvs], 5126, "VEC2")
            flat = [i for a, b, c in idx for i in (a, c, b)]  # mirrored: wound the other way
            big = len(ps) > 65535
            indices = self._accessor("I" if big else "H", flat, 5125 if big else 5123, "SCALAR", target=34963)
            prims.append({"attributes": attrs, "indices": indices, "material": self.material(mat)})
        self.doc["meshes"].append({"name": mesh.name, "primitives": prims})
        return len(self.doc["meshes"]) - 1

    def node(self, n, materials, meshes):
        d = {"name": n.name}
        if n.mesh is not None:
            if id(n.mesh) not in meshes:
                meshes[id(n.mesh)] = self.mesh(n.mesh, materials)
            d["mesh"] = meshes[id(n.mesh)]
        if any(n.at):
            d["translation"] = list(_to_gltf_vec(n.at))
        if n.rotation != IDENTITY:
            d["rotation"] = list(_to_gltf_quat(n.rotation))
        if n.scale != (1, 1, 1):
            d["scale"] = [_r(s) for s in n.scale]
        self.doc["nodes"].append(d)
        index = len(self.doc["nodes"]) - 1
        kids = [self.node(c, materials, meshes) for c in n.children]
        if kids:
            self.doc["nodes"][index]["children"] = kids
        return index

    def clip(self, clip, names):
        samplers, channels = [], []
        for node, path, times, values, interp in clip.channels:
            if path == "translation":
                vals = [_to_gltf_vec(v) for v in values]
                fmt, kind = "3f", "VEC3"
            elif path == "rotation":
                vals = [_to_gltf_quat(v) for v in values]
                fmt, kind = "4f", "VEC4"
            else:
                vals = [tuple(_r(x) for x in v) for v in values]
                fmt, kind = "3f", "VEC3"
            t = self._accessor("f", [_r(x) for x in times], 5126, "SCALAR", target=None)
            self.doc["accessors"][t]["min"] = [_r(min(times))]
            self.doc["accessors"][t]["max"] = [_r(max(times))]
            v = self._accessor(fmt, vals, 5126, kind, target=None)
            samplers.append({"input": t, "output": v, "interpolation": interp})
            channels.append({"sampler": len(samplers) - 1, "target": {"node": names[node], "path": path}})
        self.doc.setdefault("animations", []).append({"name": clip.name, "samplers": samplers, "channels": channels})


def models_folder(argv, kind):
    """Where a model script writes its models: content/resources/Models/`kind` of the content folder
    named after `--content` on its command line, else of the content folder beside the tools."""
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
    if "--content" in argv:
        at = argv.index("--content")
        if at + 1 >= len(argv) or not os.path.isdir(argv[at + 1]):
            sys.exit("%s: --content needs a folder that exists" % os.path.basename(argv[0]))
        root = argv[at + 1]
    return os.path.join(root, "resources", "Models", kind)


def write_glb(path, roots, materials, clips=()):
    """Writes the node trees `roots` (Nodes) with `materials` (Material by name; "paint" is
    added when missing) and `clips` as one .glb file."""
    materials = dict(materials)
    materials.setdefault(PAINT, Material(PAINT))
    w = Writer()
    meshes = {}
    for r in roots:
        w.doc["scenes"][0]["nodes"].append(w.node(r, materials, meshes))
    names = {}
    for i, n in enumerate(w.doc["nodes"]):
        names.setdefault(n["name"], i)
    for c in clips:
        w.clip(c, names)
    for key in ("materials", "meshes"):
        if not w.doc[key]:
            del w.doc[key]
    while len(w.bin) % 4:
        w.bin.append(0)
    w.doc["buffers"] = [{"byteLength": len(w.bin)}]
    text = json.dumps(w.doc, separators=(",", ":")).encode()
    while len(text) % 4:
        text += b" "
    out = struct.pack("<4sII", b"glTF", 2, 12 + 8 + len(text) + 8 + len(w.bin))
    out += struct.pack("<I4s", len(text), b"JSON") + text
    out += struct.pack("<I4s", len(w.bin), b"BIN\x00") + bytes(w.bin)
    with open(path, "wb") as f:
        f.write(out)
    return len(out)


def png(width, height, pixel):
    """A PNG of RGBA pixels from `pixel(x, y)` (y from the top), for a model's own texture."""
    rows = b"".join(b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))
