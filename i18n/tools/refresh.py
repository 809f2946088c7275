#!/usr/bin/env python3
"""Refreshes the English catalogue i18n/zevo_en.ts from the sources.

1. Collects the texts lupdate cannot see on its own into a generated C++
   file of QT_TRANSLATE_NOOP3 entries: the calls of file-local wrappers that
   translate in a fixed context (QString aiText(const char* text) { return
   QCoreApplication::translate("Context", text); }), translate calls whose
   context is a named constant (constexpr char kContext[] = "..."), and the
   {{tr:...}} / {{trjs:...}} markers of the built-in web pages.
2. Runs Qt 6's lupdate over the program's sources (tests left out) and that
   file into zevo_en.ts: new texts come in as unfinished, texts no source
   holds any more are dropped, translations already made stay.
3. Fills unfinished entries from the English glosses of the product's text
   documents ("입력 닫기" ("Close input")) and from the hand-written table
   i18n/tools/english.tsv (context<TAB>source<TAB>English, or *<TAB>source
   <TAB>English for every context), keeping the placeholders %1..%9 and the
   accelerator. A text with a count (tr("... %n개", nullptr, n)) takes a
   row with two English columns, its singular and plural forms. Every
   translation, old or new, keeps the leading and trailing blanks of its
   source (" ms" after a number): one that lost them gets them back.
4. Lists what is still unfinished.

With --english it writes nothing and checks that every Korean text the
sources hand to a translation (tr, QT_TR_NOOP, QT_TRANSLATE_NOOP, translate
with a text written out, and the texts of step 1) has a finished English
translation in zevo_en.ts as it stands. A text handed over through a
variable is seen only where it is written: there it is marked with
QT_TR_NOOP or QT_TRANSLATE_NOOP in the context it is looked up in. It exits
with 1 and lists each text without English.

With --check it writes nothing and checks that every translation context
is the one the code looks its texts up in: lupdate placed every tr() in a
class it could see (a class it cannot see gets its bare name as context,
while the class's tr() asks under its full name), every context of the
catalogues and of the table is one the refreshed sources still use, and
every context names a class with Q_OBJECT (by its full name) or a context
the code writes out itself. It exits with 1 and lists each mismatch.

Usage: i18n/tools/refresh.py [--docs FOLDER] [--lupdate PATH] [--check | --english] [--root TREE]
The folder of text documents defaults to $ZEVO_TEXT_DOCS; without one
step 3 uses the table only.
"""

import argparse
import collections
import glob
import html
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CATALOGUE = os.path.join(ROOT, "i18n", "zevo_en.ts")
TABLE = os.path.join(ROOT, "i18n", "tools", "english.tsv")
# Contexts whose texts come from data files (the function catalogue
# document, the built-in titles), not from code: their entries are kept as
# they stand; new texts in them are added to the catalogue by hand.
DATA_CONTEXTS = ["FunctionCatalogue", "BuiltinTitles"]
SKIP_DIRS = {"build", "third_party", "tests", "bench", "fuzz", "docs", ".git"}

# The built-in pages (and the code that writes page text) and the context
# their server fills markers in.
PAGES = [("control/web/*", "WebController"), ("livepen/web/*", "WebController"), ("call/pages/*", "CallHost")]

STRING = r'"(?:[^"\\\n]|\\.)*"'
# A wrapper: a function of one text that returns its translation in a
# fixed context (a disambiguation or comment may follow).
WRAPPER = re.compile(
    r'(?:static\s+)?(?:inline\s+)?QString\s+(\w+)\s*\(\s*(?:const\s+)?char\s*(?:const\s*)?\*\s*(\w+)[^)]*\)\s*'
    r'(?:const\s*)?\{\s*return\s+(?:QCoreApplication|QObject|qApp)::translate\s*\(\s*(' + STRING + r'|\w+)\s*,\s*\2\b')
# A named context: constexpr char kContext[] = "..." (or a const char*).
CONSTANT = re.compile(r'(?:static\s+)?(?:constexpr|const)\s+(?:const\s+)?char\s*(?:const\s*)?(?:\*\s*(?:const\s+)?)?'
                      r'(\w+)\s*(?:\[\s*\])?\s*=\s*(' + STRING + r')\s*;')
