#!/usr/bin/env python3
"""The layering check: every include follows the declared links.

Each folder's library names the project libraries it builds on (its link
list in the folder's CMakeLists). A file may include headers of its own
target and of the targets its target links, directly or through what those
link; nothing else of the project. The check also fails when

- the link lists form a cycle,
- a library links a library of a folder listed after its own in the root
  folder list (the build order),
- a library outside the window folders links Qt Widgets (libraries named
  with --widgets-allowed excepted),
- a window folder links or includes another window folder (the peers
  below the shell meet only through the kit: the theme and the window kit,
  the folders named with --kit, and what lies under them);
- a library of the kit reaches, or a file of it includes, a library of a
  feature folder (the folders named with --features): features register
  what the windows use of them, the kit keeps only the registry;
- a library of a folder reaches, or a file of it includes, a library of a
  folder it must never reach (--never FROM>TO, FROM and TO with what lies
  under them; the sources never reach the encoder);
- a private header (a name ending in "_p.h") is included from outside its
  folder (the folder itself and its tests/ may include it); with
  --private-headers;
- a library lists a source or header of another folder among its own
  sources (a folder's files are built by that folder's library only);
- a C++ file lies in no folder of the folder list (a new top-level folder,
  or a sub-folder of one not listed, that the list leaves out), but for the
  build's own helpers and vendored code named with --outside and build
  trees.

Every include is read, quoted or angled, with or without a space after
"include" ("#include"x.h"", "#include <render/x.h>"), in every C++ file
(.h, .hpp, .hh, .hxx, .inl, .ipp, .tpp, .cpp, .cc, .cxx, .c, .mm): an angled
one counts when the tree's root holds the file it names, since the root is
on every include path.

It reads the link graph that CMake wrote at configure time (cmake/layers.cmake):
one line per target, "name|type|folder|sources|links" with comma-joined
lists. Run by CTest as the test "layering".
"""

import argparse
import os
import re
import sys

# The quoted form is looked up beside the including file first, then from the
# root; the angled one from the root only.
INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*(?:"([^"\n]+)"|<([^>\n]+)>)', re.M)
SOURCE_SUFFIXES = (".h", ".hpp", ".hh", ".hxx", ".inl", ".ipp", ".tpp", ".cpp", ".cc", ".cxx", ".c", ".mm")
LIBRARY_TYPES = {"STATIC_LIBRARY", "SHARED_LIBRARY", "MODULE_LIBRARY", "INTERFACE_LIBRARY", "OBJECT_LIBRARY"}


class Target:
    def __init__(self, name, kind, folder, sources, links):
        self.name = name
        self.kind = kind
        self.folder = folder
        self.sources = sources
        self.links = links

    @property
    def library(self):
        # A test file's object library is a part of its folder's test
        # program (zevo_test), not a library.
        return self.kind in LIBRARY_TYPES and not (self.kind == "OBJECT_LIBRARY" and "tests" in self.folder.split("/"))


def read_layers(path):
    targets = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line:
                continue
            name, kind, folder, sources, links = line.split("|")
            targets[name] = Target(name, kind, folder, [s for s in sources.split(",") if s],
                                   [l for l in links.split(",") if l])
    return targets


def listed_folder(path, folders):
    """The longest of folders (the root-listed ones, or any others) that path lies in, or None."""
    best = None
    for folder in folders:
        if (path == folder or path.startswith(folder + "/")) and (best is None or len(folder) > len(best)):
            best = folder
    return best


def closure(name, targets, memo):
    if name in memo:
        return memo[name]
    memo[name] = {name}  # guards against cycles, which are reported apart
    seen = {name}
    for link in targets[name].links:
        if link in targets:
            seen |= closure(link, targets, memo)
    memo[name] = seen
    return seen


def find_cycles(targets):
    faults = []
    state = {}
    stack = []

    def visit(name):
        state[name] = 1
        stack.append(name)
        for link in targets[name].links:
            if link not in targets:
                continue
            if state.get(link) == 1:
                cycle = stack[stack.index(link):] + [link]
                faults.append("  link cycle: " + " -> ".join(cycle))
            elif link not in state:
                visit(link)
        stack.pop()
        state[name] = 2

    for name in sorted(targets):
        if name not in state:
            visit(name)
    return faults


def window_folder(folder, windows, kits, shell):
    """The window folder (windows/<area>) a target's folder lies in, or None for the kit and the shell."""
    if not folder.startswith(windows + "/"):
        return None
    area = windows + "/" + folder[len(windows) + 1:].split("/")[0]
    if area in kits or area == shell:
        return None
    return area


def under(folder, base):
    return folder == base or folder.startswith(base + "/")


