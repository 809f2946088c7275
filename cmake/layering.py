#!/usr/bin/env python3
"""The layering check: every include follows the declared links.

Each folder's library names the project libraries it builds on (its link
list in the folder's CMakeLists). A file may include headers of its own
target and of the targets its target links, directly or through what those
link; nothing else of the project. The check also fails when

- the link lists form a cycle,
- a library links a library of a folder listed after its own in the root
  folder list (the build order), directly or through targets of no listed
  folder (a library of the root, an imported target),
- a library outside the window folders links Qt Widgets (libraries named
  with --widgets-allowed excepted): any Qt module whose links reach them
  (Qt::Widgets, Qt6::WidgetsPrivate, Qt6::OpenGLWidgets, ...), directly or
  through other targets (an INTERFACE library, an imported one, a library
  of the root) up to a library allowed them, or whose code compiles with
  their definitions or header folders as CMake resolves its links; or a
  file of it includes a header of such a module (QtWidgets/QWidget,
  QtPrintSupport/QPrinter), found as the compiler finds it in the folders
  CMake resolved for the library (Qt Core's own folders hold the path
  QtWidgets/QWidget);
- a link list evaluates to a name with "::" that names no target of the
  graph (an alias spelt by an expression, which the check cannot follow);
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
- a folder holds files of more than one library (the window services'
  headers, "*windows.h" of a header-only library, excepted): one feature,
  one folder;
- a C++ file, or a file an include names, lies in no folder of the folder
  list (a new top-level folder, or a sub-folder of one not listed, that the
  list leaves out), but for the build's own helpers and vendored code named
  with --outside and build trees (folders holding a CMakeCache.txt);
- an include names its header through a macro the file does not define as
  a quoted or angled name;
- with --build (the build folder, whose CMake file API code model the check
  reads): a library is built after a target of a later folder it does not
  link (add_dependencies); a file a library compiles every source with
  first (its precompiled header, a forced -include) includes what the
  library's own files may not; a program or shared library receives a
  library of the tree or Qt Widgets that no link of the graph accounts for
  (its link command's fragments, each read for what it is: a library file
  of the tree by its real path, Qt's by its file's name, a linker script or
  response file by what it names), judged as a link of the library that
  hands it on as CMake evaluates that library's lists for the program, or
  of the program's folder where none does.

With --build, a graph that is not the last configure's (its run stamp not
the one the file API's cache holds, a target of the code model missing) or
a missing layers.txt is never judged: the check says so and fails.

Every include is read as the compiler reads it: lines joined at a
backslash-newline and comments taken out first, quoted or angled, with or
without a space after "include" ("#include"x.h"", "#include <render/x.h>",
"# /* */ include \\n "x.h"", "%:include", #include_next, #import), through a
macro of the same file ("#define H "x.h"" then "#include H"), in every C++
file (.h, .hh, .hpp, .hxx, .inl, .ipp, .tpp, .tcc, .inc, .def, .cpp, .cc,
.cxx, .c, .mm and the rest CMake compiles) and in every file of the tree
an include names, whatever its name ends with: an angled one counts when
the tree's root holds the file it names, since the root is on every include
path. A symlinked file is judged by the file it points to.

What reading cannot see, the compiler's dependency files show: with
--deps BUILD (after a build; `ninja -t deps` there), every header a
translation unit really read is held to the same rules as an include of
the unit's target (a header found through another include folder, a forced
"-include", a macro defined in another header, a unity batch's files).
--deps-file FILE reads that output from a file instead; --ninja names the
ninja that built it (CMake's CMAKE_MAKE_PROGRAM, which need not be on the
PATH). A Makefile build keeps the compiler's dependency files beside the
objects (CMakeFiles/<target>.dir/<source>.o.d), which it reads instead. A
build of which no unit has been compiled fails (there is nothing to check
yet); a build of another generator, which leaves no dependency files,
is skipped with a message (exit code 77).

It reads the link graph that CMake wrote at configure time (cmake/layers.cmake):
a first line "#run <stamp>" of the configure that wrote it, one line per
target, "name|type|folder|sources|links[|generated[|resolved[|handed[|after]]]]"
with comma-joined lists, one "name|IMPORTED|folder|files|links||" per
imported target (the folder empty for one the root sees; files its library
files and link options), one "name|IMPORTED|folder|||unread|" per imported
target only its folder sees and no one read there (its links unknown: a Qt
module among them counts as its headers' folder says) and one
"alias|ALIAS|||target||" per alias the link lists name; "handed" names the
file of what the libraries whose lists hold an expression hand a program
or shared library, evaluated for it, "after" the targets it is built after
by add_dependencies; "generated" names the file CMake wrote at generate time with
the target's sources listed through generator expressions, evaluated (the
objects of another target among them count as a link to it), "resolved"
the files (one a configuration) of what CMake resolved of each target when
it generated the build, "name|widgets|links|options|includes": 1 when a
library's code compiles with Qt Widgets' definitions, the items its link
lists evaluated to, its link options with those of what it links (each
naming a target, an object file of one, a Qt module's or a project
library's file), and the folders searched for its includes. A link counts
from either reading. Run by CTest as the tests "layering" and, after the
build, "layering_deps", which also fails where a unit of a library outside
the window folders read a header of Qt Widgets.
"""

import argparse
import json
import os
import re
import shlex
import subprocess
import sys

# What the compiler sees of a file before it reads a directive: lines joined
# at a backslash-newline, then comments replaced by a space. Strings and
# characters are kept as they are (a quoted header name reads like one);
# raw strings are emptied, as no directive lies inside them. Numbers are
# matched whole so that a digit separator (1'000) starts no character.
SPLICE = re.compile(r"\\[ \t]*\r?\n")
TOKEN = re.compile(r"""
    (?P<comment>//[^\n]*|/\*.*?(?:\*/|\Z))
  | (?P<raw>(?<!\w)(?:u8|[uUL])?R"(?P<delim>[^()\\\s"]{0,16})\(.*?\)(?P=delim)")
  | "(?:\\.|[^"\\\n])*"?
  | (?<![\w.])\.?\d(?:[eEpP][+-]|[\w.'])*
  | '(?:\\.|[^'\\\n])*'?
""", re.S | re.X)
# White space of a directive: the compiler takes form feeds and vertical
# tabs as it takes spaces and tabs.
DIRECTIVE = re.compile(r"^[ \t\f\v]*(?:#|%:)[ \t\f\v]*(include_next|include|import)\b[ \t\f\v]*(.*?)[ \t\f\v]*$",
                       re.M)
DEFINE = re.compile(r"^[ \t\f\v]*(?:#|%:)[ \t\f\v]*define[ \t\f\v]+([A-Za-z_]\w*)(?![\w(])[ \t\f\v]*(.*?)[ \t\f\v]*$",
                    re.M)
# A line that may hold a directive, as it starts.
DIRECTIVE_LINE = re.compile(r"^[ \t\f\v]*(?:#|%:).*$", re.M)
HEADER_NAME = re.compile(r'"([^"\n]+)"|<([^>\n]+)>')
SOURCE_SUFFIXES = (".h", ".hh", ".hpp", ".hxx", ".h++", ".H", ".inl", ".ipp", ".tpp", ".tcc", ".inc", ".def",
                   ".cpp", ".cc", ".cp", ".cxx", ".c++", ".C", ".CPP", ".c", ".mm", ".m", ".ixx", ".cppm")
# An object file CMake builds: CMakeFiles/<target>.dir/<source>.o
OBJECT_TARGET = re.compile(r"(?:^|/)CMakeFiles/([^/]+)\.dir/(.*?)\.o(?:bj)?$")
LIBRARY_TYPES = {"STATIC_LIBRARY", "SHARED_LIBRARY", "MODULE_LIBRARY", "INTERFACE_LIBRARY", "OBJECT_LIBRARY"}


def preprocessed(text):
    """The text as the directives are read: without a byte order mark at its
    start, spliced, without comments."""
    if text.startswith("\ufeff"):
        text = text[1:]
    if "/*" not in text and 'R"' not in text and not SPLICE.search(text):
        # Nothing spans lines (no block comment, raw string or splice): each
        # line reads alone, so only the lines of directives need reading.
        text = "\n".join(DIRECTIVE_LINE.findall(text))
    else:
        text = SPLICE.sub("", text)

    def blank(match):
        if match.group("comment") is not None:
            return " "
        if match.group("raw") is not None:
            return '""'
        return match.group(0)

    return TOKEN.sub(blank, text)


def includes(text):
    """The includes of a file: (quoted, angled, computed) for each, one of them set.

    A macro the file itself defines as a quoted or angled name (in turn, up to
    eight macros deep) counts as that name, and as every name it is defined
    as where the file defines it more than once (an #undef and a #define
    again); any other computed include comes back as its text."""
    text = preprocessed(text)
    found = []
    defines = None
    for _, rest in DIRECTIVE.findall(text):
        name = HEADER_NAME.match(rest)
        if name:
            found.append((name.group(1), name.group(2), None))
            continue
        if defines is None:
            defines = {}
            for macro, value in DEFINE.findall(text):
                defines.setdefault(macro, []).append(value)
        names = []
        followed = False
        seen = {rest}
        pending = [rest]
        for _ in range(8):
            following = []
            for token in pending:
                for value in defines.get(token, []):
                    followed = True
                    header = HEADER_NAME.match(value)
                    if header:
                        names.append(header)
                    elif value not in seen:
                        seen.add(value)
                        following.append(value)
            pending = following
        if not followed or pending or not names:
            found.append((None, None, rest))
        found += [(n.group(1), n.group(2), None) for n in names]
    return found


