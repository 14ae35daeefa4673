"""The ground of a level, for make_levels.py: two height fields written as the engine's `Terrain`
(engine/render/terrain.hpp). A fine one follows the line in cells of FINE_CELL metres, so that the
edges of its embankments and cuttings read; a coarse one reaches out to the distant hills and has a
hole where the fine one lies, whose edge it meets point for point.

The ground is made in layers, each later one winning where they meet:
  the natural ground: gentle rolling country from seeded smooth noise ("roll", "roll_size"), an
    optional valley side rising from the line ("valley"), and the distant hills, which rise from
    HILLS_FROM metres off the line ("hills", "hills_size"); the description's own hills and a ridge
    across every tunnel, into which the tunnel's hill of three ellipsoids is set;
  pads: level ground under every house and a shallow hollow for every pond;
  the formation: within FLAT metres of every rail (the main line, the junctions' branches and
    spurs) the ground lies BED under the nearest rail's top, just under the ballast, whatever
    height the line has climbed to, and meets the natural ground over a slope of 1 in 2: an
    embankment where that is lower, a cutting where it is higher, within REACH of the rails;
  stations: level at STATION_Y under their stop's rails around every stop, from the platform's far
    end to past the house.
The paint follows the same layers: grass, dry grass in patches, woods on the distant hills, bare
soil on the formation and in fresh cuttings, gravel at the stations; fields and the goods yards
are painted rectangles.

`surface_height` answers the height of the drawn surface exactly as the engine does (the same
split of each cell into two triangles), so that what the generator stands on the ground stands on
what is drawn."""
import math
import random

FINE_CELL = 6              # metres: the formation's edges still read, and its triangles are the frame's dearest
FINE_FAR_STEP = 4          # the fine ground's stand-in: cells of 24 m
FINE_DETAIL = 70           # from here on a fine chunk draws its stand-in
FINE_MARGIN = 60           # the fine ground reaches this far past every rail: beyond its cuttings
FEATURE_MARGIN = 45        # and this far past every pond and field
SECTION = 256              # it is laid in lengths of this along z, each as wide as its line needs
COARSE_CELL = 32
COARSE_FAR_STEP = 2        # the coarse ground's stand-in: cells of 64 m
COARSE_DETAIL = 700
COARSE_CHUNK = 256
OUTER_MARGIN = 1200        # the coarse ground reaches this far past every rail: beyond any haze
SEAM_BLEND = 48            # over this band inside its edge the fine ground turns into the coarse

BALLAST_BOTTOM = -0.25     # the track's ballast bed (engine/render/track_mesh.cpp)
BALLAST_HALF_WIDTH = 1.6
BED = BALLAST_BOTTOM + 0.01  # the formation: the ballast's lower edge is in the ground
STATION_Y = -0.02          # just under the boxes that stand on the rails' level: platforms, houses, yards
BANK = 0.5                 # every slope made by the formation and the pads rises 1 in 2
# Flat far enough out that no cell under the ballast has a corner on the slope.
FLAT = BALLAST_HALF_WIDTH + FINE_CELL * math.sqrt(2) + 0.3
CESS = 3.6                 # bare soil beside the ballast, up to this far from a rail
REACH = 70                 # the formation's slopes are followed this far from a rail
HILLS_FROM, HILLS_TO = 250, 700
# A station's level ground in the stop's own frame (x to the right of the line, z along it from
# the stop zone's front): from behind the platform's far end to past the station house, from behind
# the house to beyond the goods yard.
STATION_PAD = ((-16, 18), (-62, 18))
YARD = ((5, 17), (-34, -6))
TUNNEL_RIDGE_ABOVE = 9     # the ridge a tunnel runs through rises this far above its bore's roof

GRASS, DRY, SOIL, GRAVEL, WOODS = range(5)
PALETTE_KEYS = ("grass", "dry", "soil", "gravel", "woods")
DEFAULT_PALETTE = {"grass": [0.34, 0.56, 0.25, 1], "dry": [0.56, 0.58, 0.3, 1], "soil": [0.5, 0.42, 0.32, 1],
                   "gravel": [0.47, 0.45, 0.41, 1], "woods": [0.2, 0.36, 0.18, 1], "rock": [0.5, 0.47, 0.43, 1],
                   "yard": [0.6, 0.58, 0.54, 1]}


