/*
 * Reads one sheet of an .xlsx workbook, a zip of XML parts, into rows of typed cells. Package
 * unpacks a part; relationships() and targetOfType() lead from the package root to the workbook,
 * and from there to its strings and styles. readActiveSheet() loads both before it walks the
 * sheet's XML, since cells refer to them by index. Merged ranges are gathered in that walk and
 * applied after it. Every failure other than too many rows ends as NotWorkbook.
 */
#include "spreadsheetreader.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <QXmlStreamReader>

#include <unzip.h>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace Reports {

namespace {

// Parts of a workbook are XML files; a part larger than this is not a list anybody keeps.
constexpr qint64 MaxPartBytes = 64 * 1024 * 1024;
// Whole numbers below this are held exactly and read as their digits.
constexpr double LargestExactWhole = 1e15;
// Sheet columns end at XFD.
constexpr int LastSheetColumn = 16383;

// Owns the open zip handle and closes it once, hence no copying. The handle also carries the
// current entry, so part() moves shared state although it is const: one part is read and closed
// before the next is located.
class Package
{
public:
    explicit Package(const QString &fileName)
        : m_zip(unzOpen64(QFile::encodeName(fileName).constData()))
    {}
    ~Package()
    {
        if (m_zip)
            unzClose(m_zip);
    }
    Package(const Package &) = delete;
    Package &operator=(const Package &) = delete;

    bool isOpen() const { return m_zip != nullptr; }

    // Gives a part's whole unpacked bytes, or nothing when the name is empty, the entry is absent
    // or too large, or reading fails. Callers can pass an unresolved, empty target straight in.
    std::optional<QByteArray> part(const QString &name) const
    {
        if (name.isEmpty() || unzLocateFile(m_zip, name.toUtf8().constData(), 1) != UNZ_OK)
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
            // One call may return fewer bytes than asked for, so the loop reads on, at most 1 MiB
            // at a time. Zero or a negative result ends it early and leaves the part incomplete.
            const int read = unzReadCurrentFile(m_zip,
                                                bytes.data() + done,
                                                unsigned(std::min<qsizetype>(bytes.size() - done,
                                                                             1 << 20)));
            if (read <= 0)
                break;
            done += read;
        }
        // Closing reports a checksum mismatch once all bytes were read, so its result counts as
        // much as the byte count. The buffer started uninitialised and must not be returned partly
        // filled.
        const bool complete = unzCloseCurrentFile(m_zip) == UNZ_OK && done == bytes.size();
        if (!complete)
            return std::nullopt;
        return bytes;
    }

private:
    unzFile m_zip;
};

// Keeps the trailing slash: "xl/workbook.xml" gives "xl/", and a name at the root gives an empty
// string.
QString folderOf(const QString &part)
{
    const qsizetype slash = part.lastIndexOf(u'/');
    return slash < 0 ? QString() : part.left(slash + 1);
}

// A relationship's target, relative to the part that names it ("../x" and "/x" allowed).
QString resolved(const QString &fromPart, const QString &target)
{
    if (target.startsWith(u'/'))
        return target.mid(1);
    // From "xl/workbook.xml", "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml" and
    // "../a.xml" becomes "a.xml". A ".." with nothing left to remove is ignored.
    QStringList path = folderOf(fromPart).split(u'/', Qt::SkipEmptyParts);
    for (const QString &piece : target.split(u'/', Qt::SkipEmptyParts)) {
        if (piece == u"..") {
            if (!path.isEmpty())
                path.removeLast();
        } else if (piece != u".") {
            path << piece;
        }
    }
    return path.join(u'/');
}

struct Relationship
{
    QString id;
    QString type;   // the last piece of the type's address: "officeDocument", "sharedStrings"
    QString target; // resolved part name
};