class Target:
    def __init__(self, name, kind, folder, sources, links, widgets=False):
        self.name = name
        self.kind = kind
        self.folder = folder
        self.sources = sources
        self.links = links
        # Whether its code compiles with Qt Widgets, as CMake resolved its links.
        self.widgets = widgets
        # The folders the compiler searches for its includes, in order, as
        # CMake resolved them (a library's).
        self.include_dirs = []
        # The names with "::" its link lists evaluated to that name no target
        # of the graph (an alias spelt by an expression).
        self.unknown = []
        # A test file's object library is a part of its folder's test
        # program (zevo_test), not a library.
        self.library = kind in LIBRARY_TYPES and not (kind == "OBJECT_LIBRARY" and "tests" in folder.split("/"))
        # An imported target only its own folder sees, which no one read
        # there: its links are not in the graph.
        self.unread = False
        # An imported target's files and link options, read for what they are.
        self.files = []
        # A program's or shared library's: the files (one a configuration)
        # of what the libraries whose lists hold an expression hand it,
        # evaluated for it.
        self.handed_files = []
        # The link features its lists name ($<LINK_LIBRARY:feature,...>).
        self.features = []
        # How a link read for what it is was named (a file, an option).
        self.spelled = {}
        # The targets it is built after without linking them (add_dependencies).
        self.after = []

    @property
    def imported(self):
        return self.kind == "IMPORTED"



def generated_entries(path, folder, root):
    """What a generate-time file lists (one ;-list a line, evaluated
    generator expressions): the sources, as paths below root (relative ones
    lie in the target's folder; files outside the tree or in a build tree
    are left out), and the targets whose objects it names."""
    sources = []
    objects = []
    with open(path, encoding="utf-8") as f:
        entries = [e for line in f for e in line.rstrip("\n").split(";") if e]
    real_root = os.path.realpath(root)
    for entry in entries:
        built = OBJECT_TARGET.search(entry.replace(os.sep, "/"))
        if built:
            objects.append(built.group(1))
            continue
        full = entry if os.path.isabs(entry) else os.path.join(root, folder, entry)
        relative = os.path.relpath(os.path.realpath(full), real_root)
        if relative.startswith("..") or not relative.endswith(SOURCE_SUFFIXES):
            continue
        if in_build_tree(root, relative) or not os.path.isfile(os.path.join(root, relative)):
            continue
        sources.append(relative.replace(os.sep, "/"))
    return sources, objects


def read_resolved(path):
    """What CMake resolved at generate time, one "name|widgets|links|options|includes"
    line a target (cmake/layers.cmake): name -> (whether its code compiles with
    Qt Widgets, the items its link lists evaluated to, its link options with
    those of what it links, the folders searched for its includes)."""
    resolved = Layers()
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("#run "):
                resolved.run = line[5:].rstrip("\n")
                continue
            fields = line.rstrip("\n").split("|")
            if len(fields) < 5:
                continue
            name, widgets, links, options, includes = fields[0], fields[1], fields[2], fields[3], "|".join(fields[4:])
            resolved[name] = (widgets == "1", [l for l in links.split(";") if l], [o for o in options.split(";") if o],
                              [i for i in includes.split(";") if i])
    return resolved


# A Qt module's library named in a link option or item: -lQt6Widgets,
# -l:libQt6Widgets.so.6, /usr/lib/libQt6Widgets.so, QtWidgets.framework.
QT_LIBRARY = re.compile(r"(?<![A-Za-z0-9_])(?:-l:?)?(?:lib)?Qt[56]?([A-Z][A-Za-z0-9]*)")
# A project library named so (-lzevo_x, libzevo_x.a), not a folder of a path.
OWN_LIBRARY = re.compile(r"(?<![A-Za-z0-9_])(?:-l:?)?(?:lib)?(zevo_[A-Za-z0-9_]+)(?![A-Za-z0-9_/])")


def resolved_links(items, options, targets, aliases, files=None, spelled=None):
    """The targets a target's evaluated link items and options name, and the
    names with "::" among them that name no target: an object file of
    another target as that target, an alias as the target it names, a Qt
    module's library or a project library named by its file as its target;
    with the build's files (LinkFiles), every other item and option read for
    what it is (spelled: how each found so was named)."""
    found = []
    unknown = []
    text = list(options)
    names = []  # the items CMake hands the linker by name or path
    for item in items:
        if item.startswith("::@"):
            continue  # where a link list was added from another folder
        built = OBJECT_TARGET.search(item.replace(os.sep, "/"))
        if built:
            found.append(built.group(1))
            continue
        # (a link feature's items come as "feature,item,...")
        for piece in item.split(","):
            piece = aliases.get(piece, piece)
            if piece in targets:
                found.append(piece)
            elif "::" in piece:
                unknown.append(piece)
            else:
                text.append(piece)
                names.append(piece)
    for entry in text:
        found += ["Qt6::" + m.group(1) for m in QT_LIBRARY.finditer(entry)]
        found += [m.group(1) for m in OWN_LIBRARY.finditer(entry)
                  if m.group(1) in targets and not targets[m.group(1)].imported]
    if files is not None:
        # (a plain name is a library the linker searches for, -lname)
        named = [n if "/" in n or n.startswith("-") else ("-l:" if "." in n else "-l") + n for n in names]
        for name, spelling in files.named(list(options) + named):
            found.append(name)
            if spelled is not None and spelling != name:
                spelled.setdefault(name, spelling)
    return found, unknown


class Layers(dict):
    """The targets of layers.txt by name, with the run of the configure that
    wrote it (None where it names none) and the aliases its lists name."""
    run = None
    aliases = {}
    files = None


def read_layers(path, root=None, model=None):
    """The link graph of layers.txt; with root, each target's sources listed
    through generator expressions too, from the file CMake generated, and
    what CMake resolved of each target when it generated the build (its
    evaluated links and link options, whether a library's code compiles with
    Qt Widgets, the folders searched for its includes); with the build's code
    model too, the files and options among those read for what they are."""
    targets = Layers()
    aliases = targets.aliases = {}
    faults = []
    resolved_files = {}
    resolved_of = {}
    files = targets.files = LinkFiles(targets, model) if model is not None and model.error is None else None
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line:
                continue
            if line.startswith("#run "):
                targets.run = line[5:]
                continue
            fields = line.split("|") + ["", "", "", ""]
            name, kind, folder, sources, links, generated, resolved, handed, after = fields[:9]
            sources = [s for s in sources.split(",") if s]
            links = [l for l in links.split(",") if l]
            if kind == "ALIAS":
                aliases[name] = links[0] if links else name
                continue
            if kind == "IMPORTED":
                # (its files and link options in place of sources; "unread"
                # where only its folder saw it)
                target = targets[name] = Target(name, kind, folder, [], links)
                target.files = sources
                target.unread = generated == "unread"
                continue
            if root is not None and generated:
                if os.path.isfile(generated):
                    listed, objects = generated_entries(generated, folder, root)
                    sources += [s for s in listed if s not in sources]
                    links += [o for o in objects if o not in links and o != name]
                else:
                    faults.append("  %s lists sources through generator expressions, and %s, where CMake writes "
                                  "them out, is missing: configure again" % (name, generated))
            targets[name] = Target(name, kind, folder, sources, links)
            targets[name].handed_files = [h for h in handed.split(",") if h]
            if root is not None:
                faults += ["  %s, where CMake writes what the libraries %s links hand it, is missing: configure again"
                           % (h, name) for h in targets[name].handed_files if not os.path.isfile(h)]
            targets[name].after = [a for a in after.split(",") if a]
            if root is not None and resolved:
                resolved_of[name] = [r for r in resolved.split(",") if r]
    if files is not None:
        for target in targets.values():
            if target.imported and target.files:
                found = [t for t, _ in files.named(target.files)]
                target.links += [l for l in dict.fromkeys(found) if l not in target.links and l != target.name]
    for name, resolved_list in resolved_of.items():
        target = targets[name]
        for resolved in resolved_list:
            if resolved not in resolved_files:
                resolved_files[resolved] = read_resolved(resolved) if os.path.isfile(resolved) else None
            if resolved_files[resolved] is None:
                faults.append("  %s, where CMake writes what it resolves of each target, is missing: configure again"
                              % resolved)
                continue
            if targets.run is not None and resolved_files[resolved].run != targets.run:
                faults.append("  %s is not from the configure that wrote %s: configure again" % (resolved, path))
            widgets, items, options, includes = resolved_files[resolved].get(name, (False, [], [], []))
            found, unknown = resolved_links(items, options, targets, aliases, files, target.spelled)
            target.features += [i.split(",", 1)[0] for i in items if "," in i and i.split(",", 1)[0] not in targets
                                and i.split(",", 1)[0] not in target.features]
            target.links += [l for l in dict.fromkeys(found) if l not in target.links and l != name]
            target.unknown += [u for u in dict.fromkeys(unknown) if u not in target.unknown]
            target.widgets = target.widgets or widgets
            target.include_dirs += [i for i in dict.fromkeys(includes) if i not in target.include_dirs]
    if root is None:
        return targets
    return targets, sorted(set(faults))


