#!/usr/bin/env python3
"""Writes the generated arena templates in content/prefabs/chunks/ and the level data that uses them.

The four hand-made fight arenas (FightChunk1-4), RunnerChunk and BonusChunk stay as they are; this
script composes more arenas from the same pieces: a gate layout, a tower layout and what stands in
the lane (obstacles, hazards, a pushable block). Each arena below is one line of the tables
ARENAS, RUNNERS and BONUSES; run the script after changing a line and check in what it writes
(`varnock check` validates the result).

    python3 scripts/gen_chunks.py [CONTENT_DIR]
"""
import copy
import json
import os
import sys

CONTENT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "content")
CHUNKS = os.path.join(CONTENT, "prefabs", "chunks")
LEVEL = os.path.join(CONTENT, "assets", "level")


def load(name):
    with open(os.path.join(CHUNKS, name + ".json")) as f:
        return json.load(f)["root"]


def child(root, **match):
    for c in root["children"]:
        if all(c.get(k) == v for k, v in match.items()):
            return c
    raise KeyError(match)


# Pieces taken from the hand-made arenas, so the generated ones look the same.
FIGHT1 = load("FightChunk1")
FIGHT2 = load("FightChunk2")
RUNNER = load("RunnerChunk")
BONUS = load("BonusChunk")
BANNER = child(FIGHT1, name="Banner")
SPAWN_PAD = child(FIGHT1, name="Spawn Pad")
SURPRISE = child(FIGHT2, id="surprise")
ARROW = child(RUNNER, name="Arrow")
FINISH = child(RUNNER, name="Finish Square")
GOLD_PAD = child(BONUS, name="Spawn Pad")


def at(node, x, y, z, **extra):
    n = copy.deepcopy(node)
    n.setdefault("transform", {})["position"] = [x, y, z]
    n.update(extra)
    return n


def prefab(name, x, z, node_id=None, rotation=None, label=None):
    n = {"prefab": name}
    if node_id:
        n["id"] = node_id
    if label:
        n["name"] = label
    n["transform"] = {"position": [x, 0, z]}
    if rotation is not None:
        n["transform"]["rotation"] = [0, rotation, 0]
    return n


def banners(z):
    return [at(BANNER, -6.4, 0, z), at(BANNER, 6.4, 0, z)]


def surprise(prefix, x, z):
    """A surprise gate built in place; its candidates get ids starting with prefix."""
    s = copy.deepcopy(SURPRISE)
    s["id"] = prefix
    s["transform"]["position"] = [x, 0, z]
    text = json.dumps(s)
    for old, new in (("surpriseZone", prefix + "Zone"), ("surpriseLook", prefix + "Look"),
                     ("surpriseX2", prefix + "X2"), ("surpriseX3", prefix + "X3"), ("surpriseX5", prefix + "X5")):
        text = text.replace('"' + old + '"', '"' + new + '"')
    return json.loads(text), [prefix, prefix + "X2", prefix + "X3", prefix + "X5"]


# Gate layouts: list of (kind, x, z); kind is X2, X3, X5 or ? (a surprise gate).
# "shuffle" deals the multipliers of the plain gates out at random when the arena is shown.
GATES = {
    "mid2": [("X2", 0, 10)],
    "mid3": [("X3", 0, 10)],
    "pair23": [("X2", -3, 10), ("X3", 3, 10)],
    "pair32": [("X3", -3, 10), ("X2", 3, 10)],
    "pair22": [("X2", -3, 10), ("X2", 3, 10)],
    "mid2side5": [("X2", 0, 10), ("X5", -4, 20)],
    "surpL": [("?", -3, 10), ("X2", 3, 10)],
    "surpR": [("X2", -3, 10), ("?", 3, 10)],
    "surpMid": [("?", 0, 10)],
    "rows": [("X2", -3, 8), ("X2", 3, 8), ("X3", 0, 16)],
    "rowsSurp": [("X2", -3, 8), ("X3", 3, 8), ("?", 0, 17)],
    "ladder": [("X2", 0, 8), ("X3", -3, 15), ("X3", 3, 15)],
    "behind5": [("X2", -4, 10), ("X2", 4, 10), ("X5", 0, 19)],
    "behind5L": [("X3", 3, 10), ("X5", -3, 19)],
    "pair25": [("X2", -3, 9), ("X5", 3, 9)],  # FightChunk4, made by hand
}