MARKER = re.compile(r'\{\{(tr|trjs):([^}]*)\}\}')


def sources():
    for folder, dirs, files in os.walk(ROOT):
        dirs[:] = sorted(d for d in dirs if d not in SKIP_DIRS and not d.startswith("."))
        if folder == ROOT:
            continue
        for name in sorted(files):
            if name.endswith((".cpp", ".h")):
                yield os.path.join(folder, name)


def literal_run(text, at):
    """The adjacent string literals starting at `at` joined (C escapes left
    as they are), and the end; None when no literal starts there."""
    parts = []
    pos = at
    while True:
        m = re.compile(r'\s*(' + STRING + r')').match(text, pos)
        if not m:
            break
        parts.append(m.group(1)[1:-1])
        pos = m.end()
    if not parts:
        return None, at
    return "".join(parts), pos


def hidden_texts():
    """(context, source) pairs the wrappers, constant contexts and page
    markers hide from lupdate, as C literal bodies."""
    found = []
    wrappers_by_file = {}
    constants_by_file = {}
    all_wrappers = collections.defaultdict(set)
    texts = {}
    for path in sources():
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        texts[path] = text
        constants = {m.group(1): m.group(2) for m in CONSTANT.finditer(text)}
        constants_by_file[path] = constants
        local = {}
        for m in WRAPPER.finditer(text):
            line_start = text.rfind("\n", 0, m.start()) + 1
            if m.group(1) == "tr" and m.start() > line_start:
                continue  # a class's own tr(): lupdate gives its calls the class as context
            context = m.group(3)
            if not context.startswith('"'):
                context = constants.get(context)
            if context:
                local[m.group(1)] = context
        wrappers_by_file[path] = local
        for name, context in local.items():
            all_wrappers[name].add(context)
    # A wrapper declared once in the tree is also seen from the other files
    # (a header names it); a name several files define stays in its file.
    shared = {n: next(iter(c)) for n, c in all_wrappers.items() if len(c) == 1}
    for path, text in texts.items():
        local = dict(wrappers_by_file[path])
        for name, context in shared.items():
            local.setdefault(name, context)
        if local:
            names = "|".join(re.escape(n) for n in local)
            call = re.compile(r'(?<![\w.>:])(' + names + r')\s*\(')
            for m in call.finditer(text):
                source, _ = literal_run(text, m.end())
                if source is not None:
                    found.append((local[m.group(1)][1:-1], source))
        constants = {name: value[1:-1] for name, value in constants_by_file[path].items()}
        if constants:
            names = "|".join(re.escape(n) for n in constants)
            call = re.compile(r'translate\s*\(\s*(' + names + r')\s*,')
            for m in call.finditer(text):
                source, _ = literal_run(text, m.end())
                if source is not None:
                    found.append((constants[m.group(1)], source))
    for folder, context in PAGES:
        for path in sorted(glob.glob(os.path.join(ROOT, folder))):
            if not path.endswith((".html", ".js", ".cpp")):
                continue
            with open(path, encoding="utf-8") as f:
                for m in MARKER.finditer(f.read()):
                    body = m.group(2).replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n")
                    found.append((context, body))
    return found


def placeholders(text):
    if isinstance(text, tuple):
        found = {tuple(placeholders(form)) for form in text}
        return list(found.pop()) if len(found) == 1 else None
    return sorted(set(re.findall(r"%\d", text)))


def keep_accelerator(source, english):
    """The English text with the source's accelerator: "(&F)" after a
    Korean label marks the letter F, "&x" marks x."""
    if isinstance(english, tuple):
        return tuple(keep_accelerator(source, form) for form in english)
    m = re.search(r"\(&(\w)\)", source)
    if m and "&" not in english:
        letter = m.group(1)
        at = english.lower().find(letter.lower())
        return english[:at] + "&" + english[at:] if at >= 0 else english + " (&" + letter + ")"
    if "&" in source.replace("&&", "") and "&" not in english:
        return "&" + english
    return english