QList<Relationship> relationships(const Package &package, const QString &ofPart)
{
    // "xl/workbook.xml" has its relationships in "xl/_rels/workbook.xml.rels". An empty part name
    // stands for the package itself and gives "_rels/.rels".
    const QString relsName = folderOf(ofPart) + u"_rels/"_s + ofPart.mid(folderOf(ofPart).size())
                             + u".rels"_s;
    QList<Relationship> list;
    const std::optional<QByteArray> bytes = package.part(relsName);
    if (!bytes)
        return list;
    QXmlStreamReader xml(*bytes);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"Relationship") {
            const QXmlStreamAttributes attributes = xml.attributes();
            // An external target is an address outside the package, so it must not be resolved to
            // a part name.
            if (attributes.value(u"TargetMode"_s) == u"External")
                continue;
            list << Relationship{attributes.value(u"Id"_s).toString(),
                                 attributes.value(u"Type"_s).toString().section(u'/', -1),
                                 resolved(ofPart, attributes.value(u"Target"_s).toString())};
        }
    }
    return list;
}

// The first match wins. An empty string means no match, which sharedStrings() takes as a workbook
// without strings and cellStyles() as one without styles.
QString targetOfType(const QList<Relationship> &list, const QString &type)
{
    for (const Relationship &relationship : list) {
        if (relationship.type == type)
            return relationship.target;
    }
    return {};
}

// The text of an <si> or <is>: its <t> pieces, rich-text runs included, phonetic runs not.
QString stringItem(QXmlStreamReader &xml)
{
    QString text;
    // The reader stands on the item's start tag here and on its end tag at return, so the caller
    // goes on with what follows. Taking the name from the reader lets one function serve both
    // elements.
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

// A text cell holds an index into this list, so every si element adds an entry, even an empty one.
// An empty optional means the named part could not be read, as opposed to a workbook that names
// none.
std::optional<QStringList> sharedStrings(const Package &package, const QString &partName)
{
    QStringList strings;
    if (partName.isEmpty())
        return strings; // a workbook without text cells has none
    const std::optional<QByteArray> bytes = package.part(partName);
    if (!bytes)
        return std::nullopt;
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

// Whether a number format shows a date or a time: the built-in ones, or a code with day, month,
// year, hour or second letters outside quoted text, escapes and [colour] brackets.
bool isDateFormat(int id, const QString &code)
{
    if ((id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47)
        || (id >= 50 && id <= 58))
        return true;
    bool quoted = false;
    // Letters inside brackets do not count: the d of "[Red]0.00" leaves it a number format, while
    // "yyyy" is a date at its first letter. A stray closing bracket cannot take the depth below
    // zero.
    int bracket = 0;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i);
        if (c == u'"')
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == u'\\' || c == u'_' || c == u'*')
            ++i;
        else if (c == u'[')
            ++bracket;
        else if (c == u']')
            bracket = std::max(0, bracket - 1);
        else if (bracket == 0 && QStringView(u"dDmMyYhHsS").contains(c))
            return true;
    }
    return false;
}

// A format of zeros only ("0000000000000"): a code kept as a number, shown with its zeros.
int zeroPadding(const QString &code)
{
    if (code.isEmpty())
        return 0;
    // Quotes are ignored, so quoted and bare zeros count alike: "000" gives 3. One other character
    // anywhere gives 0, no padding.
    QString plain = code;
    plain.remove(u'"');
    return std::all_of(plain.cbegin(), plain.cend(), [](QChar c) { return c == u'0'; })
               ? int(plain.size())
               : 0;
}

// What a cell's style says about its number. The defaults, no date and no padding, serve cells
// whose style index has no entry.
struct CellStyle
{
    bool date = false;
    int zeroPadding = 0;
};

