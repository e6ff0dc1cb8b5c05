/*
 * Turns basket rows into a one-sheet workbook in two stages: a report is built from a column list,
 * then saved under a name the user picks. The same column list supplies the captions, the row
 * elements and the fields taken from the dataset, so a column is added or dropped in one place.
 * The sheet builder and the save step take their columns, names and report as arguments and can
 * serve other exports.
 */
#include "basketexport.h"

#include "quickorderconstants.h"

#include "common/dialogs.h"
#include "common/formats.h"
#include "data/dataset.h"
#include "reports/report.h"
#include "reports/rowsource.h"
#include "reports/savedfile.h"
#include "reports/spreadsheetwriter.h"

#include <numeric>

using namespace Qt::StringLiterals;
using Reports::Band;
using Reports::BandKind;
using Reports::ReportElement;

namespace Orders::BasketExport {

namespace {

constexpr double RowHeightMm = 6;

// Each column starts where the one before it ends: 0+35=35, 35+75=110, 110+20=130, 130+25=155,
// 155+25=180. Changing a width therefore means shifting the start of every later column too.
QList<SheetColumn> columns()
{
    using V = ReportElement::Value;
    const QString money = QString::fromUtf16(Common::AmountPattern);
    return {
        {CodeCaption, u"KODU"_s, V::Text, {}, 0, 35},
        {NameCaption, u"STOKADI"_s, V::Text, {}, 35, 75},
        // General format: a quantity reads back as typed, fractions included.
        {QuantityCaption, u"MIKTAR"_s, V::Number, {}, 110, 20},
        {PriceCaption, u"FIYAT"_s, V::Number, money, 130, 25},
        {AmountCaption, u"TUTAR"_s, V::Number, money, 155, 25},
        {MarkCaption, u"ONAY"_s, V::Number, {}, 180, 10},
    };
}

} // namespace

Reports::Report sheetReport(const QString &name,
                            const QList<SheetColumn> &columns,
                            std::shared_ptr<Reports::RowTable> rows)
{
    Band header(BandKind::PageHeader, RowHeightMm);
    Band row(BandKind::MasterData, RowHeightMm);
    // Caption and value get the same left edge and width, which keeps each caption in the sheet
    // column of its values.
    for (const SheetColumn &column : columns) {
        header.add(ReportElement::label(column.caption, column.xMm, 0, column.widthMm, RowHeightMm)
                       .setBold());
        row.add(
            column.value == ReportElement::Value::Number
                ? ReportElement::numberField(column.field,
                                             column.pattern,
                                             column.xMm,
                                             0,
                                             column.widthMm,
                                             RowHeightMm)
                : ReportElement::textField(column.field, column.xMm, 0, column.widthMm, RowHeightMm));
    }
    Reports::Report report;
    report.setName(name);
    report.setPage(Reports::PageSetup{});
    report.setBand(header);
    report.setBand(row);
    report.setMasterRows(std::move(rows));
    return report;
}

Reports::Report report(const Data::Dataset &basket)
{
    const QList<SheetColumn> all = columns();
    QStringList fields;
    for (const SheetColumn &column : all)
        fields << column.field;
    // Selects the whole dataset by row number: three records give 0, 1, 2, and an empty basket
    // gives an empty list.
    QList<int> every(basket.recordCount());
    std::iota(every.begin(), every.end(), 0);
    return sheetReport(BasketExportName,
                       all,
                       std::make_shared<Reports::RowTable>(
                           Reports::RowTable::fromModel(basket, every, fields)));
}

QString saveWorkbook(Common::Dialogs &dialogs,
                     const QString &caption,
                     const QString &name,
                     const Reports::Report &report)
{
    const QString chosen = dialogs.saveFile(caption,
                                            name + BasketExportExtension,
                                            BasketExportFilter);
    if (chosen.isEmpty())
        return {};
    // From here on only the suffixed name is used, so the file written, both messages and the
    // returned path agree.
    const QString file = Reports::withSuffix(chosen, BasketExportExtension);
    QString error;
    // A failed write returns the same empty string as a cancelled dialog; the difference for the
    // user is the error box.
    if (!Reports::writeSpreadsheet(report, file, &error)) {
        dialogs.error(BasketExportFailedMessage.arg(file, error));
        return {};
    }
    dialogs.message(Reports::savedMessage(file));
    return file;
}

QString exportToFile(Common::Dialogs &dialogs, const Data::Dataset &basket)
{
    return saveWorkbook(dialogs, BasketExportCaption, BasketExportName, report(basket));
}

} // namespace Orders::BasketExport