def keep_blanks(source, english):
    """The English text with the source's leading and trailing blanks (the
    blank of " ms" after a number, of "e.g. " before an example): English
    may add blanks of its own, never lose the source's."""
    if isinstance(english, tuple):
        return tuple(keep_blanks(source, form) for form in english)
    lead = source[:len(source) - len(source.lstrip())]
    trail = source[len(source.rstrip()):]
    if lead and not english.startswith(lead):
        english = lead + english.lstrip()
    if trail and not english.endswith(trail):
        english = english.rstrip() + trail
    return english


def glosses(folder):
    """Korean text -> English from the documents' "한국어" ("English")
    pairs; the most frequent gloss of a text wins."""
    votes = collections.defaultdict(collections.Counter)
    pair = re.compile(r'"([^"\n]*[\uac00-\ud7a3][^"\n]*)"\s*\(\s*"([^"\n]+)"')
    catalogue = re.compile(r'"([^"\n]*[\uac00-\ud7a3][^"\n]*)"\s*\([^()\n]*English catalogue: "([^"\n]+)"')
    for path in sorted(glob.glob(os.path.join(folder, "*.md"))):
        with open(path, encoding="utf-8") as f:
            text = f.read()
        for m in list(pair.finditer(text)) + list(catalogue.finditer(text)):
            # The blanks inside the quotes are the text's own (" ms" after a
            # number), as they are in the Korean.
            korean, english = m.group(1), m.group(2)
            # Korean in the gloss, or a widget's object name ("stagedApply")
            # written beside its label, is no English text.
            if re.search(r"[\uac00-\ud7a3]", english) or re.fullmatch(r"[a-z]+[A-Z][A-Za-z0-9]*", english):
                continue
            votes[korean][english] += 1
    return {k: c.most_common(1)[0][0] for k, c in votes.items()}


def table():
    """(context, source) -> English; a row with two English columns gives
    the singular and plural forms of a text with a count (%n)."""
    rows = {}
    if os.path.exists(TABLE):
        with open(TABLE, encoding="utf-8") as f:
            for line in f:
                line = line.rstrip("\n")
                if not line or line.startswith("#"):
                    continue
                parts = [part.replace("\\n", "\n") for part in line.split("\t")]
                if len(parts) == 3:
                    rows[(parts[0], parts[1])] = parts[2]
                elif len(parts) == 4:
                    rows[(parts[0], parts[1])] = (parts[2], parts[3])
    return rows


MESSAGE = re.compile(r"(<context>\s*<name>(?P<ctx>[^<]*)</name>)|(?P<msg><message(?: [^>]*)?>.*?</message>)", re.S)
TRANSLATION = re.compile(r'<translation(?: type="unfinished")?>.*?</translation>|<translation type="unfinished"/>', re.S)


def is_numerus(block):
    return 'numerus="yes"' in block[:block.index(">")]


def translation_element(english):
    """The <translation> element of a text, or of its numerus forms."""
    if isinstance(english, tuple):
        forms = "".join("\n            <numerusform>%s</numerusform>" % html.escape(form, quote=False) for form in english)
        return "<translation>" + forms + "\n        </translation>"
    return "<translation>" + html.escape(english, quote=False) + "</translation>"


def finished_translation(block):
    """The finished translation of a message (a tuple of its numerus forms),
    None when it is unfinished."""
    m = re.search(r"<translation>(.*?)</translation>", block, re.S)
    if m is None:
        return None
    if is_numerus(block):
        return tuple(html.unescape(f) for f in re.findall(r"<numerusform>(.*?)</numerusform>", m.group(1), re.S))
    return html.unescape(m.group(1))


def fits(block, source, english):
    """Whether english can translate the message: numerus forms for a text
    with a count, one text otherwise, and the source's placeholders."""
    if english is None or isinstance(english, tuple) != is_numerus(block):
        return False
    if isinstance(english, tuple) and len(english) != 2:
        return False
    return placeholders(english) == placeholders(source)