# Tower layouts: (size, x, z) on the round base beyond the walkway (its centre 37 units in).
TOWERS = {
    "one": [("Small", 0, 38)],
    "oneMedium": [("Medium", 0, 38.5)],
    "pairSmall": [("Small", -3, 37), ("Small", 3, 37)],
    "mediumFlank": [("Medium", 0, 38.5), ("Small", -4, 36)],
    "twoMedium": [("Medium", -3, 37), ("Medium", 3, 37)],
    "twinPlus": [("Medium", -3, 37), ("Medium", 3, 37), ("Small", 0, 40.5)],
    "largeGuard": [("Large", 0, 39.5), ("Small", -3.5, 35.5), ("Small", 3.5, 35.5)],
    "line": [("Medium", -4, 38), ("Large", 0, 39.5), ("Medium", 4, 38)],
    "fortress": [("Medium", -4, 38), ("Large", 0, 39.5), ("Medium", 4, 38), ("Small", 0, 34.5)],
    "largeSolo": [("Large", 0, 39.5)],
    "largePair": [("Large", -3, 38.5), ("Large", 3, 38.5)],
}

# What stands in the lane: (kind, x, z). Breakable and Killer are obstacles the allies meet (listed
# among the effectors), Swing and Sweeper the hazards, Push the pushable block.
LANE = {
    "": [],
    "push": [("Push", 0, 18)],
    "breakMid": [("Break", 0, 14)],
    "breakL": [("Break", -3, 14)],
    "killStagger": [("Killer", -3.5, 14), ("Killer", 3.5, 22)],
    "killSides": [("Killer", -4.8, 20), ("Killer", 4.8, 20)],
    "killCentre": [("Killer", -2.6, 16)],
    "swing": [("Swing", 0, 15)],
    "swingHigh": [("Swing", 0, 22)],
    "sweeper": [("Sweeper", -5.6, 20)],
    "pushSwing": [("Push", 0, 20), ("Swing", 0, 13)],
    "pushKill": [("Push", 0, 21), ("Killer", -2.6, 14)],
    "breakSweeper": [("Break", 0, 14), ("Sweeper", -5.6, 22)],
    "killSwing": [("Killer", 2.6, 23), ("Swing", 0, 14)],
}

