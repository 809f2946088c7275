#!/usr/bin/env python3
"""The guides check: the READMEs keep orienting a newcomer. It fails when

- the root README.md holds --max-words words or more,
- a row of its folder table (the first table after "## Folders") holds
  more than --max-row-words words (its cells' words, the bars not counted),
- a production folder holds more than --max-lines lines of code (.h, .cpp,
  .js) and has no README.md. A folder's lines are those of its own files
  and of its sub-folders that are not libraries of their own (a sub-folder
  with a CMakeLists.txt is one); tests, third-party code, build trees and
  the non-production folders (bench, fuzz, cmake, scripts, resources, docs)
  are left out;
- a folder holds more than --max-files files beside its CMakeLists.txt and
  README.md (a flat heap: its files go into sub-folders by what they are
  for), but for the folders named with --heaps-allowed (fuzz/, one file a
  target); third-party code and build trees are left out;
- a thread name the production code gives (QThread's or a thread pool's
  setObjectName, pthread_setname_np, prctl's PR_SET_NAME, PulseAudio's
  pa_threaded_mainloop_set_name) is missing from the first column of the
  table under "## Threads" in docs/architecture.md, written in double
  quotes, or that column names in quotes a thread the code no longer gives;
  or the code names a thread by anything but a literal (a variable, a
  helper's parameter), which the check cannot read.

With --layers (the link graph CMake writes, cmake/layers.cmake) it also
holds docs/architecture.md to the build:

- each tier's line "Folders (`ZEVO_<TIER>_FOLDERS`): `a`, `b`, ..." names
  the folders of that list in the root CMakeLists.txt, in its order;
- its link lines "- `from` -> `to`, `to`: why" name every link of a core or
  feature library to another folder's library, and no other: a library is
  named by the folder its sources lie in (the folder that holds them all,
  whichever CMakeLists.txt builds it), and libraries without sources of
  their own in the tree (compiled resources) are left out. Libraries the build does not make (-DZEVO_ONLY) are not compared;
- a README.md's table of folders with their libraries (its first columns
  "Folder" and "Library", as in news/ and ui/) names in each row the
  libraries whose sources lie in that folder (a window services header
  library, "*windows.h", may be left out), has a row for every folder below
  it that builds a library, and names no folder CMakeLists.txt does not
  list; where it has a "Links" column, a row names there, before any
  parenthesis, the folders below the README's that the row's libraries
  link ("none" for none).

It fails too when a README.md, or a page of docs/, names in backticks an
identifier (`kName`, `Class::member`, `function()`: a name with a capital,
an underscore, "::" or "()") that no file of the tree holds: code that is
gone, which would send a newcomer nowhere. Qt's names (`QAudioBufferOutput`,
a first part "Q" and a capital) are the toolkit's, and the build's library
and program names (`zevo_*`) are held to the build by the checks above.

Words are what white space separates. Run by CTest as the test "readmes".
"""

import argparse
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from layering import listed_folder, read_layers  # noqa: E402  (the link graph's reader, beside this file)

SOURCE_SUFFIXES = (".h", ".cpp", ".js")
LEFT_OUT = {"tests", "third_party", "node_modules", "bench", "fuzz", "cmake", "scripts", "resources", "docs"}


def left_out(path, name):
    return (name in LEFT_OUT or name.startswith(".")
            or os.path.exists(os.path.join(path, "CMakeCache.txt"))
            or os.path.islink(path))


def folder_table_rows(text):
    """The rows of the first table after the "## Folders" heading."""
    lines = text.splitlines()
    try:
        start = next(i for i, line in enumerate(lines) if line.strip() == "## Folders")
    except StopIteration:
        return None
    rows = []
    in_table = False
    for line in lines[start + 1:]:
        if line.startswith("|"):
            in_table = True
            cells = line.strip().strip("|").split("|")
            if all(set(cell.strip()) <= set("-: ") for cell in cells):
                continue  # the separator row
            rows.append([cell.strip() for cell in cells])
        elif in_table or line.startswith("## "):
            break
    return rows[1:]  # without the heading row