// The position in the list is the style index a cell carries, so no entry may be skipped. A
// missing styles part gives an empty list and costs only the formats, not the read.
QList<CellStyle> cellStyles(const Package &package, const QString &partName)
{
    QList<CellStyle> styles;
    const std::optional<QByteArray> bytes = partName.isEmpty() ? std::nullopt
                                                               : package.part(partName);
    if (!bytes)
        return styles;
    QHash<int, QString> codes;
    QXmlStreamReader xml(*bytes);
    // Other sections, such as cellStyleXfs, hold xf elements too; counting those would shift every
    // style index.
    bool inCellFormats = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"numFmt") {
            codes.insert(xml.attributes().value(u"numFmtId"_s).toInt(),
                         xml.attributes().value(u"formatCode"_s).toString());
        } else if (xml.isStartElement() && xml.name() == u"cellXfs") {
            inCellFormats = true;
        } else if (xml.isEndElement() && xml.name() == u"cellXfs") {
            inCellFormats = false;
        } else if (inCellFormats && xml.isStartElement() && xml.name() == u"xf") {
            const int id = xml.attributes().value(u"numFmtId"_s).toInt();
            // An id without a numFmt entry gives an empty code, and isDateFormat() then decides by
            // the id alone.
            const QString code = codes.value(id);
            styles << CellStyle{isDateFormat(id, code), zeroPadding(code)};
        }
    }
    return styles;
}

// A sheet as the workbook lists it; relation is matched with Relationship::id to find the sheet's
// part.
struct SheetEntry
{
    QString name;
    QString relation;
    bool hidden = false;
};

// "BC12" -> column 54 (0-based) and row 12.
bool cellReference(QStringView reference, int &column, int &row)
{
    column = 0;
    qsizetype i = 0;
    // The letters are base-26 digits from A = 1 to Z = 26: B is 2, then C makes 2 * 26 + 3 = 55,
    // and the decrement below gives 54. Stopping once past the last column keeps a long run of
    // letters from overflowing the int.
    while (i < reference.size() && reference.at(i).isLetter() && column <= LastSheetColumn) {
        column = column * 26 + (reference.at(i).toUpper().unicode() - u'A' + 1);
        ++i;
    }
    bool ok = false;
    row = reference.mid(i).toInt(&ok);
    --column;
    return ok && column >= 0 && column <= LastSheetColumn && i > 0 && row > 0;
}

// Whole numbers below the exact limit are written in full, never with an exponent: 123 under the
// format "00000" gives "00123", while a negative number is not padded. Larger whole numbers set
// digitsLost. Those and fractions are written with 15 significant digits, so 0.30000000000000004
// reads as "0.3".
QString numberText(double value, const CellStyle &style, bool &digitsLost)
{
    digitsLost = false;
    if (std::floor(value) == value) {
        if (std::fabs(value) < LargestExactWhole) {
            QString digits = QString::number(qint64(value));
            if (value >= 0 && style.zeroPadding > digits.size())
                digits = QString(style.zeroPadding - digits.size(), u'0') + digits;
            return digits;
        }
        digitsLost = true;
    }
    return QString::number(value, 'g', 15);
}

// Corners as cellReference() gives them: columns from 0, rows from 1, both ends included.
struct Merge
{
    int top, left, bottom, right;
};

} // namespace

