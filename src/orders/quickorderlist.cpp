#include "quickorderlist.h"

#include "quickorderconstants.h"

#include "common/formats.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QMap>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <unzip.h>

#include <cmath>

using namespace Qt::StringLiterals;

namespace Orders::QuickOrderReader {

namespace {

// Parts of a workbook are small XML files; a part larger than this is not a dealer's list.
constexpr qint64 MaxPartBytes = 64 * 1024 * 1024;
// Codes stored as numbers (8200314431) are whole numbers below this; they read as digits.
constexpr double LargestWholeCode = 1e15;

bool isQuantity(const QString &text)
{
    return Common::quantityFromText(text.trimmed(), QLocale(QLocale::Turkish)).has_value();
}

QString normalisedHeader(const QString &text)
{
    return QLocale(QLocale::Turkish).toUpper(text.simplified()).remove(u':').trimmed();
}

bool isCodeHeader(const QString &text)
{
    static const QStringList names{u"ÜRÜN KODU"_s, u"KOD"_s, u"KODU"_s, u"STOK KODU"_s,
                                   u"PARÇA NO"_s, u"OEM"_s, u"BARKOD"_s};
    return names.contains(normalisedHeader(text));
}

bool isQuantityHeader(const QString &text)
{
    static const QStringList names{u"MİKTAR"_s, u"ADET"_s, u"MİKTARI"_s, u"SİPARİŞ MİKTARI"_s};
    return names.contains(normalisedHeader(text));
}

// One line of pasted text split into code and quantity.
QuickOrderEntry splitLine(const QString &raw, int number)
{
    QuickOrderEntry entry;
    entry.number = number;
    const QString line = raw.trimmed();
    for (const QString &separator : {u"\t"_s, u";"_s, u", "_s}) {
        const qsizetype at = line.indexOf(separator);
        if (at < 0)
            continue;
        entry.code = line.left(at).trimmed();
        // Further columns (a name, a price) after the quantity are not ours.
        entry.quantityText = line.mid(at + separator.size()).section(separator, 0, 0).trimmed();
        return entry;
    }
    const qsizetype blank = line.lastIndexOf(QRegularExpression(u"\\s"_s));
    if (blank > 0) {
        const QString last = line.mid(blank + 1);
        if (isQuantity(last)) {
            entry.code = line.left(blank).trimmed();
            entry.quantityText = last;
            entry.wholeLine = line;
            return entry;
        }
    }
    entry.code = line;
    return entry;
}

// --- csv ------------------------------------------------------------------------------------

QStringList csvFields(const QString &line, QChar separator)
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
        } else if (c == u'"') {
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

// --- rows of a sheet or a file -------------------------------------------------------------

struct SheetRow
{
    int number = 0;
    QMap<int, QString> cells;    // column index -> text
    QHash<int, QString> problems;   // column index -> what could not be read
};

// Picks the code and quantity columns and turns the rows into entries.
QuickOrderList entriesFromRows(const QList<SheetRow> &rows)
{
    QuickOrderList list;
    int codeColumn = -1;
    int quantityColumn = -1;
    int first = 0;
    // A header naming the columns (the basket export writes one) decides.
    for (int r = 0; r < rows.size() && codeColumn < 0; ++r) {
        if (rows.at(r).cells.isEmpty())
            continue;
        for (auto it = rows.at(r).cells.cbegin(); it != rows.at(r).cells.cend(); ++it) {
            if (codeColumn < 0 && isCodeHeader(it.value()))
                codeColumn = it.key();
            else if (quantityColumn < 0 && isQuantityHeader(it.value()))
                quantityColumn = it.key();
        }
        if (codeColumn >= 0)
            first = r + 1;
        else
            quantityColumn = -1;
        break;
    }
    if (codeColumn < 0) {
        // The first two columns that hold anything.
        QMap<int, bool> used;
        for (const SheetRow &row : rows) {
            for (auto it = row.cells.cbegin(); it != row.cells.cend(); ++it) {
                if (!it.value().trimmed().isEmpty())
                    used.insert(it.key(), true);
            }
        }
        const QList<int> columns = used.keys();
        codeColumn = columns.value(0, 0);
        quantityColumn = columns.size() > 1 ? columns.at(1) : -1;
        // A first row whose quantity is not a number is a header.
        for (int r = 0; r < rows.size(); ++r) {
            if (rows.at(r).cells.isEmpty())
                continue;
            const QString quantity = rows.at(r).cells.value(quantityColumn);
            if (quantityColumn >= 0 && !quantity.isEmpty() && !isQuantity(quantity))
                first = r + 1;
            break;
        }
    }
    for (int r = first; r < rows.size(); ++r) {
        const SheetRow &row = rows.at(r);
        QuickOrderEntry entry;
        entry.number = row.number;
        entry.code = row.cells.value(codeColumn).trimmed();
        entry.quantityText = quantityColumn >= 0 ? row.cells.value(quantityColumn).trimmed() : QString();
        entry.problem = row.problems.value(codeColumn);
        if (entry.problem.isEmpty() && quantityColumn >= 0)
            entry.problem = row.problems.value(quantityColumn);
        if (entry.code.isEmpty() && entry.quantityText.isEmpty() && entry.problem.isEmpty())
            continue;
        if (entry.code.isEmpty() && entry.problem.isEmpty())
            entry.problem = NoCodeNote;
        list.entries << entry;
    }
    return list;
}

// --- xlsx ----------------------------------------------------------------------------------

class Workbook
{
public:
    explicit Workbook(const QString &fileName)
        : m_zip(unzOpen64(QFile::encodeName(fileName).constData()))
    {
    }
    ~Workbook()
    {
        if (m_zip)
            unzClose(m_zip);
    }
    Workbook(const Workbook &) = delete;
    Workbook &operator=(const Workbook &) = delete;

    bool isOpen() const { return m_zip != nullptr; }

    std::optional<QByteArray> part(const QString &name) const
    {
        if (unzLocateFile(m_zip, name.toUtf8().constData(), 1) != UNZ_OK)
            return std::nullopt;
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(m_zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK
            || qint64(info.uncompressed_size) > MaxPartBytes)
            return std::nullopt;
        if (unzOpenCurrentFile(m_zip) != UNZ_OK)
            return std::nullopt;
        QByteArray bytes(qsizetype(info.uncompressed_size), Qt::Uninitialized);
        qsizetype done = 0;
        while (done < bytes.size()) {
            const int read = unzReadCurrentFile(m_zip, bytes.data() + done,
                                                unsigned(std::min<qsizetype>(bytes.size() - done, 1 << 20)));
            if (read <= 0)
                break;
            done += read;
        }
        const bool complete = unzCloseCurrentFile(m_zip) == UNZ_OK && done == bytes.size();
        if (!complete)
            return std::nullopt;
        return bytes;
    }

private:
    unzFile m_zip;
};

// The text of an <si> or <is>: its <t> pieces, rich-text runs included, phonetic runs not.
QString stringItem(QXmlStreamReader &xml)
{
    QString text;
    const QString end = xml.name().toString();
    int phonetic = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"rPh")
            ++phonetic;
        else if (xml.isEndElement() && xml.name() == u"rPh")
            --phonetic;
        else if (xml.isStartElement() && xml.name() == u"t" && phonetic == 0)
            text += xml.readElementText();
        else if (xml.isEndElement() && xml.name() == end)
            break;
    }
    return text;
}