def forbidden_reaches(kits, features, nevers):
    """The rules of what may never be reached: (from folder, to folder, why)."""
    rules = [(kit, feature, "the kit knows no feature") for kit in kits for feature in features]
    rules += [(a, b, "%s may not reach %s" % (a, b)) for a, b in nevers]
    return rules


def private_header_fault(path, included_path):
    """Why path may not include included_path, a header, or None."""
    if not included_path.endswith("_p.h"):
        return None
    home = os.path.dirname(included_path)
    directory = os.path.dirname(path)
    if directory == home or under(directory, os.path.join(home, "tests") if home else "tests"):
        return None
    return "a private header of %s" % (home or ".")


def foreign_sources(targets, folders):
    """Sources a library lists that belong to another folder's library."""
    faults = []
    homes = {t.folder for t in targets.values() if t.library} | set(folders)
    for target in sorted(targets.values(), key=lambda t: t.name):
        if not target.library or listed_folder(target.folder, folders) is None:
            continue
        for source in target.sources:
            home = listed_folder(source, homes)
            if home != target.folder:
                faults.append("  %s (%s) lists %s, a file of %s: a library builds only its own folder's files"
                              % (target.name, target.folder, source, home or "no folder of the folder list"))
    return faults


def build_tree(path):
    """Whether path is a CMake build folder (generated sources, no layer)."""
    return os.path.isfile(os.path.join(path, "CMakeCache.txt"))


