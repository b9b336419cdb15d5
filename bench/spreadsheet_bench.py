"""The work of spreadsheet_bench.cpp done by openpyxl: 50 sheets of 1000
styled cells with formulas written, read back and summed. openpyxl
computes no formulas, so it reads back the formula texts where the layer
reads computed values. Prints the mean time of a run in milliseconds."""
import os
import sys
import tempfile
import time

import openpyxl
from openpyxl.styles import Alignment, Border, Font, Side

SHEETS, ROWS = 50, 250


def run(path):
    wb = openpyxl.Workbook()
    red, right = Font(color="FFFF0000"), Alignment(horizontal="right")
    bottom = Border(bottom=Side(style="thin"))
    for i in range(1, SHEETS + 1):
        ws = wb.active if i == 1 else wb.create_sheet()
        ws.title = "測点%d" % i
        for r in range(1, ROWS + 1):
            a = ws.cell(r, 1, r * 0.5)
            a.number_format = "0.00"
            b = ws.cell(r, 2, r % 7)
            b.font = red
            c = ws.cell(r, 3, "=A%d*B%d" % (r, r))
            c.border = bottom
            d = ws.cell(r, 4, '=IF(C%d>10,C%d-10,"")' % (r, r))
            d.alignment = right
    wb.save(path)
    back = openpyxl.load_workbook(path)
    total = 0.0
    for ws in back.worksheets:
        for row in ws.iter_rows(min_row=1, max_row=ROWS, max_col=4, values_only=True):
            total += sum(v for v in row if isinstance(v, (int, float)))
    return total


def cells(rows):
    """The 100,000 cells of BM_Write100000Cells written; milliseconds a run."""
    path = os.path.join(tempfile.gettempdir(), "quendra_openpyxl_cells.xlsx")
    runs = 3
    start = time.perf_counter()
    for _ in range(runs):
        wb = openpyxl.Workbook()
        ws = wb.active
        for r in range(1, rows + 1):
            ws.cell(r, 1, "No.%d+%d" % (r // 5, r % 5 * 4))
            ws.cell(r, 2, r * 0.25).number_format = "0.00"
            ws.cell(r, 3, r % 97 - 48).number_format = "0"
            ws.cell(r, 4, r * 1.5)
        wb.save(path)
    elapsed = (time.perf_counter() - start) / runs
    os.remove(path)
    print("%.1f" % (elapsed * 1000))


def main():
    if len(sys.argv) > 2 and sys.argv[1] == "cells":
        cells(int(sys.argv[2]))
        return
    path = os.path.join(tempfile.gettempdir(), "quendra_openpyxl_bench.xlsx")
    runs = 3
    start = time.perf_counter()
    for _ in range(runs):
        run(path)
    elapsed = (time.perf_counter() - start) / runs
    os.remove(path)
    print("openpyxl write and read back: %.0f ms" % (elapsed * 1000))


if __name__ == "__main__":
    main()