def fill(catalogue_text, gloss, rows):
    out = []
    pos = 0
    context = ""
    filled = collections.Counter()
    left = []
    for m in MESSAGE.finditer(catalogue_text):
        if m.group("ctx") is not None:
            context = html.unescape(m.group("ctx"))
            continue
        block = m.group("msg")
        src = re.search(r"<source>(.*?)</source>", block, re.S)
        source = html.unescape(src.group(1)) if src else ""
        english = rows.get((context, source)) or rows.get(("*", source))
        how = "table"
        now = finished_translation(block)
        if now is not None:
            # A row naming this context also corrects a translation made
            # before; a row for every context only fills. The source's
            # blanks are put back into any translation that lost them.
            english = rows.get((context, source))
            if not fits(block, source, english):
                english, how = now, "blanks"
            else:
                english, how = keep_accelerator(source, english), "corrected"
            english = keep_blanks(source, english)
            if english == now:
                continue
            out.append(catalogue_text[pos:m.start("msg")])
            out.append(TRANSLATION.sub(lambda _: translation_element(english), block, count=1))
            pos = m.end("msg")
            filled[how] += 1
            continue
        if english is None and source in gloss and not is_numerus(block):
            english, how = gloss[source], "documents"
        if not fits(block, source, english):
            english = None
        if english is None:
            if not re.search(r"[\uac00-\ud7a3]", source):
                # Wire words and names stay as they are.
                english, how = (source, source) if is_numerus(block) else source, "same"
            else:
                left.append((context, source))
                continue
        english = keep_blanks(source, keep_accelerator(source, english))
        out.append(catalogue_text[pos:m.start("msg")])
        out.append(TRANSLATION.sub(lambda _: translation_element(english), block, count=1))
        pos = m.end("msg")
        filled[how] += 1
    out.append(catalogue_text[pos:])
    text = "".join(out)
    # Table rows of texts the code translates where no tool sees them (a
    # subclass's tr() reaching a base class's context, a text built at run
    # time) are added as entries of their own.
    present = set()
    for c in re.finditer(r"<context>\s*<name>([^<]*)</name>(.*?)</context>", text, re.S):
        for s in re.finditer(r"<source>(.*?)</source>", c.group(2), re.S):
            present.add((html.unescape(c.group(1)), html.unescape(s.group(1))))
    extra = collections.defaultdict(list)
    for (context, source), english in rows.items():
        if context != "*" and (context, source) not in present and placeholders(english) == placeholders(source):
            extra[context].append((source, english))
    blocks = []
    for context in sorted(extra):
        blocks.append("<context>\n    <name>%s</name>\n" % html.escape(context, quote=False))
        for source, english in extra[context]:
            english = keep_blanks(source, keep_accelerator(source, english))
            blocks.append("    <message%s>\n        <source>%s</source>\n        %s\n    </message>\n"
                          % (' numerus="yes"' if isinstance(english, tuple) else "",
                             html.escape(source, quote=False), translation_element(english)))
            filled["table"] += 1
        blocks.append("</context>\n")
    text = text.replace("</TS>", "".join(blocks) + "</TS>")
    return text, filled, left


def declared_name(cls):
    """The full name of a Q_OBJECT class of ours from the namespaces opened
    before its declaration; None when none is found."""
    for path in sources():
        if not path.endswith(".h"):
            continue
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        m = re.search(r"\bclass\s+" + re.escape(cls) + r"\b[^;{]*\{\s*Q_OBJECT", text)
        if m:
            scope = [n for n in re.findall(r"\bnamespace\s+([\w:]+)\s*\{", text[:m.start()])]
            return "::".join(scope + [cls])
    return None


