#!/usr/bin/env python3
"""Builds a level scene (assets/scenes/LevelNNN.json) from its short layout
(tools/levels/LevelNNN.json): the player's path and speed, pirate boats, cannons
and islands. Everything else - the sea, the view markers, the camera, the
waterway's marks on the water, the level UI - follows from the layout, so every level is put together the same way.

    tools/levels/make_level.py [LAYOUT.json ...]     (default: every layout)

Layout fields:
  tutorial   "None", "RedCross", "FixedCannon", "AutoCannon", "HommingCannon",
             "TripleCannon" or "BurstCannon"
  speed      the player's speed (default 2.5)
  path       [[x, y], ...]: the player's waypoints; the red cross is on the last
  pirates    [{"path": [[x, y], ...], "speed": 2, "cyclic": false, "minPoint": 0,
               "startInverted": false, "start": 0}]  (start: the waypoint it sets out from)
  cannons    [{"kind": "CannonSweepSingle" | "CannonSweepTriple" | "CannonAimSingle"
               | "CannonAimTriple", "at": [x, y], "facing": degrees (0 = +x, 90 = +y),
               "range": radius, "mirror": false, "fields": {Cannon fields...}}]
  islands    [[x, y, scale], ...]
"""
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SCENES = os.path.join(HERE, "..", "..", "assets", "scenes")
TILE = 2.56
MARGIN_X, MARGIN_Y = 3.5, 3.1
MIN_W, MIN_H = 18.0, 10.2
SEA_PAD_X, SEA_PAD_Y = 5.0, 4.0
KINDS = {"CannonSweepSingle": "ShooterSingle", "CannonSweepTriple": "ShooterTriple",
         "CannonAimSingle": "ShooterSingle", "CannonAimTriple": "ShooterTriple"}
TUTORIALS = {"None", "RedCross", "FixedCannon", "AutoCannon", "HommingCannon", "TripleCannon", "BurstCannon"}


class LayoutError(Exception):
    pass


def pos(p):
    return [round(float(p[0]), 3), round(float(p[1]), 3), 0]


def heading(a, b):
    return round(math.degrees(math.atan2(b[1] - a[1], b[0] - a[0])), 3)


def path_object(name, points):
    return {"name": name,
            "components": [{"type": "EditorPath", "pathObjs": [{"ref": f"{name}/P{i}"} for i in range(len(points))]}],
            "children": [{"name": f"P{i}", "position": pos(p)} for i, p in enumerate(points)]}


def view_box(layout):
    points = list(layout["path"])
    for pirate in layout.get("pirates", []):
        points += pirate["path"]
    for cannon in layout.get("cannons", []):
        points.append(cannon["at"])
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    x0, x1 = min(xs) - MARGIN_X, max(xs) + MARGIN_X
    y0, y1 = min(ys) - MARGIN_Y, max(ys) + MARGIN_Y
    if x1 - x0 < MIN_W:
        grow = (MIN_W - (x1 - x0)) / 2
        x0, x1 = x0 - grow, x1 + grow
    if y1 - y0 < MIN_H:
        grow = (MIN_H - (y1 - y0)) / 2
        y0, y1 = y0 - grow, y1 + grow
    return round(x0, 3), round(y0, 3), round(x1, 3), round(y1, 3)