# name: (category, gates, shuffle, towers, lane, why)
ARENAS = [
    # First arenas: one gate in the middle lane, one or two small towers. Firing straight ahead wins.
    ("IntroGate", "Intro", "mid2", False, "one", "", "one x2 gate straight ahead, one small tower: the first arena of the game"),
    ("IntroTriple", "Intro", "mid3", False, "pairSmall", "", "a x3 straight ahead against two small towers"),
    ("IntroBlock", "Intro", "mid2", False, "oneMedium", "push", "the pushable block in the middle, won by whoever fires at it"),
    ("IntroSurprise", "Intro", "surpMid", False, "one", "", "the first surprise gate, in the middle lane"),
    ("IntroSwing", "Intro", "mid3", False, "mediumFlank", "swingHigh", "a slow swinging hazard beyond a x3 gate"),
    # Choices: two gates side by side.
    ("ChoicePair", "Choices", "pair23", False, "mediumFlank", "", "x2 left, x3 right: aim for the better one"),
    ("ChoiceMirror", "Choices", "pair32", False, "twoMedium", "", "the same choice mirrored, two medium towers"),
    ("ChoiceShuffle", "Choices", "pair23", True, "twinPlus", "", "x2 and x3 dealt at random: read the labels"),
    ("ChoiceRows", "Choices", "rows", False, "twoMedium", "", "two x2 side by side, a x3 behind them in the middle: two gates for one burst"),
    ("ChoiceLadder", "Choices", "ladder", False, "twinPlus", "killSides", "x2 then x3 left or right, killing blocks past them"),
    # Surprises.
    ("SurpriseLeft", "Surprises", "surpL", False, "twinPlus", "", "a gamble on the left, a sure x2 on the right"),
    ("SurpriseRight", "Surprises", "surpR", False, "largeGuard", "", "the gamble on the right, a large tower behind"),
    ("SurpriseRows", "Surprises", "rowsSurp", False, "line", "", "two gates, then a surprise gate in the middle"),
    ("SurpriseSweep", "Surprises", "surpL", False, "mediumFlank", "sweeper", "the gamble lies on the sweeper's side"),
    ("SurpriseSwing", "Surprises", "surpR", False, "twoMedium", "swing", "a swinging hazard guards both lanes"),
    # Obstacles: blocks to break, blocks that kill.
    ("BreakThrough", "Obstacles", "behind5", False, "largeGuard", "breakMid", "a breakable block guards a x5"),
    ("BreakLeft", "Obstacles", "behind5L", False, "twinPlus", "breakL", "the x5 behind a block on the left, a x3 open on the right"),
    ("KillerStagger", "Obstacles", "pair23", True, "line", "killStagger", "killing blocks staggered past a random pair"),
    ("KillerGauntlet", "Obstacles", "pair22", False, "fortress", "killSides", "two x2, killing blocks against both rails: a burst spread wide loses its edges"),
    ("KillerCentre", "Obstacles", "surpL", False, "largeGuard", "killCentre", "a killing block just left of the middle lane: take a gate, never the gap"),
    # Hazards.
    ("SwingLane", "Hazards", "pair23", False, "twinPlus", "swing", "a swing across both lanes past the gates"),
    ("SweepLeft", "Hazards", "pair32", False, "line", "sweeper", "the sweeper on the x3's side"),
    ("SwingKill", "Hazards", "pair23", True, "fortress", "killSwing", "a swing, then a killing block just right of the middle lane"),
    ("SweepBreak", "Hazards", "behind5", False, "largePair", "breakSweeper", "the breakable x5 under the sweeper's reach"),
    # Pushable blocks.
    ("PushChoice", "Pushers", "pair23", False, "twoMedium", "push", "a block to push past the choice"),
    ("PushSwing", "Pushers", "pair32", True, "line", "pushSwing", "a swing, then a block to push"),
    ("PushKill", "Pushers", "surpL", False, "largeGuard", "pushKill", "a killing block just left of the middle, the block to push beyond it"),
    ("PushFortress", "Pushers", "rows", False, "fortress", "push", "two rows of gates and a block before four towers"),
    # Fortresses: the closers, many or big towers.
    ("FortressLine", "Fortresses", "rows", False, "fortress", "", "four towers, three gates on the way"),
    ("FortressPair", "Fortresses", "mid2side5", False, "largePair", "", "two large towers; a x5 off to the side for the one who aims"),
    ("FortressSolo", "Fortresses", "behind5", True, "largeSolo", "breakMid", "one large tower behind a block and a x5"),
]

RUNNERS = [
    # name: static spawners (x, z), why
    ("RunnerChunk2", [(0, 14), (-3, 26), (3, 26)], "one crowd straight ahead, two side by side"),
    ("RunnerChunk3", [(-3, 12), (3, 20), (-3, 28), (3, 36)], "four crowds zig-zagging up the lane"),
    ("RunnerChunk4", [(0, 12), (0, 24), (0, 36)], "three crowds in the middle lane"),
]

BONUSES = [
    # name: chests (x, z), why
    ("BonusChunk2", [(-4, 10), (0, 10), (4, 10), (-2, 20), (2, 20), (0, 28)], "a row of three, then a pair and one in the middle"),
    ("BonusChunk3", [(0, 10), (0, 16), (0, 22), (0, 28), (-4, 19), (4, 19)], "a column of four straight ahead and two on the flanks"),
]


# How hard each category's waves are. The opponent brain sizes a wave from the player's charge
# speed times the arena's average multiplier, which says what the arena's gates multiply a burst
# by. Each arena's multiplier is worked out from its gates: MID is what a burst fired straight up
# the middle lane gets (the gates it crosses there, a surprise gate counted at its mean), BEST what
# the best lane gets. The category's PRESSURE scales the middle lane's product, so that later
# categories send more than a player who fires straight ahead can answer, while REACH keeps every
# arena within what a player who aims for the best gates wins: the multiplier never passes
# REACH times the best lane's product.
PRESSURE = {
    "Intro": 1.0,
    "Choices": 2.0,
    "Surprises": 2.5,
    "Obstacles": 4.0,
    "Pushers": 10.0,
    "Hazards": 4.0,
    "Fortresses": 3.0,
}
REACH = 2.2
GATE_WIDTH = 4.0
SURPRISE_MEAN = (3 * 2 + 2 * 3 + 1 * 5) / 6.0  # the candidates' weights 3, 2, 1