def split_flagged(flagged, contexts, qobjects):
    """The contexts lupdate made for tr() outside a Q_OBJECT class, split
    into namespaces (a tr() wrapper in a free function, or in the file of a
    class without any meta-object, whose tr() is that wrapper) and classes;
    a class maps to the context tr() has at run time, its nearest base with
    a meta-object (a Qt class, or a class of ours beside it)."""
    code = "\n".join(open(p, encoding="utf-8", errors="replace").read() for p in sources())
    namespaces, classes = set(), {}
    for name in flagged:
        last = name.split("::")[-1]
        if re.search(r"\bnamespace\s+(?:[\w:]*::)?" + re.escape(last) + r"\s*\{", code):
            namespaces.add(name)
            continue
        if re.search(r'static\s+QString\s+tr\s*\([^)]*\)\s*\{\s*return\s+QCoreApplication::translate\s*\(\s*"'
                     + re.escape(name) + '"', code):
            continue  # its own static tr() translates in its own name
        base = name
        for _ in range(4):
            short = base.split("::")[-1]
            m = re.search(r"\b(?:class|struct)\s+" + re.escape(short) + r"\b(?:\s+final)?\s*:\s*(?:public|protected|private)?\s*([\w:]+)", code)
            if not m:
                break
            parent = m.group(1)
            if re.match(r"Q[A-Z]", parent):
                base = parent
                break
            scope = base.split("::")[:-1]
            short_parent = parent.split("::")[-1]
            # The base's full name: the nearest enclosing scope where a
            # context of that name exists.
            candidates = ["::".join(scope[:n] + [short_parent]) for n in range(len(scope), -1, -1)]
            declared = declared_name(short_parent)
            base = next((c for c in candidates if c in contexts), declared or candidates[0])
            if re.search(r"\bclass\s+" + re.escape(parent.split("::")[-1]) + r"\b[^;{]*\{\s*Q_OBJECT", code):
                break
        if not (re.fullmatch(r"Q[A-Z]\w*", base) or base in qobjects):
            namespaces.add(name)
        elif base != name:
            classes[name] = base
    return namespaces, classes


def rename_contexts(text, classes, written):
    """Copies the messages of each class context into the context its tr()
    has at run time. The class context stays only when the code writes its
    name out (a file-local tr() wrapper of the same name may translate in it
    from free functions of that file)."""
    blocks = {}
    for m in re.finditer(r"<context>\s*<name>([^<]*)</name>(.*?)</context>\n", text, re.S):
        blocks.setdefault(html.unescape(m.group(1)), []).append(m.group(2))

    def sources_of(name):
        return set(re.findall(r"<source>(.*?)</source>", "".join(blocks.get(name, [])), re.S))

    added = []
    for name, base in sorted(classes.items()):
        have = sources_of(base)
        messages = [mm.group(0) for mm in re.finditer(r"<message(?: [^>]*)?>.*?</message>", "".join(blocks.get(name, [])), re.S)
                    if re.search(r"<source>(.*?)</source>", mm.group(0), re.S).group(1) not in have]
        if messages:
            added.append("<context>\n    <name>%s</name>\n    %s\n</context>\n"
                         % (html.escape(base, quote=False), "\n    ".join(messages)))
    text = text.replace("</TS>", "".join(added) + "</TS>")
    unused = {name for name in classes if name not in written}
    return re.sub(r"<context>\s*<name>([^<]*)</name>.*?</context>\n",
                  lambda m: "" if html.unescape(m.group(1)) in unused else m.group(0), text, flags=re.S)


def written_contexts():
    """Every text the sources and the built-in pages write out that could be
    a context name (letters, digits, "_" and "::")."""
    pages = [p for folder, _ in PAGES for p in glob.glob(os.path.join(ROOT, folder)) if os.path.isfile(p)]
    found = set(DATA_CONTEXTS) | {context for _, context in PAGES}
    for path in list(sources()) + pages:
        with open(path, encoding="utf-8", errors="replace") as f:
            found.update(re.findall(r'"([\w:]+)"', f.read()))
    return found


def unescape(body):
    return re.sub(r"\\(.)", lambda m: {"n": "\n", "t": "\t"}.get(m.group(1), m.group(1)), body)


