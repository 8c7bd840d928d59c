# Writes the tar archive ARCHIVE holding TOP/chr and TOP/blk, a character
# and a block device node, and TOP/f.txt, which holds "f".
# Usage: python3 device-tar.py ARCHIVE TOP
import io
import sys
import tarfile

archive, top = sys.argv[1], sys.argv[2]
with tarfile.open(archive, "w") as t:
    for name, kind, major in (("chr", tarfile.CHRTYPE, 1), ("blk", tarfile.BLKTYPE, 7)):
        info = tarfile.TarInfo(top + "/" + name)
        info.type, info.devmajor, info.devminor, info.mode = kind, major, 3, 0o644
        t.addfile(info)
    info = tarfile.TarInfo(top + "/f.txt")
    info.size = 2
    t.addfile(info, io.BytesIO(b"f\n"))
