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
  are left out.

Words are what white space separates. Run by CTest as the test "readmes".
"""

import argparse
import os
import sys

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


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", required=True)
    parser.add_argument("--max-words", type=int, default=4000)
    parser.add_argument("--max-row-words", type=int, default=40)
    parser.add_argument("--max-lines", type=int, default=3000)
    args = parser.parse_args()
    root = os.path.abspath(args.root)
    problems = readme_problems(root, args.max_words, args.max_row_words) + folder_problems(root, args.max_lines)
    if problems:
        print("The guides do not hold:")
        for problem in problems:
            print("  " + problem)
        return 1
    print("The guides hold")
    return 0


if __name__ == "__main__":
    sys.exit(main())
