#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace Orders {

// A quantity as a list holds it: typed text, or a number a sheet kept as a number.
struct QuickOrderQuantity
{
    QString text;                // empty: none given
    std::optional<double> value; // a number cell (or an earlier order's quantity): exact
    QString problem;             // why the cell cannot be a quantity (a date)
};

// One line of a quick order list as the dealer gave it, before any lookup.
struct QuickOrderEntry
{
    int number = 0; // line (or sheet row) number as the dealer sees it
    QString code;   // as typed
    // A line of a code and a quantity separated by blanks may also be one code with blanks in
    // it ("82 00 314 431"): the whole line, looked up as well.
    QString wholeLine;
    QString quantityText; // empty: 1
    // A number the source held as a number, not a text to read: no separator to doubt.
    std::optional<double> quantityValue;
    QString quantityProblem; // why the quantity cannot be taken (a date cell, no column chosen)
    std::optional<int> productId; // a known product (reorder): looked up by its key
    QString problem;              // what the reader could not take from the file, for this line
    QString codeNote;             // said when the code finds nothing (a code kept as a number)
    // While the dealer is to say which column holds the quantity: this row's cells of the
    // columns offered, by column.
    QHash<int, QuickOrderQuantity> quantityCells;
};

// A column the dealer may name as the quantity's.
struct QuickOrderColumn
{
    int column = 0;
    QString caption; // "C: Birim Fiyat", "B sütunu"
};

// What a paste or a file gave: the lines, or a message for the whole of it (nothing taken).
struct QuickOrderList
{
    QList<QuickOrderEntry> entries;
    QString error;
    QString source; // what was read, for the preview: the file, the sheet
    QString notice; // said for the whole list (a column to choose)
    // Not empty: no column is known to hold the quantity; the dealer chooses one of these.
    QList<QuickOrderColumn> quantityColumns;
    bool ok() const { return error.isEmpty(); }
};

namespace QuickOrderReader {

// Pasted or typed text: one product a line; code and quantity separated by a tab, ";", ", " or
// blanks (a non-breaking space is a blank). Lines of blanks only are skipped. A first line of
// column headings, or lines of more than two tab-separated columns, are read as a table.
QuickOrderList fromText(const QString &text);
// A .csv, .txt or .tsv file: ";", "," or a tab between the columns, quoted fields allowed, an
// Excel "sep=" line honoured; UTF-8, UTF-16 with its byte order mark, or the Turkish code page.
QuickOrderList fromCsv(const QByteArray &bytes, const QString &fileName);
// The sheet an .xlsx workbook opens on.
QuickOrderList fromWorkbook(const QString &fileName);
// By the file's extension.
QuickOrderList fromFile(const QString &fileName);

// Every list goes through here: too many lines or no line is a message for the whole list.
QuickOrderList checked(QuickOrderList list);

// A line of a product already known (a reorder): looked up by its ID, so it is priced at
// today's prices and a product no longer sold shows not found; `shown` is what the line shows
// as typed. A product ID of 0 stands for a row without a product, which no product has.
QuickOrderEntry knownProduct(int number, int productId, double quantity, const QString &shown);

// Headings folded as codes are (case, İ/I and ı/i, blanks) and with the Turkish letters as
// their plain twins, so "KOD", "Ürün Kodu" and "URUN KODU" are alike.
QString foldedHeading(const QString &text);
bool isCodeHeading(const QString &text);
bool isQuantityHeading(const QString &text);

} // namespace QuickOrderReader

} // namespace Orders
