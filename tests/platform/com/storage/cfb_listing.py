"""Lists a compound file as an independent reader (olefile) sees it.

Prints one line per element, in path order:
  storage <TAB> path
  stream  <TAB> path <TAB> size <TAB> hex of the bytes
and then "tree ok", or "tree error: ..." when some storage's children do
not form a red-black tree ordered by name length and then by upper-cased
name, as the compound file format requires.
"""
import sys

import olefile


def key(name):
    return (len(name), [ord(c) for c in name.upper()])


def check_tree(entries, sid, errors, where):
    """Returns (black height, names in order) of the sibling tree at sid."""
    if sid == olefile.NOSTREAM:
        return 1, []
    e = entries[sid]
    lh, left = check_tree(entries, e.sid_left, errors, where)
    rh, right = check_tree(entries, e.sid_right, errors, where)
    if lh != rh:
        errors.append("%s: unequal black heights below %r" % (where, e.name))
    if e.color == 0:  # red
        for child in (e.sid_left, e.sid_right):
            if child != olefile.NOSTREAM and entries[child].color == 0:
                errors.append("%s: red %r has a red child" % (where, e.name))
    names = left + [e.name] + right
    return lh + (1 if e.color == 1 else 0), names


def main():
    ole = olefile.OleFileIO(sys.argv[1])
    for path in sorted(ole.listdir(streams=True, storages=True)):
        joined = "/".join(path)
        if ole.get_type(path) == olefile.STGTY_STORAGE:
            print("storage\t%s" % joined)
        else:
            data = ole.openstream(path).read()
            print("stream\t%s\t%d\t%s" % (joined, len(data), data.hex()))
    entries = ole.direntries
    errors = []
    for e in entries:
        if e is None or e.entry_type not in (olefile.STGTY_STORAGE, olefile.STGTY_ROOT):
            continue
        if e.sid_child == olefile.NOSTREAM:
            continue
        if entries[e.sid_child].color != 1:
            errors.append("%s: tree root is red" % e.name)
        _, names = check_tree(entries, e.sid_child, errors, e.name)
        if [key(n) for n in names] != sorted(key(n) for n in names):
            errors.append("%s: children out of order: %r" % (e.name, names))
    print("tree error: " + "; ".join(errors) if errors else "tree ok")


main()
