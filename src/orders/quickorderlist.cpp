#include "quickorderlist.h"

#include "quickorderconstants.h"

#include "common/formats.h"
#include "common/turkishcase.h"
#include "reports/spreadsheetreader.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace Orders::QuickOrderReader {

namespace {

// Headings are looked for in this many rows from the top: a title, a date or an Excel "sep="
// line may stand above them.
constexpr int HeadingRows = 10;
// Day 0 of a sheet's dates (the 1900 date system, as counted since 1 March 1900).
QDate spreadsheetEpoch()
{
    return QDate(1899, 12, 30);
}

const QLocale &turkish()
{
    static const QLocale locale(QLocale::Turkish, QLocale::Turkey);
    return locale;
}

// A quantity text as the reader recognises a number: with a point or a comma, and the
// "1.000" of a thousands separator as well (the line then says it is in doubt).
bool looksLikeQuantity(const QString &text)
{
    static const QRegularExpression grouped(u"^\\s*\\d{1,3}[.,]\\d{3}\\s*$"_s);
    return Common::quantityFromText(text.trimmed(), turkish()).has_value()
           || grouped.match(text).hasMatch();
}

// "1,2E+13", "8.69e12": a long number as a program shows it in a narrow column.
bool inExponentForm(const QString &text)
{
    static const QRegularExpression exponent(u"^\\s*\\d[.,]\\d+[eE][+]?\\d+\\s*$"_s);
    return exponent.match(text).hasMatch();
}

QString plainLetters(QString text)
{
    static const QHash<QChar, QChar> twins{{u'Ç', u'C'},
                                           {u'Ğ', u'G'},
                                           {u'Ö', u'O'},
                                           {u'Ş', u'S'},
                                           {u'Ü', u'U'},
                                           {u'İ', u'I'},
                                           {u'Â', u'A'},
                                           {u'Î', u'I'},
                                           {u'Û', u'U'}};
    for (QChar &c : text)
        c = twins.value(c, c);
    return text;
}

// --- cells and rows ---------------------------------------------------------------------------

struct Cell
{
    QString text;
    std::optional<double> number; // a sheet's number cell
    bool date = false;
    bool digitsLost = false;
    QString problem; // the cell cannot be read at all (a formula, a merge)
};

struct Row
{
    int number = 0;
    QMap<int, Cell> cells;
};

bool isNumeric(const Cell &cell)
{
    return cell.number.has_value() || looksLikeQuantity(cell.text);
}

QString columnLetters(int column)
{
    QString letters;
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters;
}

QuickOrderQuantity quantityOf(const Cell &cell)
{
    QuickOrderQuantity quantity;
    quantity.text = cell.text.trimmed();
    quantity.problem = cell.problem;
    if (cell.date) {
        // Shown as the sheet shows it, not as its serial number.
        quantity.text
            = spreadsheetEpoch().addDays(qint64(cell.number.value_or(0))).toString(u"dd.MM.yyyy"_s);
        quantity.problem = DateQuantityNote.arg(quantity.text);
    } else if (cell.number) {
        quantity.value = cell.number;
    }
    return quantity;
}

void setQuantity(QuickOrderEntry &entry, const QuickOrderQuantity &quantity)
{
    entry.quantityText = quantity.text;
    entry.quantityValue = quantity.value;
    entry.quantityProblem = quantity.problem;
}

// Which columns hold the code and the quantity, and where the rows of products begin.
struct Layout
{
    int codeColumn = -1;
    int quantityColumn = -1; // -1: none, or to be chosen
    int firstRow = 0;
    int headingRow = -1;
    QList<int> choices; // columns offered when the quantity column is not known
};

Layout layoutOf(const QList<Row> &rows)
{
    Layout layout;
    // A row is the headings' when it names the code column ("ADET" alone may be a unit beside a
    // code and a quantity).
    for (int r = 0; r < std::min<int>(HeadingRows, int(rows.size())); ++r) {
        int code = -1;
        int quantity = -1;
        for (auto it = rows.at(r).cells.cbegin(); it != rows.at(r).cells.cend(); ++it) {
            if (code < 0 && isCodeHeading(it.value().text))
                code = it.key();
            else if (quantity < 0 && isQuantityHeading(it.value().text))
                quantity = it.key();
        }
        if (code < 0)
            continue;
        layout.codeColumn = code;
        layout.quantityColumn = quantity;
        layout.headingRow = r;
        layout.firstRow = r + 1;
        break;
    }
    QSet<int> used;
    for (int r = layout.firstRow; r < rows.size(); ++r) {
        for (auto it = rows.at(r).cells.cbegin(); it != rows.at(r).cells.cend(); ++it)
            used.insert(it.key());
    }
    QList<int> columns = used.values();
    std::sort(columns.begin(), columns.end());
    if (layout.headingRow < 0) {
        layout.codeColumn = columns.value(0, 0);
        columns.removeAll(layout.codeColumn);
        if (columns.isEmpty())
            return layout;
        // Without headings the column beside the codes is the quantity's only when it is the
        // one column there and the codes are not numbers too: barcodes and quantities, or a
        // price and a quantity, leave the dealer to say which is which.
        const auto numeric = [&](int column) {
            for (int r = layout.firstRow; r < rows.size(); ++r) {
                const auto it = rows.at(r).cells.constFind(column);
                if (it != rows.at(r).cells.cend() && !isNumeric(*it))
                    return false;
            }
            return true;
        };
        if (columns.size() == 1 && !(numeric(layout.codeColumn) && numeric(columns.constFirst()))) {
            layout.quantityColumn = columns.constFirst();
            return layout;
        }
        layout.choices = columns;
        return layout;
    }
    if (layout.quantityColumn < 0) {
        columns.removeAll(layout.codeColumn);
        layout.choices = columns; // none beside the codes: a list of codes, 1 each
    }
    return layout;
}

QuickOrderList entriesFromRows(const QList<Row> &rows)
{
    QuickOrderList list;
    const Layout layout = layoutOf(rows);
    for (int column : layout.choices) {
        QString heading;
        if (layout.headingRow >= 0)
            heading = rows.at(layout.headingRow).cells.value(column).text.simplified();
        list.quantityColumns << QuickOrderColumn{column,
                                                 heading.isEmpty()
                                                     ? ColumnCaption.arg(columnLetters(column))
                                                     : columnLetters(column) + u": "_s + heading};
    }
    if (!list.quantityColumns.isEmpty())
        list.notice = QuantityColumnNotice;
    for (int r = layout.firstRow; r < rows.size(); ++r) {
        const Row &row = rows.at(r);
        QuickOrderEntry entry;
        entry.number = row.number;
        const Cell code = row.cells.value(layout.codeColumn);
        entry.code = code.text.trimmed();
        entry.problem = code.problem;
        if (code.digitsLost)
            entry.problem = CodeDigitsLostNote.arg(entry.code);
        else if (inExponentForm(entry.code))
            entry.problem = CodeExponentNote.arg(entry.code);
        else if (code.number)
            entry.codeNote = CodeKeptAsNumberNote;
        if (layout.quantityColumn >= 0)
            setQuantity(entry, quantityOf(row.cells.value(layout.quantityColumn)));
        for (const QuickOrderColumn &column : std::as_const(list.quantityColumns))
            entry.quantityCells.insert(column.column, quantityOf(row.cells.value(column.column)));
        if (!list.quantityColumns.isEmpty())
            entry.quantityProblem = QuantityColumnNotChosenNote;
        // Nothing in the columns read: a row beside the list (a note, a blank line).
        bool any = row.cells.contains(layout.codeColumn)
                   || row.cells.contains(layout.quantityColumn);
        for (const QuickOrderColumn &column : std::as_const(list.quantityColumns))
            any = any || row.cells.contains(column.column);
        if (!any)
            continue;
        if (entry.code.isEmpty() && entry.problem.isEmpty())
            entry.problem = NoCodeNote;
        list.entries << entry;
    }
    return list;
}

// --- text -------------------------------------------------------------------------------------

QStringList delimitedFields(const QString &line, QChar separator)
{
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            if (c == u'"' && i + 1 < line.size() && line.at(i + 1) == u'"') {
                field += c;
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"' && field.trimmed().isEmpty()) {
            quoted = true;
        } else if (c == separator) {
            fields << field.trimmed();
            field.clear();
        } else {
            field += c;
        }
    }
    fields << field.trimmed();
    return fields;
}