class TerrainError(Exception):
    pass


def smoothstep(a, b, x):
    t = min(1.0, max(0.0, (x - a) / (b - a)))
    return t * t * (3 - 2 * t)


class Noise:
    """Smooth value noise from -1 to 1 over a seeded lattice, and sums of its octaves."""

    def __init__(self, seed):
        rng = random.Random(seed)
        self.values = [rng.uniform(-1, 1) for _ in range(256)]
        perm = list(range(256))
        rng.shuffle(perm)
        self.perm = perm + perm

    def at(self, x, z):
        i, j = math.floor(x), math.floor(z)
        fx, fz = x - i, z - j
        fx = fx * fx * fx * (fx * (fx * 6 - 15) + 10)
        fz = fz * fz * fz * (fz * (fz * 6 - 15) + 10)
        p, v = self.perm, self.values
        i &= 255
        j &= 255
        a, b = p[i], p[i + 1]
        v00, v10 = v[p[a + j]], v[p[b + j]]
        v01, v11 = v[p[a + j + 1]], v[p[b + j + 1]]
        top = v00 + (v10 - v00) * fx
        bottom = v01 + (v11 - v01) * fx
        return top + (bottom - top) * fz

    def fbm(self, x, z, octaves=3):
        total, amp, norm = 0.0, 1.0, 0.0
        for k in range(octaves):
            # Each octave turned and shifted, so that the lattice's rows never line up.
            total += amp * self.at(x * 0.8 - z * 0.6 + 17.3 * k, x * 0.6 + z * 0.8 - 9.1 * k)
            norm += amp
            amp *= 0.5
            x, z = x * 2.03, z * 2.03
        return total / norm


class Grid:
    """A height field as the engine draws it: points `cell` apart from `origin` (x, z), `columns`
    along x and `rows` along z, heights row by row; cells whose middle lies in one of `holes`
    (rectangles by their lower and upper corners) are not drawn."""

    def __init__(self, origin, cell, columns, rows, holes=()):
        self.ox, self.oz = origin
        self.cell, self.columns, self.rows = cell, columns, rows
        self.holes = list(holes)
        self.h = [0.0] * (columns * rows)

    def point(self, i, j):
        return self.ox + i * self.cell, self.oz + j * self.cell

    def covers(self, x, z):
        fx, fz = (x - self.ox) / self.cell, (z - self.oz) / self.cell
        return 0 <= fx <= self.columns - 1 and 0 <= fz <= self.rows - 1

    def in_hole(self, x, z):
        return any(x0 <= x <= x1 and z0 <= z <= z1 for (x0, z0), (x1, z1) in self.holes)


def split_first_to_opposite(h00, h10, h01, h11):
    """The engine's rule (terrain.cpp): a cell is split along the diagonal whose ends lie closer
    in height, two diagonals within 1 mm counting as alike."""
    return abs(h00 - h11) <= abs(h10 - h01) + 1e-3


def surface_height(grid, x, z):
    """The height of the drawn surface at (x, z), or None off the grid or in its hole."""
    fx, fz = (x - grid.ox) / grid.cell, (z - grid.oz) / grid.cell
    if not (0 <= fx <= grid.columns - 1 and 0 <= fz <= grid.rows - 1):
        return None
    i, j = min(int(fx), grid.columns - 2), min(int(fz), grid.rows - 2)
    if grid.in_hole(grid.ox + (i + 0.5) * grid.cell, grid.oz + (j + 0.5) * grid.cell):
        return None
    u, v = fx - i, fz - j
    c = grid.columns
    h00, h10, h01, h11 = grid.h[j * c + i], grid.h[j * c + i + 1], grid.h[(j + 1) * c + i], grid.h[(j + 1) * c + i + 1]
    if split_first_to_opposite(h00, h10, h01, h11):
        return h00 + (h11 - h01) * u + (h01 - h00) * v if v >= u else h00 + (h10 - h00) * u + (h11 - h10) * v
    if u + v <= 1:
        return h00 + (h10 - h00) * u + (h01 - h00) * v
    return h11 + (h01 - h11) * (1 - u) + (h10 - h11) * (1 - v)


def rounded(h):
    """Heights as written: centimetres, and read back as the engine will."""
    return round(h, 2) + 0.0


