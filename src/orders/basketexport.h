#pragma once

#include <QString>

namespace Common {
class Dialogs;
}
namespace Data {
class Dataset;
}
namespace Reports {
class Report;
}

namespace Orders {

// "Excel'e Aktar" of the basket window: the basket rows as a one-sheet workbook whose header
// row names the columns, so the quick order reads the file back into the same codes and
// quantities.
namespace BasketExport {

// The rows of an opened BasketGet (KODU, STOKADI, MIKTAR, FIYAT, TUTAR, ONAY) as a report with
// no title: its header row is the sheet's first, numbers stay numbers.
Reports::Report report(const Data::Dataset &basket);

// Asks for the file, writes it and says where; the file written, empty when the dealer
// cancelled or the write failed (the error shown, an earlier file kept).
QString exportToFile(Common::Dialogs &dialogs, const Data::Dataset &basket);

// Asks for an .xlsx file under `caption`, offering `name`, writes `report` there and says where;
// the file written, empty when the dealer cancelled or the write failed (said).
QString saveWorkbook(Common::Dialogs &dialogs, const QString &caption, const QString &name,
                     const Reports::Report &report);

} // namespace BasketExport

} // namespace Orders