QList<Row> rowsOf(const QStringList &lines, QChar separator)
{
    QList<Row> rows;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines.at(i).trimmed().isEmpty())
            continue;
        Row row;
        row.number = int(i + 1);
        const QStringList fields = delimitedFields(lines.at(i), separator);
        for (qsizetype f = 0; f < fields.size(); ++f) {
            if (!fields.at(f).isEmpty())
                row.cells.insert(int(f), Cell{fields.at(f), {}, false, false, {}});
        }
        rows << row;
    }
    return rows;
}

QStringList linesOf(const QString &text)
{
    return text.split(QRegularExpression(u"\r\n|\r|\n"_s));
}

// Blanks of every kind (a non-breaking space from a web page or a sheet) are blanks.
QString withPlainBlanks(QString line)
{
    for (QChar &c : line) {
        if (c.isSpace() && c != u'\t')
            c = u' ';
    }
    return line;
}

// One line of pasted text split into code and quantity.
QuickOrderEntry splitLine(const QString &raw, int number)
{
    QuickOrderEntry entry;
    entry.number = number;
    const QString line = withPlainBlanks(raw).trimmed();
    for (const QString &separator : {u"\t"_s, u";"_s, u", "_s}) {
        const qsizetype at = line.indexOf(separator);
        if (at < 0)
            continue;
        entry.code = line.left(at).trimmed();
        entry.quantityText = line.mid(at + separator.size()).section(separator, 0, 0).trimmed();
        return entry;
    }
    const qsizetype blank = line.lastIndexOf(u' ');
    if (blank > 0) {
        const QString last = line.mid(blank + 1);
        if (looksLikeQuantity(last)) {
            entry.code = line.left(blank).trimmed();
            entry.quantityText = last;
            entry.wholeLine = line;
            return entry;
        }
    }
    entry.code = line;
    return entry;
}

