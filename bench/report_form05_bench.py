"""The cells of the largest form 05 report (dumped by report_form05_bench)
written by openpyxl: every sheet, value, formula and number format, then
saved. openpyxl draws no charts and computes no formulas, so it does less
than the report. Prints the mean time of a run in milliseconds."""
import os
import sys
import tempfile
import time

import openpyxl


def load(path):
    sheets = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            name, row, col, kind, fmt, content = line.rstrip("\n").split("\t", 5)
            value = float(content) if kind == "n" else content
            sheets.setdefault(name, []).append((int(row), int(col), value, fmt))
    return sheets


def run(sheets, path):
    wb = openpyxl.Workbook()
    wb.remove(wb.active)
    for name, cells in sheets.items():
        ws = wb.create_sheet(name)
        for row, col, value, fmt in cells:
            c = ws.cell(row, col, value)
            if fmt != "General":
                c.number_format = fmt
    wb.save(path)


def main():
    sheets = load(sys.argv[1])
    path = os.path.join(tempfile.gettempdir(), "quendra_form05_openpyxl.xlsx")
    runs = 3
    start = time.perf_counter()
    for _ in range(runs):
        run(sheets, path)
    elapsed = (time.perf_counter() - start) / runs
    os.remove(path)
    print("%.1f" % (elapsed * 1000))


if __name__ == "__main__":
    main()
