#!/usr/bin/env python3
# Packs the icon's committed PNG sizes (data/icons) into umbrascope.ico, one
# PNG image per size, as Windows reads icons since Vista. Run it again after
# render.sh changed the PNGs; the .ico is committed.
import pathlib
import struct

here = pathlib.Path(__file__).resolve().parent
icons = here.parent.parent / "data" / "icons"
sizes = [16, 24, 32, 48, 256]
images = [(icons / f"umbrascope-{size}.png").read_bytes() for size in sizes]
header = struct.pack("<HHH", 0, 1, len(images))
offset = len(header) + 16 * len(images)
entries = b""
for size, image in zip(sizes, images):
    side = 0 if size == 256 else size
    entries += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(image), offset)
    offset += len(image)
(here / "umbrascope.ico").write_bytes(header + entries + b"".join(images))
