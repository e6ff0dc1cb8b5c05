#pragma once

// Reads written reports back the way another program would: the text of each PDF page through
// Qt Pdf, the cells of a workbook's first sheet by unzipping it (minizip) and reading its XML.

#include <QHash>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QStringList>
#include <QXmlStreamReader>
#include <QFile>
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

struct Cell
{
    bool number = false;   // a numeric cell (no type, or "n")
    QString text;          // a number as written in the XML, or the string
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

} // namespace ReportReader