def drop_namespace_texts(text, namespaces, wrapped):
    """Drops the messages lupdate gave a namespace as context (a tr() in a
    free function) unless a wrapper translates them in that context; a
    context left empty goes too."""
    def context_block(m):
        name = html.unescape(m.group(1))
        if name not in namespaces:
            return m.group(0)
        def message(mm):
            src = re.search(r"<source>(.*?)</source>", mm.group(0), re.S)
            source = html.unescape(src.group(1)) if src else ""
            return mm.group(0) if (name, source) in wrapped else ""
        body = re.sub(r"\s*<message(?: [^>]*)?>.*?</message>", message, m.group(0), flags=re.S)
        return body if "<message" in body else ""
    return re.sub(r"<context>\s*<name>([^<]*)</name>.*?</context>\n", context_block, text, flags=re.S)


# An enumeration's underlying type ("enum class Status : qint32;", "enum
# Problem : qint32 {") reads to lupdate as the start of a class, which then
# swallows what follows: the classes declared after it lose their scope,
# and their texts land under a bare class name that no tr() asks for.
# lupdate reads copies of the sources without it (lines stay in place).
ENUM_BASE = re.compile(r"\b(enum\s+(?:class\s+|struct\s+)?\w+)\s*:\s*[\w:]+(?=\s*[{;])")
UNKNOWN_CLASS = re.compile(r"^(.*?):(\d+): Qualifying with unknown namespace/class ::(\S+)", re.M)


def lupdate_copies(work):
    """Copies of the sources under work/tree as lupdate is to read them, in
    the order of sources()."""
    tree = os.path.join(work, "tree")
    copies = []
    for path in sources():
        copy = os.path.join(tree, os.path.relpath(path, ROOT))
        os.makedirs(os.path.dirname(copy), exist_ok=True)
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        with open(copy, "w", encoding="utf-8") as f:
            f.write(ENUM_BASE.sub(r"\1", text))
        copies.append(copy)
    return tree, copies


CODE_NOISE = re.compile(r'R"(\w*)\((?:.|\n)*?\)\1"|"(?:[^"\\\n]|\\.)*"|\'(?:[^\'\\\n]|\\.)*\'|//[^\n]*|/\*(?:.|\n)*?\*/'
                        r'|^[ \t]*#(?:[^\n]*\\\n)*[^\n]*', re.M)
SCOPE = re.compile(r"(?P<enum>\benum\b[^;{}]*\{)"
                   r"|(?P<ns>\bnamespace\s+(?P<nsname>[\w:]*)\s*\{)"
                   r"|(?P<cls>\b(?:class|struct)\s+(?P<clsname>\w+)(?:\s+final)?\s*(?::[^;{}()]*)?\{)"
                   r"|(?P<open>\{)|(?P<close>\})|(?P<qobject>\bQ_OBJECT\b)")


def qobject_classes():
    """The full names of the classes with Q_OBJECT, the names their tr()
    looks texts up under at run time, from the scopes around each."""
    found = set()
    for path in sources():
        with open(path, encoding="utf-8", errors="replace") as f:
            code = CODE_NOISE.sub(" ", f.read())
        stack = []  # (kind, names) per open brace
        for m in SCOPE.finditer(code):
            if m.group("ns") is not None:
                stack.append(("namespace", [n for n in m.group("nsname").split("::") if n]))
            elif m.group("cls") is not None:
                stack.append(("class", [m.group("clsname")]))
            elif m.group("enum") is not None or m.group("open") is not None:
                stack.append(("block", []))
            elif m.group("close") is not None:
                if stack:
                    stack.pop()
            elif stack and stack[-1][0] == "class":
                found.add("::".join(n for _, names in stack for n in names))
    return found


