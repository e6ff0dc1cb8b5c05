#pragma once

// Reads written reports back the way another program would: the text of each PDF page through
// Qt Pdf, where a text stands on its page, the cells of a workbook's first sheet and their look
// by unzipping it (minizip) and reading its XML.

#include <QFile>
#include <QHash>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QRectF>
#include <QSizeF>
#include <QStringList>
#include <QXmlStreamReader>
#include <unzip.h>

namespace ReportReader {

// The text of every page; empty when the file is not a readable PDF.
inline QStringList pdfPages(const QString &file)
{
    QPdfDocument document;
    if (document.load(file) != QPdfDocument::Error::None)
        return {};
    QStringList pages;
    for (int page = 0; page < document.pageCount(); ++page)
        pages << document.getAllText(page).text();
    return pages;
}

// A PDF file opened once, for many questions about where its texts stand.
class PdfFile
{
public:
    explicit PdfFile(const QString &file)
    {
        if (m_document.load(file) != QPdfDocument::Error::None)
            return;
        for (int page = 0; page < m_document.pageCount(); ++page)
            m_pages << m_document.getAllText(page).text();
    }

    const QStringList &pages() const { return m_pages; }

    // Where the text at `index` of a page's text stands, in points from the page's top-left
    // corner; empty when it is not there.
    QRectF box(int page, qsizetype index, qsizetype length)
    {
        if (page < 0 || page >= m_pages.size() || index < 0)
            return {};
        return m_document.getSelectionAtIndex(page, int(index), int(length)).boundingRectangle();
    }

    // Where the first `occurrence` (0-based) of a text stands on a page.
    QRectF box(int page, const QString &text, int occurrence = 0)
    {
        qsizetype at = -1;
        for (int i = 0; i <= occurrence; ++i) {
            at = m_pages.value(page).indexOf(text, at + 1);
            if (at < 0)
                return {};
        }
        return box(page, at, text.size());
    }

    QSizeF pageSize(int page) const { return m_document.pagePointSize(page); }

private:
    QPdfDocument m_document;
    QStringList m_pages;
};

inline QRectF pdfTextBox(const QString &file, int page, const QString &text, int occurrence = 0)
{
    return PdfFile(file).box(page, text, occurrence);
}

inline QSizeF pdfPageSize(const QString &file, int page)
{
    QPdfDocument document;
    if (document.load(file) != QPdfDocument::Error::None)
        return {};
    return document.pagePointSize(page);
}

struct Cell
{
    bool number = false; // a numeric cell (no type, or "n")
    QString text;        // a number as written in the XML, or the string
};

// One member of a zip file; empty when it is not there.
inline QByteArray zipEntry(const QString &file, const char *name)
{
    unzFile zip = unzOpen(QFile::encodeName(file).constData());
    if (!zip)
        return {};
    QByteArray data;
    if (unzLocateFile(zip, name, 1) == UNZ_OK && unzOpenCurrentFile(zip) == UNZ_OK) {
        char buffer[16384];
        int read = 0;
        while ((read = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0)
            data.append(buffer, read);
        if (unzCloseCurrentFile(zip) != UNZ_OK || read < 0)
            data.clear();
    }
    unzClose(zip);
    return data;
}

// Cells of the first sheet by reference ("A1"); empty when the file is not a workbook.
inline QHash<QString, Cell> sheetCells(const QString &file)
{
    QStringList shared;
    QXmlStreamReader strings(zipEntry(file, "xl/sharedStrings.xml"));
    while (!strings.atEnd()) {
        strings.readNext();
        if (strings.isStartElement() && strings.name() == u"si")
            shared << QString();
        else if (strings.isStartElement() && strings.name() == u"t" && !shared.isEmpty())
            shared.last() += strings.readElementText();
    }
    QHash<QString, Cell> cells;
    QXmlStreamReader sheet(zipEntry(file, "xl/worksheets/sheet1.xml"));
    QString reference;
    QString type;
    while (!sheet.atEnd()) {
        sheet.readNext();
        if (!sheet.isStartElement())
            continue;
        if (sheet.name() == u"c") {
            reference = sheet.attributes().value(QStringLiteral("r")).toString();
            type = sheet.attributes().value(QStringLiteral("t")).toString();
        } else if (sheet.name() == u"v") {
            const QString value = sheet.readElementText();
            Cell cell;
            cell.number = type.isEmpty() || type == u"n";
            cell.text = type == u"s" ? shared.value(value.toInt()) : value;
            cells.insert(reference, cell);
        } else if (sheet.name() == u"t" && type == u"inlineStr") {
            cells.insert(reference, Cell{false, sheet.readElementText()});
        }
    }
    return cells;
}

// How a cell looks: its fill (ARGB as written, empty when none) and the style of each border
// ("thin", "dashed" ...; empty when none).
struct CellLook
{
    QString fill;
    QString top;
    QString bottom;
    QString left;
    QString right;
    bool bold = false;
};

// The look of every cell of the first sheet that has a style, by reference ("A1").
inline QHash<QString, CellLook> sheetLooks(const QString &file)
{
    QList<QString> fills;
    QList<CellLook> borders; // only the border sides filled in
    QList<bool> boldFonts;
    QList<CellLook> styles;
    QXmlStreamReader xml(zipEntry(file, "xl/styles.xml"));
    enum class Section { None, Fonts, Fills, Borders, CellXfs } section = Section::None;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement()) {
            if (xml.name() == u"fonts" || xml.name() == u"fills" || xml.name() == u"borders"
                || xml.name() == u"cellXfs")
                section = Section::None;
            continue;
        }
        if (!xml.isStartElement())
            continue;
        const auto name = xml.name();
        const auto attribute = [&](const char *key) {
            return xml.attributes().value(QString::fromLatin1(key)).toString();
        };
        if (name == u"fonts")
            section = Section::Fonts;
        else if (name == u"fills")
            section = Section::Fills;
        else if (name == u"borders")
            section = Section::Borders;
        else if (name == u"cellXfs")
            section = Section::CellXfs;
        else if (section == Section::Fonts && name == u"font")
            boldFonts << false;
        else if (section == Section::Fonts && name == u"b" && !boldFonts.isEmpty())
            boldFonts.last() = true;
        else if (section == Section::Fills && name == u"fill")
            fills << QString();
        else if (section == Section::Fills && name == u"fgColor" && !fills.isEmpty())
            fills.last() = attribute("rgb");
        else if (section == Section::Borders && name == u"border")
            borders << CellLook();
        else if (section == Section::Borders && !borders.isEmpty()
                 && (name == u"top" || name == u"bottom" || name == u"left" || name == u"right")) {
            CellLook &border = borders.last();
            QString &side = name == u"top"      ? border.top
                            : name == u"bottom" ? border.bottom
                            : name == u"left"   ? border.left
                                                : border.right;
            side = attribute("style");
        } else if (section == Section::CellXfs && name == u"xf") {
            CellLook look = borders.value(attribute("borderId").toInt());
            look.fill = fills.value(attribute("fillId").toInt());
            look.bold = boldFonts.value(attribute("fontId").toInt());
            styles << look;
        }
    }
    QHash<QString, CellLook> looks;
    QXmlStreamReader sheet(zipEntry(file, "xl/worksheets/sheet1.xml"));
    while (!sheet.atEnd()) {
        sheet.readNext();
        if (sheet.isStartElement() && sheet.name() == u"c") {
            const QString style = sheet.attributes().value(QStringLiteral("s")).toString();
            if (!style.isEmpty())
                looks.insert(sheet.attributes().value(QStringLiteral("r")).toString(),
                             styles.value(style.toInt()));
        }
    }
    return looks;
}

