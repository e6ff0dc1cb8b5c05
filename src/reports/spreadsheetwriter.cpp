#include "spreadsheetwriter.h"

#include "report.h"
#include "reportlayout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace Reports {

namespace {

// Excel counts a column's width in characters of its default font.
constexpr double MmPerCharacter = 2.0;
constexpr double MinimumColumnWidth = 8;
// Excel's limit on a sheet's name.
constexpr int SheetNameLength = 31;

QString spreadsheetDateFormat(const QString &pattern)
{
    // Minutes are "n" in the program's patterns and "m" after an hour in Excel's.
    QString format = pattern.isEmpty() ? u"dd.mm.yyyy"_s : pattern;
    format.replace(u'n', u'm').replace(u'N', u'm');
    return format;
}

// A band's texts and values as sheet rows: one row per line of the band (elements at one height),
// left to right within it.
QList<QList<ReportElement>> linesOf(const Band &band)
{
    QList<ReportElement> cells;
    for (const ReportElement &element : band.elements) {
        if (!element.isRule())
            cells << element;
    }
    std::stable_sort(cells.begin(), cells.end(), [](const auto &a, const auto &b) {
        return a.yMm < b.yMm || (a.yMm == b.yMm && a.xMm < b.xMm);
    });
    QList<QList<ReportElement>> lines;
    for (const ReportElement &cell : std::as_const(cells)) {
        if (lines.isEmpty() || lines.last().constFirst().yMm != cell.yMm)
            lines.append(QList<ReportElement>());
        lines.last() << cell;
    }
    return lines;
}

class SheetWriter
{
public:
    SheetWriter(lxw_workbook *book, lxw_worksheet *sheet, const ReportLayout &layout)
        : m_book(book)
        , m_sheet(sheet)
        , m_layout(layout)
    {
    }

    void writeBand(const Band &band, const PlacedBand &placed)
    {
        for (const QList<ReportElement> &line : linesOf(band)) {
            for (qsizetype column = 0; column < line.size(); ++column)
                writeCell(lxw_col_t(column), line.at(column), placed);
            ++m_row;
        }
    }

    void setWidths(const Report &report)
    {
        QList<double> widths;
        for (const BandKind kind : {BandKind::ReportTitle, BandKind::PageHeader, BandKind::MasterData,
                                    BandKind::DetailHeader, BandKind::DetailData, BandKind::Summary}) {
            const Band *band = report.band(kind);
            if (!band || kind == BandKind::ReportTitle)
                continue;
            for (const QList<ReportElement> &line : linesOf(*band)) {
                for (qsizetype column = 0; column < line.size(); ++column) {
                    if (widths.size() <= column)
                        widths << 0;
                    widths[column] = std::max(widths[column], line.at(column).widthMm);
                }
            }
        }
        for (qsizetype column = 0; column < widths.size(); ++column) {
            worksheet_set_column(m_sheet, lxw_col_t(column), lxw_col_t(column),
                                 std::max(MinimumColumnWidth, widths.at(column) / MmPerCharacter),
                                 nullptr);
        }
    }

private:
    void writeCell(lxw_col_t column, const ReportElement &element, const PlacedBand &placed)
    {
        const QVariant value = element.kind == ReportElement::Kind::Label
            ? QVariant(m_layout.text(element, placed, 0))
            : m_layout.value(element, placed);
        if (!value.isValid() || value.isNull())
            return;
        if (element.value == ReportElement::Value::Number) {
            bool ok = false;
            const double number = value.toDouble(&ok);
            if (ok) {
                worksheet_write_number(m_sheet, m_row, column, number,
                                       format(element.bold, spreadsheetNumberFormat(element.pattern)));
                return;
            }
        } else if (element.value == ReportElement::Value::Date) {
            const QDateTime stamp = value.metaType().id() == QMetaType::QDate
                ? value.toDate().startOfDay()
                : value.toDateTime();
            if (stamp.isValid()) {
                lxw_datetime when{stamp.date().year(), stamp.date().month(), stamp.date().day(),
                                  stamp.time().hour(), stamp.time().minute(),
                                  stamp.time().second() + stamp.time().msec() / 1000.0};
                worksheet_write_datetime(m_sheet, m_row, column, &when,
                                         format(element.bold, spreadsheetDateFormat(element.pattern)));
                return;
            }
        }
        const QString text = element.kind == ReportElement::Kind::Label ? value.toString()
                                                                       : m_layout.format(element, value);
        worksheet_write_string(m_sheet, m_row, column, text.toUtf8().constData(),
                               format(element.bold, {}));
    }