std::optional<QStringList> sharedStrings(const Workbook &book)
{
    QStringList strings;
    const std::optional<QByteArray> bytes = book.part(u"xl/sharedStrings.xml"_s);
    if (!bytes)
        return strings;   // a workbook without text cells has none
    QXmlStreamReader xml(*bytes);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"si")
            strings << stringItem(xml);
    }
    if (xml.hasError())
        return std::nullopt;
    return strings;
}

// The first sheet's part: the workbook's first <sheet> through the workbook's relations.
std::optional<QString> firstSheetPart(const Workbook &book)
{
    const std::optional<QByteArray> workbook = book.part(u"xl/workbook.xml"_s);
    const std::optional<QByteArray> relations = book.part(u"xl/_rels/workbook.xml.rels"_s);
    if (!workbook || !relations)
        return std::nullopt;
    QString relation;
    QXmlStreamReader xml(*workbook);
    while (!xml.atEnd() && relation.isEmpty()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"sheet") {
            for (const QXmlStreamAttribute &attribute : xml.attributes()) {
                if (attribute.name() == u"id")
                    relation = attribute.value().toString();
            }
        }
    }
    if (relation.isEmpty())
        return std::nullopt;
    QXmlStreamReader rels(*relations);
    while (!rels.atEnd()) {
        rels.readNext();
        if (rels.isStartElement() && rels.name() == u"Relationship"
            && rels.attributes().value(u"Id"_s) == relation) {
            QString target = rels.attributes().value(u"Target"_s).toString();
            return target.startsWith(u'/') ? target.mid(1) : u"xl/"_s + target;
        }
    }
    return std::nullopt;
}