// The separator of a text table: a tab when the first line has one, else ";" before "," (a
// comma may be the decimal separator of the quantity); an Excel "sep=" line names it.
QChar separatorOf(QStringList &lines)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        if (line.isEmpty())
            continue;
        if (line.startsWith(u"sep="_s, Qt::CaseInsensitive) && line.size() == 5) {
            const QChar separator = line.at(4);
            lines[i].clear();
            return separator;
        }
        if (line.contains(u'\t'))
            return u'\t';
        if (!line.contains(u';') && line.contains(u','))
            return u',';
        return u';';
    }
    return u';';
}

// A pasted list is a table when its first line names columns, or when tab-separated lines
// carry more than a code and a quantity (a price between them must not become the quantity).
bool isTable(const QStringList &lines)
{
    bool first = true;
    for (const QString &line : lines) {
        if (line.trimmed().isEmpty())
            continue;
        const QStringList fields = line.contains(u'\t') ? line.split(u'\t')
                                                        : line.split(QRegularExpression(u";|, "_s));
        if (first) {
            for (const QString &field : fields) {
                if (isCodeHeading(field) || isQuantityHeading(field))
                    return true;
            }
            first = false;
        }
        if (line.contains(u'\t') && line.trimmed().split(u'\t').size() > 2)
            return true;
    }
    return false;
}

// A line of headings separated by blanks: a code heading, alone or followed by a quantity
// heading, each of which may have blanks of its own.
bool isBlankSeparatedHeading(const QString &line)
{
    const QStringList words = line.simplified().split(u' ', Qt::SkipEmptyParts);
    if (isCodeHeading(words.join(u' ')))
        return true;
    for (qsizetype split = 1; split < words.size(); ++split) {
        if (isCodeHeading(words.mid(0, split).join(u' '))
            && isQuantityHeading(words.mid(split).join(u' ')))
            return true;
    }
    return false;
}

// A message for the whole list: nothing taken.
QuickOrderList refused(const QString &message)
{
    QuickOrderList list;
    list.error = message;
    return list;
}

QuickOrderList tooMany(qsizetype count)
{
    return refused(TooManyLinesMessage.arg(count).arg(MaxQuickOrderLines));
}

} // namespace

QString foldedHeading(const QString &text)
{
    QString folded;
    for (const QChar c : plainLetters(Common::turkishUpper(text)))
        if (c.isLetterOrNumber())
            folded += c;
    return folded;
}

namespace {

QSet<QString> foldedHeadings(const QStringList &names)
{
    QSet<QString> set;
    for (const QString &name : names)
        set.insert(foldedHeading(name));
    return set;
}

} // namespace

bool isCodeHeading(const QString &text)
{
    static const QSet<QString> names = foldedHeadings(CodeHeadings);
    return names.contains(foldedHeading(text));
}

bool isQuantityHeading(const QString &text)
{
    static const QSet<QString> names = foldedHeadings(QuantityHeadings);
    return names.contains(foldedHeading(text));
}

QuickOrderList checked(QuickOrderList list)
{
    if (!list.ok())
        return list;
    if (list.entries.isEmpty())
        return refused(EmptyListMessage);
    if (list.entries.size() > MaxQuickOrderLines)
        return tooMany(list.entries.size());
    return list;
}

QuickOrderEntry knownProduct(int number, int productId, double quantity, const QString &shown)
{
    QuickOrderEntry entry;
    entry.number = number;
    entry.code = shown;
    entry.quantityText = Common::quantityText(quantity, turkish());
    entry.quantityValue = quantity;
    entry.productId = productId;
    return entry;
}