def lane_product(gates, x):
    product = 1.0
    for kind, gx, _ in gates:
        if abs(gx - x) < GATE_WIDTH / 2:
            product *= SURPRISE_MEAN if kind == "?" else float(kind[1:])
    return product


def wave_multiplier(category, gates):
    """The arena's average multiplier, to one decimal."""
    layout = GATES[gates]
    mid = lane_product(layout, 0.0)
    best = max(lane_product(layout, x / 2.0) for x in range(-9, 10))
    return round(min(PRESSURE[category] * mid, REACH * best), 1)


# Chunk sequences (arena order, by category) and the level bands that use them: (min, max, sequences).
SEQUENCES = {
    "Tutorial": ["Intro", "Intro"],
    "FirstSteps": ["Intro", "Choices", "Intro"],
    "RunnerInTheMiddle": ["Choices", "Runners", "Surprises", "Obstacles"],
    "RunnerSecondToLast": ["Intro", "Choices", "Runners", "Pushers"],
    "LongWithRunner": ["Surprises", "Pushers", "Runners", "Fortresses"],
    "LongFightFirst": ["Obstacles", "Pushers", "Runners", "Fortresses"],
    "ChoicesToFortress": ["Choices", "Runners", "Pushers", "Fortresses"],
    "HardGauntlet": ["Pushers", "Hazards", "Runners", "Fortresses"],
    "HardSurprises": ["Hazards", "Surprises", "Runners", "Pushers"],
    "HardPushers": ["Pushers", "Obstacles", "Runners", "Fortresses"],
}
BANDS = [
    (0, 1, ["Tutorial"]),
    (1, 3, ["FirstSteps"]),
    (3, 10, ["RunnerInTheMiddle", "RunnerSecondToLast"]),
    (10, 30, ["LongWithRunner", "LongFightFirst", "ChoicesToFortress"]),
    (30, -1, ["HardGauntlet", "HardSurprises", "HardPushers"]),
]


def strength(comps, value):
    """Sets the wave multiplier of a fight arena's LevelDesignChunk (the first component)."""
    design = comps[0]
    keys = list(design.items())
    design.clear()
    for k, v in keys:
        if k in ("m_OverrideDefaultAverageMultiplier", "m_OverrideAverageMultiplier"):
            continue
        design[k] = v
        if k == "m_IsRunnerChunk":
            design["m_OverrideDefaultAverageMultiplier"] = True
            design["m_OverrideAverageMultiplier"] = value


def chunk(name, children, effectors, runner=False, platform="Walkway", length=30, extra=None):
    comps = [{"type": "LevelDesignChunk", "m_IsRunnerChunk": runner, "m_StartTr": {"object": "start"},
              "m_EndTr": {"object": "end"}, "m_Effectors": [{"object": e} for e in effectors],
              "m_PlatformPrefab": {"prefab": platform}},
             {"type": "ChunkVisualization", "m_PlatformPrefab": {"prefab": platform}}]
    comps += extra or []
    kids = [{"id": "start", "name": "Start", "transform": {"position": [0, 0, 0]}},
            {"id": "end", "name": "End", "transform": {"position": [0, 0, length]}}] + children
    return {"root": {"name": name, "components": comps, "children": kids}}


def fight(name, gates, shuffle, towers, lane):
    kids, effectors, plain = [], [], []
    for i, (kind, x, z) in enumerate(GATES[gates]):
        if kind == "?":
            node, ids = surprise("surprise%d" % i, x, z)
            kids.append(node)
            effectors += ids
        else:
            gid = "gate%d" % i
            kids.append(prefab("Gate" + kind, x, z, gid))
            effectors.append(gid)
            plain.append(gid)
    for i, (kind, x, z) in enumerate(LANE[lane]):
        if kind == "Push":
            kids.append(prefab("PushableBlock", x, z, label="Pushable Block"))
        elif kind == "Break":
            kids.append(prefab("BreakableObstacle", x, z, "breakable%d" % i))
            effectors.append("breakable%d" % i)
        elif kind == "Killer":
            kids.append(prefab("KillerObstacle", x, z, "killer%d" % i))
            effectors.append("killer%d" % i)
        elif kind == "Swing":
            kids.append(prefab("SwingingHazard", x, z, label="Swinging Hazard"))
        elif kind == "Sweeper":
            kids.append(prefab("SweeperArm", x, z, label="Sweeper Arm"))
            kids += banners(z - 5)
    for i, (size, x, z) in enumerate(TOWERS[towers]):
        kids.append(at(SPAWN_PAD, x, 0.04, z))
        kids.append(prefab("EnemySpawner" + size, x, z, rotation=180, label="Spawner %d" % (i + 1)))
    kids += banners(30)
    extra = []
    if shuffle and len(plain) >= 2:
        extra.append({"type": "GateMultiplierShuffle", "m_Gates": [{"object": g} for g in plain],
                      "m_ShuffleOnEnable": True})
    return chunk(name, kids, effectors, extra=extra)