def segment_distance(px, pz, ax, az, bx, bz):
    ux, uz = bx - ax, bz - az
    t = max(0.0, min(1.0, ((px - ax) * ux + (pz - az) * uz) / (ux * ux + uz * uz)))
    return math.hypot(px - ax - t * ux, pz - az - t * uz)


def rect_distance(x, z, pose, across, along, turn=None):
    """How far (x, z) lies outside a rectangle given in `pose`'s frame; 0 inside. `turn` is the
    pose's (cos, sin), when the caller has it already."""
    c, s = turn or (math.cos(pose.h), math.sin(pose.h))
    dx, dz = x - pose.x, z - pose.z
    r = dx * c - dz * s
    f = dx * s + dz * c
    ox = max(across[0] - r, 0.0, r - across[1])
    oz = max(along[0] - f, 0.0, f - along[1])
    return math.hypot(ox, oz)


def near_rect(grid, pose, across, along, reach):
    """The grid's points, as (k, x, z) row by row, that may lie nearer than `reach` to a rectangle
    given in `pose`'s frame: those within the circle round it, widened by a metre. Every point left
    out lies further than that, so a loop over these alone does what a loop over every point does
    to those nearer than `reach`, in the same order."""
    r = math.hypot(max(-across[0], across[1]), max(-along[0], along[1])) + reach + 1
    i0 = max(0, int(math.floor((pose.x - r - grid.ox) / grid.cell)))
    i1 = min(grid.columns - 1, int(math.ceil((pose.x + r - grid.ox) / grid.cell)))
    j0 = max(0, int(math.floor((pose.z - r - grid.oz) / grid.cell)))
    j1 = min(grid.rows - 1, int(math.ceil((pose.z + r - grid.oz) / grid.cell)))
    for j in range(j0, j1 + 1):
        for i in range(i0, i1 + 1):
            x, z = grid.point(i, j)
            yield j * grid.columns + i, x, z


class Level:
    """What the ground must fit: the rails, the stops, the tunnels and what stands beside the line,
    and the description's relief and palette."""

    def __init__(self, desc, route, rails, stops, tunnels, houses, ponds, fields, bumps):
        self.relief = desc.get("terrain", {})
        self.route = route
        # Each line as (x, z) points along it, and the rails' height at each (level lines are 0).
        self.rails = [[(p[0], p[1]) for p in line] for line in rails]
        self.rail_heights = [[p[2] if len(p) > 2 else 0.0 for p in line] for line in rails]
        self.stops = stops          # the stops' poses, with whether goods stand there
        self.tunnels = tunnels      # (mouth pose, length, bore height)
        self.houses = houses        # (pose turned as the house, w, d)
        self.ponds = ponds          # (x, z, across x, across z)
        self.fields = fields        # (pose, w, d, colour)
        self.bumps = bumps          # (x, z, size)
        seed = desc.get("seed", 1)
        self.roll = Noise(seed * 7 + 1)
        self.lumps = Noise(seed * 7 + 2)
        self.dryness = Noise(seed * 7 + 3)
        palette = dict(DEFAULT_PALETTE)
        palette.update(desc.get("look", {}).get("palette", {}))
        self.palette = palette


def natural(level, x, z, off_line):
    """The ground before the line is laid, `off_line` metres from the nearest rail."""
    r = level.relief
    size = r.get("roll_size", 280)
    h = r.get("roll", 2.0) * level.roll.fbm(x / size, z / size)
    h += r.get("valley", 0.0) * smoothstep(40, HILLS_FROM, off_line)
    hills = r.get("hills", 60.0) * smoothstep(HILLS_FROM, HILLS_TO, off_line)
    if hills:
        hs = r.get("hills_size", 420)
        h += hills * (0.6 + 0.4 * level.lumps.fbm(x / hs, z / hs, 4))
    for bx, bz, size in level.bumps:
        t = math.hypot((x - bx) / size, (z - bz) / (0.8 * size))
        if t < 1:
            h += 0.3 * size * 0.5 * (1 + math.cos(math.pi * t))
    for mouth, length, height in level.tunnels:
        dx, dz = x - mouth.x, z - mouth.z
        along = dx * math.sin(mouth.h) + dz * math.cos(mouth.h)
        aside = dx * math.cos(mouth.h) - dz * math.sin(mouth.h)
        off_middle = abs(along - length / 2)
        rise = (1 - smoothstep(length / 2 + 10, length / 2 + 110, off_middle)) * \
            (1 - 0.4 * smoothstep(60, 400, abs(aside)))
        h += rise * max(0.0, mouth.y + height + 1.5 + TUNNEL_RIDGE_ABOVE - h)
    return h


