"""Writes the DXF bench set into a folder: drawings shaped as other programs
write them, from R12 to R2018, each with the full standard tables, many
layers with long names, a library of blocks, long texts and attributes,
entities the import passes over (hatches, splines, points) and, from R2000
on, the objects section's dictionaries and records. Each stays within what
the editor's store takes, so every file is imported whole.
    dxf_bench_set.py FOLDER   (prints the paths written, one a line)"""
import math
import os
import sys

import ezdxf

VERSIONS = ("R12", "R2000", "R2004", "R2007", "R2010", "R2013", "R2018")
LONG = "擁壁工 L型擁壁 H=2500 基礎砕石 t=200 均しコンクリート t=100 " * 3


def layer_name(i):
    return "C-STR-%03d-構造物-%s" % (i, "基礎" if i % 2 else "躯体")


def add_tables(doc, modern):
    for i in range(120):
        doc.layers.add(layer_name(i), color=1 + i % 250, linetype="DASHED" if i % 3 == 0 else "CONTINUOUS")
    for i in range(30):
        doc.styles.add("STYLE-%02d" % i, font="txt.shx" if not modern else "msgothic.ttc")
    if modern:
        for i in range(20):
            doc.dimstyles.new("DIM-%02d" % i, dxfattribs={"dimtxt": 2.5 + i * 0.1})


def add_block_library(doc, modern, count=60):
    for b in range(count):
        blk = doc.blocks.new("LIB-%03d-側溝-U%d" % (b, 300 + b))
        for k in range(6):
            blk.add_line((k, 0), (k, 10), dxfattribs={"layer": layer_name(k)})
        blk.add_circle((5, 5), 2)
        blk.add_arc((5, 5), 3, 0, 180)
        blk.add_text("部材 %d" % b, dxfattribs={"height": 2.5, "insert": (0, -3)})
        blk.add_attdef("TAG%d" % b, (0, -6), dxfattribs={"height": 2.0})
        if modern:
            blk.add_lwpolyline([(0, 0), (10, 0), (10, 10), (0, 10)], close=True)
            hatch = blk.add_hatch(color=2)
            hatch.paths.add_polyline_path([(1, 1), (9, 1), (9, 9), (1, 9)], is_closed=True)


def add_model(doc, modern, seed):
    msp = doc.modelspace()
    for i in range(3000):
        a = (i * 37 + seed) % 1000
        msp.add_line((a, i * 0.5), (a + 12.5, i * 0.5 + 3.25),
                     dxfattribs={"layer": layer_name(i % 120), "color": 256 if i % 4 else 1 + i % 250})
    for i in range(600):
        msp.add_circle((i, -i), 1 + i % 9, dxfattribs={"layer": layer_name(i % 120)})
        msp.add_arc((-i, i), 2 + i % 5, i % 360, (i + 120) % 360, dxfattribs={"layer": layer_name(i % 120)})
    for i in range(300):
        pts = [(i + math.cos(t / 3.0) * 20, math.sin(t / 3.0) * 20) for t in range(8)]
        if modern:
            msp.add_lwpolyline(pts, close=i % 2 == 0, dxfattribs={"layer": layer_name(i % 120), "const_width": 0.1})
        else:
            msp.add_polyline2d(pts, close=i % 2 == 0, dxfattribs={"layer": layer_name(i % 120)})
    for i in range(500):
        msp.add_text(("測点 No.%d+%02d " % (i // 5, i % 5 * 20)) + LONG[: 40 + i % 60],
                     dxfattribs={"height": 3.5, "insert": (i, i * 2), "rotation": i % 4 * 30,
                                 "layer": layer_name(i % 120)})
    if modern:
        for i in range(150):
            msp.add_mtext("{\\fMS Gothic|b0|i0|c128;" + LONG + "}", dxfattribs={
                "char_height": 2.5, "insert": (i * 3, -100), "width": 80, "layer": layer_name(i % 120)})
        for i in range(80):
            hatch = msp.add_hatch(color=3)
            hatch.paths.add_polyline_path([(i, 0), (i + 5, 0), (i + 5, 5), (i, 5)], is_closed=True)
            msp.add_spline([(i, 0), (i + 3, 4), (i + 6, -2), (i + 9, 1)])
    for i in range(400):
        msp.add_point((i, -i * 0.3))
    for i in range(120):
        ref = msp.add_blockref("LIB-%03d-側溝-U%d" % (i % 60, 300 + i % 60), (i * 15, 800),
                               dxfattribs={"rotation": i % 8 * 45, "xscale": 1 + i % 3, "yscale": 1 + i % 3})
        ref.add_attrib("TAG%d" % (i % 60), "値 %d" % i, (i * 15, 794))


def add_objects(doc):
    root = doc.rootdict
    for d in range(40):
        sub = root.add_new_dict("QUENDRA_BENCH_%02d" % d)
        for k in range(10):
            x = sub.add_xrecord("REC%02d" % k)
            x.reset([(1, LONG), (40, k * 1.5), (70, k), (10, (k, k, 0))])


def main(folder):
    os.makedirs(folder, exist_ok=True)
    for seed, version in enumerate(VERSIONS):
        doc = ezdxf.new(version, setup=True)
        modern = version != "R12"
        if version in ("R12", "R2000", "R2004"):
            # Japanese drawings before R2007 are written in their code page, and name it.
            doc.encoding = "cp932"
        add_tables(doc, modern)
        add_block_library(doc, modern)
        add_model(doc, modern, seed)
        if modern:
            add_objects(doc)
        path = os.path.join(folder, "set-%s.dxf" % version)
        doc.saveas(path)
        print(path)


if __name__ == "__main__":
    main(sys.argv[1])