// "BC12" -> column 54 (0-based) and row 12.
bool cellReference(QStringView reference, int &column, int &row)
{
    column = 0;
    qsizetype i = 0;
    while (i < reference.size() && reference.at(i).isLetter()) {
        column = column * 26 + (reference.at(i).toUpper().unicode() - u'A' + 1);
        ++i;
    }
    bool ok = false;
    row = reference.mid(i).toInt(&ok);
    --column;
    return ok && column >= 0 && i > 0;
}

// A number cell as the dealer sees it: whole numbers without a fraction or an exponent.
QString numberText(const QString &stored)
{
    bool ok = false;
    const double value = stored.toDouble(&ok);
    if (!ok)
        return stored;
    if (std::floor(value) == value && std::fabs(value) < LargestWholeCode)
        return QString::number(qint64(value));
    return QString::number(value, 'g', 15);
}

std::optional<QList<SheetRow>> sheetRows(const QByteArray &sheet, const QStringList &strings)
{
    QList<SheetRow> rows;
    struct Merge { int top, left, bottom, right; };
    QList<Merge> merges;
    QXmlStreamReader xml(sheet);
    SheetRow *row = nullptr;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"row") {
            rows.append(SheetRow{});
            row = &rows.last();
            row->number = xml.attributes().value(u"r"_s).toInt();
            if (row->number <= 0)
                row->number = int(rows.size());
        } else if (xml.name() == u"c" && row) {
            int column = 0;
            int rowNumber = 0;
            if (!cellReference(xml.attributes().value(u"r"_s), column, rowNumber))
                column = row->cells.isEmpty() ? 0 : row->cells.lastKey() + 1;
            const QString type = xml.attributes().value(u"t"_s).toString();
            QString value;
            bool hasValue = false;
            bool formula = false;
            while (!xml.atEnd()) {
                xml.readNext();
                if (xml.isEndElement() && xml.name() == u"c")
                    break;
                if (!xml.isStartElement())
                    continue;
                if (xml.name() == u"f") {
                    formula = true;
                    xml.skipCurrentElement();
                } else if (xml.name() == u"v") {
                    value = xml.readElementText();
                    hasValue = true;
                } else if (xml.name() == u"is") {
                    value = stringItem(xml);
                    hasValue = true;
                }
            }
            if (formula && !hasValue) {
                row->problems.insert(column, FormulaNote);
                continue;
            }
            if (type == u"s") {
                bool ok = false;
                const int index = value.toInt(&ok);
                value = ok ? strings.value(index) : QString();
            } else if (type.isEmpty() || type == u"n") {
                value = numberText(value);
            }
            // A formula's last computed value is what the sheet shows: it is taken.
            if (!value.trimmed().isEmpty())
                row->cells.insert(column, value);
        } else if (xml.name() == u"mergeCell") {
            const QStringList range = xml.attributes().value(u"ref"_s).toString().split(u':');
            Merge merge{};
            if (range.size() == 2 && cellReference(range.at(0), merge.left, merge.top)
                && cellReference(range.at(1), merge.right, merge.bottom))
                merges << merge;
        }
    }
    if (xml.hasError())
        return std::nullopt;
    // Cells under a merge other than its first hold nothing the dealer sees on that row.
    for (const Merge &merge : std::as_const(merges)) {
        for (SheetRow &r : rows) {
            if (r.number < merge.top || r.number > merge.bottom)
                continue;
            for (int column = merge.left; column <= merge.right; ++column)
                r.problems.insert(column, MergedNote);
        }
    }
    return rows;
}

} // namespace

QuickOrderList checked(QuickOrderList list)
{
    if (!list.ok())
        return list;
    if (list.entries.isEmpty())
        return QuickOrderList{{}, EmptyListMessage};
    if (list.entries.size() > MaxQuickOrderLines)
        return QuickOrderList{{}, TooManyLinesMessage.arg(list.entries.size()).arg(MaxQuickOrderLines)};
    return list;
}

