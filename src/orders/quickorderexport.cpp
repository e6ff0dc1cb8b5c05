/*
 * Builds two workbooks of text cells and hands them to BasketExport to be written: an empty list
 * with just its headings, and the lines that cannot go into the basket. Each report pairs a column
 * list with a RowTable, and the two are tied together by field names. The save functions build
 * their report and pass it on with a caption and a suggested name; the one for failed lines first
 * makes sure there is something to write.
 */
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

namespace Orders::QuickOrderExport {

namespace {

using Column = BasketExport::SheetColumn;

// Texts as given: a code of digits keeps its zeros, "1.000" stays as the dealer wrote it.
Column text(const QString &caption, const QString &field, double xMm, double widthMm)
{
    return {caption, field, Reports::ReportElement::Value::Text, {}, xMm, widthMm};
}

} // namespace

Reports::Report templateReport()
{
    // Each column starts where the one before it ends: the code takes 0 to 40 mm, the quantity 40
    // to 60. Both captions also stand in CodeHeadings and QuantityHeadings.
    const QList<Column> columns{text(CodeCaption, u"KOD"_s, 0, 40),
                                text(QuantityCaption, u"MIKTAR"_s, 40, 20)};
    return BasketExport::sheetReport(QuickOrderTemplateName,
                                     columns,
                                     std::make_shared<Reports::RowTable>(
                                         QStringList{u"KOD"_s, u"MIKTAR"_s}));
}

Reports::Report failedLinesReport(const QList<QuickOrderLine> &lines)
{
    const QList<Column> columns{text(LineCaption, u"SATIR"_s, 0, 15),
                                text(CodeCaption, u"KOD"_s, 15, 40),
                                text(QuantityCaption, u"MIKTAR"_s, 55, 20),
                                text(StateCaption, u"DURUM"_s, 75, 30),
                                text(FailedNoteCaption, u"ACIKLAMA"_s, 105, 85)};
    // The field order here is the order of the values given to addRow below; a field added to one
    // must be added to the other at the same place.
    auto rows = std::make_shared<Reports::RowTable>(
        QStringList{u"SATIR"_s, u"KOD"_s, u"MIKTAR"_s, u"DURUM"_s, u"ACIKLAMA"_s});
    for (const QuickOrderLine &line : lines) {
        if (line.addable())
            continue;
        rows->addRow({QString::number(line.entry.number),
                      line.entry.code,
                      line.entry.quantityText,
                      line.stateText(),
                      line.note()});
    }
    return BasketExport::sheetReport(FailedLinesName, columns, std::move(rows));
}

QString saveTemplate(Common::Dialogs &dialogs)
{
    return BasketExport::saveWorkbook(dialogs,
                                      TemplateCaption,
                                      QuickOrderTemplateName,
                                      templateReport());
}

QString saveFailedLines(Common::Dialogs &dialogs, const QList<QuickOrderLine> &lines)
{
    // The same test failedLinesReport filters by, so a workbook that gets written has at least one
    // row. An empty list counts as having no failed line and ends in the message.
    const bool any = std::any_of(lines.cbegin(), lines.cend(), [](const QuickOrderLine &line) {
        return !line.addable();
    });
    if (!any) {
        dialogs.message(NoFailedLinesMessage);
        return {};
    }
    return BasketExport::saveWorkbook(dialogs,
                                      FailedLinesCaption,
                                      FailedLinesName,
                                      failedLinesReport(lines));
}

} // namespace Orders::QuickOrderExport