# ---------------------------------------------------------------------------
# The build as CMake generated it: its file API's code model and cache.

FILE_API_CLIENT = "client-zevo-layering"
# Where the linker looks for a library named by name when no -L names it.
DEFAULT_LIBRARY_DIRS = ["/usr/local/lib", "/usr/lib", "/lib"]
# A file read for what it is (a linker script, a response file) is read up to this size.
READ_CAP = 1 << 20
RECEIVING_TYPES = {"EXECUTABLE", "SHARED_LIBRARY", "MODULE_LIBRARY"}
# The link features CMake itself defines ($<LINK_LIBRARY:WHOLE_ARCHIVE,...>).
CMAKE_LINK_FEATURES = {"DEFAULT", "WHOLE_ARCHIVE", "FRAMEWORK", "NEEDED_FRAMEWORK", "REEXPORT_FRAMEWORK",
                       "WEAK_FRAMEWORK", "NEEDED_LIBRARY", "REEXPORT_LIBRARY", "WEAK_LIBRARY", "RESCAN"}


class ModelTarget:
    """One target of the code model, every configuration's data together."""

    def __init__(self, name, kind, folder):
        self.name = name
        self.kind = kind
        self.folder = folder
        self.sources = []         # below the source root, not generated
        self.include_dirs = []    # absolute, in order
        self.defines = set()
        self.forced = []          # files compiled in first (-include, the precompiled header)
        self.link = []            # the link command's fragments, as arguments
        self.artifacts = []       # absolute paths


class CodeModel:
    """What CMake's file API answered the check's query in a build folder
    (cmake/layers.cmake writes the query): the run stamp of the configure
    that answered (the cache's ZEVO_LAYERS_RUN) and, read when first asked,
    every target of the code model. `error` says why there is none."""

    def __init__(self, build):
        self.build = os.path.abspath(build)
        self.error = None
        self.run = None
        self._targets = None
        self._codemodel = None
        reply = os.path.join(self.build, ".cmake", "api", "v1", "reply")
        try:
            indexes = sorted(n for n in os.listdir(reply) if n.startswith("index-") and n.endswith(".json"))
        except OSError:
            indexes = []
        answers = {}
        if indexes:
            with open(os.path.join(reply, indexes[-1]), encoding="utf-8") as f:
                answers = json.load(f).get("reply", {}).get(FILE_API_CLIENT, {})
        codemodel = answers.get("codemodel-v2", {}).get("jsonFile")
        cache = answers.get("cache-v2", {}).get("jsonFile")
        if not codemodel or not cache:
            self.error = ("CMake's file API has not answered the layering check's query in %s (its code model is "
                          "what the build really is): configure it again (cmake %s)" % (self.build, self.build))
            return
        self.reply = reply
        self._codemodel = os.path.join(reply, codemodel)
        with open(os.path.join(reply, cache), encoding="utf-8") as f:
            for entry in json.load(f).get("entries", []):
                if entry.get("name") == "ZEVO_LAYERS_RUN":
                    self.run = entry.get("value")
        with open(self._codemodel, encoding="utf-8") as f:
            model = json.load(f)
        self.source = model.get("paths", {}).get("source", "")
        self._model = model

    @property
    def targets(self):
        if self._targets is None:
            self._targets = {}
            for configuration in self._model.get("configurations", []):
                for entry in configuration.get("targets", []):
                    with open(os.path.join(self.reply, entry["jsonFile"]), encoding="utf-8") as f:
                        self._add(json.load(f))
        return self._targets

    def _in_build(self, path):
        """Whether a source path relative to the source root lies in this
        build's folder (a build folder inside the tree, as the default one)."""
        root = getattr(self, "source", "")
        if not root:
            return False
        absolute = os.path.abspath(os.path.join(root, path))
        return absolute == self.build or absolute.startswith(self.build + os.sep)

    def _add(self, data):
        name = data["name"]
        folder = data.get("paths", {}).get("source", "")
        folder = "" if folder == "." else folder.replace(os.sep, "/")
        target = self._targets.get(name)
        if target is None:
            target = self._targets[name] = ModelTarget(name, data.get("type", ""), folder)
        for source in data.get("sources", []):
            path = source.get("path", "")
            if source.get("isGenerated") or os.path.isabs(path):
                continue  # generated, or outside the tree
            if self._in_build(path):
                continue  # written by the build (unity batches) in a build folder below the tree
            path = path.replace(os.sep, "/")
            if path not in target.sources:
                target.sources.append(path)
        build_dir = os.path.join(self.build, data.get("paths", {}).get("build", "."))
        for group in data.get("compileGroups", []):
            for include in group.get("includes", []):
                if include["path"] not in target.include_dirs:
                    target.include_dirs.append(include["path"])
            for define in group.get("defines", []):
                target.defines.add(define["define"].split("=", 1)[0])
            arguments = []
            for fragment in group.get("compileCommandFragments", []):
                arguments += split_arguments(fragment.get("fragment", ""))
            for i, argument in enumerate(arguments):
                forced = None
                if argument in ("-include", "-imacros", "--include", "--imacros") and i + 1 < len(arguments):
                    forced = arguments[i + 1]
                elif argument.startswith(("--include=", "--imacros=")):
                    forced = argument.split("=", 1)[1]
                if forced:
                    forced = os.path.normpath(os.path.join(build_dir, forced))
                    if forced not in target.forced:
                        target.forced.append(forced)
        for fragment in data.get("link", {}).get("commandFragments", []):
            target.link += split_arguments(fragment.get("fragment", ""))
        for artifact in data.get("artifacts", []):
            path = os.path.normpath(os.path.join(self.build, artifact["path"]))
            if path not in target.artifacts:
                target.artifacts.append(path)


def split_arguments(text):
    """A command fragment's arguments, as a shell splits them."""
    if not any(c in text for c in "\"'\\"):
        return text.split()
    try:
        return shlex.split(text)
    except ValueError:
        return text.split()


