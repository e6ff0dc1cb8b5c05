#include "quickorderexport.h"

#include "basketexport.h"
#include "quickorder.h"
#include "quickorderconstants.h"

#include "common/dialogs.h"
#include "reports/report.h"
#include "reports/rowsource.h"

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;
using Reports::Band;
using Reports::BandKind;
using Reports::ReportElement;

namespace Orders::QuickOrderExport {

namespace {

constexpr double RowHeightMm = 6;

// A column of the sheet: its heading, the field below it; the edges (mm) make the columns.
struct Column
{
    QString caption;
    QString field;
    double xMm;
    double widthMm;
};

Reports::Report sheet(const QString &name, const QList<Column> &columns,
                      std::shared_ptr<Reports::RowTable> rows)
{
    Band header(BandKind::PageHeader, RowHeightMm);
    Band row(BandKind::MasterData, RowHeightMm);
    for (const Column &column : columns) {
        header.add(ReportElement::label(column.caption, column.xMm, 0, column.widthMm, RowHeightMm)
                       .setBold());
        // Texts as given: a code of digits keeps its zeros, "1.000" stays as the dealer wrote it.
        row.add(ReportElement::textField(column.field, column.xMm, 0, column.widthMm, RowHeightMm));
    }
    Reports::Report report;
    report.setName(name);
    report.setPage(Reports::PageSetup{});
    report.setBand(header);
    report.setBand(row);
    report.setMasterRows(std::move(rows));
    return report;
}

} // namespace

Reports::Report templateReport()
{
    const QList<Column> columns{{CodeCaption, u"KOD"_s, 0, 40}, {QuantityCaption, u"MIKTAR"_s, 40, 20}};
    return sheet(QuickOrderTemplateName, columns,
                 std::make_shared<Reports::RowTable>(QStringList{u"KOD"_s, u"MIKTAR"_s}));
}

Reports::Report failedLinesReport(const QList<QuickOrderLine> &lines)
{
    const QList<Column> columns{{LineCaption, u"SATIR"_s, 0, 15},
                                {CodeCaption, u"KOD"_s, 15, 40},
                                {QuantityCaption, u"MIKTAR"_s, 55, 20},
                                {StateCaption, u"DURUM"_s, 75, 30},
                                {NoteCaption, u"ACIKLAMA"_s, 105, 85}};
    auto rows = std::make_shared<Reports::RowTable>(
        QStringList{u"SATIR"_s, u"KOD"_s, u"MIKTAR"_s, u"DURUM"_s, u"ACIKLAMA"_s});
    for (const QuickOrderLine &line : lines) {
        if (line.addable())
            continue;
        rows->addRow({QString::number(line.entry.number), line.entry.code,
                      line.entry.quantityText, line.stateText(), line.note()});
    }
    return sheet(FailedLinesName, columns, std::move(rows));
}

QString saveTemplate(Common::Dialogs &dialogs)
{
    return BasketExport::saveWorkbook(dialogs, TemplateCaption, QuickOrderTemplateName, templateReport());
}

QString saveFailedLines(Common::Dialogs &dialogs, const QList<QuickOrderLine> &lines)
{
    const bool any = std::any_of(lines.cbegin(), lines.cend(),
                                 [](const QuickOrderLine &line) { return !line.addable(); });
    if (!any) {
        dialogs.message(NoFailedLinesMessage);
        return {};
    }
    return BasketExport::saveWorkbook(dialogs, FailedLinesCaption, FailedLinesName, failedLinesReport(lines));
}

} // namespace Orders::QuickOrderExport