def build(layout, file):
    def need(cond, message):
        if not cond:
            raise LayoutError(f"{file}: {message}")

    path = layout.get("path", [])
    need(len(path) >= 2, "/path: a path needs at least two waypoints")
    tutorial = layout.get("tutorial", "None")
    need(tutorial in TUTORIALS, f"/tutorial: unknown tutorial \"{tutorial}\"")
    x0, y0, x1, y1 = view_box(layout)
    end = path[-1]
    objects = [
        {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
        {"name": "Camera", "position": [end[0], end[1], -10],
         "components": [{"type": "Camera", "orthographicSize": 5, "backgroundColor": "#2A9CC4"},
                        {"type": "FollowTarget", "target": {"ref": "PlayerBoat"}}]},
        {"name": "Level",
         "components": [{"type": "LevelController", "mainCamera": {"ref": "Camera"}, "playerWrapper": {"ref": "PlayerBoat"},
                         "levelUIController": {"ref": "LevelUI"}, "tutorialType": tutorial, "redCross": {"ref": "RedCross"}}],
         "children": [{"name": "PointsToShowOnStartup", "children": [
             {"name": f"Marker{i}", "template": "ViewMarker", "position": [x, y, 0]}
             for i, (x, y) in enumerate([(x0, y0), (x1, y0), (x0, y1), (x1, y1)])]}]},
    ]
    tiles = []
    i0, i1 = math.floor((x0 - SEA_PAD_X) / TILE), math.ceil((x1 + SEA_PAD_X) / TILE)
    j0, j1 = math.floor((y0 - SEA_PAD_Y) / TILE), math.ceil((y1 + SEA_PAD_Y) / TILE)
    for i in range(i0, i1 + 1):
        for j in range(j0, j1 + 1):
            tiles.append({"name": f"T{i - i0}_{j - j0}", "position": [round(i * TILE, 2), round(j * TILE, 2), 0],
                          "components": [{"type": "SpriteRenderer", "sprite": {"asset": "art/water.svg"}, "sortingOrder": -10}]})
    objects.append({"name": "Sea", "children": tiles})
    islands = []
    for k, island in enumerate(layout.get("islands", [])):
        scale = island[2] if len(island) > 2 else 1.0
        islands.append({"name": f"Island{k}", "position": pos(island), "scale": [scale, scale, 1],
                        "components": [{"type": "SpriteRenderer", "sprite": {"asset": "art/island.svg"}, "sortingOrder": -5}]})
    objects.append({"name": "Scenery", "children": islands})
    objects.append(path_object("Path", path))
    objects.append({"name": "Waterway", "template": "Waterway",
                    "components": [{"type": "Waterway", "path": {"ref": "Path"}, "boat": {"ref": "PlayerBoat"}}]})
    objects.append({"name": "RedCross", "template": "RedCross", "position": pos(end)})
    objects.append({"name": "PlayerBoat", "template": "PlayerBoat", "position": pos(path[0]), "rotation": heading(path[0], path[1]),
                    "components": [{"type": "MoveOnPath", "pathToFollow": {"ref": "Path"}, "currentWayPointId": 1,
                                    "speed": layout.get("speed", 2.5)}]})
    for k, pirate in enumerate(layout.get("pirates", [])):
        points = pirate["path"]
        need(len(points) >= 2, f"/pirates/{k}/path: a path needs at least two waypoints")
        start = pirate.get("start", 0)
        need(0 <= start < len(points), f"/pirates/{k}/start: no waypoint {start}")
        inverted = pirate.get("startInverted", False)
        nxt = start - 1 if inverted else start + 1
        if nxt >= len(points):
            nxt = pirate.get("minPoint", 0) if pirate.get("cyclic") else start - 1
        if nxt < 0:
            nxt = len(points) - 1 if pirate.get("cyclic") else 1
        objects.append(path_object(f"PiratePath{k}", points))
        objects.append({"name": f"Pirate{k}", "template": "PirateBoat", "position": pos(points[start]),
                        "rotation": heading(points[start], points[nxt]),
                        "components": [{"type": "MoveOnPath", "pathToFollow": {"ref": f"PiratePath{k}"},
                                        "currentWayPointId": nxt if not inverted else start,
                                        "speed": pirate.get("speed", 2), "Cyclic": pirate.get("cyclic", False),
                                        "MinPoint": pirate.get("minPoint", 0), "StartInverted": inverted}]})
    for k, cannon in enumerate(layout.get("cannons", [])):
        kind = cannon.get("kind", "")
        need(kind in KINDS, f"/cannons/{k}/kind: unknown cannon \"{kind}\"")
        fields = dict(cannon.get("fields", {}))
        fields["type"] = "Cannon"
        entry = {"name": f"Cannon{k}", "template": kind, "position": pos(cannon["at"]),
                 "components": [fields, {"type": "CircleCollider2D", "radius": cannon.get("range", 4)}],
                 "children": [{"name": KINDS[kind], "rotation": cannon.get("facing", 0)}]}
        if cannon.get("mirror"):
            entry["scale"] = [-1, 1, 1]
        objects.append(entry)
    objects.append({"name": "LevelUI", "template": "LevelUI",
                    "components": [{"type": "LevelUIController", "playerWrapper": {"ref": "PlayerBoat"}, "levelCamera": {"ref": "Camera"}}]})
    return {"objects": objects}


def main(argv):
    files = argv or sorted(os.path.join(HERE, f) for f in os.listdir(HERE) if f.startswith("Level") and f.endswith(".json"))
    for file in files:
        name = os.path.splitext(os.path.basename(file))[0]
        try:
            with open(file) as f:
                layout = json.load(f)
            scene = build(layout, os.path.relpath(file))
        except (OSError, json.JSONDecodeError, LayoutError, KeyError, TypeError, IndexError) as e:
            print(f"make_level: {e}", file=sys.stderr)
            return 1
        with open(os.path.join(SCENES, name + ".json"), "w") as f:
            json.dump(scene, f, indent=1)
            f.write("\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
