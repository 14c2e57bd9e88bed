"""Lists a compound file with olefile, the independent reader our files are
checked against: one line per element with its type, class and size, and for
a stream that is itself a compound file, its streams and their bytes in hex.

  olefile_tree.py FILE
"""
import sys

import olefile


def main(path):
    ole = olefile.OleFileIO(path)
    print("root", ole.root.clsid)
    for entry in sorted(ole.listdir(streams=True, storages=True)):
        name = "/".join(entry)
        if ole.get_type(entry) == olefile.STGTY_STORAGE:
            print("storage", name, ole.getclsid(entry))
            continue
        data = ole.openstream(entry).read()
        print("stream", name, len(data))
        if data[:8] == olefile.MAGIC:
            inner = olefile.OleFileIO(data)
            for e in inner.listdir():
                print("  inner", "/".join(e), inner.openstream(e).read().hex())


if __name__ == "__main__":
    main(sys.argv[1])
