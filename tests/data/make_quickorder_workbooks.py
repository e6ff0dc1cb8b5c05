#!/usr/bin/python3
"""Makes the quick order's workbook fixtures once; the files are committed, tests only read them.

quickorder-openpyxl.xlsx: written by openpyxl (Debian's python3-openpyxl), run as
    /usr/bin/python3 tests/data/make_quickorder_workbooks.py
quickorder-libreoffice.xlsx: quickorder-libreoffice.fods saved as .xlsx by LibreOffice Calc,
    soffice --headless --convert-to xlsx --outdir tests/data tests/data/quickorder-libreoffice.fods
"""
import datetime
import os

import openpyxl

book = openpyxl.Workbook()
old = book.active
old.title = "Eski"
old.append(["KOD", "MIKTAR"])
old.append(["ESKI-1", 5])
old.sheet_state = "hidden"

sheet = book.create_sheet("Sipariş")
sheet["A1"] = "Avrel Otomotiv Sipariş Listesi"
sheet.merge_cells("A1:C1")
sheet.append(["Parça Kodu", "Birim Fiyat", "Adet"])
sheet.append(["FR-1001/A", 120.5, 2])
sheet.append([8690000000017, 45, 3])                      # a barcode kept as a number
sheet.append(["7700500155", 10, "=1+1"])                  # a formula openpyxl never computes
sheet.append(["FR-1001/A", 10, datetime.date(2024, 3, 1)])
sheet.append([12345678901234567, 1, 1])                   # more digits than a number holds
sheet.append(["8690000000017", 45, 1])
sheet.append([None, 45, 4])
sheet.merge_cells("A8:A9")                                # one code over two rows
sheet.append([123, 1, 1])                                 # a code that lost its zeros, perhaps
book.active = 1

book.save(os.path.join(os.path.dirname(os.path.abspath(__file__)), "quickorder-openpyxl.xlsx"))