QuickOrderEntry knownProduct(int number, int productId, double quantity, const QString &shown)
{
    QuickOrderEntry entry;
    entry.number = number;
    entry.code = shown;
    // The point is the reader's own decimal separator, whatever the locale.
    entry.quantityText = QString::number(quantity, 'g', 15);
    entry.productId = productId;
    return entry;
}

QuickOrderList fromText(const QString &text)
{
    QuickOrderList list;
    const QStringList lines = text.split(QRegularExpression(u"\r\n|\r|\n"_s));
    int number = 0;
    for (const QString &line : lines) {
        ++number;
        if (line.trimmed().isEmpty())
            continue;
        list.entries << splitLine(line, number);
        // Counting on is pointless past the limit: the message names the size read so far.
        if (list.entries.size() > MaxQuickOrderLines) {
            int rest = 0;
            for (qsizetype i = number; i < lines.size(); ++i)
                rest += lines.at(i).trimmed().isEmpty() ? 0 : 1;
            return QuickOrderList{{}, TooManyLinesMessage.arg(list.entries.size() + rest)
                                          .arg(MaxQuickOrderLines)};
        }
    }
    return checked(list);
}

QuickOrderList fromCsv(const QByteArray &bytes, const QString &fileName)
{
    const QString name = QFileInfo(fileName).fileName();
    if (bytes.contains('\0'))
        return QuickOrderList{{}, NotTextMessage.arg(name)};
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())   // written by an older spreadsheet program in the Turkish code page
        text = QStringDecoder("windows-1254").decode(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    const QStringList lines = text.split(QRegularExpression(u"\r\n|\r|\n"_s));
    // The separator is the one the first non-empty line uses; ";" wins, as a comma may be the
    // decimal separator of the quantity.
    QChar separator = u';';
    for (const QString &line : lines) {
        if (line.trimmed().isEmpty())
            continue;
        if (!line.contains(u';') && line.contains(u','))
            separator = u',';
        break;
    }
    QList<SheetRow> rows;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines.at(i).trimmed().isEmpty())
            continue;
        SheetRow row;
        row.number = int(i + 1);
        const QStringList fields = csvFields(lines.at(i), separator);
        for (qsizetype f = 0; f < fields.size(); ++f) {
            if (!fields.at(f).isEmpty())
                row.cells.insert(int(f), fields.at(f));
        }
        rows << row;
        if (rows.size() > MaxQuickOrderLines + 1)
            return QuickOrderList{{}, TooManyLinesMessage.arg(lines.size()).arg(MaxQuickOrderLines)};
    }
    return checked(entriesFromRows(rows));
}

QuickOrderList fromWorkbook(const QString &fileName)
{
    const QString name = QFileInfo(fileName).fileName();
    Workbook book(fileName);
    if (!book.isOpen())
        return QuickOrderList{{}, NotWorkbookMessage.arg(name)};
    const std::optional<QString> sheetName = firstSheetPart(book);
    const std::optional<QStringList> strings = sheetName ? sharedStrings(book) : std::nullopt;
    const std::optional<QByteArray> sheet = strings ? book.part(*sheetName) : std::nullopt;
    const std::optional<QList<SheetRow>> rows = sheet ? sheetRows(*sheet, *strings) : std::nullopt;
    if (!rows)
        return QuickOrderList{{}, NotWorkbookMessage.arg(name)};
    if (rows->size() > MaxQuickOrderLines + 1)
        return QuickOrderList{{}, TooManyLinesMessage.arg(rows->size()).arg(MaxQuickOrderLines)};
    return checked(entriesFromRows(*rows));
}

QuickOrderList fromFile(const QString &fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == u"xlsx")
        return fromWorkbook(fileName);
    if (suffix != u"csv" && suffix != u"txt")
        return QuickOrderList{{}, UnknownFileTypeMessage};
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QuickOrderList{{}, FileUnreadableMessage.arg(QFileInfo(fileName).fileName())};
    // Far more than any list of the allowed length needs.
    constexpr qint64 MaxTextBytes = 16 * 1024 * 1024;
    if (file.size() > MaxTextBytes)
        return QuickOrderList{{}, TooManyLinesMessage.arg(u"çok fazla"_s).arg(MaxQuickOrderLines)};
    return fromCsv(file.readAll(), fileName);
}

} // namespace Orders::QuickOrderReader