SheetReadResult readActiveSheet(const QString &fileName, int maxRows)
{
    SheetReadResult result;
    // Set up front so that each early return below reports it; only the end of the function clears
    // it.
    result.error = SheetReadResult::Error::NotWorkbook;
    Package package(fileName);
    if (!package.isOpen())
        return result;
    QString workbookPart = targetOfType(relationships(package, QString()), u"officeDocument"_s);
    // The usual place of the workbook part, tried when the package's relationships do not name
    // one.
    if (workbookPart.isEmpty())
        workbookPart = u"xl/workbook.xml"_s;
    const std::optional<QByteArray> workbook = package.part(workbookPart);
    if (!workbook)
        return result;
    const QList<Relationship> workbookRelations = relationships(package, workbookPart);

    QList<SheetEntry> sheets;
    int activeTab = 0;
    QXmlStreamReader xml(*workbook);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"workbookView") {
            activeTab = xml.attributes().value(u"activeTab"_s).toInt();
        } else if (xml.name() == u"sheet") {
            SheetEntry entry;
            entry.name = xml.attributes().value(u"name"_s).toString();
            // Any state other than "visible" hides the sheet; no state at all means visible.
            entry.hidden = !xml.attributes().value(u"state"_s).isEmpty()
                           && xml.attributes().value(u"state"_s) != u"visible";
            for (const QXmlStreamAttribute &attribute : xml.attributes()) {
                if (attribute.name() == u"id") // r:id, whatever the prefix
                    entry.relation = attribute.value().toString();
            }
            sheets << entry;
        }
    }
    if (xml.hasError() || sheets.isEmpty())
        return result;
    // The tab index counts hidden sheets too. When it is out of range or points at a hidden sheet,
    // the first visible one is read, or the very first if all are hidden.
    if (activeTab < 0 || activeTab >= sheets.size() || sheets.at(activeTab).hidden) {
        const auto visible = std::find_if(sheets.cbegin(), sheets.cend(), [](const SheetEntry &s) {
            return !s.hidden;
        });
        activeTab = visible == sheets.cend() ? 0 : int(visible - sheets.cbegin());
    }
    const SheetEntry &chosen = sheets.at(activeTab);
    QString sheetPart;
    for (const Relationship &relationship : workbookRelations) {
        if (relationship.id == chosen.relation)
            sheetPart = relationship.target;
    }
    const std::optional<QStringList> strings = sharedStrings(package,
                                                             targetOfType(workbookRelations,
                                                                          u"sharedStrings"_s));
    const std::optional<QByteArray> sheetBytes = package.part(sheetPart);
    // Without its strings the sheet would lose text silently, so a damaged string part fails the
    // whole read.
    if (!strings || !sheetBytes)
        return result;
    const QList<CellStyle> styles = cellStyles(package,
                                               targetOfType(workbookRelations, u"styles"_s));

    Sheet sheet;
    sheet.name = chosen.name;
    QList<Merge> merges;
    int lastColumn = -1;
    int lastRow = 0;
    QXmlStreamReader cells(*sheetBytes);
    SheetRow row;
    bool inRow = false;
    // Called at a row's end tag, at the next row's start and after the loop; inRow makes the
    // repeats harmless. Rows without a kept cell are dropped, so callers must go by
    // SheetRow::number, not by position.
    const auto finishRow = [&] {
        if (inRow && !row.cells.isEmpty())
            sheet.rows << row;
        inRow = false;
    };
    while (!cells.atEnd()) {
        cells.readNext();
        if (cells.isEndElement() && cells.name() == u"row") {
            finishRow();
            continue;
        }
        if (!cells.isStartElement())
            continue;
        if (cells.name() == u"dimension") {
            // The sheet's size as the writer states it: refused before a row is read.
            const QStringList range = cells.attributes().value(u"ref"_s).toString().split(u':');
            int column = 0;
            int bottom = 0;
            if (range.size() == 2 && cellReference(range.at(1), column, bottom)
                && bottom > maxRows) {
                int top = 0;
                int left = 0;
                // With maxRows 100, "A5:C104" ends past row 100 but spans 104 - 5 + 1 = 100 rows
                // and is read; "A5:C105" spans 101 and is refused.
                cellReference(range.at(0), left, top);
                // A used range counts its rows from the first one used.
                if (bottom - top + 1 > maxRows) {
                    result.error = SheetReadResult::Error::TooManyRows;
                    result.rowCount = bottom - top + 1;
                    return result;
                }
            }
        } else if (cells.name() == u"row") {
            finishRow();
            row = SheetRow{};
            inRow = true;
            row.number = cells.attributes().value(u"r"_s).toInt();
            // A row without a number follows the one before it, whether or not that one was kept:
            // after row 7 comes 8.
            if (row.number <= 0)
                row.number = lastRow + 1;
            lastRow = row.number;
        } else if (cells.name() == u"c" && inRow) {
            int column = 0;
            int rowNumber = 0;
            if (!cellReference(cells.attributes().value(u"r"_s), column, rowNumber))
                column = row.cells.isEmpty() ? 0 : row.cells.lastKey() + 1;
            const QString type = cells.attributes().value(u"t"_s).toString();
            const int styleIndex = cells.attributes().value(u"s"_s).toInt();
            const CellStyle style = styles.value(styleIndex);
            QString value;
            bool hasValue = false;
            bool formula = false;
            // Reads to the cell's end tag before deciding anything, because the meaning of the
            // value depends on whether a formula came with it. The formula's own text is skipped.
            while (!cells.atEnd()) {
                cells.readNext();
                if (cells.isEndElement() && cells.name() == u"c")
                    break;
                if (!cells.isStartElement())
                    continue;
                if (cells.name() == u"f") {
                    formula = true;
                    cells.skipCurrentElement();
                } else if (cells.name() == u"v") {
                    value = cells.readElementText();
                    hasValue = true;
                } else if (cells.name() == u"is") {
                    value = stringItem(cells);
                    hasValue = true;
                }
            }
            SheetCell cell;
            // A formula saved without a result is flagged instead of being taken for a blank cell.
            // The type "str" marks a formula's text result, where an empty string is a real
            // answer.
            if (formula && (!hasValue || value.isEmpty()) && type != u"str") {
                cell.uncomputedFormula = true;
            } else if (type == u"s") {
                bool ok = false;
                const int index = value.toInt(&ok);
                // An index outside the list gives an empty text, and the cell is then dropped as
                // blank below.
                cell.text = ok ? strings->value(index) : QString();
            } else if (type == u"inlineStr" || type == u"str") {
                cell.text = value;
            } else if (type == u"b") {
                cell.kind = SheetCell::Kind::Boolean;
                cell.text = value;
            } else if (type == u"e") {
                cell.kind = SheetCell::Kind::Error;
                cell.text = value;
            } else {
                bool ok = false;
                cell.number = value.toDouble(&ok);
                // A cell that carries only a style has no number to convert; this goes on to the
                // next element of the sheet.
                if (!ok)
                    continue;
                // A date keeps its serial number, in both number and text; the kind alone tells
                // the caller to convert it.
                cell.kind = style.date ? SheetCell::Kind::Date : SheetCell::Kind::Number;
                cell.text = numberText(cell.number, style, cell.digitsLost);
            }
            // Cells of spaces only count as blank, but a kept text is not trimmed. Uncomputed
            // formulas have no text and must pass.
            if (cell.text.trimmed().isEmpty() && !cell.uncomputedFormula)
                continue;
            row.cells.insert(column, cell);
            lastColumn = std::max(lastColumn, column);
            // The current row is not in sheet.rows yet. With maxRows 100, the first kept cell
            // after 100 stored rows ends the read with a count of 101, which means "at least";
            // blank rows do not count.
            if (sheet.rows.size() >= maxRows) {
                // No stated size, or a wrong one: counted while reading, no further.
                result.error = SheetReadResult::Error::TooManyRows;
                result.rowCount = int(sheet.rows.size()) + 1;
                return result;
            }
        } else if (cells.name() == u"mergeCell") {
            const QStringList range = cells.attributes().value(u"ref"_s).toString().split(u':');
            Merge merge{};
            // A range that cannot be parsed is ignored. The others wait until the loop has ended,
            // when all rows and the last used column are known.
            if (range.size() == 2 && cellReference(range.at(0), merge.left, merge.top)
                && cellReference(range.at(1), merge.right, merge.bottom))
                merges << merge;
        }
    }
    finishRow();
    // A sheet whose XML breaks off is refused as a whole, so the caller does not get part of its
    // rows.
    if (cells.hasError())
        return result;
    // A merge over several rows shows its first row's value on the others; cells beside it on
    // one row are merely empty. Bounded by what the sheet holds, whatever the range claims.
    for (const Merge &merge : std::as_const(merges)) {
        if (merge.bottom <= merge.top)
            continue;
        const int right = std::min(merge.right, lastColumn);
        for (SheetRow &r : sheet.rows) {
            // For "A2:B4" row 2 keeps its cells, and columns 0 and 1 of rows 3 and 4 are marked.
            // Only rows already kept are touched; none is created.
            if (r.number <= merge.top || r.number > merge.bottom)
                continue;
            for (int column = merge.left; column <= right; ++column) {
                // Replaces whatever the file stored there, so a leftover value under a merge does
                // not come through.
                SheetCell covered;
                covered.mergedFromAbove = true;
                r.cells.insert(column, covered);
            }
        }
    }
    result.error = SheetReadResult::Error::None;
    result.sheet = sheet;
    return result;
}

} // namespace Reports
