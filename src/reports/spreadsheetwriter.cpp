/*
 * Turns a laid-out report into one sheet of an .xlsx workbook and puts the finished file in the
 * target's place. The element edges of the report are first reduced to a grid of columns; bands
 * then go down the sheet in the order they are passed, each line of a band taking the next row.
 * That row counter is shared by all band writes, so the order of the calls is the order of the
 * sheet. Cell looks are collected as plain values and turned into workbook formats on first use.
 * The workbook is built in a temporary file and copied over the target only after it closed
 * without error.
 */
#include "spreadsheetwriter.h"

#include "report.h"
#include "reportlayout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace Reports {

namespace {

// Excel counts a column's width in characters of its default font.
constexpr double MmPerCharacter = 2.0;
// In characters, not millimetres: a 1 mm column would come to 0.5 and is raised to 1.
constexpr double MinimumColumnWidth = 1;
// Edges closer than this make one column: a column of a character or two helps nobody.
constexpr double ColumnSnapMm = 4;
// Row heights are given to the workbook in points, 72 to an inch of 25.4 mm.
constexpr double PointsPerMm = 72.0 / 25.4;
// Excel's limit on a sheet's name.
constexpr int SheetNameLength = 31;

// Translates a date pattern for Excel, where an "m" next to hours or seconds means minutes:
// "dd.mm.yyyy hh:nn" becomes "dd.mm.yyyy hh:mm". An empty pattern gives day, month and year.
QString spreadsheetDateFormat(const QString &pattern)
{
    // Minutes are "n" in the program's patterns and "m" after an hour in Excel's.
    QString format = pattern.isEmpty() ? u"dd.mm.yyyy"_s : pattern;
    format.replace(u'n', u'm').replace(u'N', u'm');
    return format;
}

// The bands the sheet holds (page footers are left out).
constexpr BandKind SheetBands[] = {BandKind::ReportTitle,
                                   BandKind::PageHeader,
                                   BandKind::MasterData,
                                   BandKind::DetailHeader,
                                   BandKind::DetailData,
                                   BandKind::Summary};

// The sheet's columns: the elements' left and right edges, close ones taken as one.
class ColumnGrid
{
public:
    // Collects the edges of the elements in the sheet's bands, sorts them and thins them out. The
    // body's own two edges are put in first, so the list is never empty and the grid has a start
    // even for a report without elements.
    explicit ColumnGrid(const Report &report)
    {
        QList<double> edges{0, report.page().bodyWidthMm()};
        for (const BandKind kind : SheetBands) {
            if (const Band *band = report.band(kind)) {
                for (const ReportElement &element : band->elements) {
                    // Rules are lines, not values: they get no cell, so their ends must not cut
                    // columns either.
                    if (!element.isRule())
                        edges << element.xMm << element.xMm + element.widthMm;
                }
            }
        }
        std::sort(edges.begin(), edges.end());
        // The distance is taken from the last edge kept, not from the last one seen, so a run of
        // close edges cannot drift into one wide column. Edges 0, 30, 32, 60, 100 keep 0, 30, 60,
        // 100, which makes three columns; 32 is only 2 mm after 30.
        for (const double edge : std::as_const(edges)) {
            if (m_edges.isEmpty() || edge - m_edges.last() >= ColumnSnapMm)
                m_edges << edge;
        }
    }

    // One column fewer than there are edges, but at least one: a body narrower than the snap
    // distance keeps a single edge and still needs a column to write in.
    int columnCount() const { return int(qMax<qsizetype>(1, m_edges.size() - 1)); }
    // A column past the last edge reads as 0 for the missing value; setWidths() raises such widths
    // to the minimum.
    double widthMm(int column) const { return m_edges.value(column + 1) - m_edges.value(column); }

    // The columns from the one at `fromMm` to the last before `toMm`.
    std::pair<int, int> span(double fromMm, double toMm) const
    {
        // Both ends go to the nearest kept edge, because an element's own edge may have been
        // dropped. With edges 0, 30, 60, 100, an element from 32 to 60 starts at edge 1 and ends
        // before edge 2, so it takes column 1 alone. The clamps keep the result inside the grid
        // and give even the narrowest element one column.
        const int first = qMin(nearest(fromMm), columnCount() - 1);
        const int last = qMax(first, nearest(toMm) - 1);
        return {first, qMin(last, columnCount() - 1)};
    }

private:
    // Index of the edge closest to a position. On a tie the left one stays, since a later edge
    // must be strictly closer: 45 between 30 and 60 goes to 30.
    int nearest(double mm) const
    {
        int best = 0;
        for (qsizetype i = 1; i < m_edges.size(); ++i) {
            if (qAbs(m_edges.at(i) - mm) < qAbs(m_edges.at(best) - mm))
                best = int(i);
        }
        return best;
    }

