#pragma once

#include "exportprogress.h"

#include <QString>

namespace Reports {

class Report;

// Writes a report's rows as an Excel workbook (.xlsx): the title, the page header's labels once,
// then every band in print order, a sheet row for each line of the band (its elements at one
// height). Columns follow the elements' horizontal positions: every left and right edge of the
// report's elements starts a column, so a value stands in the column of the header above it,
// and an element wider than one column spans its columns. Numbers are written as numbers and
// dates as dates, with the element's display format, so the sheet can be summed and sorted;
// texts keep their weight, underline, alignment and wrapping, bands their fill and frame.
// Page footers are not written; the sheet prints on the report's paper, orientation and margins
// with the page header's rows repeated on every page. The file is replaced only when the whole workbook was written;
// false with a reason otherwise.
bool writeSpreadsheet(const Report &report, const QString &fileName, QString *error = nullptr);
// The same, asking `progress` before the rows of each page: a stop leaves nothing written.
WriteResult writeSpreadsheet(const Report &report,
                             const QString &fileName,
                             const PageProgress &progress,
                             QString *error = nullptr);

// The spreadsheet number format for one of the program's display patterns ("%2.2n" and
// "#,##0.00" give "#,##0.00"; literal text is quoted).
QString spreadsheetNumberFormat(const QString &pattern);

} // namespace Reports