def check(root, targets, folders, widgets_allowed, windows, kits, shell, features=(), nevers=(),
          private_headers=False, outside=()):
    faults = foreign_sources(targets, folders)
    rules = forbidden_reaches(kits, features, nevers)
    owners = {}
    for target in targets.values():
        for source in target.sources:
            owners.setdefault(source, set()).add(target.name)
    # Files no target lists (test helpers, headers left out of a list) belong
    # to the targets that list files of the nearest folder above them.
    by_dir = {}
    for source, names in owners.items():
        by_dir.setdefault(os.path.dirname(source), set()).update(names)

    def owners_of(path):
        if path in owners:
            return owners[path]
        directory = os.path.dirname(path)
        while True:
            if directory in by_dir:
                return by_dir[directory]
            if not directory:
                return set()
            directory = os.path.dirname(directory)

    def libraries_above(path):
        """The libraries of the folder that holds the tests folder path lies in."""
        parts = path.split("/")
        folder = "/".join(parts[:len(parts) - 1 - parts[::-1].index("tests")])
        return {t.name for t in targets.values() if t.library and t.folder == folder}

    memo = {}
    order = {folder: i for i, folder in enumerate(folders)}

    # Includes.
    for directory, subdirs, files in os.walk(root):
        relative_dir = os.path.relpath(directory, root)
        if relative_dir == ".":
            relative_dir = ""
        subdirs[:] = [d for d in subdirs
                      if not d.startswith(".") and not (relative_dir == "" and d.startswith("build"))
                      and not build_tree(os.path.join(directory, d))
                      and not any(under(os.path.join(relative_dir, d), o) for o in outside)]
        for name in files:
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.join(relative_dir, name) if relative_dir else name
            if listed_folder(path, folders) is None:
                # Code the folder list leaves out is checked by nothing.
                faults.append("  %s lies in %s, which the folder list does not name"
                              % (path, (relative_dir.split("/")[0] + "/") if relative_dir else "the root"))
                continue
            from_targets = owners_of(path)
            listed = path in owners
            if not from_targets:
                continue
            with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
                text = f.read()
            for quoted, angled in INCLUDE.findall(text):
                included = quoted or angled
                beside = os.path.normpath(os.path.join(relative_dir, included))
                from_root = os.path.normpath(included)
                if quoted and not beside.startswith("..") and os.path.isfile(os.path.join(root, beside)) and beside != from_root:
                    target_path = beside
                elif not from_root.startswith("..") and os.path.isfile(os.path.join(root, from_root)):
                    target_path = from_root
                else:
                    continue  # generated (moc, resources) or not the project's
                to_targets = owners_of(target_path)
                if "/tests/" in "/" + target_path and not any(targets[t].library and "tests" not in targets[t].folder.split("/")
                                                                         for t in to_targets):
                    # A test helper of another folder stands for that folder's library.
                    to_targets = libraries_above(target_path)
                if private_headers:
                    why = private_header_fault(path, target_path)
                    if why:
                        faults.append("  %s includes %s, %s" % (path, included, why))
                if not to_targets or to_targets & from_targets:
                    continue
                # What a library's file may never include, linked or not.
                broken = sorted({why for f in from_targets if targets[f].library
                                 for t in to_targets for (a, b, why) in rules
                                 if under(targets[f].folder, a) and under(targets[t].folder, b)})
                if broken:
                    for why in broken:
                        faults.append("  %s (%s) includes %s (%s): %s"
                                      % (path, ", ".join(sorted(from_targets)), included, ", ".join(sorted(to_targets)), why))
                    continue
                # Every target the file is built into must reach the header;
                # a file no target lists, one of the targets of its folder.
                reaching = [n for n in from_targets if closure(n, targets, memo) & to_targets]
                missing = sorted(set(from_targets) - set(reaching)) if listed else ([] if reaching else sorted(from_targets))
                for from_name in missing[:1] if not listed else missing:
                    mine = window_folder(targets[from_name].folder, windows, kits, shell)
                    theirs = {window_folder(targets[t].folder, windows, kits, shell) for t in to_targets}
                    if mine and any(w and w != mine for w in theirs):
                        faults.append("  %s (%s) includes %s (%s): window folders meet only through %s"
                                      % (path, from_name, included, ", ".join(sorted(to_targets)), " and ".join(kits)))
                    else:
                        faults.append("  %s (%s) includes %s (%s), which %s does not link"
                                      % (path, from_name, included, ", ".join(sorted(to_targets)), from_name))

    # The link graph itself.
    faults += find_cycles(targets)
    for target in sorted(targets.values(), key=lambda t: t.name):
        own = listed_folder(target.folder, folders)
        for link in target.links:
            linked = targets.get(link)
            if linked is None:
                continue
            theirs = listed_folder(linked.folder, folders)
            if target.library and own is not None and theirs is not None and order[theirs] > order[own]:
                faults.append("  %s (%s) links %s (%s), a folder later in the build order"
                              % (target.name, target.folder, link, linked.folder))
            mine_window = window_folder(target.folder, windows, kits, shell)
            their_window = window_folder(linked.folder, windows, kits, shell)
            if mine_window and their_window and mine_window != their_window:
                faults.append("  %s (%s) links %s (%s): window folders meet only through %s"
                              % (target.name, target.folder, link, linked.folder, " and ".join(kits)))
        if target.library:
            reached = closure(target.name, targets, memo) - {target.name}
            for a, b, why in rules:
                if not under(target.folder, a):
                    continue
                for name in sorted(reached):
                    if under(targets[name].folder, b):
                        faults.append("  %s (%s) reaches %s (%s): %s"
                                      % (target.name, target.folder, name, targets[name].folder, why))
        # (The build's own helpers outside the listed folders, such as the
        # widget tests' precompiled header in cmake/pch, are no layer.)
        if target.library and own is not None and "Qt6::Widgets" in target.links:
            allowed = target.folder == "app" or target.folder.startswith(windows + "/") or target.folder == windows
            allowed = allowed or any(target.folder == a or target.folder.startswith(a + "/") for a in widgets_allowed)
            if not allowed:
                faults.append("  %s (%s) links Qt Widgets outside the window folders" % (target.name, target.folder))
    return faults


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--root", required=True)
    parser.add_argument("--layers", required=True)
    parser.add_argument("--folders", required=True, help="the root folder list, joined with |")
    parser.add_argument("--widgets-allowed", default="", help="folders whose libraries may link Qt Widgets, joined with |")
    parser.add_argument("--windows", default="ui")
    parser.add_argument("--kit", default="ui/theme|ui/kit", help="the folders of the kit, joined with |")
    parser.add_argument("--shell", default="ui/shell")
    parser.add_argument("--features", default="", help="the feature folders, which the kit never reaches, joined with |")
    parser.add_argument("--never", action="append", default=[], metavar="FROM>TO",
                        help="a folder whose libraries never reach another's (repeatable)")
    parser.add_argument("--private-headers", action="store_true",
                        help="headers named *_p.h are included only in their folder and its tests")
    parser.add_argument("--outside", default="",
                        help="folders that are no layer (the build's helpers, vendored code), joined with |")
    args = parser.parse_args()
    folders = [f for f in args.folders.split("|") if f]
    nevers = []
    for rule in args.never:
        a, sep, b = rule.partition(">")
        if not sep or not a or not b:
            parser.error("--never takes FROM>TO, not %r" % rule)
        nevers.append((a, b))
    targets = read_layers(args.layers)
    faults = check(args.root, targets, folders, [f for f in args.widgets_allowed.split("|") if f],
                   args.windows, [k for k in args.kit.split("|") if k], args.shell,
                   [f for f in args.features.split("|") if f], nevers, args.private_headers,
                   [f for f in args.outside.split("|") if f])
    if faults:
        print("The layering does not hold:\n" + "\n".join(sorted(set(faults))))
        return 1
    print("Layering holds over %d targets." % len(targets))
    return 0


if __name__ == "__main__":
    sys.exit(main())