    QList<double> m_edges;
};

// A band's texts and values as sheet rows: one row per line of the band (elements at one height),
// left to right within it.
QList<QList<int>> linesOf(const Band &band)
{
    // Indexes into the band's elements rather than copies: writeBand() needs the same index to ask
    // the layout for an element's wrapped lines.
    QList<int> cells;
    for (qsizetype i = 0; i < band.elements.size(); ++i) {
        if (!band.elements.at(i).isRule())
            cells << int(i);
    }
    const auto &elements = band.elements;
    // Top to bottom, then left to right. The stable sort keeps elements at the very same position
    // in the band's own order, so the sheet comes out the same each time.
    std::stable_sort(cells.begin(), cells.end(), [&](int a, int b) {
        const ReportElement &x = elements.at(a);
        const ReportElement &y = elements.at(b);
        return x.yMm < y.yMm || (x.yMm == y.yMm && x.xMm < y.xMm);
    });
    QList<QList<int>> lines;
    for (const int cell : std::as_const(cells)) {
        // Heights are compared exactly: elements at 5.0 and 5.1 mm land on two rows. Comparing
        // with the line's first element is enough, as the list is sorted by height.
        if (lines.isEmpty() || elements.at(lines.last().constFirst()).yMm != elements.at(cell).yMm)
            lines.append(QList<int>());
        lines.last() << cell;
    }
    return lines;
}

// Everything a cell's look is made of; equal looks share one workbook format.
struct CellLook
{
    // A new field here must also go into key() and be applied in SheetWriter::format(), or cells
    // with different looks would share one format.
    bool bold = false;
    bool underline = false;
    bool wrap = false;
    Qt::Alignment alignment;
    QString numberFormat;
    QColor fill;
    Qt::PenStyle frame = Qt::NoPen;
    QColor frameColor;
    // Which sides of the band's frame this cell carries; they are drawn only when the frame has a
    // pen.
    bool top = false;
    bool bottom = false;
    bool left = false;
    bool right = false;

    QString key() const
    {
        // The last part packs the four sides into bits: top 1, bottom 2, left 4, right 8, so a top
        // left corner gives 5. An invalid colour counts as 0, which differs from any opaque colour
        // because rgb() includes the alpha.
        return u"%1%2%3|%4|%5|%6|%7|%8|%9"_s.arg(int(bold))
            .arg(int(underline))
            .arg(int(wrap))
            .arg(int(alignment))
            .arg(numberFormat)
            .arg(fill.isValid() ? fill.rgb() : 0u)
            .arg(int(frame))
            .arg(frameColor.isValid() ? frameColor.rgb() : 0u)
            .arg(int(top) | int(bottom) << 1 | int(left) << 2 | int(right) << 3);
    }
};

lxw_color_t colorOf(const QColor &color)
{
    // QColor::rgb() carries the alpha in its top byte while the workbook takes plain RGB: opaque
    // red 0xFFFF0000 becomes 0xFF0000.
    return lxw_color_t(color.rgb() & 0xFFFFFF);
}

// Solid lines, and pen styles without a counterpart here, come out as a thin border.
uint8_t borderOf(Qt::PenStyle pen)
{
    switch (pen) {
    case Qt::NoPen:
        return LXW_BORDER_NONE;
    case Qt::DashLine:
        return LXW_BORDER_DASHED;
    case Qt::DotLine:
        return LXW_BORDER_DOTTED;
    case Qt::DashDotLine:
        return LXW_BORDER_DASH_DOT;
    case Qt::DashDotDotLine:
        return LXW_BORDER_DASH_DOT_DOT;
    default:
        return LXW_BORDER_THIN;
    }
}

// Writes bands below each other on one sheet. It borrows the workbook, the sheet and the layout,
// which must all stay alive while it is in use; the formats it hands out belong to the workbook
// and are gone once that is closed.
class SheetWriter
{
public:
    SheetWriter(lxw_workbook *book, lxw_worksheet *sheet, const ReportLayout &layout)
        : m_book(book)
        , m_sheet(sheet)
        , m_layout(layout)
        , m_grid(layout.report())
    {}

