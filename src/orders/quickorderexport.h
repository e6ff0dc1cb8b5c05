#pragma once

#include <QList>
#include <QString>

namespace Common {
class Dialogs;
}
namespace Reports {
class Report;
}

namespace Orders {

struct QuickOrderLine;

// The quick order's workbooks: an empty list to fill in, and the lines that could not be added
// with the reason of each, headed so that the quick order reads either back.
namespace QuickOrderExport {

// "Ürün Kodu" and "Miktar" over no rows.
Reports::Report templateReport();
// The lines not added: the row, the code and the quantity as given, the state and the note.
Reports::Report failedLinesReport(const QList<QuickOrderLine> &lines);

// "Şablon İndir": asks for the file and writes the template; the file written, empty when the
// dealer cancelled or the write failed (said).
QString saveTemplate(Common::Dialogs &dialogs);
// "Hatalı Satırları Aktar": the same for the lines not added; says so when every line is fine.
QString saveFailedLines(Common::Dialogs &dialogs, const QList<QuickOrderLine> &lines);

} // namespace QuickOrderExport

} // namespace Orders
