#!/usr/bin/env python3
"""Writes the seeds of the scene readers' fuzzers from the sample content, so that every field the
content authors is reached: client_scene_fuzz gets every scene and object template of
content/bundles/ and content/resources/, minigame_level_fuzz the mini-game levels (the scenes the
"BundlerMinigamesCatalog" assets name) and the mini-game screens. Each seed is the file's JSON
without its indentation (a smaller seed mutates faster and fits the fuzzers' length cap), named
"<bundle>.<file>.json". Run it again after the content changes.

Usage: python3 fuzz/make_scene_seeds.py
"""
import json
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CONTENT = os.path.join(ROOT, "content")
SEEDS = os.path.join(ROOT, "fuzz", "seeds")


def trees():
    """(seed name, parsed JSON, is a level or mini-game screen) of every scene and template."""
    levels = set()
    found = []
    bundles = os.path.join(CONTENT, "bundles")
    for alias in sorted(os.listdir(bundles)):
        for name in sorted(os.listdir(os.path.join(bundles, alias))):
            path = os.path.join(bundles, alias, name)
            stem, extension = os.path.splitext(name)
            if extension not in (".scene", ".json"):
                continue
            with open(path, encoding="utf-8") as f:
                tree = json.load(f)
            if extension == ".json" and tree.get("type") == "BundlerMinigamesCatalog":
                levels.update(reference["guid"] for reference in tree.get("references", []))
            if extension == ".scene" or tree.get("type") == "ObjectTemplate":
                found.append((alias, stem, tree))
    scenes = os.path.join(CONTENT, "resources", "Scenes")
    for name in sorted(os.listdir(scenes)):
        if name.endswith(".scene"):
            with open(os.path.join(scenes, name), encoding="utf-8") as f:
                found.append(("resources", os.path.splitext(name)[0], json.load(f)))
    return [(f"{alias}.{stem}.json", tree, stem in levels or "minigame" in alias) for alias, stem, tree in found]


def write(folder, seeds):
    os.makedirs(folder, exist_ok=True)
    for name in os.listdir(folder):
        os.remove(os.path.join(folder, name))
    for name, tree in seeds:
        with open(os.path.join(folder, name), "w", encoding="utf-8") as f:
            json.dump(tree, f, separators=(",", ":"), ensure_ascii=False)


def main():
    found = trees()
    write(os.path.join(SEEDS, "client_scene_fuzz"), [(name, tree) for name, tree, _ in found])
    write(os.path.join(SEEDS, "minigame_level_fuzz"), [(name, tree) for name, tree, level in found if level])
    return 0


if __name__ == "__main__":
    sys.exit(main())