    // Appends one band at the current row and moves the row past it. A band the report does not
    // have, or one with nothing but rules, takes no row at all.
    void writeBand(const PlacedBand &placed)
    {
        const Band *band = m_layout.bandOf(placed);
        if (!band)
            return;
        // A copy, because a data row may replace it: styleOf is asked for the row being written,
        // and only for master and detail data, where there is such a row.
        BandStyle style = band->style;
        if (band->styleOf
            && (placed.kind == BandKind::MasterData || placed.kind == BandKind::DetailData))
            style = band->styleOf(m_layout.rowsOf(placed), m_layout.rowOf(placed));
        const QList<QList<int>> lines = linesOf(*band);
        // Needed before the last row is worked out: with no lines the subtraction below would run
        // under the unsigned row number.
        if (lines.isEmpty())
            return;
        const auto [firstColumn, lastColumn] = m_grid.span(0,
                                                           m_layout.report().page().bodyWidthMm());
        // Fixed before the loop, while m_row moves on with each line; comparing the two tells
        // edgeLook whether a cell lies on the band's upper or lower edge. A band of three lines
        // starting at row 4 has its top on row 4 and its bottom on row 6.
        const lxw_row_t firstRow = m_row;
        const lxw_row_t lastRow = m_row + lxw_row_t(lines.size()) - 1;
        for (const QList<int> &line : lines) {
            // The band's fill and frame on every cell of its rectangle, then the elements.
            const auto edgeLook = [&](int column) {
                CellLook look;
                look.fill = style.background;
                look.frame = style.frame;
                look.frameColor = style.frameColor;
                look.top = m_row == firstRow;
                look.bottom = m_row == lastRow;
                look.left = column == firstColumn;
                look.right = column == lastColumn;
                return look;
            };
            // Written before the elements, since a later write to a cell replaces the earlier one.
            // Gaps between elements thus keep the band's fill and frame.
            if (style.background.isValid() || style.frame != Qt::NoPen) {
                for (int column = firstColumn; column <= lastColumn; ++column)
                    worksheet_write_blank(m_sheet,
                                          m_row,
                                          lxw_col_t(column),
                                          format(edgeLook(column)));
            }
            // First column of this row not yet taken. Two elements may snap to the same column,
            // and merged ranges must not overlap in a workbook.
            int nextFree = 0;
            double heightPt = 0;
            for (const int index : line) {
                const ReportElement &element = band->elements.at(index);
                auto [first, last] = m_grid.span(element.xMm, element.xMm + element.widthMm);
                // An element whose columns are taken moves right: if one already ends in column 1,
                // another that also starts there begins in column 2. One pushed beyond the grid is
                // not written.
                first = qMax(first, nextFree);
                last = qMax(last, first);
                if (first >= m_grid.columnCount())
                    continue;
                nextFree = last + 1;
                // The band's look for the column with the element's own settings on top; an
                // element's background wins over the band's fill. Columns outside the band's
                // rectangle start from an empty look, so they get no frame.
                const auto lookAt = [&](int column) {
                    CellLook look = edgeLook(column);
                    if (column < firstColumn || column > lastColumn)
                        look = CellLook();
                    if (element.background.isValid())
                        look.fill = element.background;
                    look.bold = element.bold;
                    look.underline = element.underline;
                    look.wrap = element.wordWrap;
                    look.alignment = element.alignment;
                    return look;
                };
                // Only a real range is merged, as the library refuses to merge a single cell.
                if (last > first) {
                    worksheet_merge_range(m_sheet,
                                          m_row,
                                          lxw_col_t(first),
                                          m_row,
                                          lxw_col_t(last),
                                          "",
                                          format(lookAt(first)));
                    // The merge gives all its cells the first one's format. Writing the others
                    // again with their own look puts the band's right border on the last column,
                    // where it belongs.
                    for (int column = first + 1; column <= last; ++column)
                        worksheet_write_blank(m_sheet,
                                              m_row,
                                              lxw_col_t(column),
                                              format(lookAt(column)));
                }
                // After the merge, which writes the first cell itself and would otherwise replace
                // the value.
                writeCell(lxw_col_t(first), element, placed, lookAt(first));
                const QStringList wrapped = m_layout.wrappedLines(placed, index);
                if (!wrapped.isEmpty()) {
                    // The tallest wrapped element sets the row's height: three lines of 4 mm are
                    // 12 mm, about 34 points. A row without wrapped lines is left at the sheet's
                    // default height.
                    heightPt = qMax(heightPt,
                                    wrapped.size() * m_layout.measure().lineHeightMm(element)
                                        * PointsPerMm);
                }
            }
            if (heightPt > 0)
                worksheet_set_row(m_sheet, m_row, heightPt, nullptr);
            ++m_row;
        }
    }