class LinkFiles:
    """What a link command's arguments name, each read for what it is: a
    library file of the tree by its real path (whatever it is called, a
    link to it too), an object file of a target as that target, a Qt
    module's library by its file's name (-lQt6Widgets, libQt6Widgets.so.6),
    a library named by name where the folders searched hold it, a linker
    script and a response file by what they name in turn."""

    def __init__(self, targets, model):
        self.targets = targets
        self.by_file = {}
        for target in model.targets.values():
            for artifact in target.artifacts:
                self.by_file[os.path.realpath(artifact)] = target.name
        self.build = model.build
        self.read = {}
        self.files = {}

    @staticmethod
    def _walk(arguments, step):
        """What a list of arguments names, each read by step(argument, the
        one after it or None) -> (how many after it it took, what it names)."""
        found = []
        i = 0
        while i < len(arguments):
            taken, more = step(arguments[i], arguments[i + 1] if i + 1 < len(arguments) else None)
            found += more
            i += 1 + taken
        return found

    def named(self, arguments, base=None, dirs=(), depth=0):
        """The targets the arguments of a link command (the compiler's, as
        CMake gives them) name: [(target, spelling)]."""
        base = base or self.build
        dirs = list(dirs)

        def step(argument, following):
            if argument.startswith("LINKER:"):
                return 0, self.linker(argument[7:].split(","), base, dirs, depth)
            if argument.startswith("SHELL:"):
                return 0, self.named(split_arguments(argument[6:]), base, dirs, depth)
            if argument.startswith("-Wl,"):
                return 0, self.linker(argument[4:].split(","), base, dirs, depth)
            if argument == "-Xlinker" and following is not None:
                return 1, self.linker([following], base, dirs, depth)
            return self._argument(argument, following, base, dirs, depth)

        return self._walk(arguments, step)

    def linker(self, arguments, base, dirs, depth):
        """What the linker's own arguments name."""

        def step(argument, following):
            if argument.startswith("--library="):
                return 0, self.library(argument[10:], dirs, argument)
            if argument == "--library" and following is not None:
                return 1, self.library(following, dirs, argument + " " + following)
            if argument.startswith("--library-path="):
                dirs.append(os.path.join(base, argument[15:]))
                return 0, []
            if argument == "--library-path" and following is not None:
                dirs.append(os.path.join(base, following))
                return 1, []
            if argument.startswith("--script="):
                return 0, self.file(argument[9:], base, dirs, depth, script=True)
            if argument in ("--script", "-T") and following is not None:
                return 1, self.file(following, base, dirs, depth, script=True)
            if argument in ("-rpath", "-rpath-link", "-soname", "-o", "-e", "--entry", "-z", "-m",
                            "--dynamic-linker", "--version-script", "--sysroot") and following is not None:
                return 1, []  # an argument of its own that names no input
            return self._argument(argument, following, base, dirs, depth)

        return self._walk(arguments, step)

    def _argument(self, argument, following, base, dirs, depth):
        """(how many following arguments it took, what it names) for one
        argument the compiler and the linker read alike."""
        if argument == "-L" and following is not None:
            dirs.append(os.path.join(base, following))
            return 1, []
        if argument.startswith("-L"):
            dirs.append(os.path.join(base, argument[2:]))
            return 0, []
        if argument == "-l" and following is not None:
            return 1, self.library(following, dirs, "-l" + following)
        if argument.startswith("-l"):
            return 0, self.library(argument[2:], dirs, argument)
        if argument.startswith("-T") and len(argument) > 2:
            return 0, self.file(argument[2:], base, dirs, depth, script=True)
        if argument == "-framework" and following is not None:
            return 1, self.by_name(following + ".framework", following + ".framework")
        if argument.startswith("@"):
            return 0, self.response(argument[1:], base, dirs, depth)
        if argument.startswith("-") or not argument:
            return 0, []
        return 0, self.file(argument, base, dirs, depth)

    def library(self, name, dirs, spelling):
        """A library named by name (-lX, -l:libX.so.6): the file the folders
        searched hold, else the name."""
        names = [name[1:]] if name.startswith(":") else ["lib%s.so" % name, "lib%s.a" % name]
        for directory in list(dirs) + DEFAULT_LIBRARY_DIRS:
            for candidate in names:
                path = os.path.join(directory, candidate)
                real = os.path.realpath(path)
                if real in self.by_file:
                    return [(self.by_file[real], spelling)]
                if os.path.isfile(real):
                    return self.file(path, directory, dirs, 0, spelling=spelling)
        return self.by_name(names[0], spelling)

    def by_name(self, name, spelling):
        """A library known by its file's name alone: a Qt module's, a project library's."""
        found = [("Qt6::" + m.group(1), spelling) for m in QT_LIBRARY.finditer(os.path.basename(name))]
        found += [(m.group(1), spelling) for m in OWN_LIBRARY.finditer(os.path.basename(name))
                  if m.group(1) in self.targets and not self.targets[m.group(1)].imported]
        return found

    def file(self, path, base, dirs, depth, script=False, spelling=None):
        """A file on the link command: a library or object file, a linker script."""
        key = (path, base, tuple(dirs), depth, script, spelling)
        if key not in self.files:
            self.files[key] = self._file(path, base, dirs, depth, script, spelling)
        return self.files[key]

    def _file(self, path, base, dirs, depth, script, spelling):
        full = os.path.normpath(os.path.join(base, path))
        real = os.path.realpath(full)
        spelling = spelling or path
        if real in self.by_file:
            return [(self.by_file[real], spelling)]
        built = OBJECT_TARGET.search(full.replace(os.sep, "/"))
        if built and built.group(1) in self.targets:
            return [(built.group(1), spelling)]
        found = self.by_name(real, spelling)
        if depth < 8 and (script or not found):
            text = self.text_of(real)
            if text is not None:
                found += [(t, "%s in %s" % (s, spelling)) for t, s in
                          self.script(text, os.path.dirname(real), dirs, depth + 1)]
        return found

    def text_of(self, path):
        """The text of a regular file of at most READ_CAP bytes that is no
        library or object file, or None."""
        if path not in self.read:
            text = None
            try:
                if os.path.isfile(path) and os.path.getsize(path) <= READ_CAP:
                    with open(path, "rb") as f:
                        data = f.read()
                    if not data.startswith((b"\x7fELF", b"!<arch>", b"\xfe\xed", b"\xcf\xfa", b"MZ")) \
                            and b"\0" not in data:
                        text = data.decode("utf-8", "replace")
            except OSError:
                text = None
            self.read[path] = text
        return self.read[path]

    SCRIPT_COMMAND = re.compile(r"\b(INPUT|GROUP|AS_NEEDED|INCLUDE)\b\s*(\()?", re.S)

    def script(self, text, base, dirs, depth):
        """What a linker script names: the files and -l names of its INPUT,
        GROUP and AS_NEEDED lists and of the scripts it includes."""
        text = re.sub(r"/\*.*?(?:\*/|\Z)", " ", text, flags=re.S)
        found = []
        for match in re.finditer(r"\b(INPUT|GROUP)\s*\(((?:[^()]|\([^()]*\))*)\)", text):
            for token in re.split(r"[\s,()]+", match.group(2)):
                if not token or token == "AS_NEEDED":
                    continue
                if token.startswith("-l"):
                    found += self.library(token[2:], dirs, token)
                else:
                    found += self.file(token, base, dirs, depth)
        for match in re.finditer(r"\bINCLUDE\s+(\S+)", text):
            found += self.file(match.group(1), base, dirs, depth, script=True)
        return found

    def response(self, path, base, dirs, depth):
        """What a response file's arguments name."""
        full = os.path.normpath(os.path.join(base, path))
        text = self.text_of(os.path.realpath(full)) if depth < 8 else None
        if text is None:
            return []
        return [(t, "%s in @%s" % (s, path)) for t, s in self.named(split_arguments(text), base, dirs, depth + 1)]


_FOLDER_SETS = {}


def listed_folder(path, folders):
    """The longest of folders (the root-listed ones, or any others) that path lies in, or None."""
    known = _FOLDER_SETS.get(id(folders))
    if known is None or known[0] is not folders:
        known = (folders, frozenset(folders))
        _FOLDER_SETS[id(folders)] = known
    names = known[1]
    while path not in names:
        cut = path.rfind("/")
        if cut < 0:
            return None
        path = path[:cut]
    return path


def closure(name, targets, memo):
    """The targets name reaches, itself included (whole through a cycle too)."""
    if name in memo:
        return memo[name]
    seen = {name}
    pending = [name]
    while pending:
        for link in targets[pending.pop()].links:
            if link in seen or link not in targets:
                continue
            if link in memo:
                seen |= memo[link]
            else:
                seen.add(link)
                pending.append(link)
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
                if not all(targets[n].imported for n in cycle):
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
    """Sources a library lists that belong to another folder's library; a
    library of a folder the list leaves out (the root, the build's helpers)
    lists none of a listed folder's files either."""
    faults = []
    homes = {t.folder for t in targets.values() if t.library} | set(folders)
    for target in sorted(targets.values(), key=lambda t: t.name):
        if not target.library:
            continue
        listed = listed_folder(target.folder, folders) is not None
        for source in target.sources:
            if not listed and listed_folder(source, folders) is None:
                continue  # a helper's own files
            home = listed_folder(source, homes)
            if home != target.folder:
                faults.append("  %s (%s) lists %s, a file of %s: a library builds only its own folder's files"
                              % (target.name, target.folder or "the root", source,
                                 home or "no folder of the folder list"))
    return faults


def window_services_header(target, source):
    """Whether source is a window services header of a header-only library
    (zevo_window_services), which lies beside its feature's files."""
    return target.kind == "INTERFACE_LIBRARY" and os.path.basename(source).endswith("windows.h")


def shared_folders(targets, folders):
    """Folders whose files belong to more than one library (the sources a
    library lists of another folder's are reported as such; the tests'
    own libraries, stand-ins of outside libraries, are no feature's)."""
    faults = []
    by_folder = {}
    homes = {t.folder for t in targets.values() if t.library} | set(folders)
    for target in targets.values():
        if not target.library or listed_folder(target.folder, folders) is None or "tests" in target.folder.split("/"):
            continue
        for source in target.sources:
            if listed_folder(source, homes) == target.folder and not window_services_header(target, source):
                by_folder.setdefault(os.path.dirname(source), {}).setdefault(target.name, source)
    for folder, libraries in sorted(by_folder.items()):
        if len(libraries) > 1:
            names = sorted(libraries)
            faults.append("  %s/ holds files of %s: a folder's files belong to one library"
                          % (folder, " and ".join("%s (%s)" % (n, libraries[n]) for n in names)))
    return faults


def build_tree(path):
    """Whether path is a CMake build folder (generated sources, no layer)."""
    return os.path.isfile(os.path.join(path, "CMakeCache.txt"))


def in_build_tree(root, relative):
    """Whether a path below root lies in a build tree."""
    parts = relative.split("/")[:-1]
    return any(build_tree(os.path.join(root, *parts[:i + 1])) for i in range(len(parts)))


