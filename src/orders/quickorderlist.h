#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace Orders {

// One line of a quick order list as the dealer gave it, before any lookup.
struct QuickOrderEntry
{
    int number = 0;           // line (or sheet row) number as the dealer sees it
    QString code;             // as typed
    // Blanks separate the quantity only when the whole line is not a code itself ("82 00 314
    // 431" is one OEM number): the whole line, tried first, with quantity 1.
    QString wholeLine;
    QString quantityText;     // empty: 1
    std::optional<int> productId;   // a known product (reorder): looked up by its key
    QString problem;          // what the reader could not take from the file, for this line
};

// What a paste or a file gave: the lines, or a message for the whole of it (nothing taken).
struct QuickOrderList
{
    QList<QuickOrderEntry> entries;
    QString error;
    bool ok() const { return error.isEmpty(); }
};

namespace QuickOrderReader {

// Pasted or typed text: one product a line; code and quantity separated by a tab, ";",
// ", " or blanks. Lines of blanks only are skipped.
QuickOrderList fromText(const QString &text);
// A .csv file: ";" or "," between the columns, quoted fields allowed; a header row is skipped.
QuickOrderList fromCsv(const QByteArray &bytes, const QString &fileName);
// The first sheet of an .xlsx workbook: a header row naming the code and quantity columns
// ("Ürün Kodu", "Miktar") picks them; otherwise the first two non-empty columns are code and
// quantity, and a first row whose quantity is not a number is taken as a header.
QuickOrderList fromWorkbook(const QString &fileName);
// By the file's extension.
QuickOrderList fromFile(const QString &fileName);

// Every list goes through here: too many lines or no line is a message for the whole list.
QuickOrderList checked(QuickOrderList list);

// A line of a product already known (a reorder): looked up by its ID, so it is priced at
// today's prices and a product no longer sold shows not found; `shown` is what the line shows
// as typed. A product ID of 0 stands for a row without a product, which no product has.
QuickOrderEntry knownProduct(int number, int productId, double quantity, const QString &shown);

} // namespace QuickOrderReader

} // namespace Orders