def readme_problems(root, max_words, max_row_words):
    path = os.path.join(root, "README.md")
    if not os.path.isfile(path):
        return ["README.md is missing"]
    with open(path, encoding="utf-8") as f:
        text = f.read()
    problems = []
    words = len(text.split())
    if words >= max_words:
        problems.append(f"README.md has {words} words (fewer than {max_words} wanted)")
    rows = folder_table_rows(text)
    if rows is None:
        problems.append('README.md has no "## Folders" table')
        return problems
    for cells in rows:
        count = len(" ".join(cells).split())
        if count > max_row_words:
            problems.append(f"README.md row {cells[0]} has {count} words (at most {max_row_words})")
    return problems


def own_lines(folder):
    """Lines of code of a folder with its sub-folders that are no library."""
    total = 0
    for path, names, files in os.walk(folder):
        if path != folder and os.path.exists(os.path.join(path, "CMakeLists.txt")):
            names[:] = []
            continue
        names[:] = [n for n in names if not left_out(os.path.join(path, n), n)]
        for name in files:
            if name.endswith(SOURCE_SUFFIXES):
                with open(os.path.join(path, name), "rb") as f:
                    total += f.read().count(b"\n")
    return total


def folder_problems(root, max_lines):
    problems = []
    for path, names, files in os.walk(root):
        names[:] = sorted(n for n in names if not left_out(os.path.join(path, n), n))
        if path == root:
            continue
        lines = own_lines(path)
        if lines > max_lines and "README.md" not in files:
            relative = os.path.relpath(path, root).replace(os.sep, "/")
            problems.append(f"{relative}/ has {lines} lines of code and no README.md")
    return problems


TIER_LIST = re.compile(r"^set\((ZEVO_[A-Z]+_FOLDERS)\n(.*?)\n\)", re.M | re.S)
DOC_TIER = re.compile(r"^Folders \(`(ZEVO_[A-Z]+_FOLDERS)`\):(.*?)(?:\n[ \t]*\n|\Z)", re.M | re.S)
DOC_LINK = re.compile(r"^- `([^`]+)` -> (`[^`]+`(?:,[ \t]*\n?[ \t]*`[^`]+`)*)", re.M)
LINKING_TIERS = ("ZEVO_CORE_FOLDERS", "ZEVO_FEATURE_FOLDERS")


def tier_lists(cmake_text):
    """The tier lists of the root CMakeLists: name -> folders in order."""
    tiers = {}
    for name, body in TIER_LIST.findall(cmake_text):
        tiers[name] = [line.strip() for line in body.splitlines()
                       if line.strip() and not line.strip().startswith("#")]
    return tiers


def read_graph(path):
    """The libraries of the link graph, tests' own left out: name -> its target."""
    return {name: target for name, target in read_layers(path).items()
            if target.library and "tests" not in target.folder.split("/")}


def home(sources):
    """The folder a library's sources lie in."""
    return os.path.commonpath([os.path.dirname(s) for s in sources]).replace(os.sep, "/")


def graph_links(libraries, linking):
    """The links of the libraries whose folder lies in `linking`: (from, to) -> an example (library, library)."""
    homes = {name: home(target.sources) for name, target in libraries.items() if target.sources}
    links = {}
    for name, where in homes.items():
        if listed_folder(where, linking) is None:
            continue
        for linked in libraries[name].links:
            theirs = homes.get(linked)
            if theirs is not None and theirs != where:
                links.setdefault((where, theirs), (name, linked))
    return links, set(homes.values())


def library_tables(text):
    """The rows of each table whose first columns are "Folder" and "Library":
    (the column that gives the links or None, [cells of each row])."""
    tables = []
    rows = None
    for line in text.splitlines() + [""]:
        if not line.startswith("|"):
            rows = None
            continue
        cells = [cell.strip() for cell in line.strip().strip("|").split("|")]
        if rows is None:
            rows = []
            if cells[:2] == ["Folder", "Library"]:
                links = next((i for i, cell in enumerate(cells) if cell.startswith("Links")), None)
                tables.append((links, rows))
        elif not all(set(cell) <= set("-: ") for cell in cells):
            rows.append(cells)
    return tables


def window_services(target):
    """A header-only library of a feature's window services (*windows.h)."""
    return target.kind == "INTERFACE_LIBRARY" and all(s.endswith("windows.h") for s in target.sources)


