"""Build tool: copies one face out of an OpenType font collection (.ttc) into
a stand-alone font file and gives it a new family name.

  ttcface.py <collection.ttc> <family in the collection> <new family> <out.otf>

The face is the one whose family name (name 1 or 16) equals the given family.
Its tables are copied byte for byte; only the naming table is rewritten,
replacing the family (and its PostScript form without blanks) in every name
record.
"""

import sys

from fontTools.ttLib import TTCollection, TTLibError


# Name strings: platforms 0 and 3 store UTF-16BE, the others single bytes (the
# ASCII part of Mac Roman is all we touch; other bytes pass unchanged).
def codec(record):
    return "utf-16-be" if record.platformID in (0, 3) else "latin-1"


def text(record):
    return record.string.decode(codec(record), "surrogatepass")


def main(argv):
    if len(argv) != 5:
        print(f"usage: {argv[0]} <collection.ttc> <family> <new family> <out.otf>", file=sys.stderr)
        return 2
    collection, family, new_family, out = argv[1:]
    ps_from = family.replace(" ", "")
    ps_to = new_family.replace(" ", "")
    replacements = [(family, new_family), (ps_from, ps_to)]
    if len(ps_from) >= 2:
        # PostScript names of the collection spell the region in lower case.
        replacements.append((ps_from[:-2] + ps_from[-2:].lower(), ps_to))
    try:
        return extract(collection, family, replacements, out)
    except (OSError, TTLibError, UnicodeError) as e:
        print(f"ttcface: {collection}: {e}", file=sys.stderr)
        return 1


def extract(collection, family, replacements, out):
    # Without these, saving would rebuild 'head' to stamp the time and read
    # the outlines for its bounds; kept off, every table but 'name' is copied.
    faces = TTCollection(collection, recalcTimestamp=False, recalcBBoxes=False).fonts
    for face in faces:
        if "name" not in face:
            continue
        records = face["name"].names
        if not any(r.nameID in (1, 16) and text(r) == family for r in records):
            continue
        for r in records:
            s = text(r)
            for old, new in replacements:
                s = s.replace(old, new)
            r.string = s.encode(codec(r), "surrogatepass")
        face.save(out)
        return 0
    print(f"ttcface: {collection}: family not in the collection", file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
