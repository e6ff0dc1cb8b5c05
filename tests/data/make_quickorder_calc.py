#!/usr/bin/python3
"""Makes quickorder-libreoffice.xlsx once, written by LibreOffice Calc through its scripting
bridge (Debian's libreoffice-calc-nogui and python3-uno); the file is committed, tests only
read it. Run as /usr/bin/python3 tests/data/make_quickorder_calc.py"""
import os
import subprocess
import tempfile
import time

import uno
from com.sun.star.beans import PropertyValue


def prop(name, value):
    p = PropertyValue()
    p.Name = name
    p.Value = value
    return p


here = os.path.dirname(os.path.abspath(__file__))
profile = tempfile.mkdtemp()
office = subprocess.Popen(["soffice", "--headless", "--invisible", "--norestore",
                           "-env:UserInstallation=file://" + profile,
                           "--accept=socket,host=127.0.0.1,port=2083;urp;"])
try:
    resolver = uno.getComponentContext().ServiceManager.createInstanceWithContext(
        "com.sun.star.bridge.UnoUrlResolver", uno.getComponentContext())
    for _ in range(100):
        try:
            context = resolver.resolve(
                "uno:socket,host=127.0.0.1,port=2083;urp;StarOffice.ComponentContext")
            break
        except Exception:
            time.sleep(0.2)
    desktop = context.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", context)
    doc = desktop.loadComponentFromURL("private:factory/scalc", "_blank", 0, (prop("Hidden", True),))
    sheet = doc.Sheets.getByIndex(0)
    sheet.Name = "Sipariş"
    sheet.getCellByPosition(0, 0).String = "Ürün Kodu"
    sheet.getCellByPosition(1, 0).String = "Miktar"
    # A code in two runs, the first bold: a rich text string.
    cell = sheet.getCellByPosition(0, 1)
    text = cell.getText()
    cursor = text.createTextCursor()
    cursor.CharWeight = 150
    text.insertString(cursor, "FR-", False)
    cursor.CharWeight = 100
    text.insertString(cursor, "1001/A", False)
    sheet.getCellByPosition(1, 1).Value = 2.0
    sheet.getCellByPosition(0, 2).Value = 8690000000017.0         # a barcode kept as a number
    sheet.getCellByPosition(1, 2).Formula = "=1+2"               # saved with its value
    sheet.getCellByPosition(0, 3).String = "7700500155"
    date = sheet.getCellByPosition(1, 3)
    date.Formula = "=DATE(2024;3;1)"
    date.Value = date.Value                                      # a date value, no formula
    formats = doc.NumberFormats
    locale = uno.createUnoStruct("com.sun.star.lang.Locale")
    date.NumberFormat = formats.getStandardFormat(2, locale)    # NumberFormat.DATE
    sheet.getCellByPosition(0, 4).String = "ŞAFT-İ9"
    sheet.getCellByPosition(1, 4).Value = 1.0
    sheet.getCellByPosition(1, 5).Value = 2.0
    sheet.getCellRangeByName("A5:A6").merge(True)                # one code over two rows
    # A hidden sheet and the active tab of a document made here do not reach Calc's .xlsx
    # export (it writes every sheet visible, the first active): the hidden first sheet is the
    # openpyxl workbook's. Saved as Calc's own document, then converted as a dealer's Calc would.
    doc.storeToURL(uno.systemPathToFileUrl(os.path.join(profile, "quickorder-libreoffice.ods")),
                   (prop("FilterName", "calc8"),))
    doc.close(True)
finally:
    try:
        desktop.terminate()
    except Exception:
        pass
    office.wait(timeout=30)
subprocess.run(["soffice", "--headless", "-env:UserInstallation=file://" + profile,
                "--convert-to", "xlsx", "--outdir", here,
                os.path.join(profile, "quickorder-libreoffice.ods")], check=True)