def library_table_problems(root, libraries, every_folder):
    """What the READMEs' tables of folders and libraries say that the build does not."""
    homes = {}
    for name, target in libraries.items():
        if target.sources:
            homes.setdefault(home(target.sources), []).append(name)
    problems = []
    for path, names, files in os.walk(root):
        names[:] = sorted(n for n in names if not left_out(os.path.join(path, n), n))
        if "README.md" not in files:
            continue
        where = os.path.relpath(path, root).replace(os.sep, "/")
        where = "" if where == "." else where
        readme = "/".join(p for p in (where, "README.md") if p)
        with open(os.path.join(path, "README.md"), encoding="utf-8") as f:
            tables = library_tables(f.read())

        def below(folder):
            return "/".join(p for p in (where, folder.strip("/")) if p)

        def short(folder):
            return folder[len(where) + 1:] if where else folder

        below_here = sorted(f for f in homes if where == "" or f.startswith(where + "/"))
        for links_column, rows in tables:
            rowed = set()
            for cells in rows:
                named = re.findall(r"`([^`]+)`", cells[0])
                if not named:
                    continue
                folder = below(named[0])
                rowed.add(folder)
                if listed_folder(folder, every_folder) != folder:
                    problems.append("%s row `%s` names %s, which is no folder of CMakeLists.txt"
                                    % (readme, named[0], folder))
                    continue
                if folder not in homes:
                    continue  # not built (-DZEVO_ONLY)
                built = sorted(homes[folder])
                shown = re.findall(r"`([A-Za-z_][A-Za-z0-9_]*)`", cells[1]) if len(cells) > 1 else []
                for name in shown:
                    if name not in built:
                        problems.append("%s row `%s` names %s, which is no library of %s: name %s"
                                        % (readme, named[0], name, folder, ", ".join(built)))
                for name in built:
                    if name not in shown and not window_services(libraries[name]):
                        problems.append("%s row `%s` does not name %s, a library of %s"
                                        % (readme, named[0], name, folder))
                if links_column is None or links_column >= len(cells):
                    continue
                said = cells[links_column].split("(")[0]
                said = {below(f.strip().strip("`")) for f in said.split(",") if f.strip() and f.strip() != "none"}
                linked = {home(libraries[l].sources) for n in built for l in libraries[n].links
                          if l in libraries and libraries[l].sources}
                linked = {f for f in linked if f in below_here and f != folder}
                if said != linked:
                    wanted = ", ".join(sorted(short(f) for f in linked)) or "none"
                    problems.append("%s row `%s` gives its links as \"%s\", but its libraries link %s: write \"%s\""
                                    % (readme, named[0], cells[links_column].split("(")[0].strip(),
                                       wanted if linked else "none of the folders below " + (where or "the root"),
                                       wanted))
            if rows:
                for folder in below_here:
                    if folder not in rowed and not all(window_services(libraries[n]) for n in homes[folder]):
                        problems.append("%s has no row for `%s/` (%s)"
                                        % (readme, short(folder), ", ".join(sorted(homes[folder]))))
    return problems


def heap_problems(root, max_files, heaps_allowed):
    """Folders of more than max_files files beside CMakeLists.txt and README.md."""
    problems = []
    for path, names, files in os.walk(root):
        names[:] = sorted(n for n in names
                          if not n.startswith(".") and n not in ("third_party", "node_modules", "__pycache__")
                          and not os.path.exists(os.path.join(path, n, "CMakeCache.txt"))
                          and not os.path.islink(os.path.join(path, n)))
        relative = os.path.relpath(path, root).replace(os.sep, "/")
        if relative in heaps_allowed:
            continue
        count = sum(1 for f in files if f not in ("CMakeLists.txt", "README.md"))
        if count > max_files:
            shown = "the root" if relative == "." else relative + "/"
            problems.append(f"{shown} holds {count} files beside its CMakeLists.txt and README.md (at most {max_files}):"
                            " put them into sub-folders by what they are for")
    return problems