class Owners:
    """Which targets a file of the tree belongs to."""

    def __init__(self, targets):
        self.targets = targets
        self.owners = {}
        for target in targets.values():
            for source in target.sources:
                self.owners.setdefault(source, set()).add(target.name)
        # Files no target lists (test helpers, headers left out of a list)
        # belong to the targets that list files of the nearest folder above them.
        self.by_dir = {}
        self.libraries = None
        for source, names in self.owners.items():
            self.by_dir.setdefault(os.path.dirname(source), set()).update(names)

    def of(self, path):
        if path in self.owners:
            return self.owners[path]
        directory = os.path.dirname(path)
        while True:
            if directory in self.by_dir:
                return self.by_dir[directory]
            if not directory:
                return set()
            directory = os.path.dirname(directory)

    def libraries_above(self, path):
        """The libraries of the folder that holds the tests folder path lies in."""
        parts = path.split("/")
        folder = "/".join(parts[:len(parts) - 1 - parts[::-1].index("tests")])
        if self.libraries is None:
            self.libraries = {}
            for t in self.targets.values():
                if t.library:
                    self.libraries.setdefault(t.folder, set()).add(t.name)
        return set(self.libraries.get(folder, ()))

    def of_header(self, path):
        """The targets a header stands for: a test helper of another folder
        stands for that folder's library."""
        to_targets = self.of(path)
        if "/tests/" in "/" + path and not any(self.targets[t].library and "tests" not in self.targets[t].folder.split("/")
                                                for t in to_targets):
            to_targets = self.libraries_above(path)
        return to_targets


class Rules:
    """The rules an include, or a header a unit read, is held to."""

    def __init__(self, targets, owners, windows, kits, shell, rules):
        self.targets = targets
        self.owners = owners
        self.windows = windows
        self.kits = kits
        self.shell = shell
        self.rules = rules
        self.memo = {}

    def faults(self, path, from_targets, listed, target_path, included, verb="includes"):
        """What is wrong with path (built into from_targets; listed: named by
        them rather than lying in their folder) reaching target_path."""
        targets = self.targets
        if self.owners.of(target_path) & from_targets:
            return []  # its own file
        to_targets = self.owners.of_header(target_path)
        if not to_targets or to_targets & from_targets:
            return []
        faults = []
        # What a library's file may never include, linked or not.
        broken = sorted({why for f in from_targets if targets[f].library
                         for t in to_targets for (a, b, why) in self.rules
                         if under(targets[f].folder, a) and under(targets[t].folder, b)})
        if broken:
            for why in broken:
                faults.append("  %s (%s) %s %s (%s): %s"
                              % (path, ", ".join(sorted(from_targets)), verb, included, ", ".join(sorted(to_targets)), why))
            return faults
        # Every target the file is built into must reach the header;
        # a file no target lists, one of the targets of its folder.
        reaching = [n for n in from_targets if closure(n, targets, self.memo) & to_targets]
        missing = sorted(set(from_targets) - set(reaching)) if listed else ([] if reaching else sorted(from_targets))
        for from_name in missing[:1] if not listed else missing:
            mine = window_folder(targets[from_name].folder, self.windows, self.kits, self.shell)
            theirs = {window_folder(targets[t].folder, self.windows, self.kits, self.shell) for t in to_targets}
            if mine and any(w and w != mine for w in theirs):
                faults.append("  %s (%s) %s %s (%s): window folders meet only through %s"
                              % (path, from_name, verb, included, ", ".join(sorted(to_targets)), " and ".join(self.kits)))
            else:
                faults.append("  %s (%s) %s %s (%s), which %s does not link"
                              % (path, from_name, verb, included, ", ".join(sorted(to_targets)), from_name))
        return faults


def links_through(name, targets, folders):
    """The targets of listed folders a target links: directly, or through
    targets of no listed folder (a library of the root or of the build's
    helpers, an imported target); (name, [the targets between])."""
    found = []
    seen = {name}
    queue = [(link, []) for link in targets[name].links]
    while queue:
        link, between = queue.pop(0)
        if link in seen or link not in targets:
            continue
        seen.add(link)
        linked = targets[link]
        if not linked.imported and listed_folder(linked.folder, folders) is not None:
            found.append((link, between))
        else:
            queue += [(l, between + [link]) for l in linked.links]
    return found


def spelled(target, link):
    """" (by <file or option>)" where a link was read from one, else ""."""
    return " (by %s)" % target.spelled[link] if link in target.spelled else ""


def through(between):
    return " (through %s)" % " -> ".join(between) if between else ""


QT_WIDGETS = "Qt6::Widgets"


class QtHeaders:
    """The Qt modules' headers outside the tree, as Qt lays them out: a
    module's headers lie in a folder of its name (QtWidgets/, QtPrintSupport/,
    its private ones below it), beside a header <folder>Depends that includes
    the modules it builds on. A module builds on Qt Widgets when it is
    QtWidgets or one of those does."""

    DEPENDS = re.compile(r"^\s*#\s*include\s*<(Qt\w+)/", re.M)

    def __init__(self):
        self.folders = {}  # a directory -> the module folder it lies in, or None
        self.memo = {}     # a module folder -> whether it builds on Qt Widgets
        self.found = {}    # (target, include) -> the file it names
        self.headers = {}  # a header -> the module building on Qt Widgets it belongs to, or None
        self.roots = set()  # folders holding module folders

    def module_folder(self, path):
        """The folder of the Qt module a header lies in, or None."""
        directory = os.path.dirname(path)
        walked = []
        folder = None
        while directory not in self.folders:
            walked.append(directory)
            name = os.path.basename(directory)
            if name.startswith("Qt") and os.path.isfile(os.path.join(directory, name + "Depends")):
                folder = directory
                break
            parent = os.path.dirname(directory)
            if parent == directory:
                break
            directory = parent
        else:
            folder = self.folders[directory]
        for d in walked:
            self.folders[d] = folder
        if folder:
            self.roots.add(os.path.dirname(folder))
        return folder

    def builds_on_widgets(self, folder):
        if folder in self.memo:
            return self.memo[folder]
        self.memo[folder] = False  # guards against cycles
        name = os.path.basename(folder)
        result = name == "QtWidgets"
        if not result:
            with open(os.path.join(folder, name + "Depends"), encoding="utf-8", errors="replace") as f:
                depends = set(self.DEPENDS.findall(f.read())) - {name}
            parent = os.path.dirname(folder)
            result = "QtWidgets" in depends or any(
                os.path.isfile(os.path.join(parent, d, d + "Depends"))
                and self.builds_on_widgets(os.path.join(parent, d))
                for d in sorted(depends))
        self.memo[folder] = result
        return result

    def widgets_header(self, path):
        """The name of the module a header belongs to when it builds on Qt Widgets, or None."""
        if path not in self.headers:
            folder = self.module_folder(os.path.realpath(path))
            self.headers[path] = os.path.basename(folder) if folder and self.builds_on_widgets(folder) else None
        return self.headers[path]

    def include(self, target, included):
        """The file an include of target names, searched as the compiler does
        in the folders CMake resolved for it (None when none holds it)."""
        key = (target.name, included)
        if key not in self.found:
            self.found[key] = next((os.path.join(d, included) for d in target.include_dirs
                                    if os.path.isfile(os.path.join(d, included))), None)
        return self.found[key]

    def learn(self, directories):
        """Notes the module folders among include folders (Qt's include root is above them)."""
        for directory in directories:
            if os.path.isfile(os.path.join(directory, os.path.basename(directory) + "Depends")):
                self.module_folder(os.path.join(directory, "x"))

    def module_builds_on_widgets(self, name):
        """Whether a Qt module named as a target (Qt6::PrintSupport,
        Qt::WidgetsPrivate) builds on Qt Widgets, by its headers' folder,
        else by its name; None for a name that is no Qt module."""
        scope, _, module = name.partition("::")
        if scope not in ("Qt", "Qt5", "Qt6") or not module:
            return None
        if module.endswith("Private"):
            module = module[:-len("Private")]
        for root in sorted(self.roots):
            folder = os.path.join(root, "Qt" + module)
            if os.path.isfile(os.path.join(folder, "Qt" + module + "Depends")):
                return self.builds_on_widgets(folder)
        return "Widgets" in module


def widgets_chain(name, targets, allowed, memo, qt):
    """The links from name to Qt Widgets ([name, ..., the module]), or None;
    a library allowed Qt Widgets ends a chain (its widgets are its own). A
    Qt module whose links the graph does not hold (imported where the
    graph's writer does not see it, or named by its library file) counts
    as its headers say, or its name."""
    if name in memo:
        return memo[name]
    memo[name] = None  # guards against cycles, which are reported apart
    target = targets.get(name)
    if name == QT_WIDGETS or ((target is None or target.unread) and qt.module_builds_on_widgets(name)):
        chain = [name]
    elif target is None:
        chain = None
    else:
        chain = None
        for link in target.links:
            found = None if link in allowed else widgets_chain(link, targets, allowed, memo, qt)
            if found:
                chain = [name] + found
                break
    memo[name] = chain
    return chain


def widgets_allowed_libraries(targets, windows, widgets_allowed):
    """The libraries that may link and include Qt Widgets: the window folders', the application's and those named."""
    return {t.name for t in targets.values()
            if t.library and (t.folder == "app" or under(t.folder, windows)
                              or any(under(t.folder, a) for a in widgets_allowed))}


def judged_for_widgets(names, targets, allowed, folders):
    """Of the targets a file is built into, the libraries of listed folders that may not use Qt Widgets."""
    return sorted(n for n in names if targets[n].library and n not in allowed
                  and listed_folder(targets[n].folder, folders) is not None)