def check_contexts(text, run_stderr, tree, classes, literals):
    """The mismatches between the refreshed catalogue text, the committed
    catalogues, the table and the classes; empty when every context is the
    one the code looks its texts up in."""
    problems = []
    for m in UNKNOWN_CLASS.finditer(run_stderr):
        where = os.path.relpath(m.group(1), tree)
        problems.append("%s:%s: lupdate cannot see the class %s here, so its texts go under \"%s\" instead of "
                        "its full name" % (where, m.group(2), m.group(3), m.group(3)))
    fresh = {html.unescape(n) for n in re.findall(r"<context>\s*<name>([^<]*)</name>", text)}
    by_short = collections.defaultdict(set)
    for name in classes:
        by_short[name.split("::")[-1]].add(name)

    def hint(context):
        others = sorted(by_short.get(context.split("::")[-1], set()) - {context})
        return " (the class with Q_OBJECT is %s)" % " or ".join(others) if others else ""

    for context in sorted(fresh):
        if context in classes or context in literals or re.fullmatch(r"Q[A-Z]\w*", context):
            continue
        problems.append("context \"%s\": no class with Q_OBJECT has this full name and no source writes it "
                        "out%s" % (context, hint(context)))
    def texts_by_context(catalogue):
        found = collections.defaultdict(set)
        for m in re.finditer(r"<context>\s*<name>([^<]*)</name>(.*?)</context>", catalogue, re.S):
            found[html.unescape(m.group(1))].update(
                html.unescape(t) for t in re.findall(r"<source>(.*?)</source>", m.group(2), re.S))
        return found

    looked_up = texts_by_context(text)
    for path in sorted(glob.glob(os.path.join(ROOT, "i18n", "zevo_*.ts"))):
        with open(path, encoding="utf-8") as f:
            committed = texts_by_context(f.read())
        where = os.path.relpath(path, ROOT)
        for context, texts in sorted(committed.items()):
            if context not in fresh:
                problems.append("%s: context \"%s\" (%d texts) is not one the sources look texts up in%s"
                                % (where, context, len(texts), hint(context)))
                continue
            # Texts of one class catalogued under another spelling of its
            # name: the code asks for them under the other one.
            short = context.split("::")[-1]
            for other in sorted(fresh - {context}):
                if other.split("::")[-1] != short:
                    continue
                moved = (texts - looked_up[context]) & looked_up[other]
                if moved:
                    problems.append("%s: %d texts of context \"%s\" are looked up under \"%s\""
                                    % (where, len(moved), context, other))
    for context, _ in table():
        if context != "*" and context not in fresh:
            problems.append("%s: context \"%s\" is not one the sources look texts up in%s"
                            % (os.path.relpath(TABLE, ROOT), context, hint(context)))
    return list(dict.fromkeys(problems))


def messages_by_key(catalogue):
    """(context, source) -> the message's block, of a catalogue's text."""
    found = {}
    for c in re.finditer(r"<context>\s*<name>([^<]*)</name>(.*?)</context>", catalogue, re.S):
        context = html.unescape(c.group(1))
        for m in re.finditer(r"<message(?: [^>]*)?>.*?</message>", c.group(2), re.S):
            src = re.search(r"<source>(.*?)</source>", m.group(0), re.S)
            found[(context, html.unescape(src.group(1)) if src else "")] = m.group(0)
    return found


def without_english(looked_up, committed):
    """The (context, source) pairs of the texts the code translates (the
    refreshed catalogue's text) that hold Korean and have no finished,
    non-empty English translation in the committed catalogue's text."""
    have = messages_by_key(committed)
    missing = []
    for key in messages_by_key(looked_up):
        if not re.search(r"[\uac00-\ud7a3]", key[1]):
            continue
        block = have.get(key)
        english = finished_translation(block) if block else None
        forms = english if isinstance(english, tuple) else (english,)
        if english is None or not all(form and form.strip() for form in forms):
            missing.append(key)
    return missing