# A thread's or a pool's name: setObjectName on an object declared as a
# QThread or QThreadPool (or made as one, or returned by a function declared
# to return one), on QThread::currentThread() or Qt's global pool, or bare
# inside a class or struct that derives from one; and the names given to
# plain and PulseAudio threads (pthread_setname_np, prctl's PR_SET_NAME,
# pa_threaded_mainloop_set_name).
NAMED_OBJECT = re.compile(r'(?:\b(?P<receiver>[A-Za-z_]\w*)\s*(?P<call>\(\s*\))?\s*(?:\.|->)\s*'
                          r'|(?P<current>(?:QThread::currentThread|QThreadPool::globalInstance)\(\)\s*->\s*)'
                          r'|(?<![\w.>]))setObjectName\s*\(')
NAMED_THREAD = re.compile(r'\b(?P<function>pthread_setname_np|pa_threaded_mainloop_set_name|prctl)\s*\(')
THREAD_CLASS = re.compile(r'\b(?:class|struct)\s+[\w:]+\s*(?:final\s*)?:\s*(?:(?:public|protected|private)\s+)?'
                          r'QThread(?:Pool)?\b')
# A name written as a literal: "x", u"x"_s, QStringLiteral("x"), QLatin1String("x"),
# QString::fromLatin1("x") and the like, a .arg() after it kept as written.
LITERAL_NAME = re.compile(r'^\s*(?:(?:QStringLiteral|QLatin1String|QLatin1StringView|QStringView|QByteArrayLiteral'
                          r'|QString(?:::fromLatin1|::fromUtf8|::fromLocal8Bit)?)\s*\(\s*)?(?:u8|u|U|L)?'
                          r'"([^"\\]+)"(?:_s|_L1)?\s*\)?(?:\s*\.\s*arg\s*\(.*\))?\s*$', re.S)
NO_THREADS = {"tests", "bench", "fuzz", "cmake", "third_party", "node_modules", "scripts", "docs", "resources"}


def call_arguments(text, start):
    """The arguments of the call whose "(" ends at start, split at its own
    commas, or None when the call does not close."""
    depth = 1
    quote = None
    arguments = []
    begin = start
    i = start
    while i < len(text):
        c = text[i]
        if quote:
            if c == "\\":
                i += 1
            elif c == quote:
                quote = None
        elif c in "\"'":
            quote = c
        elif c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
            if depth == 0:
                arguments.append(text[begin:i].strip())
                return arguments
        elif c == "," and depth == 1:
            arguments.append(text[begin:i].strip())
            begin = i + 1
        i += 1
    return None


def thread_object(name, texts, call=False):
    """Whether name is declared or made as a QThread or QThreadPool in one of
    texts (with call, a function declared to return one)."""
    if call:
        declared = re.compile(r'\bQThread(?:Pool)?\s*[&*]\s*(?:[\w:]+::)?' + re.escape(name) + r'\s*\(')
    else:
        declared = re.compile(r'\bQThread(?:Pool)?\b[\s*&>]*(?:const\s+)?' + re.escape(name) + r'\b'
                              r'|\b' + re.escape(name) + r'\s*=\s*(?:new\s+QThread(?:Pool)?|QThread::create)\b')
    return any(declared.search(text) for text in texts)


def given_thread_names(root, unreadable=None):
    """The thread names the production code gives: name -> the first file
    that gives it. A thread named by anything but a literal goes to
    unreadable (the file and what it names the thread by)."""
    names = {}
    for path, dirs, files in os.walk(root):
        dirs[:] = sorted(d for d in dirs if not d.startswith(".") and d not in NO_THREADS
                         and not os.path.exists(os.path.join(path, d, "CMakeCache.txt")))
        for name in sorted(files):
            if not name.endswith((".cpp", ".h")):
                continue
            with open(os.path.join(path, name), encoding="utf-8", errors="replace") as f:
                text = f.read()
            relative = os.path.relpath(os.path.join(path, name), root).replace(os.sep, "/")
            given = []  # what each naming call gives: its argument's text
            for m in NAMED_THREAD.finditer(text):
                arguments = call_arguments(text, m.end())
                if not arguments:
                    continue
                if m.group("function") == "prctl":
                    if arguments[0] != "PR_SET_NAME" or len(arguments) < 2:
                        continue
                    given.append(arguments[1])
                else:
                    given.append(arguments[-1])
            if "setObjectName" in text:
                texts = [text]
                header = os.path.join(path, os.path.splitext(name)[0] + ".h")
                if header != os.path.join(path, name) and os.path.isfile(header):
                    with open(header, encoding="utf-8", errors="replace") as f:
                        texts.append(f.read())
                thread_class = any(THREAD_CLASS.search(t) for t in texts)
                for m in NAMED_OBJECT.finditer(text):
                    receiver = m.group("receiver")
                    if m.group("current") or (receiver and thread_object(receiver, texts, bool(m.group("call")))) \
                            or (receiver is None and thread_class):
                        arguments = call_arguments(text, m.end())
                        if arguments:
                            given.append(arguments[0])
            for argument in given:
                literal = LITERAL_NAME.match(argument)
                if literal:
                    names.setdefault(literal.group(1), relative)
                elif unreadable is not None:
                    unreadable.append((relative, " ".join(argument.split())))
    return names