    // The next row to be written, counted from 0; asked before and after a band, it tells which
    // rows the band took.
    lxw_row_t row() const { return m_row; }

    void setWidths()
    {
        for (int column = 0; column < m_grid.columnCount(); ++column) {
            worksheet_set_column(m_sheet,
                                 lxw_col_t(column),
                                 lxw_col_t(column),
                                 std::max(MinimumColumnWidth,
                                          m_grid.widthMm(column) / MmPerCharacter),
                                 nullptr);
        }
    }

private:
    // Writes the value with the type the element declares, falling back to text when it does not
    // convert. The look is a copy, so a number or date format set here stays with this one cell.
    void writeCell(lxw_col_t column,
                   const ReportElement &element,
                   const PlacedBand &placed,
                   CellLook look)
    {
        const QVariant value = element.kind == ReportElement::Kind::Label
                                   ? QVariant(m_layout.text(element, placed, 0))
                                   : m_layout.value(element, placed);
        // Nothing is written for a missing value, which leaves the blank cell of the band or the
        // merge standing.
        if (!value.isValid() || value.isNull())
            return;
        // When the conversion fails, control runs on to the text below, with no number format set.
        if (element.value == ReportElement::Value::Number) {
            bool ok = false;
            const double number = value.toDouble(&ok);
            if (ok) {
                look.numberFormat = spreadsheetNumberFormat(element.pattern);
                worksheet_write_number(m_sheet, m_row, column, number, format(look));
                return;
            }
        } else if (element.value == ReportElement::Value::Date) {
            // A bare date has no time of day, so it is taken at the start of its day; other values
            // are converted to a date with time.
            const QDateTime stamp = value.metaType().id() == QMetaType::QDate
                                        ? value.toDate().startOfDay()
                                        : value.toDateTime();
            if (stamp.isValid()) {
                // Seconds are fractional in the library's structure, which is where the
                // milliseconds go: 7 s and 250 ms make 7.25.
                lxw_datetime when{stamp.date().year(),
                                  stamp.date().month(),
                                  stamp.date().day(),
                                  stamp.time().hour(),
                                  stamp.time().minute(),
                                  stamp.time().second() + stamp.time().msec() / 1000.0};
                look.numberFormat = spreadsheetDateFormat(element.pattern);
                worksheet_write_datetime(m_sheet, m_row, column, &when, format(look));
                return;
            }
        }
        // A label's text is already final; other values go through the layout's formatting, so
        // they read as they do in the report.
        const QString text = element.kind == ReportElement::Kind::Label
                                 ? value.toString()
                                 : m_layout.format(element, value);
        if (!text.isEmpty())
            worksheet_write_string(m_sheet, m_row, column, text.toUtf8().constData(), format(look));
    }

    // Returns the workbook format for a look, creating it the first time. Without the cache each
    // cell would add a format of its own, and Excel limits how many a workbook may hold.
    lxw_format *format(const CellLook &look)
    {
        const QString key = look.key();
        auto found = m_formats.constFind(key);
        if (found != m_formats.constEnd())
            return found.value();
        lxw_format *created = workbook_add_format(m_book);
        if (look.bold)
            format_set_bold(created);
        if (look.underline)
            format_set_underline(created, LXW_UNDERLINE_SINGLE);
        if (look.wrap) {
            format_set_text_wrap(created);
            format_set_align(created, LXW_ALIGN_VERTICAL_TOP);
        }
        // Horizontal and vertical alignment are kept apart in a format, so this does not undo the
        // top alignment set for wrapped text.
        if (look.alignment & Qt::AlignHCenter)
            format_set_align(created, LXW_ALIGN_CENTER);
        else if (look.alignment & Qt::AlignRight)
            format_set_align(created, LXW_ALIGN_RIGHT);
        if (!look.numberFormat.isEmpty())
            format_set_num_format(created, look.numberFormat.toUtf8().constData());
        if (look.fill.isValid()) {
            format_set_pattern(created, LXW_PATTERN_SOLID);
            format_set_bg_color(created, colorOf(look.fill));
        }
        if (look.frame != Qt::NoPen) {
            const uint8_t border = borderOf(look.frame);
            const lxw_color_t color = colorOf(look.frameColor.isValid() ? look.frameColor
                                                                        : QColor(Qt::black));
            // Each side is set on its own: the inner cells of a band carry no lines, and together
            // the outer ones form a single frame around it.
            if (look.top) {
                format_set_top(created, border);
                format_set_top_color(created, color);
            }
            if (look.bottom) {
                format_set_bottom(created, border);
                format_set_bottom_color(created, color);
            }
            if (look.left) {
                format_set_left(created, border);
                format_set_left_color(created, color);
            }
            if (look.right) {
                format_set_right(created, border);
                format_set_right_color(created, color);
            }
        }
        m_formats.insert(key, created);
        return created;
    }