def natural_paint(level, x, z, off_line):
    """What the untouched ground is painted with."""
    hills = smoothstep(HILLS_FROM, HILLS_TO, off_line)
    if hills > 0.4 and level.lumps.fbm(x / 160, z / 160) > -0.15:
        return WOODS
    return DRY if level.dryness.fbm(x / 90, z / 90) > 0.35 else GRASS


def segment_share(px, pz, ax, az, bx, bz):
    """How far along the segment from a to b the point nearest (px, pz) lies, 0 to 1."""
    ux, uz = bx - ax, bz - az
    return max(0.0, min(1.0, ((px - ax) * ux + (pz - az) * uz) / (ux * ux + uz * uz)))


def line_distances(level, grid, reach):
    """The distance of every grid point to the nearest rail, up to `reach`, and the height of the
    rails at that nearest point (0 where none is in reach)."""
    d = [float(reach)] * (grid.columns * grid.rows)
    y = [0.0] * (grid.columns * grid.rows)
    for line, heights in zip(level.rails, level.rail_heights):
        for (ax, az), (bx, bz), ya, yb in zip(line, line[1:], heights, heights[1:]):
            i0 = max(0, int(math.floor((min(ax, bx) - reach - grid.ox) / grid.cell)))
            i1 = min(grid.columns - 1, int(math.ceil((max(ax, bx) + reach - grid.ox) / grid.cell)))
            j0 = max(0, int(math.floor((min(az, bz) - reach - grid.oz) / grid.cell)))
            j1 = min(grid.rows - 1, int(math.ceil((max(az, bz) + reach - grid.oz) / grid.cell)))
            for j in range(j0, j1 + 1):
                pz = grid.oz + j * grid.cell
                row = j * grid.columns
                for i in range(i0, i1 + 1):
                    px = grid.ox + i * grid.cell
                    e = segment_distance(px, pz, ax, az, bx, bz)
                    if e < d[row + i]:
                        d[row + i] = e
                        y[row + i] = ya + (yb - ya) * segment_share(px, pz, ax, az, bx, bz) if ya != yb else ya
    return d, y


def far_distances(level, grid):
    """The distance of every point of a coarse grid to the line, near enough for the hills."""
    pts = [p for line in level.rails for p in line[::4]]
    out = []
    for j in range(grid.rows):
        for i in range(grid.columns):
            x, z = grid.point(i, j)
            out.append(min(math.hypot(x - px, z - pz) for px, pz in pts))
    return out


def aligned(lo, hi, origin, step):
    return origin + math.floor((lo - origin) / step) * step, origin + math.ceil((hi - origin) / step) * step


def fine_sections(level, ox, oz):
    """Where the fine ground lies: lengths of SECTION metres along z, each as wide as the line in
    it and what stands beside it need, on the coarse stand-in's grid. Each is ((x0, x1), (z0, z1))."""
    step = COARSE_CELL * COARSE_FAR_STEP
    points = [p for line in level.rails for p in line]
    # What must lie on fine ground beside the line: ponds with their banks, houses with their pads.
    extents = [(x - ax / 2 - FEATURE_MARGIN, x + ax / 2 + FEATURE_MARGIN, z - az / 2 - FEATURE_MARGIN,
                z + az / 2 + FEATURE_MARGIN) for x, z, ax, az in level.ponds]
    for pose, w, d, _ in level.fields:
        r = math.hypot(w, d) / 2 + FEATURE_MARGIN
        extents.append((pose.x - r, pose.x + r, pose.z - r, pose.z + r))
    for pose, w, d in level.houses:
        r = math.hypot(w, d) / 2 + FEATURE_MARGIN
        extents.append((pose.x - r, pose.x + r, pose.z - r, pose.z + r))
    z_lo, z_hi = aligned(min(z for _, z in points) - FINE_MARGIN, max(z for _, z in points) + FINE_MARGIN, oz, step)
    out = []
    z0 = z_lo
    while z0 < z_hi:
        z1 = min(z0 + SECTION, z_hi)
        near = [x for x, z in points if z0 - FINE_MARGIN <= z <= z1 + FINE_MARGIN]
        lo, hi = min(near) - FINE_MARGIN, max(near) + FINE_MARGIN
        for a, b, c, e in extents:
            if c < z1 and e > z0:
                lo, hi = min(lo, a), max(hi, b)
        x0, x1 = aligned(lo, hi, ox, step)
        if out and out[-1][0] == (x0, x1):
            out[-1] = ((x0, x1), (out[-1][1][0], z1))
        else:
            out.append(((x0, x1), (z0, z1)))
        z0 = z1
    return out