def threads_table_names(doc):
    """The names in double quotes in the first column of the table under "## Threads", or None without one."""
    lines = doc.splitlines()
    try:
        start = next(i for i, line in enumerate(lines) if line.strip() == "## Threads")
    except StopIteration:
        return None
    names = set()
    in_table = False
    for line in lines[start + 1:]:
        if line.startswith("|"):
            in_table = True
            names.update(re.findall(r'"([^"]+)"', line.strip().strip("|").split("|")[0]))
        elif in_table or line.startswith("## "):
            break
    return names if in_table else None


def thread_problems(root, doc):
    unreadable = []
    given = given_thread_names(root, unreadable)
    table = threads_table_names(doc)
    if table is None:
        return ['docs/architecture.md has no table under "## Threads" whose first column names the threads']
    problems = ['docs/architecture.md\'s threads table does not name the thread "%s" (%s): add a row for it'
                % (name, where) for name, where in sorted(given.items()) if name not in table]
    problems += ['docs/architecture.md\'s threads table names the thread "%s", which no code gives: take it out' % name
                 for name in sorted(table - set(given))]
    problems += ['%s names a thread by %s, which the check cannot read: give the name as a literal' % (where, what)
                 for where, what in sorted(set(unreadable))]
    return problems


def architecture_problems(root, layers):
    problems = []
    doc_path = os.path.join(root, "docs", "architecture.md")
    with open(os.path.join(root, "CMakeLists.txt"), encoding="utf-8") as f:
        tiers = tier_lists(f.read())
    with open(doc_path, encoding="utf-8") as f:
        doc = f.read()
    doc_tiers = {name: re.findall(r"`([^`]+)`", body) for name, body in DOC_TIER.findall(doc)}
    for name, folders in tiers.items():
        shown = doc_tiers.get(name)
        wanted = "Folders (`%s`): %s." % (name, ", ".join("`%s`" % f for f in folders))
        if shown is None:
            problems.append("docs/architecture.md has no line of the tier %s: add \"%s\"" % (name, wanted))
        elif shown != folders:
            added = [f for f in folders if f not in shown]
            gone = [f for f in shown if f not in folders]
            why = ", ".join((["add " + ", ".join(added)] if added else []) + (["take out " + ", ".join(gone)] if gone else []))
            problems.append("docs/architecture.md's line of the tier %s is not the list of CMakeLists.txt (%s): write \"%s\""
                            % (name, why or "its order", wanted))
    for name in sorted(set(doc_tiers) - set(tiers)):
        problems.append("docs/architecture.md names the tier %s, which CMakeLists.txt does not set" % name)

    libraries = read_graph(layers)
    linking = [f for tier in LINKING_TIERS for f in tiers.get(tier, [])]
    every_folder = [f for folders in tiers.values() for f in folders]
    links, built = graph_links(libraries, linking)
    listed = set()
    for source, targets in DOC_LINK.findall(doc):
        for target in re.findall(r"`([^`]+)`", targets):
            listed.add((source, target))
    sections = {"ZEVO_CORE_FOLDERS": "### The core", "ZEVO_FEATURE_FOLDERS": "### The features"}
    for (source, target), (name, linked) in sorted(links.items()):
        if (source, target) not in listed:
            tier = next((n for n in LINKING_TIERS if listed_folder(source, tiers.get(n, []))), LINKING_TIERS[0])
            problems.append("docs/architecture.md does not list the link `%s` -> `%s` (%s links %s): add the line "
                            "\"- `%s` -> `%s`: <why it links>\" to the links under \"%s\""
                            % (source, target, name, linked, source, target, sections[tier]))
    for source, target in sorted(listed - set(links)):
        if listed_folder(source, every_folder) is None or listed_folder(target, every_folder) is None:
            problems.append("docs/architecture.md lists the link `%s` -> `%s`, but %s is no folder of CMakeLists.txt"
                            % (source, target, source if listed_folder(source, every_folder) is None else target))
        elif source in built and target in built:
            problems.append("docs/architecture.md lists the link `%s` -> `%s`, which no library of %s has: take it out"
                            % (source, target, source))
    return problems + library_table_problems(root, libraries, every_folder) + thread_problems(root, doc)