    lxw_format *format(bool bold, const QString &numberFormat)
    {
        const QString key = (bold ? u"b|"_s : u"|"_s) + numberFormat;
        auto found = m_formats.find(key);
        if (found != m_formats.end())
            return found.value();
        lxw_format *created = nullptr;
        if (bold || !numberFormat.isEmpty()) {
            created = workbook_add_format(m_book);
            if (bold)
                format_set_bold(created);
            if (!numberFormat.isEmpty())
                format_set_num_format(created, numberFormat.toUtf8().constData());
        }
        m_formats.insert(key, created);
        return created;
    }

    lxw_workbook *m_book;
    lxw_worksheet *m_sheet;
    const ReportLayout &m_layout;
    lxw_row_t m_row = 0;
    QHash<QString, lxw_format *> m_formats;
};

QString sheetName(const QString &name)
{
    static const QRegularExpression forbidden(u"[\\[\\]:*?/\\\\]"_s);
    QString sheet = QString(name).replace(forbidden, u" "_s).trimmed().left(SheetNameLength);
    return sheet.isEmpty() ? u"Rapor"_s : sheet;
}

} // namespace

QString spreadsheetNumberFormat(const QString &pattern)
{
    static const QRegularExpression percent(u"^%-?\\d*(?:\\.(\\d+))?[nN]$"_s);
    if (pattern.isEmpty())
        return {};
    const QRegularExpressionMatch match = percent.match(pattern);
    if (match.hasMatch()) {
        const int decimals = match.captured(1).isEmpty() ? 2 : match.captured(1).toInt();
        return decimals > 0 ? u"#,##0."_s + QString(decimals, u'0') : u"#,##0"_s;
    }
    // Digits and separators pass; everything else is literal text, quoted.
    QString format;
    QString literal;
    const auto flush = [&] {
        if (!literal.isEmpty())
            format += u'"' + QString(literal).remove(u'"') + u'"';
        literal.clear();
    };
    for (const QChar c : pattern) {
        if (c == u'#' || c == u'0' || c == u',' || c == u'.') {
            flush();
            format += c;
        } else if (c != u'\'' && c != u'"') {
            literal += c;
        }
    }
    flush();
    return format;
}

bool writeSpreadsheet(const Report &report, const QString &fileName, QString *error)
{
    const auto fail = [&](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    const QFileInfo target(fileName);
    // Written beside the target first: a failure leaves any earlier file as it was.
    QTemporaryFile part(target.absoluteDir().filePath(u"."_s + target.fileName() + u".XXXXXX"_s));
    if (!part.open())
        return fail(part.errorString());
    part.close();

    lxw_workbook *book = workbook_new(QFile::encodeName(part.fileName()).constData());
    if (!book)
        return fail(u"Çalışma kitabı oluşturulamadı."_s);
    lxw_worksheet *sheet = workbook_add_worksheet(book, sheetName(report.name()).toUtf8().constData());
    const ReportLayout layout(report);
    SheetWriter writer(book, sheet, layout);
    if (const Band *title = report.band(BandKind::ReportTitle))
        writer.writeBand(*title, {BandKind::ReportTitle, -1, -1, 0, 0, false});
    if (const Band *header = report.band(BandKind::PageHeader))
        writer.writeBand(*header, {BandKind::PageHeader, -1, -1, 0, 0, false});
    for (const FlowBand &flow : layout.flow()) {
        if (const Band *band = report.band(flow.kind))
            writer.writeBand(*band, {flow.kind, flow.masterRow, flow.detailRow, 0, 0, false});
    }
    writer.setWidths(report);
    const lxw_error closed = workbook_close(book);
    if (closed != LXW_NO_ERROR)
        return fail(QString::fromUtf8(lxw_strerror(closed)));

    if (QFile::exists(fileName) && !QFile::remove(fileName))
        return fail(u"%1 dosyası değiştirilemiyor (başka bir programda açık olabilir)."_s.arg(fileName));
    if (!QFile::rename(part.fileName(), fileName))
        return fail(u"%1 dosyası yazılamadı."_s.arg(fileName));
    part.setAutoRemove(false);
    return true;
}

} // namespace Reports