    lxw_workbook *m_book;
    lxw_worksheet *m_sheet;
    const ReportLayout &m_layout;
    ColumnGrid m_grid;
    // The sheet row the next line goes to, from 0; only writeBand() moves it.
    lxw_row_t m_row = 0;
    // By CellLook::key(). The pointers are owned by the workbook and must not be freed here.
    QHash<QString, lxw_format *> m_formats;
};

// The paper codes of the workbook's page setup; 0 leaves the printer's own.
uint8_t paperOf(QPageSize::PageSizeId size)
{
    switch (size) {
    case QPageSize::A4:
        return 9;
    case QPageSize::A3:
        return 8;
    case QPageSize::A5:
        return 11;
    case QPageSize::Letter:
        return 1;
    case QPageSize::Legal:
        return 5;
    default:
        return 0;
    }
}

// The report's paper, orientation and margins, so the sheet prints as the report does.
void setPage(lxw_worksheet *sheet, const PageSetup &page)
{
    // The report measures its margins in millimetres, the sheet in inches: 25.4 mm is 1.
    constexpr double MmPerInch = 25.4;
    worksheet_set_paper(sheet, paperOf(page.size));
    if (page.orientation == QPageLayout::Landscape)
        worksheet_set_landscape(sheet);
    else
        worksheet_set_portrait(sheet);
    worksheet_set_margins(sheet,
                          page.leftMarginMm / MmPerInch,
                          page.rightMarginMm / MmPerInch,
                          page.topMarginMm / MmPerInch,
                          page.bottomMarginMm / MmPerInch);
}

// Makes a name Excel accepts: the characters it forbids become spaces, and the rest is trimmed and
// cut to 31 characters. "A/B" gives "A B"; a name with nothing left gets a fixed one.
QString sheetName(const QString &name)
{
    static const QRegularExpression forbidden(u"[\\[\\]:*?/\\\\]"_s);
    QString sheet = QString(name).replace(forbidden, u" "_s).trimmed().left(SheetNameLength);
    return sheet.isEmpty() ? u"Rapor"_s : sheet;
}

// Does the whole export for both public functions. It returns Cancelled only when `progress` says
// stop, and Failed with a reason in `error` if the caller passed one.
WriteResult writeWorkbook(const Report &report,
                          const QString &fileName,
                          const PageProgress &progress,
                          QString *error)
{
    const auto fail = [&](const QString &reason) {
        if (error)
            *error = reason;
        return WriteResult::Failed;
    };
    const QFileInfo target(fileName);
    // A folder can never be replaced by the file, so this is refused before any work is done.
    if (target.isDir())
        return fail(u"%1 bir klasör; dosya yazılamadı."_s.arg(fileName));
    // Written beside the target first and put in its place in one step: a failure or a stop
    // leaves any earlier file as it was.
    QTemporaryFile part(target.absoluteDir().filePath(u"."_s + target.fileName() + u".XXXXXX"_s));
    if (!part.open())
        return fail(part.errorString());
    // Only the name is needed from here on: the library opens the file itself. The temporary file
    // still exists after closing and is removed when `part` goes out of scope, on each way out of
    // the function.
    part.close();

    lxw_workbook *book = workbook_new(QFile::encodeName(part.fileName()).constData());
    if (!book)
        return fail(u"Çalışma kitabı oluşturulamadı."_s);
    lxw_worksheet *sheet = workbook_add_worksheet(book,
                                                  sheetName(report.name()).toUtf8().constData());
    setPage(sheet, report.page());
    // Must be declared before the writer, which keeps a reference to it.
    const ReportLayout layout(report);
    SheetWriter writer(book, sheet, layout);
    // The title and the page header are placed by hand, once, ahead of the pages; the pages then
    // add the flow's own bands.
    writer.writeBand({BandKind::ReportTitle, -1, -1, 0, 0, false, -1, 0});
    const lxw_row_t headerFrom = writer.row();
    writer.writeBand({BandKind::PageHeader, -1, -1, 0, 0, false, -1, 0});
    // The column header on top of every printed page, as the report repeats it.
    if (writer.row() > headerFrom)
        worksheet_repeat_rows(sheet, headerFrom, writer.row() - 1);
    for (int page = 0; page < layout.pageCount(); ++page) {
        // Asked with the page's number from 1, before its rows are written; without a callback the
        // export runs to the end.
        if (progress && !progress(page + 1, layout.pageCount())) {
            // Closing is also what frees the workbook. The file it writes is the temporary one, so
            // the target is not touched.
            workbook_close(book);
            return WriteResult::Cancelled;
        }
        for (const PlacedBand &placed : layout.pages().at(page)) {
            // Each band of the flow once: no repeated headers, no second piece of a cut band.
            if (placed.flow >= 0 && !placed.repeated && placed.offsetMm == 0)
                writer.writeBand(placed);
        }
    }
    writer.setWidths();
    // The workbook is written to disk here and freed, whatever the result, so the widths have to
    // be set before and neither the sheet nor the writer may be used after.
    const lxw_error closed = workbook_close(book);
    if (closed != LXW_NO_ERROR)
        return fail(QString::fromUtf8(lxw_strerror(closed)));

    // Handed over whole by QSaveFile, which replaces the target in one step on every platform;
    // the part itself cannot be renamed on Windows while its QTemporaryFile lives.
    QFile written(part.fileName());
    QSaveFile placed(target.absoluteFilePath());
    // The steps run in this order and stop at the first that fails. A short write counts as a
    // failure, and without commit() QSaveFile drops its data and leaves the earlier file alone.
    if (!written.open(QIODevice::ReadOnly) || !placed.open(QIODevice::WriteOnly)
        || placed.write(written.readAll()) != written.size() || !placed.commit()) {
        // Either side may have failed: an error from reading the temporary file is reported first,
        // otherwise the one from writing the target.
        const QString reason = written.error() != QFileDevice::NoError ? written.errorString()
                                                                       : placed.errorString();
        return fail(
            u"%1 dosyası değiştirilemiyor (başka bir programda açık olabilir): %2"_s.arg(fileName,
                                                                                         reason));
    }
    return WriteResult::Written;
}

} // namespace