# An identifier a guide names in backticks: parts joined by "::", a call's "()".
NAMED_IDENTIFIER = re.compile(r"`(~?[A-Za-z_][A-Za-z0-9_]*(?:::~?[A-Za-z_][A-Za-z0-9_]*)*)(?:\(\))?`")
WORD = re.compile(r"[A-Za-z_][A-Za-z0-9_]*")
# Files too large to be code the tree's identifiers are read from.
WORDS_CAP = 2_000_000


def tree_files(root):
    """The files of the tree: (path below root, full path), without hidden
    folders, third-party code and build trees."""
    for path, names, files in os.walk(root):
        names[:] = sorted(n for n in names if not n.startswith(".") and n not in ("third_party", "node_modules")
                          and not os.path.exists(os.path.join(path, n, "CMakeCache.txt")))
        for name in sorted(files):
            full = os.path.join(path, name)
            yield os.path.relpath(full, root).replace(os.sep, "/"), full


def identifier_problems(root):
    """The identifiers the guides name that no file of the tree holds."""
    words = set()
    guides = []
    for relative, full in tree_files(root):
        if relative.endswith(".md"):
            # (the guides of test trees are fixtures, not guides)
            if (os.path.basename(relative) == "README.md" or relative.startswith("docs/")) \
                    and "tests" not in relative.split("/"):
                guides.append((relative, full))
            continue
        try:
            if os.path.getsize(full) > WORDS_CAP or os.path.islink(full):
                continue
            with open(full, "rb") as f:
                data = f.read()
        except OSError:
            continue
        if b"\0" in data[:4096]:
            continue  # no text
        words.update(WORD.findall(data.decode("utf-8", "replace")))
    problems = []
    for relative, full in guides:
        with open(full, encoding="utf-8", errors="replace") as f:
            text = f.read()
        gone = []
        for match in NAMED_IDENTIFIER.finditer(text):
            named = match.group(1)
            parts = [p.lstrip("~") for p in named.split("::")]
            if re.match(r"Q[A-Z]", parts[0]):
                continue  # the toolkit's
            if not re.search(r"[A-Z_:]", named) and not match.group(0).endswith("()`"):
                continue  # a plain word: a folder, a program, a command
            if named.startswith("zevo_"):
                continue  # a library or program of the build, which the tables above hold to it
            if any(p not in words for p in parts) and named not in gone:
                gone.append(named)
        for named in gone:
            problems.append("%s names `%s`, which no file of the tree holds: name what the code has now, or take it "
                            "out" % (relative, named))
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", required=True)
    parser.add_argument("--max-words", type=int, default=4000)
    parser.add_argument("--max-row-words", type=int, default=40)
    parser.add_argument("--max-lines", type=int, default=3000)
    parser.add_argument("--max-files", type=int, default=40)
    parser.add_argument("--heaps-allowed", default="fuzz", help="folders that may hold more files, joined with |")
    parser.add_argument("--layers", help="the link graph (layers.txt): also check docs/architecture.md")
    args = parser.parse_args()
    root = os.path.abspath(args.root)
    problems = readme_problems(root, args.max_words, args.max_row_words) + folder_problems(root, args.max_lines)
    problems += heap_problems(root, args.max_files, [f for f in args.heaps_allowed.split("|") if f])
    if args.layers:
        problems += architecture_problems(root, args.layers)
    problems += identifier_problems(root)
    if problems:
        print("The guides do not hold:")
        for problem in problems:
            print("  " + problem)
        return 1
    print("The guides hold")
    return 0


if __name__ == "__main__":
    sys.exit(main())