def main():
    global ROOT, CATALOGUE, TABLE
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--docs", default=os.environ.get("ZEVO_TEXT_DOCS", ""))
    parser.add_argument("--lupdate", default=os.environ.get("ZEVO_LUPDATE", "/usr/lib/qt6/bin/lupdate"))
    parser.add_argument("--left", help="write the unfinished texts to this file")
    parser.add_argument("--check", action="store_true",
                        help="write nothing; check every translation context against the code")
    parser.add_argument("--english", action="store_true",
                        help="write nothing; check that every Korean text the code translates has English")
    parser.add_argument("--root", help="the source tree (default: the one holding this script)")
    args = parser.parse_args()
    if args.english:
        args.check = True
    if args.root:
        ROOT = os.path.abspath(args.root)
        CATALOGUE = os.path.join(ROOT, "i18n", "zevo_en.ts")
        TABLE = os.path.join(ROOT, "i18n", "tools", "english.tsv")

    with open(CATALOGUE, encoding="utf-8") as f:
        before = f.read()
    kept = [m.group(0) for m in re.finditer(r"<context>\s*<name>([^<]*)</name>.*?</context>\n", before, re.S)
            if html.unescape(m.group(1)) in DATA_CONTEXTS]

    with tempfile.TemporaryDirectory() as work:
        # The check refreshes a copy and leaves the catalogue as it is.
        target = os.path.join(work, "zevo_en.ts") if args.check else CATALOGUE
        if args.check:
            with open(target, "w", encoding="utf-8") as f:
                f.write(before)
        hidden = os.path.join(work, "hidden_texts.cpp")
        hidden_pairs = hidden_texts()
        with open(hidden, "w", encoding="utf-8") as f:
            for context, source in hidden_pairs:
                f.write('QT_TRANSLATE_NOOP("%s", "%s");\n' % (context, source))
        tree, copies = lupdate_copies(work)
        files = os.path.join(work, "files.lst")
        with open(files, "w", encoding="utf-8") as f:
            for path in copies:
                f.write(path + "\n")
            f.write(hidden + "\n")
        run = subprocess.run([args.lupdate, "-I", tree, "-locations", "none", "-no-obsolete", "-no-ui-lines",
                              "-source-language", "ko", "-target-language", "en", "@" + files, "-ts", target],
                             capture_output=True, text=True)
        if run.returncode != 0:
            sys.stderr.write(run.stdout + run.stderr)
            return run.returncode
        summary = [line.strip() for line in run.stdout.splitlines() if "source text" in line or "obsolete" in line]

        # A tr() in a free function gets its namespace as context from lupdate;
        # the wrapper it stands for is translated in its own context above, so
        # such namespace contexts are left out.
        flagged = set(re.findall(r"Class '([^']+)' lacks Q_OBJECT macro", run.stderr))
        with open(target, encoding="utf-8") as f:
            text = f.read()
    contexts = {html.unescape(n) for n in re.findall(r"<name>([^<]*)</name>", text)}
    qobjects = qobject_classes()
    written = written_contexts()
    namespaces, classes = split_flagged(flagged, contexts, qobjects)
    wrapped = {(c, unescape(s)) for c, s in hidden_pairs}
    text = drop_namespace_texts(text, namespaces, wrapped)
    text = rename_contexts(text, classes, written)
    text = text.replace("</TS>", "".join(kept) + "</TS>")
    if args.english:
        missing = without_english(text, before)
        for context, source in missing:
            print("%s | %s: no English in %s" % (context, source.replace("\n", "\\n"), os.path.relpath(CATALOGUE, ROOT)))
        if missing:
            print("%d texts the code translates have no English" % len(missing))
            return 1
        print("every text the code translates has English")
        return 0

    gloss = glosses(args.docs) if args.docs and os.path.isdir(args.docs) else {}
    if not gloss and not args.check:
        print("no text documents (--docs or ZEVO_TEXT_DOCS): filling from the table only")
    text, filled, left = fill(text, gloss, table())
    if args.check:
        problems = check_contexts(text, run.stderr, tree, qobjects, written)
        for problem in problems:
            print(problem)
        if problems:
            print("%d translation contexts do not match the code" % len(problems))
            return 1
        print("every translation context matches the code")
        return 0
    with open(CATALOGUE, "w", encoding="utf-8") as f:
        f.write(text)
    for line in summary:
        print(line)
    print("filled: %d from the table, %d from the documents, %d kept as they are (no Korean); %d corrected; "
          "%d given back the blanks of their source" % (filled["table"], filled["documents"], filled["same"],
                                                        filled["corrected"], filled["blanks"]))
    print("unfinished: %d" % len(left))
    if args.left:
        with open(args.left, "w", encoding="utf-8") as f:
            for context, source in left:
                f.write("%s\t%s\t\n" % (context, source.replace("\n", "\\n")))
    return 0


if __name__ == "__main__":
    sys.exit(main())