def widgets_what(module):
    return "Qt Widgets" if module == "QtWidgets" else "%s, which builds on Qt Widgets" % module


_TREE_PATHS = {}


def tree_path(root, real_root, relative):
    """The path below root of the file relative names, symlinks followed
    (a link out of the tree stays the link), or None when there is none."""
    key = (root, relative)
    if key not in _TREE_PATHS:
        if relative.startswith("..") or not os.path.isfile(os.path.join(root, relative)):
            found = None
        else:
            real = os.path.relpath(os.path.realpath(os.path.join(root, relative)), real_root)
            found = relative if real.startswith("..") else real.replace(os.sep, "/")
        _TREE_PATHS[key] = found
    return _TREE_PATHS[key]


def apply_model(targets, model):
    """Adds to the graph what the code model knows of its targets: their
    sources as CMake lists them in the end (file sets too), the folders
    searched for their includes and whether they compile with Qt Widgets'
    definitions, as CMake gives them to the compiler."""
    for name, built in model.targets.items():
        target = targets.get(name)
        if target is None or target.imported:
            continue
        target.sources += [s for s in built.sources if s not in target.sources and s.endswith(SOURCE_SUFFIXES)]
        target.include_dirs = built.include_dirs + [d for d in target.include_dirs if d not in built.include_dirs]
        target.widgets = target.widgets or "QT_WIDGETS_LIB" in built.defines


def stale_faults(targets, model, layers, whole=True):
    """Why the graph of layers.txt is not the build's (an earlier configure's,
    or none), or []; whole: each target of the code model in it too."""
    if model.error:
        return ["  " + model.error]
    if targets.run is None or targets.run != model.run:
        return ["  %s is not the link graph of the last configure of %s (it is run %s's, the build run %s's): "
                "its writer did not run (a deferred call cancelled?), so nothing is judged from it; configure again"
                % (layers, model.build, targets.run or "of none", model.run or "of none")]
    if not whole:
        return []
    missing = sorted(n for n, t in model.targets.items() if t.kind != "UTILITY" and n not in targets)
    if missing:
        return ["  %s does not name %s, which the build has: configure again" % (layers, ", ".join(missing[:5]))]
    return []


def may_reach(frm, to, targets, folders, order, windows, kits, shell, rules, allowed, qt):
    """Why a library of folder frm (its name) may not be handed to (a
    library named to, or Qt Widgets), or None."""
    source = targets[frm]
    own = listed_folder(source.folder, folders)
    if own is None:
        return None
    if to == QT_WIDGETS:
        return None if frm in allowed else "outside the window folders"
    linked = targets[to]
    theirs = listed_folder(linked.folder, folders)
    if theirs is None:
        return None
    if order[theirs] > order[own]:
        return "a folder later in the build order"
    mine_window = window_folder(source.folder, windows, kits, shell)
    their_window = window_folder(linked.folder, windows, kits, shell)
    if mine_window and their_window and mine_window != their_window:
        return "window folders meet only through %s" % " and ".join(kits)
    for a, b, why in rules.rules:
        if under(source.folder, a) and under(linked.folder, b):
            return why
    return None


def handed_to(target, targets, files, aliases=None):
    """What the libraries whose lists hold an expression hand a program or
    shared library, evaluated for it: {library: [targets]}."""
    handed = {}
    for path in target.handed_files:
        if not os.path.isfile(path):
            continue  # (reported where the graph is read)
        with open(path, encoding="utf-8") as f:
            for line in f:
                name, _, items = line.rstrip("\n").partition("|")
                if name not in targets:
                    continue
                entries = [e for e in items.split(";") if e]
                found, _ = resolved_links(entries, [], targets, aliases or {}, files)
                given = handed.setdefault(name, [])
                given += [l for l in dict.fromkeys(found) if l != name and l not in given]
    return handed


def received_faults(targets, model, files, folders, order, windows, kits, shell, rules, allowed, qt):
    """Every library file and Qt module a program or shared library really
    links (the fragments of its link command, read for what they are),
    traced to the library that hands it on: what no link of the graph
    accounts for is judged as a link of the library that hands it on as
    CMake evaluates its lists for this program (or, where the graph cannot
    tell which, of those that use a link feature or an imported target no
    one read), else as a link of the program's own folder (a link option or
    variable of it). Each road is reported once, with the programs it
    reaches."""
    memo = {}
    widgets_memo = {}
    roads = {}  # (who, what it gives, why) -> [programs]

    def widgets(name):
        return widgets_chain(name, targets, set(), widgets_memo, qt) is not None

    for name in sorted(model.targets):
        built = model.targets[name]
        target = targets.get(name)
        if built.kind not in RECEIVING_TYPES or target is None:
            continue
        reached = closure(name, targets, memo)
        hidden = []
        for got, spelling in dict.fromkeys(files.named(built.link)):
            if got in reached or got == name:
                continue
            if got in targets and not targets[got].imported:
                hidden.append((got, spelling))
            elif qt.module_builds_on_widgets(got) and not widgets(name):
                hidden.append((QT_WIDGETS, spelling))
        # The roads the graph does not hold: what a library of the program's
        # hands it, evaluated for it, that the graph does not reach.
        covered = set()
        for library, given in sorted(handed_to(target, targets, files, targets.aliases).items()):
            if library not in reached:
                continue
            for entry in given:
                if entry in reached:
                    continue
                if entry in targets and not targets[entry].imported:
                    what = entry
                elif widgets(entry) or qt.module_builds_on_widgets(entry):
                    what = QT_WIDGETS
                else:
                    continue
                covered |= closure(entry, targets, memo) if entry in targets else {entry}
                if what == QT_WIDGETS or widgets(entry):
                    covered.add(QT_WIDGETS)
                why = may_reach(library, what, targets, folders, order, windows, kits, shell, rules, allowed, qt)
                if why:
                    roads.setdefault((library, what, why, ""), []).append(name)
        # (a library first: what it links in turn comes with it)
        for what, spelling in sorted(hidden, key=lambda h: h[0] == QT_WIDGETS):
            if what in covered:
                continue
            if what != QT_WIDGETS:
                covered |= closure(what, targets, memo)
                if widgets(what):
                    covered.add(QT_WIDGETS)
            # Something of a library the graph cannot follow: a link feature
            # its lists use, an imported target no one read.
            candidates = [l for l in reached if l != name and l in targets and targets[l].library]
            givers = sorted(l for l in candidates if set(targets[l].features) - CMAKE_LINK_FEATURES
                            or any(targets[i].unread for i in targets[l].links if i in targets))
            if not givers:
                # (a feature CMake defines, whose definition a folder may still change)
                givers = sorted(l for l in candidates if targets[l].features)
            for giver in givers:
                why = may_reach(giver, what, targets, folders, order, windows, kits, shell, rules, allowed, qt)
                if why:
                    roads.setdefault((giver, what, why, spelling), []).append(name)
            if not givers:
                why = folder_may_receive(target, what, targets, folders, order, windows, kits, shell, rules, allowed)
                if why:
                    roads.setdefault((name, what, why, spelling), []).append(name)
    faults = []
    for (who, what, why, spelling), programs in sorted(roads.items()):
        shown = "Qt Widgets" if what == QT_WIDGETS else "%s (%s)" % (what, targets[what].folder)
        if programs == [who]:
            faults.append("  %s (%s) receives %s (%s) from no library it links (a link option or variable of its "
                          "folder): %s" % (who, targets[who].folder or "the root", shown, spelling, why))
            continue
        named = ", ".join(programs[:3]) + (" and %d more" % (len(programs) - 3) if len(programs) > 3 else "")
        faults.append("  %s (%s) hands %s%s to what links it (%s): %s"
                      % (who, targets[who].folder or "the root", shown, " (%s)" % spelling if spelling else "", named,
                         why))
    return faults


def folder_may_receive(target, what, targets, folders, order, windows, kits, shell, rules, allowed):
    """Why a program or shared library may not receive what no link of its
    own names (a library of the tree, or Qt Widgets), as its folder's
    libraries would not, or None."""
    own = listed_folder(target.folder, folders)
    if own is None:
        return None
    if what == QT_WIDGETS:
        window = own == "app" or under(own, windows) or any(targets[a].folder == own for a in allowed)
        return None if window else "outside the window folders"
    theirs = listed_folder(targets[what].folder, folders)
    if theirs is not None and order[theirs] > order[own]:
        return "a folder later in the build order"
    mine_window = window_folder(target.folder, windows, kits, shell)
    their_window = window_folder(targets[what].folder, windows, kits, shell)
    if mine_window and their_window and mine_window != their_window:
        return "window folders meet only through %s" % " and ".join(kits)
    for a, b, why in rules.rules:
        if under(target.folder, a) and under(targets[what].folder, b):
            return why
    return None