def runner(name, spawners):
    kids = [at(ARROW, 0, 0.06, z) for z in (6, 18, 30, 42) if all(abs(z - sz) > 3 for _, sz in spawners)]
    for i in range(8):
        kids.append(at(FINISH, -5.25 + 1.5 * i, 0.04, 47.25 if i % 2 == 0 else 48.75))
    kids += banners(48)
    for x, z in spawners:
        kids.append(prefab("StaticSpawner", x, z, label="Static Spawner"))
    kids.append(prefab("RunnerEndLine", 0, 46, label="Runner End Line"))
    return chunk(name, kids, [], runner=True, platform="RunnerWalkway", length=50)


def bonus(name, chests):
    kids, effectors = [], []
    for i, (x, z) in enumerate(chests):
        cid = "chest%d" % i
        kids.append({"prefab": "CoinChest", "id": cid, "transform": {"position": [x, 0.04, z]}})
        kids.append(at(GOLD_PAD, x, 0.04, z))
        effectors.append(cid)
    kids.append(prefab("EndWall", 0, 32, "endWall"))
    kids += banners(30)
    return chunk(name, kids, effectors)


def write(path, data):
    with open(path, "w") as f:
        json.dump(data, f, indent=2)
        f.write("\n")


def category(name, chunks):
    write(os.path.join(LEVEL, name + ".json"), {"type": "ChunkCategory", "m_Chunks": [{"prefab": c} for c in chunks]})


def main():
    cats = {}
    for name, cat, gates, shuffle, towers, lane, _ in ARENAS:
        arena = fight(name, gates, shuffle, towers, lane)
        strength(arena["root"]["components"], wave_multiplier(cat, gates))
        write(os.path.join(CHUNKS, name + ".json"), arena)
        cats.setdefault(cat, []).append(name)
    for name, spawners, _ in RUNNERS:
        write(os.path.join(CHUNKS, name + ".json"), runner(name, spawners))
    for name, chests, _ in BONUSES:
        write(os.path.join(CHUNKS, name + ".json"), bonus(name, chests))
    # The hand-made arenas join the categories they fit.
    cats["Choices"] = ["FightChunk1"] + cats["Choices"]
    cats["Surprises"] = ["FightChunk2"] + cats["Surprises"]
    cats["Obstacles"] = ["FightChunk3", "FightChunk4"] + cats["Obstacles"]
    # The hand-made arenas' waves, from their gates as laid out there.
    for name, cat, gates in (("FightChunk1", "Choices", "pair23"), ("FightChunk2", "Surprises", "surpL"),
                             ("FightChunk3", "Obstacles", "behind5"), ("FightChunk4", "Obstacles", "pair25")):
        made = {"root": load(name)}
        strength(made["root"]["components"], wave_multiplier(cat, gates))
        write(os.path.join(CHUNKS, name + ".json"), made)
    for cat, chunks in cats.items():
        category(cat, chunks)
    category("Runners", ["RunnerChunk"] + [r[0] for r in RUNNERS])
    for name, cats_of in SEQUENCES.items():
        write(os.path.join(LEVEL, name + ".json"),
              {"type": "ChunkSequence", "m_Categories": [{"asset": c} for c in cats_of]})
    write(os.path.join(LEVEL, "LevelDatas.json"), {"type": "LevelDatas", "m_Sequences": [
        {"m_MinLevel": lo, "m_MaxLevel": hi, "m_ChunksSequences": [{"asset": q} for q in seqs]}
        for lo, hi, seqs in BANDS]})
    # Markdown table for the README.
    for name, cat, gates, shuffle, towers, lane, why in ARENAS:
        towers_text = ", ".join(s.lower() for s, _, _ in TOWERS[towers])
        print("| `%s` | %s | %s | %s |" % (name, cat, towers_text, why))


if __name__ == "__main__":
    main()