def build(level):
    """The two grids: (fine, coarse, fine paint, coarse paint, fine patches)."""
    xs = [x for line in level.rails for x, _ in line]
    zs = [z for line in level.rails for _, z in line]
    step = COARSE_CELL * COARSE_FAR_STEP
    ox, ex = aligned(min(xs) - OUTER_MARGIN, max(xs) + OUTER_MARGIN, 0, step)
    oz, ez = aligned(min(zs) - OUTER_MARGIN, max(zs) + OUTER_MARGIN, 0, step)
    sections = fine_sections(level, ox, oz)
    fx0, fx1 = min(a for (a, _), _ in sections), max(b for (_, b), _ in sections)
    fz0, fz1 = sections[0][1][0], sections[-1][1][1]
    # The fine ground's own holes: beside each section, out to the sections' widest.
    fine_holes = []
    for (a, b), (z0, z1) in sections:
        if a > fx0:
            fine_holes.append(((fx0, z0), (a, z1)))
        if b < fx1:
            fine_holes.append(((b, z0), (fx1, z1)))
    coarse = Grid((ox, oz), COARSE_CELL, int(round((ex - ox) / COARSE_CELL)) + 1, int(round((ez - oz) / COARSE_CELL)) + 1,
                  holes=[((a, z0), (b, z1)) for (a, b), (z0, z1) in sections])
    fine = Grid((fx0, fz0), FINE_CELL, int(round((fx1 - fx0) / FINE_CELL)) + 1, int(round((fz1 - fz0) / FINE_CELL)) + 1,
                holes=fine_holes)

    def to_edge(x, z):
        """How far (x, z) lies inside the fine ground's edge; 0 on it or beyond."""
        d = max(0.0, min(x - fx0, fx1 - x, z - fz0, fz1 - z))
        for (a, c), (b, e) in fine_holes:
            across, along = max(a - x, 0.0, x - b), max(c - z, 0.0, z - e)
            # A hole as far as this along either axis is no nearer than the edge already found.
            if across < d and along < d:
                d = min(d, math.hypot(across, along))
        return d

    off_far = far_distances(level, coarse)
    coarse_paint = []
    for j in range(coarse.rows):
        for i in range(coarse.columns):
            x, z = coarse.point(i, j)
            k = j * coarse.columns + i
            coarse.h[k] = rounded(natural(level, x, z, off_far[k]))
            coarse_paint.append(natural_paint(level, x, z, off_far[k]))
    # The fine ground's distance to the line for the hills and valleys: the coarse one's, between
    # its points; near the rails, the exact one.
    off_near, rail_y = line_distances(level, fine, REACH)
    off_coarse = Grid((ox, oz), COARSE_CELL, coarse.columns, coarse.rows)
    off_coarse.h = off_far

    def interpolated(grid, x, z):
        fx, fz = (x - grid.ox) / grid.cell, (z - grid.oz) / grid.cell
        i, j = min(int(fx), grid.columns - 2), min(int(fz), grid.rows - 2)
        u, v = fx - i, fz - j
        c = grid.columns
        a = grid.h[j * c + i] * (1 - u) + grid.h[j * c + i + 1] * u
        b = grid.h[(j + 1) * c + i] * (1 - u) + grid.h[(j + 1) * c + i + 1] * u
        return a * (1 - v) + b * v

    no_hole = Grid((ox, oz), COARSE_CELL, coarse.columns, coarse.rows)
    no_hole.h = coarse.h
    fine_paint, natural_h = [], []
    for j in range(fine.rows):
        for i in range(fine.columns):
            x, z = fine.point(i, j)
            k = j * fine.columns + i
            off = off_near[k] if off_near[k] < REACH else interpolated(off_coarse, x, z)
            h = natural(level, x, z, off)
            # Towards its edge the fine ground becomes the coarse one's surface, which it meets
            # exactly at the edge itself.
            w = 1 - smoothstep(0, SEAM_BLEND, to_edge(x, z))
            if w > 0:
                h = h * (1 - w) + surface_height(no_hole, x, z) * w
            natural_h.append(h)
            fine_paint.append(natural_paint(level, x, z, off))

    heights = list(natural_h)
    # Pads: level ground under the houses, a hollow under each pond whose banks hide the water's
    # rim.
    pads = []
    for pose, w, d in level.houses:
        pads.append(("rect", pose, (-w / 2 - 1.5, w / 2 + 1.5), (-d / 2 - 1.5, d / 2 + 1.5)))
    for x, z, ax, az in level.ponds:
        pads.append(("pond", (x, z, ax / 2, az / 2)))
    # Each pad lies at the natural ground's height at its middle; a pond's a little below.
    untouched = Grid((fx0, fz0), FINE_CELL, fine.columns, fine.rows)
    untouched.h = natural_h
    pad_levels = []
    for pad in pads:
        if pad[0] == "rect":
            pad_levels.append(surface_height(untouched, pad[1].x, pad[1].z))
        else:
            x, z, _, _ = pad[1]
            pad_levels.append(surface_height(untouched, x, z) - 0.4)
    # Each point meets the pads in their order; a house's pad reaches only the points near it.
    every_point = [(k, *fine.point(k % fine.columns, k // fine.columns)) for k in range(len(heights))]
    for pad, y in zip(pads, pad_levels):
        if pad[0] == "rect":
            turn = (math.cos(pad[1].h), math.sin(pad[1].h))
            for k, x, z in near_rect(fine, pad[1], pad[2], pad[3], 40):
                out = rect_distance(x, z, pad[1], pad[2], pad[3], turn)
                if out < 40:
                    heights[k] = min(max(heights[k], y - BANK * out), y + BANK * out)
            continue
        px, pz, a, b = pad[1]
        for k, x, z in every_point:
            r = math.hypot((x - px) / a, (z - pz) / b)
            out = max(0.0, (r - 1) * min(a, b) + 1.5)
            if out < 40:
                heights[k] = min(max(heights[k], y - BANK * out), y + BANK * out)
    # The formation, then the stations over it.
    for k in range(len(heights)):
        d = off_near[k] - FLAT
        if d < REACH - FLAT:
            bed = rail_y[k] + BED
            lo, hi = bed - BANK * max(d, 0.0), bed + BANK * max(d, 0.0)
            # Its slopes must have met the natural ground by the time they end, REACH from the
            # rails; where a raised or lowered line stands too far from it, they would end in a cliff.
            if d > REACH - FLAT - FINE_CELL and not lo - BANK * FINE_CELL <= heights[k] <= hi + BANK * FINE_CELL:
                x, z = fine.point(k % fine.columns, k // fine.columns)
                raise TerrainError("the line stands %.1f m %s the natural ground near x %g, z %g: its %s would "
                                   "reach past %d m from the rails" % (
                                       abs(bed - heights[k]), "above" if bed > heights[k] else "below", x, z,
                                       "embankment" if bed > heights[k] else "cutting", REACH))
            heights[k] = min(max(heights[k], lo), hi)
            if off_near[k] <= CESS:
                fine_paint[k] = SOIL
    for pose, _ in level.stops:
        turn = (math.cos(pose.h), math.sin(pose.h))
        for k, x, z in near_rect(fine, pose, *STATION_PAD, 40):
            out = rect_distance(x, z, pose, *STATION_PAD, turn)
            if out < 40:
                pad = pose.y + STATION_Y
                heights[k] = min(max(heights[k], pad - BANK * out), pad + BANK * out)
                if out == 0:
                    fine_paint[k] = GRAVEL
    fine.h = [rounded(h) for h in heights]
    # Where the fine ground ends, it must lie on the coarse ground's edge.
    for k, h in enumerate(fine.h):
        x, z = fine.point(k % fine.columns, k // fine.columns)
        inside_hole = all(fine.in_hole(x + dx, z + dz) for dx in (-0.01, 0.01) for dz in (-0.01, 0.01))
        if to_edge(x, z) == 0 and not inside_hole:
            if abs(h - surface_height(no_hole, x, z)) > 0.011:
                raise TerrainError("the fine ground does not meet the coarse one at x %g, z %g (%.2f m against %.2f m)"
                                   % (x, z, h, surface_height(no_hole, x, z)))

    patches = []
    for pose, w, d, colour in level.fields:
        patches.append(([pose.x, pose.z, math.degrees(pose.h)], [w, d], colour))
    for pose, goods in level.stops:
        if goods:
            (a0, a1), (f0, f1) = YARD
            centre = pose.along((f0 + f1) / 2, (a0 + a1) / 2)
            patches.append(([centre.x, centre.z, math.degrees(pose.h)], [a1 - a0, f1 - f0], level.palette["yard"]))
    return fine, coarse, fine_paint, coarse_paint, patches


def corners(holes):
    return [list(c) for hole in holes for c in hole]


class Ground:
    """The built ground: its heights where things stand, and the two Terrain objects."""

    def __init__(self, level):
        self.level = level
        self.fine, self.coarse, self.fine_paint, self.coarse_paint, self.patches = build(level)

    def height(self, x, z):
        h = surface_height(self.fine, x, z)
        if h is None:
            h = surface_height(self.coarse, x, z)
        return h if h is not None else 0.0

    def lowest(self, pose, across, along):
        """The lowest ground under a rectangle in `pose`'s frame: where a box stands so that no
        corner of it floats."""
        pts = [pose.along(f, r) for r in (across[0], 0, across[1]) for f in (along[0], 0, along[1])]
        return min(self.height(p.x, p.z) for p in pts)

    def ballast_breaks(self):
        """The first place where the ground comes up through the ballast, as x, z and how far above
        the rails it stands there, or None."""
        for line, heights in zip(self.level.rails, self.level.rail_heights):
            for (ax, az), (bx, bz), ya, yb in zip(line, line[1:], heights, heights[1:]):
                length = math.hypot(bx - ax, bz - az)
                n = max(1, int(length // 1))
                for s in range(n + 1):
                    t = s / n
                    x, z = ax + (bx - ax) * t, az + (bz - az) * t
                    rail = ya + (yb - ya) * t
                    rx, rz = (bz - az) / length, -(bx - ax) / length
                    for side in (-BALLAST_HALF_WIDTH, 0, BALLAST_HALF_WIDTH):
                        h = self.height(x + rx * side, z + rz * side)
                        if h > rail:
                            return x + rx * side, z + rz * side, h - rail
        return None

    def objects(self):
        p = self.level.palette
        colours = [p[key] for key in PALETTE_KEYS]
        common = {"palette": colours, "rock": p["rock"], "rock_slope": [30, 45]}
        fine = dict({"class": "Terrain", "origin": [self.fine.ox, self.fine.oz], "cell": FINE_CELL,
                     "columns": self.fine.columns, "rows": self.fine.rows, "heights": self.fine.h,
                     "paint": self.fine_paint}, **common)
        fine.update({"chunk": 64, "far_step": FINE_FAR_STEP, "far_lowest": True, "detail_distance": FINE_DETAIL,
                     # The coarse ground's stand-in leaves gaps as deep as its cells' spread.
                     "skirt": 2})
        if self.fine.holes:
            fine["holes"] = corners(self.fine.holes)
        if self.patches:
            fine["patches"] = [[round(v, 4) for v in c] for c, _, _ in self.patches]
            fine["patch_sizes"] = [s for _, s, _ in self.patches]
            fine["patch_colours"] = [c for _, _, c in self.patches]
        coarse = dict({"class": "Terrain", "origin": [self.coarse.ox, self.coarse.oz], "cell": COARSE_CELL,
                       "columns": self.coarse.columns, "rows": self.coarse.rows, "heights": self.coarse.h,
                       "paint": self.coarse_paint, "holes": corners(self.coarse.holes)}, **common)
        coarse.update({"chunk": COARSE_CHUNK, "far_step": COARSE_FAR_STEP, "detail_distance": COARSE_DETAIL, "skirt": 4})
        return [{"name": "Terrainnear", "components": [fine]}, {"name": "Terrainfar", "components": [coarse]}]