def order_faults(targets, model, folders, order):
    """A library built after a target of a folder later in the build order
    (add_dependencies), which it does not link: an order edge upward."""
    faults = []
    for name in sorted(targets):
        target = targets[name]
        own = listed_folder(target.folder, folders)
        if not target.library or own is None:
            continue
        for dependency in target.after:
            other = targets.get(dependency) or model.targets.get(dependency)
            theirs = listed_folder(other.folder, folders) if other is not None else None
            if theirs is not None and order[theirs] > order[own]:
                faults.append("  %s (%s) is built after %s (%s), a folder later in the build order"
                              % (name, target.folder, dependency, other.folder))
    return faults


def forced_faults(root, real_root, targets, model, folders, allowed, rules, qt, outside, only=None):
    """The files a library compiles every source with first (its precompiled
    header, a forced -include), read as its own includes: their headers are
    held to the library's rules (Qt Widgets' outside the window folders
    too), found as the compiler finds them."""
    faults = []
    widgets = {}  # (the file, the header, its module) -> the libraries
    for name in sorted(model.targets):
        built = model.targets[name]
        target = targets.get(name)
        if target is None or not target.library or listed_folder(target.folder, folders) is None \
                or (only is not None and name not in only):
            continue
        judged = judged_for_widgets([name], targets, allowed, folders)
        for forced in built.forced:
            shown = precompiled_name(forced, model) or display_path(forced, root, model)
            inside = tree_relative(forced, real_root)
            if inside is not None and not any(under(inside, o) for o in outside) and not in_build_tree(root, inside):
                faults += rules.faults(target.folder or "the root", {name}, True, inside, inside,
                                       verb="compiles every file with")
            text = read_text(forced)
            if text is None:
                continue
            for quoted, angled, _ in includes(text):
                included = quoted or angled
                found = None
                if quoted and os.path.isabs(quoted):
                    found = quoted if os.path.isfile(quoted) else None
                elif quoted and os.path.isfile(os.path.join(os.path.dirname(forced), quoted)):
                    found = os.path.join(os.path.dirname(forced), quoted)
                if found is None:
                    found = qt.include(target, included)
                if found is None:
                    continue
                module = judged and qt.widgets_header(found)
                if module:
                    named = widgets.setdefault((shown, included, module), [])
                    if "%s (%s)" % (name, target.folder) not in named:
                        named.append("%s (%s)" % (name, target.folder))
                    continue
                relative = tree_relative(found, real_root)
                if relative is not None and not any(under(relative, o) for o in outside) \
                        and not in_build_tree(root, relative):
                    faults += rules.faults(shown, {name}, True, relative, included)
    for (shown, included, module), libraries in sorted(widgets.items()):
        named = ", ".join(libraries[:3]) + (" and %d more" % (len(libraries) - 3) if len(libraries) > 3 else "")
        faults.append("  %s includes %s, a header of %s, and %s compile%s with it first: outside the window folders"
                      % (shown, included, widgets_what(module), named, "s" if len(libraries) == 1 else ""))
    return faults


def precompiled_name(path, model):
    """"the precompiled header of <target>" for CMake's generated one, else None."""
    match = re.search(r"(?:^|/)CMakeFiles/([^/]+)\.dir/(?:[^/]+/)?cmake_pch\.hxx$", path.replace(os.sep, "/"))
    return "the precompiled header of %s" % match.group(1) if match else None


def display_path(path, root, model):
    for base in (root, model.build):
        relative = os.path.relpath(path, base)
        if not relative.startswith(".."):
            return relative.replace(os.sep, "/")
    return path


def tree_relative(path, real_root):
    relative = os.path.relpath(os.path.realpath(path), real_root)
    return None if relative.startswith("..") else relative.replace(os.sep, "/")


def read_text(path):
    try:
        if os.path.isfile(path) and os.path.getsize(path) <= READ_CAP:
            with open(path, encoding="utf-8", errors="replace") as f:
                return f.read()
    except OSError:
        pass
    return None


def check(root, targets, folders, widgets_allowed, windows, kits, shell, features=(), nevers=(),
          private_headers=False, outside=(), model=None):
    faults = foreign_sources(targets, folders) + shared_folders(targets, folders)
    owners = Owners(targets)
    rules = Rules(targets, owners, windows, kits, shell, forbidden_reaches(kits, features, nevers))
    memo = rules.memo
    order = {folder: i for i, folder in enumerate(folders)}
    real_root = os.path.realpath(root)
    allowed = widgets_allowed_libraries(targets, windows, widgets_allowed)
    qt = QtHeaders()
    for target in targets.values():
        qt.learn(target.include_dirs)

    def left_alone(path):
        return any(under(path, o) for o in outside) or in_build_tree(root, path)

    # Includes: every C++ file of the tree, then every file they name.
    queue = []
    for directory, subdirs, files in os.walk(root):
        relative_dir = os.path.relpath(directory, root)
        if relative_dir == ".":
            relative_dir = ""
        subdirs[:] = sorted(d for d in subdirs
                            if not d.startswith(".") and not build_tree(os.path.join(directory, d))
                            and not any(under(os.path.join(relative_dir, d), o) for o in outside))
        queue += [os.path.join(relative_dir, name) if relative_dir else name
                  for name in sorted(files) if name.endswith(SOURCE_SUFFIXES)]
    seen = set(queue)
    while queue:
        path = queue.pop(0)
        if listed_folder(path, folders) is None:
            # Code the folder list leaves out is checked by nothing.
            relative_dir = os.path.dirname(path)
            faults.append("  %s lies in %s, which the folder list does not name"
                          % (path, (relative_dir.split("/")[0] + "/") if relative_dir else "the root"))
            continue
        from_targets = owners.of(path)
        listed = path in owners.owners
        if not from_targets:
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            text = f.read()
        relative_dir = os.path.dirname(path)
        judged = judged_for_widgets(from_targets, targets, allowed, folders)
        for quoted, angled, computed in includes(text):
            if computed is not None:
                faults.append("  %s includes %s, which names no header the check can read: name it in quotes or "
                              "angle brackets, or define the macro in this file" % (path, computed))
                continue
            included = quoted or angled
            beside = tree_path(root, real_root, os.path.normpath(os.path.join(relative_dir, included))) if quoted else None
            from_root = tree_path(root, real_root, os.path.normpath(included))
            target_path = beside or from_root
            if target_path is None:
                # Not the project's (or generated: moc, resources): a Qt
                # module's header, found where the compiler finds it for the
                # file's library, builds on Qt Widgets only in a window folder.
                for name in judged:
                    found = qt.include(targets[name], included)
                    module = found and qt.widgets_header(found)
                    if module:
                        faults.append("  %s (%s) includes %s, a header of %s, outside the window folders"
                                      % (path, name, included, widgets_what(module)))
                        break
                continue
            if target_path not in seen and not left_alone(target_path):
                seen.add(target_path)
                queue.append(target_path)
            if private_headers:
                why = private_header_fault(path, target_path)
                if why:
                    faults.append("  %s includes %s, %s" % (path, included, why))
            faults += rules.faults(path, from_targets, listed, target_path, included)

    # The link graph itself.
    faults += find_cycles(targets)

    widgets_memo = {}
    for target in sorted(targets.values(), key=lambda t: t.name):
        if target.imported:
            continue
        own = listed_folder(target.folder, folders)
        for name in target.unknown:
            faults.append("  %s (%s) links %s, which names no target the check can follow (an alias named by an "
                          "expression): name the target itself" % (target.name, target.folder or "the root", name))
        for link, between in links_through(target.name, targets, folders):
            linked = targets[link]
            theirs = listed_folder(linked.folder, folders)
            if target.library and own is not None and order[theirs] > order[own]:
                faults.append("  %s (%s) links %s (%s), a folder later in the build order%s"
                              % (target.name, target.folder, link, linked.folder,
                                 through(between) or spelled(target, link)))
            mine_window = window_folder(target.folder, windows, kits, shell)
            their_window = window_folder(linked.folder, windows, kits, shell)
            if mine_window and their_window and mine_window != their_window:
                faults.append("  %s (%s) links %s (%s): window folders meet only through %s%s"
                              % (target.name, target.folder, link, linked.folder, " and ".join(kits),
                                 through(between)))
        if target.library:
            reached = closure(target.name, targets, memo) - {target.name}
            for a, b, why in rules.rules:
                if not under(target.folder, a):
                    continue
                for name in sorted(reached):
                    if not targets[name].imported and under(targets[name].folder, b):
                        faults.append("  %s (%s) reaches %s (%s): %s"
                                      % (target.name, target.folder, name, targets[name].folder, why))
        # (The build's own helpers outside the listed folders, such as the
        # widget tests' precompiled header in cmake/pch, are no layer.)
        if target.library and own is not None and target.name not in allowed:
            chain = widgets_chain(target.name, targets, allowed, widgets_memo, qt)
            # (its code compiles with Qt Widgets' definitions or header folders)
            compiles = target.widgets or any(qt.widgets_header(os.path.join(d, "x")) for d in target.include_dirs)
            if chain or compiles:
                how = ""
                if not chain:
                    how = " (through what it links, as CMake resolves it)"
                elif chain[1:] != [QT_WIDGETS]:
                    how = " (%s)" % " -> ".join(chain)
                else:
                    how = spelled(target, chain[1])
                faults.append("  %s (%s) links Qt Widgets outside the window folders%s"
                              % (target.name, target.folder, how))

    # What CMake made of it all, from its code model: the order the targets
    # are built in, the files compiled in first, what each program and
    # shared library really links.
    if model is not None:
        files = targets.files or LinkFiles(targets, model)
        faults += order_faults(targets, model, folders, order)
        faults += forced_faults(root, real_root, targets, model, folders, allowed, rules, qt, outside)
        faults += received_faults(targets, model, files, folders, order, windows, kits, shell, rules, allowed, qt)
    return faults


