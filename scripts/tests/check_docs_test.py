#!/usr/bin/env python3
"""Tests of the docs check on small trees made in a temporary folder."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import check_docs  # noqa: E402


def make_tree(root, files):
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write(text)


# A sound tree: one library with its notes, a test fixture with its own README, one entry.
SOUND = {
    "client/world/CMakeLists.txt": "project_library(tamrows_client_world DEPS x)\n",
    "client/world/README.md": "Entry `RegisterWorldTypes` in `registration.h`; the grid in `grid/`,\n"
                              "its test helpers in `tests/support/grid_stage.h` and `client/world/grid/cell.h`;\n"
                              "written at run time: `build/client/x.bin`, `data/log.log`, `fuzz/seeds/NAME/`;\n"
                              "not paths: `Get/SetName`, \"cache-1.png\", `-L world`.\n",
    "client/world/registration.h": "void RegisterWorldTypes(Registrar& registrar);\n",
    "client/world/grid/cell.h": "struct Cell {};\n",
    "client/world/grid/tests/support/grid_stage.h": "struct GridStage {};\n",
    "client/world/tests/fixture/README.md": "The fixture's scene is `scene.json` beside `../registration.h`.\n",
    "client/world/tests/fixture/scene.json": "{}\n",
    "client/CMakeLists.txt": "add_subdirectory(world)\n",
}


class CheckDocsTest(unittest.TestCase):
    def faults(self, changes, removed=()):
        with tempfile.TemporaryDirectory() as root:
            files = dict(SOUND)
            files.update(changes)
            for path in removed:
                del files[path]
            make_tree(root, files)
            return check_docs.check(root)

    def test_sound_tree_passes(self):
        self.assertEqual(self.faults({}), [])

    def test_faults_are_found(self):
        cases = [
            ("library folder without notes", {}, ["client/world/README.md"],
             "client/world: library folder without README.md"),
            ("removed header", {}, ["client/world/grid/cell.h"],
             "client/world/README.md:2: names `client/world/grid/cell.h`"),
            ("removed test helper", {}, ["client/world/grid/tests/support/grid_stage.h"],
             "client/world/README.md:2: names `tests/support/grid_stage.h`"),
            ("renamed entry", {"client/world/registration.h": "void RegisterWorldKinds();\n"}, [],
             "client/world/README.md:1: names `RegisterWorldTypes`, which no source declares"),
            ("test fixture README naming a missing file", {}, ["client/world/tests/fixture/scene.json"],
             "client/world/tests/fixture/README.md:1: names `scene.json`"),
            ("folder removed", {}, ["client/world/grid/cell.h", "client/world/grid/tests/support/grid_stage.h"],
             "client/world/README.md:1: names `grid/`"),
        ]
        for name, changes, removed, expected in cases:
            with self.subTest(name):
                found = self.faults(changes, removed)
                self.assertTrue(any(f.startswith(expected) for f in found), found)

    def test_folder_without_library_needs_no_notes(self):
        self.assertEqual(self.faults({"client/CMakeLists.txt": "add_subdirectory(world)\n# project_library( in a comment\n"}), [])

    def test_exit_status(self):
        with tempfile.TemporaryDirectory() as root:
            make_tree(root, {k: v for k, v in SOUND.items() if k != "client/world/grid/cell.h"})
            self.assertEqual(check_docs.main(["check_docs.py", root]), 1)
            make_tree(root, {"client/world/grid/cell.h": ""})
            self.assertEqual(check_docs.main(["check_docs.py", root]), 0)


if __name__ == "__main__":
    unittest.main()