// Handles two kinds of pattern: the "%...n" form is rebuilt from its number of decimals, any other
// is copied character by character. An empty pattern gives an empty format, and the cell then
// keeps Excel's general one.
QString spreadsheetNumberFormat(const QString &pattern)
{
    static const QRegularExpression percent(u"^%-?\\d*(?:\\.(\\d+))?[nN]$"_s);
    if (pattern.isEmpty())
        return {};
    const QRegularExpressionMatch match = percent.match(pattern);
    if (match.hasMatch()) {
        // Without stated decimals there are two: "%n" gives "#,##0.00", while "%2.0n" gives
        // "#,##0" with no trailing point.
        const int decimals = match.captured(1).isEmpty() ? 2 : match.captured(1).toInt();
        return decimals > 0 ? u"#,##0."_s + QString(decimals, u'0') : u"#,##0"_s;
    }
    // Digits and separators pass; everything else is literal text, quoted.
    QString format;
    // Literal characters gather here until the next format character or the end, so that they
    // share one pair of quotes.
    QString literal;
    const auto flush = [&] {
        if (!literal.isEmpty())
            format += u'"' + QString(literal).remove(u'"') + u'"';
        literal.clear();
    };
    // For "#,##0.00 TL" the first eight characters pass and the rest becomes one quoted piece:
    // #,##0.00" TL". Quote marks in the pattern itself are dropped, so "0 'kg'" ends as 0" kg".
    for (const QChar c : pattern) {
        if (c == u'#' || c == u'0' || c == u',' || c == u'.') {
            flush();
            format += c;
        } else if (c != u'\'' && c != u'"') {
            literal += c;
        }
    }
    // Text at the end of the pattern has no format character after it to bring it out.
    flush();
    return format;
}

bool writeSpreadsheet(const Report &report, const QString &fileName, QString *error)
{
    // With an empty callback the export cannot be cancelled, so false here always means a failure.
    return writeWorkbook(report, fileName, {}, error) == WriteResult::Written;
}

WriteResult writeSpreadsheet(const Report &report,
                             const QString &fileName,
                             const PageProgress &progress,
                             QString *error)
{
    return writeWorkbook(report, fileName, progress, error);
}

} // namespace Reports
