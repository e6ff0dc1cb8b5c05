#pragma once

#include "reports/reportelement.h"

#include <QList>
#include <QString>

#include <memory>

namespace Common {
class Dialogs;
}
namespace Data {
class Dataset;
}
namespace Reports {
class Report;
class RowTable;
} // namespace Reports

namespace Orders {

// "Excel'e Aktar" of the basket window: the basket rows as a one-sheet workbook whose header
// row names the columns, so the quick order reads the file back into the same codes and
// quantities.
namespace BasketExport {

// A column of an exported sheet: the caption in the header row, the field below it, how its
// value is written. The edges (mm) only decide the sheet's columns.
struct SheetColumn
{
    QString caption;
    QString field;
    Reports::ReportElement::Value value = Reports::ReportElement::Value::Text;
    QString pattern;
    double xMm = 0;
    double widthMm = 0;
};

// A report with no title whose header row names the columns and whose rows are `rows`: one
// sheet a spreadsheet program and the quick order read back alike.
Reports::Report sheetReport(const QString &name,
                            const QList<SheetColumn> &columns,
                            std::shared_ptr<Reports::RowTable> rows);

// The rows of an opened BasketGet (KODU, STOKADI, MIKTAR, FIYAT, TUTAR, ONAY) as a report with
// no title: its header row is the sheet's first, numbers stay numbers.
Reports::Report report(const Data::Dataset &basket);

// Asks for the file, writes it and says where; the file written, empty when the dealer
// cancelled or the write failed (the error shown, an earlier file kept).
QString exportToFile(Common::Dialogs &dialogs, const Data::Dataset &basket);

// Asks for an .xlsx file under `caption`, offering `name`, writes `report` there and says where;
// the file written, empty when the dealer cancelled or the write failed (said).
QString saveWorkbook(Common::Dialogs &dialogs,
                     const QString &caption,
                     const QString &name,
                     const Reports::Report &report);

} // namespace BasketExport

} // namespace Orders
