"""Prints every stream of a compound file as olefile reads it, one line per
stream in path order: path <TAB> hex of its bytes."""
import sys

import olefile

ole = olefile.OleFileIO(sys.argv[1])
for path in sorted(ole.listdir(streams=True, storages=False)):
    print("/".join(path) + "\t" + ole.openstream(path).read().hex())
