#pragma once

#include "quickorderlist.h"

#include "data/tablewriter.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace Common {
class Dialogs;
}
namespace Data {
class Dataset;
class TDM;
} // namespace Data
namespace Reports {
class IReportViewer;
class Report;
} // namespace Reports

namespace Orders {

// Siparişlerim: the customer's open orders (GetSiparis) with the lines of the focused one
// (GetSiparisDt), their notes, and the order report of one order. Talks to the user only
// through Dialogs and the report viewer; every step that fails says so and returns false.
class MyOrders
{
public:
    enum class Level { Orders, Lines };
    enum class NoteResult { Declined, Saved, Failed };
    enum class ReportAction { Pdf, Spreadsheet, Preview, Print };

    MyOrders(Common::Dialogs &dialogs, Data::TDM &dm);

    // Preview and print need one; without it those two buttons do nothing.
    void setReportViewer(Reports::IReportViewer *viewer) { m_viewer = viewer; }

    Data::Dataset &orders() const; // GetSiparis
    Data::Dataset &lines() const;  // GetSiparisDt

    // Opens the login context customer's open orders and the lines of the first one.
    bool open();
    // Reopens the lines for the order on `orderRow` (no order: no lines).
    bool openLines(int orderRow);

    // --- notes typed in the grid ---------------------------------------------------------
    // A note edited in a row (NOTLAR of an order, ACIKLAMA of a line): the row shows it at once
    // and it is written when the focus leaves the row (postEdits).
    void editValue(Level level, int row, const QString &field, const QVariant &value);
    bool hasPendingEdits(Level level) const;
    // Writes the level's edited notes. A refused note is reported and the row shows the stored
    // note again; false when any was not written.
    bool postEdits(Level level);

    // --- the note window ---------------------------------------------------------------------
    QString lineNote(int lineRow) const;
    // "Kaydet": asks first; on Yes writes the text as the line's note, refreshes the lines and
    // says so. Any failure after the question gives the one message of the note window and the
    // line keeps its note.
    NoteResult saveLineNote(int lineRow, const QString &editorText);
    // The stored form of the note window's text: every line followed by a line break.
    static QString noteText(const QString &editorText);

    // --- reorder ---------------------------------------------------------------------------
    // "Tekrar Sipariş Ver": the lines of the order on `row` (Level::Orders, its lines reopened)
    // or the one line on `row` (Level::Lines) as a quick order list by product and quantity, so
    // they are priced at today's prices and a product no longer sold shows not found. Each line
    // shows the product's name as it stood on the order.
    QuickOrderList reorderList(Level level, int row);

    // --- the order report ------------------------------------------------------------------
    // One of the four report buttons for the order on `orderRow`. Returns the row of that order
    // afterwards (found again by its number), -1 when it is no longer listed.
    int runReport(ReportAction action, int orderRow);
    // The report of the listed orders numbered `number` (selected here, on the client) with
    // their lines. Reopens the lines; the caller reopens those of the focused order.
    Reports::Report orderReport(const QString &number, bool *ok = nullptr);
    int locateOrder(const QString &number) const; // the first row with that FISNO, or -1

    // "PDF Aktar" and "Excel Aktar" of a prepared report: the save dialog, the file, the message.
    bool exportPdf(const Reports::Report &report, const QString &suggestedName);
    bool exportSpreadsheet(const Reports::Report &report, const QString &suggestedName);

private:
    struct PendingEdit
    {
        Level level;
        int row;
        QVariant key;
        QString field;
        QVariant value;
        QVariant stored;
    };

    Data::Dataset &dataset(Level level) const;
    const Data::TableWriter &writer(Level level) const;
    bool exportFile(const Reports::Report &report, const QString &suggestedName, bool pdf);

    Common::Dialogs &m_dialogs;
    Data::TDM &m_dm;
    Reports::IReportViewer *m_viewer = nullptr;
    Data::TableWriter m_orderWriter;
    Data::TableWriter m_lineWriter;
    QList<PendingEdit> m_pending;
};

} // namespace Orders