QuickOrderList fromText(const QString &text)
{
    QStringList lines = linesOf(text);
    qsizetype count = 0;
    for (const QString &line : std::as_const(lines))
        count += line.trimmed().isEmpty() ? 0 : 1;
    // Counting on is pointless past the limit: the message names the size given.
    if (count > MaxQuickOrderLines)
        return tooMany(count);
    if (isTable(lines)) {
        const QChar separator = separatorOf(lines);
        return checked(entriesFromRows(rowsOf(lines, separator)));
    }
    QuickOrderList list;
    bool first = true;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines.at(i).trimmed().isEmpty())
            continue;
        // Headings copied with the list ("Ürün Kodu Miktar") are no product to look for.
        if (std::exchange(first, false) && isBlankSeparatedHeading(lines.at(i)))
            continue;
        list.entries << splitLine(lines.at(i), int(i + 1));
    }
    return checked(list);
}

QuickOrderList fromCsv(const QByteArray &bytes, const QString &fileName)
{
    const QString name = QFileInfo(fileName).fileName();
    QString text;
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE
                                                          : QStringDecoder::Utf16BE);
        text = utf16.decode(bytes.mid(2));
        if (utf16.hasError())
            return refused(NotTextMessage.arg(name));
    } else if (bytes.contains('\0')) {
        // Every other byte zero: Unicode text saved without the mark that tells its byte order.
        qsizetype zeros = 0;
        for (qsizetype i = 0; i < bytes.size(); ++i)
            zeros += bytes.at(i) == '\0' ? 1 : 0;
        const bool utf16 = bytes.size() >= 4 && zeros * 2 >= bytes.size() - 1
                           && zeros * 2 <= bytes.size() + 1;
        return refused((utf16 ? Utf16WithoutMarkMessage : NotTextMessage).arg(name));
    } else {
        QStringDecoder utf8(QStringDecoder::Utf8);
        text = utf8.decode(bytes);
        if (utf8.hasError()) // written by an older spreadsheet program in the Turkish code page
            text = QStringDecoder("windows-1254").decode(bytes);
    }
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QStringList lines = linesOf(text);
    qsizetype count = 0;
    for (const QString &line : std::as_const(lines))
        count += line.trimmed().isEmpty() ? 0 : 1;
    if (count > MaxQuickOrderLines + HeadingRows)
        return tooMany(count);
    // A text file of one code a line, or codes and quantities after a blank, reads as a paste.
    bool delimited = false;
    for (const QString &line : std::as_const(lines))
        delimited = delimited || line.contains(u'\t') || line.contains(u';') || line.contains(u',');
    QuickOrderList list;
    if (!delimited && !fileName.endsWith(u".csv"_s, Qt::CaseInsensitive)) {
        list = fromText(text);
    } else {
        const QChar separator = separatorOf(lines);
        list = checked(entriesFromRows(rowsOf(lines, separator)));
    }
    if (list.ok())
        list.source = name;
    return list;
}

QuickOrderList fromWorkbook(const QString &fileName)
{
    const QString name = QFileInfo(fileName).fileName();
    const Reports::SheetReadResult read = Reports::readActiveSheet(fileName,
                                                                   MaxQuickOrderLines + HeadingRows);
    if (read.error == Reports::SheetReadResult::Error::TooManyRows)
        return tooMany(read.rowCount);
    if (!read.sheet)
        return refused(NotWorkbookMessage.arg(name));
    QList<Row> rows;
    for (const Reports::SheetRow &sheetRow : read.sheet->rows) {
        Row row;
        row.number = sheetRow.number;
        for (auto it = sheetRow.cells.cbegin(); it != sheetRow.cells.cend(); ++it) {
            const Reports::SheetCell &from = it.value();
            Cell cell;
            cell.text = from.text;
            cell.digitsLost = from.digitsLost;
            if (from.kind == Reports::SheetCell::Kind::Number
                || from.kind == Reports::SheetCell::Kind::Date)
                cell.number = from.number;
            cell.date = from.kind == Reports::SheetCell::Kind::Date;
            if (from.uncomputedFormula)
                cell.problem = FormulaNote;
            else if (from.mergedFromAbove)
                cell.problem = MergedNote;
            row.cells.insert(it.key(), cell);
        }
        rows << row;
    }
    QuickOrderList list = checked(entriesFromRows(rows));
    if (list.ok())
        list.source = SheetSource.arg(name, read.sheet->name);
    return list;
}

QuickOrderList fromFile(const QString &fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == u"xlsx")
        return fromWorkbook(fileName);
    if (suffix != u"csv" && suffix != u"txt" && suffix != u"tsv")
        return refused(UnknownFileTypeMessage);
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return refused(FileUnreadableMessage.arg(QFileInfo(fileName).fileName()));
    // Far more than any list of the allowed length needs.
    constexpr qint64 MaxTextBytes = 16 * 1024 * 1024;
    if (file.size() > MaxTextBytes)
        return refused(TooManyLinesMessage.arg(u"çok fazla"_s).arg(MaxQuickOrderLines));
    return fromCsv(file.readAll(), fileName);
}

} // namespace Orders::QuickOrderReader
