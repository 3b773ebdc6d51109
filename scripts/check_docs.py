#!/usr/bin/env python3
"""Checks the library notes against the source tree.

Fails (exit status 1, one line per fault on standard error) when a library folder (a folder under
shared/, engine/, client/ or tools/ whose CMakeLists.txt defines a library) has no README.md, or when
a README.md anywhere in the tree (test fixtures' included) names in backticks a path or a
registration entry that does not exist.

A backticked path is a word of path characters that holds a slash or ends in a source or document
extension. It exists when it names a file or folder from the repository root or from the README's
own folder, or (a path written from a subfolder of the README's library) when a file or folder
under the README's folder ends with it; a bare file name exists when a file of that name is in the
tree, and a bare folder name (`detail/`) when a folder of that name is. Paths into what a build or a run makes (build/, run/, a run
folder's data/ and profiles/) and placeholders in capitals (`NAME`) are not checked. A registration entry
(`Register...Types`, `Install...Services`) exists when a C++ source declares that name.

Usage: check_docs.py [ROOT]   (ROOT defaults to the repository this script is in)
"""
import os
import re
import subprocess
import sys

LIBRARY_TOPS = ("shared", "engine", "client", "tools")
SKIPPED_DIRS = {"build", "build-asan", "build-fuzz", "build-measured", ".git", "node_modules", "__pycache__"}
# What a build makes (build/ and the other presets' build-NAME/ trees), and what a run makes in its
# run folder (data/, profiles/).
GENERATED_PREFIXES = ("build/", "build-", "run/", "data/", "profiles/")
EXTENSIONS = (".h", ".cpp", ".md", ".cmake", ".json", ".py", ".sh", ".txt", ".fbs", ".png", ".glsl",
              ".zip", ".bin", ".scene", ".wav", ".ttf")
PLACEHOLDER = re.compile(r"^[A-Z][A-Z0-9_]*$")
FOLDER_SEGMENT = re.compile(r"^[a-z0-9_.\-]+$")
PATH_WORD = re.compile(r"^[A-Za-z0-9_.\-/]+$")
ENTRY_WORD = re.compile(r"^(Register\w*Types|Install\w*Services)(\(\))?$")
BACKTICKED = re.compile(r"`([^`\n]+)`")


def walk(root):
    """Yields (folder relative to root, file names) for every folder of the tree but skipped ones.
    In a git work tree the files are git's (tracked, or new and not ignored): walking the folders
    would read every build and run left in the tree."""
    try:
        listed = subprocess.run(["git", "-C", root, "ls-files", "--cached", "--others", "--exclude-standard"],
                                capture_output=True, text=True, check=True).stdout.split("\n")
        inside = subprocess.run(["git", "-C", root, "rev-parse", "--show-prefix"],
                                capture_output=True, text=True, check=True).stdout.strip()
    except (OSError, subprocess.CalledProcessError):
        listed = None
    if listed is not None and inside == "":
        folders = {}
        for path in filter(None, listed):
            if os.path.exists(os.path.join(root, path)):
                folders.setdefault(os.path.dirname(path) or ".", []).append(os.path.basename(path))
        for folder in sorted(folders):
            parts = folder.split("/")
            for i in range(1, len(parts)):
                folders.setdefault("/".join(parts[:i]), [])
        yield from sorted(folders.items())
        return
    for folder, dirs, files in os.walk(root):
        dirs[:] = sorted(d for d in dirs if d not in SKIPPED_DIRS)
        yield os.path.relpath(folder, root), files


def is_path_word(word):
    """Whether a backticked word is meant as a path of the tree: a file of a source or document kind,
    or folders written in lower case. Placeholders (`fuzz/seeds/NAME/`) and names with capitals
    (`Get/SetPropertyBlock`) are not."""
    if not PATH_WORD.match(word) or word.startswith(("-", ".")) or "//" in word:
        return False
    segments = [s for s in word.split("/") if s]
    if any(PLACEHOLDER.match(s) for s in segments):
        return False
    if word.endswith(EXTENSIONS):
        return True
    return (len(segments) > 1 or word.endswith("/")) and all(FOLDER_SEGMENT.match(s) for s in segments)


class Tree:
    def __init__(self, root):
        self.root = root
        self.paths = set()      # every file and folder, relative to root
        self.names = set()      # every file and folder name
        self.readmes = []
        self.library_folders = []
        self.sources = []
        for folder, files in walk(root):
            rel = "" if folder == "." else folder
            if rel:
                self.paths.add(rel)
                self.names.add(os.path.basename(rel))
            for name in files:
                path = os.path.join(rel, name)
                self.paths.add(path)
                self.names.add(name)
                if name == "README.md":
                    self.readmes.append(path)
                elif name.endswith((".h", ".cpp")):
                    self.sources.append(path)
            if rel.split("/")[0] in LIBRARY_TOPS and "CMakeLists.txt" in files:
                with open(os.path.join(root, rel, "CMakeLists.txt"), encoding="utf-8") as f:
                    if re.search(r"^\s*project_library\(", f.read(), re.M):
                        self.library_folders.append(rel)
        self._entries = None

    def entries(self):
        """The registration entries the C++ sources declare, read once on first use."""
        if self._entries is None:
            self._entries = set()
            for path in self.sources:
                with open(os.path.join(self.root, path), encoding="utf-8", errors="replace") as f:
                    self._entries.update(re.findall(r"\b(Register\w*Types|Install\w*Services)\s*\(", f.read()))
        return self._entries

    def path_exists(self, word, folder):
        word = word.rstrip("/")
        if (word + "/").startswith(GENERATED_PREFIXES):
            return True
        if "/" not in word:
            return word in self.names or os.path.join(folder, word) in self.paths
        if word in self.paths or os.path.normpath(os.path.join(folder, word)) in self.paths:
            return True
        tail = "/" + word
        prefix = folder + "/" if folder else ""
        return any(p.endswith(tail) and p.startswith(prefix) for p in self.paths)


def check(root):
    """Returns the list of faults of the tree at root, each one line."""
    tree = Tree(root)
    faults = []
    for folder in tree.library_folders:
        if os.path.join(folder, "README.md") not in tree.paths:
            faults.append(f"{folder}: library folder without README.md")
    for readme in sorted(tree.readmes):
        folder = os.path.dirname(readme)
        with open(os.path.join(root, readme), encoding="utf-8") as f:
            text = f.read()
        for number, line in enumerate(text.split("\n"), 1):
            for word in BACKTICKED.findall(line):
                word = word.strip()
                if is_path_word(word) and not tree.path_exists(word, folder):
                    faults.append(f"{readme}:{number}: names `{word}`, which does not exist")
                elif ENTRY_WORD.match(word) and word.rstrip("()") not in tree.entries():
                    faults.append(f"{readme}:{number}: names `{word}`, which no source declares")
    return faults


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    faults = check(root)
    for fault in faults:
        print(fault, file=sys.stderr)
    if faults:
        print(f"[DocsCheck] {len(faults)} fault(s) in the library notes", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