def read_deps(text):
    """The units of `ninja -t deps` output: [(target, source below the
    target's folder, [header paths])]; an output of no target, (None, path, [...])."""
    units = []
    for line in text.splitlines():
        if not line.strip():
            continue
        if not line[0].isspace():
            output = line.split(": #deps", 1)[0]
            match = OBJECT_TARGET.search(output)
            units.append((match.group(1) if match else None, match.group(2) if match else output, []))
        elif units:
            units[-1][2].append(line.strip())
    return units


DEPFILE_PATH = re.compile(r"(?:\\.|\$\$|[^\s\\$]|\$)+")


def read_depfiles(build):
    """The units of a Makefile build, from the dependency files the compiler
    wrote beside its objects (<folder>/CMakeFiles/<target>.dir/<source>.o.d,
    make's syntax: the object, a colon, the files it read); a relative path
    in one lies below the folder the compiler ran in, the target's build
    folder. Other build trees inside (CMakeCache.txt) are not this build's."""
    units = []
    for directory, subdirs, files in os.walk(build):
        subdirs[:] = sorted(d for d in subdirs if not build_tree(os.path.join(directory, d)))
        for name in sorted(files):
            if not name.endswith((".o.d", ".obj.d")):
                continue
            path = os.path.join(directory, name)
            relative = os.path.relpath(path[:-2], build).replace(os.sep, "/")
            match = OBJECT_TARGET.search(relative)
            if not match:
                continue
            with open(path, encoding="utf-8", errors="replace") as f:
                lines = [l for l in SPLICE.sub(" ", f.read()).splitlines() if l.strip()]
            rule = re.split(r":(?:\s|$)", lines[0], maxsplit=1) if lines else []
            if len(rule) < 2:
                continue
            compiled_in = os.path.join(build, relative[:match.start()])
            headers = []
            for entry in DEPFILE_PATH.findall(rule[1]):
                entry = re.sub(r"\\([ #])", r"\1", entry).replace("$$", "$")
                headers.append(entry if os.path.isabs(entry) else os.path.normpath(os.path.join(compiled_in, entry)))
            units.append((match.group(1), match.group(2), headers))
    return units


def check_deps(root, build, units, targets, folders, windows, kits, shell, features=(), nevers=(), outside=(),
               widgets_allowed=(), model=None):
    """Every header each built unit read, held to the rules of its target's
    includes; a unit of a library that may not use Qt Widgets reads none of
    their headers. With the build's code model, what the files compiled in
    first (a precompiled header, a forced -include) include too, which the
    compiler's dependency files do not list where a precompiled header
    stands for them."""
    owners = Owners(targets)
    rules = Rules(targets, owners, windows, kits, shell, forbidden_reaches(kits, features, nevers))
    real_root = os.path.realpath(root)
    real_build = os.path.realpath(build)
    allowed = widgets_allowed_libraries(targets, windows, widgets_allowed)
    qt = QtHeaders()
    faults = []
    # What each header is, once: (the module of Qt building on Qt Widgets
    # it belongs to, or None; its path below the root when the rules judge
    # it, or None; whether it lies in a folder the list leaves out).
    kinds = {}
    fine = set()  # (target, header) that the rules let be
    for target, source, headers in units:
        if target not in targets:
            continue
        # The unit by its source's path below the target's folder (a unity
        # batch's lies in the build tree, "zevo_unity/<target>_<n>.cpp").
        unit = "/".join(p for p in (targets[target].folder, source) if p)
        judged = judged_for_widgets([target], targets, allowed, folders)
        for header in headers:
            kind = kinds.get(header)
            if kind is None:
                real = os.path.realpath(os.path.join(build, header))
                module = qt.widgets_header(real)
                relative = None
                if not (real == real_build or real.startswith(real_build + os.sep)):
                    # (not generated: unity batches, moc output, the precompiled header)
                    relative = os.path.relpath(real, real_root).replace(os.sep, "/")
                    if relative.startswith("..") or any(under(relative, o) for o in outside) \
                            or in_build_tree(root, relative):
                        relative = None  # the system's, vendored or the build's own helpers
                kind = kinds[header] = (module, relative, relative is not None and listed_folder(relative, folders) is None)
            module, relative, unlisted = kind
            if module and judged:
                # (once a unit: one such header brings in many)
                faults.append("  %s (%s) read %s, a header of %s, outside the window folders"
                              % (unit, target, header, widgets_what(module)))
                judged = []
                continue
            if relative is None or (target, relative) in fine:
                continue
            if unlisted:
                faults.append("  %s (%s) read %s, which lies in %s, a folder the folder list does not name"
                              % (unit, target, relative, relative.split("/")[0] + "/"))
                continue
            found = rules.faults(unit, {target}, True, relative, relative, verb="read")
            if found:
                faults += found
            else:
                fine.add((target, relative))
    if model is not None:
        faults += forced_faults(root, real_root, targets, model, folders, allowed, rules, qt, outside,
                                only={target for target, _, _ in units})
    return faults


# The exit code of a check that cannot run on this build (CTest's SKIP_RETURN_CODE).
SKIPPED = 77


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
    parser.add_argument("--deps", metavar="BUILD",
                        help="check the headers the build's units read (ninja -t deps) instead of the includes")
    parser.add_argument("--deps-file", metavar="FILE", help="with --deps: the output of ninja -t deps, read from FILE")
    parser.add_argument("--build", metavar="BUILD",
                        help="the build folder whose CMake file API code model (and configure run) the graph is "
                             "judged with; a graph that is not the last configure's is not judged")
    parser.add_argument("--ninja", default="ninja",
                        help="with --deps: the ninja that built BUILD (CMAKE_MAKE_PROGRAM), when not the one on the PATH")
    args = parser.parse_args()
    folders = [f for f in args.folders.split("|") if f]
    nevers = []
    for rule in args.never:
        a, sep, b = rule.partition(">")
        if not sep or not a or not b:
            parser.error("--never takes FROM>TO, not %r" % rule)
        nevers.append((a, b))
    model = CodeModel(args.build) if args.build else None
    if not os.path.isfile(args.layers):
        print("The layering cannot be judged:\n  %s is missing: the configure did not write the link graph (a "
              "deferred call cancelled?); configure again" % args.layers)
        return 1
    if model is not None and not model.error and not args.deps:
        # (the code model's sources, include folders and definitions, before
        # the graph's links are read)
        model.targets
    targets, faults = read_layers(args.layers, args.root, model if model is not None and not args.deps else None)
    if model is not None:
        stale = stale_faults(targets, model, args.layers, whole=not args.deps)
        if stale:
            print("The layering cannot be judged:\n" + "\n".join(stale))
            return 1
        if not args.deps:
            apply_model(targets, model)
    kits = [k for k in args.kit.split("|") if k]
    features = [f for f in args.features.split("|") if f]
    outside = [f for f in args.outside.split("|") if f]
    if args.deps:
        if args.deps_file:
            with open(args.deps_file, encoding="utf-8") as f:
                units = read_deps(f.read())
        elif os.path.isfile(os.path.join(args.deps, "build.ninja")):
            units = read_deps(subprocess.run([args.ninja, "-C", args.deps, "-t", "deps"], check=True,
                                             capture_output=True, text=True).stdout)
        elif os.path.isfile(os.path.join(args.deps, "Makefile")):
            units = read_depfiles(args.deps)
        else:
            print("%s is no Ninja or Makefile build: the headers its units read are known only from the dependency "
                  "files those two generators keep, so they are not checked here (the includes are, by the "
                  "layering test)." % args.deps)
            return SKIPPED
        if not units:
            print("No unit of %s has been compiled, so no header it reads can be checked: build it first." % args.deps)
            return 1
        faults += check_deps(args.root, args.deps, units, targets, folders, args.windows, kits, args.shell, features,
                             nevers, outside, [f for f in args.widgets_allowed.split("|") if f],
                             model if model is not None and not model.error else None)
        what = "the headers %d units read" % len(units)
    else:
        faults += check(args.root, targets, folders, [f for f in args.widgets_allowed.split("|") if f],
                        args.windows, kits, args.shell, features, nevers, args.private_headers, outside,
                        model if model is not None and not model.error else None)
        what = "%d targets" % len(targets)
    if faults:
        print("The layering does not hold:\n" + "\n".join(sorted(set(faults))))
        return 1
    print("Layering holds over %s." % what)
    return 0


if __name__ == "__main__":
    sys.exit(main())
