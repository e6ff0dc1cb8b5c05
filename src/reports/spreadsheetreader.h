#pragma once

#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace Reports {

// One cell of a sheet as the reader found it.
struct SheetCell
{
    enum class Kind { Text, Number, Date, Boolean, Error };

    Kind kind = Kind::Text;
    // What the cell shows: a text as stored; a number as its digits (a whole number without a
    // fraction or an exponent, padded with the zeros of a format such as "0000000000000"); a
    // date as its serial number.
    QString text;
    double number = 0; // Number and Date
    // A number too long to be held exactly (16 digits and more): its last digits are gone.
    bool digitsLost = false;
    // A formula the writing program never computed: no value to show.
    bool uncomputedFormula = false;
    // Under a merge that starts on an earlier row: the dealer sees that row's value here.
    bool mergedFromAbove = false;
};

struct SheetRow
{
    int number = 0;             // as the sheet numbers it, from 1
    QMap<int, SheetCell> cells; // by column, from 0
};

struct Sheet
{
    QString name;
    QList<SheetRow> rows; // rows with at least one cell, in order
};

struct SheetReadResult
{
    enum class Error { None, NotWorkbook, TooManyRows };

    std::optional<Sheet> sheet;
    Error error = Error::None;
    int rowCount = 0; // with TooManyRows: how many the sheet has (at least)
};

// Reads the sheet a workbook (.xlsx) opens on: the workbook's active tab, or its first visible
// sheet. Parts are found through the package's relationships, whatever program wrote it. A
// sheet of more than `maxRows` rows is refused, by its stated size before any row is read.
SheetReadResult readActiveSheet(const QString &fileName, int maxRows);

} // namespace Reports