// The column letters of a cell reference ("AB12" gives "AB") and its row number.
inline QString columnOf(const QString &reference)
{
    QString letters;
    for (const QChar c : reference) {
        if (!c.isLetter())
            break;
        letters += c;
    }
    return letters;
}

inline int rowOf(const QString &reference)
{
    return reference.mid(columnOf(reference).size()).toInt();
}

// The reference of the first cell (by row, then column) holding exactly this text.
inline QString findCell(const QHash<QString, Cell> &cells, const QString &text)
{
    QString best;
    for (auto it = cells.cbegin(); it != cells.cend(); ++it) {
        if (it.value().text != text)
            continue;
        const auto before = [](const QString &a, const QString &b) {
            return rowOf(a) != rowOf(b) ? rowOf(a) < rowOf(b)
                   : columnOf(a).size() != columnOf(b).size()
                       ? columnOf(a).size() < columnOf(b).size()
                       : columnOf(a) < columnOf(b);
        };
        if (best.isEmpty() || before(it.key(), best))
            best = it.key();
    }
    return best;
}

// How a workbook's first sheet prints: its page setup and margins (inches) as written, and the
// rows its print titles repeat on every page ("$2:$2"), empty when none.
struct SheetPrint
{
    QString paperSize;              // 9 is A4
    QString orientation;            // "landscape", "portrait", empty when not set
    QHash<QString, double> margins; // left, right, top, bottom
    QString repeatedRows;
};

inline SheetPrint sheetPrint(const QString &file)
{
    using namespace Qt::StringLiterals;
    SheetPrint print;
    QXmlStreamReader sheet(zipEntry(file, "xl/worksheets/sheet1.xml"));
    while (!sheet.atEnd()) {
        if (sheet.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attributes = sheet.attributes();
        if (sheet.name() == u"pageSetup") {
            print.paperSize = attributes.value(u"paperSize"_s).toString();
            print.orientation = attributes.value(u"orientation"_s).toString();
        } else if (sheet.name() == u"pageMargins") {
            for (const QString &side : {u"left"_s, u"right"_s, u"top"_s, u"bottom"_s})
                print.margins.insert(side, attributes.value(side).toDouble());
        }
    }
    QXmlStreamReader book(zipEntry(file, "xl/workbook.xml"));
    while (!book.atEnd()) {
        if (book.readNext() == QXmlStreamReader::StartElement && book.name() == u"definedName"
            && book.attributes().value(u"name"_s) == u"_xlnm.Print_Titles"_s) {
            const QString titles = book.readElementText();
            print.repeatedRows = titles.mid(titles.lastIndexOf(u'!') + 1);
        }
    }
    return print;
}

} // namespace ReportReader
