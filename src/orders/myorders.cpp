/*
 * Ties two datasets together, a customer's order list and the lines of one order, and builds three
 * features on them: notes typed in place, a reorder list and an order report. The lines dataset is
 * shared by all three, so a call that goes through openLines changes which order's lines everybody
 * sees. Typed notes wait in m_pending under the ID of their row until postEdits takes them out,
 * and open, openLines and runReport post them before they reload anything. The report path moves
 * the lines from order to order and then puts them back on the one it started from.
 */
#include "myorders.h"

#include "myordersconstants.h"
#include "orderreport.h"

#include "common/dialogs.h"
#include "data/dataset.h"
#include "data/errorreport.h"
#include "data/tdm.h"
#include "reports/ireportviewer.h"
#include "reports/report.h"
#include "reports/reportrenderer.h"
#include "reports/rowsource.h"
#include "reports/spreadsheetwriter.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace Orders {

namespace {

// Read from the customer, order and line datasets alike, so the three must keep the same key
// column name.
const auto KeyField = u"ID"_s;
const auto NumberField = u"FISNO"_s;
const auto OrderNoteField = u"NOTLAR"_s;
const auto LineNoteField = u"ACIKLAMA"_s;
const auto LineBreak = u"\r\n"_s;

const QString RowGoneMessage = u"Bu kayıt başka bir kullanıcı tarafından değiştirilmiş ya da "
                               "kapatılmış; notunuz kaydedilmedi."_s;

// A file name made of the order number: the characters no file name may hold become "_".
QString fileNameOf(const QString &number, const QString &extension)
{
    // Each forbidden character is replaced on its own, white space included: "A/1 2" becomes
    // "A_1_2", and two spaces become two underscores.
    static const QRegularExpression unsafe(u"[\\\\/:*?\"<>|\\s]"_s);
    const QString stem = QString(number).replace(unsafe, u"_"_s);
    // Only an empty number falls back to the report's name; a number such as "//" gives "__" and
    // is kept.
    return (stem.isEmpty() ? OrderReportName : stem) + extension;
}

} // namespace

// Each writer is given one note column. editValue asks the writer of its level whether a field is
// writable, so a further editable column has to be listed here as well.
MyOrders::MyOrders(Common::Dialogs &dialogs, Data::TDM &dm)
    : m_dialogs(dialogs)
    , m_dm(dm)
    , m_orderWriter(dm, OrderTable, {OrderNoteField})
    , m_lineWriter(dm, OrderLineTable, {LineNoteField})
{}

// A reference to the data module's own dataset, not a copy: the grid bound to it shows what is
// reloaded or changed through here.
Data::Dataset &MyOrders::orders() const
{
    return *m_dm.GetSiparis;
}

Data::Dataset &MyOrders::lines() const
{
    return *m_dm.GetSiparisDt;
}

Data::Dataset &MyOrders::dataset(Level level) const
{
    return level == Level::Orders ? orders() : lines();
}

const Data::TableWriter &MyOrders::writer(Level level) const
{
    return level == Level::Orders ? m_orderWriter : m_lineWriter;
}

// Notes are posted before the list is closed, because postEdits looks for their rows among the
// loaded ones. Without a customer the method stops before it touches the list, so the rows loaded
// earlier stay.
bool MyOrders::open()
{
    postEdits(Level::Lines);
    postEdits(Level::Orders);
    const Data::Dataset &cari = *m_dm.Cari;
    // A customer dataset that is not open counts as no customer, the same as a missing or null ID.
    const QVariant customer = cari.isOpen() ? cari.fieldByName(KeyField) : QVariant();
    if (!customer.isValid() || customer.isNull()) {
        m_dialogs.error(NoCustomer);
        return false;
    }
    Data::Dataset &list = orders();
    list.close();
    list.setSql(MyOrdersQuery);
    list.setParam(u"CAR"_s, customer.toInt());
    if (!Data::openOrReport(list, m_dialogs))
        return false;
    // An empty order list passes on -1, which empties the lines too instead of leaving those of an
    // earlier order on show.
    return openLines(list.isEmpty() ? -1 : 0);
}

bool MyOrders::openLines(int orderRow)
{
    // Has to run while the old lines are still loaded; after the reload their IDs would not be
    // found and the notes would be reported as gone. A refused note does not stop the reload.
    postEdits(Level::Lines);
    Data::Dataset &detail = lines();
    const QVariant order = orders().value(orderRow, KeyField);
    detail.close();
    // No focused order: an ID no row has, so the lines are an empty list.
    detail.setParam(u"ID"_s, order.isValid() && !order.isNull() ? order.toInt() : -1);
    return Data::openOrReport(detail, m_dialogs);
}

// --- reorder -----------------------------------------------------------------------------------

QuickOrderList MyOrders::reorderList(Level level, int row)
{
    QList<int> rows;
    if (level == Level::Orders) {
        // A row outside the list, or lines that do not open, end as a checked empty list; an order
        // that opens but has no lines gets a message of its own below.
        if (row < 0 || row >= orders().recordCount() || !openLines(row))
            return QuickOrderReader::checked({});
        if (lines().isEmpty()) {
            QuickOrderList none;
            none.error = OrderWithoutLinesMessage;
            return none;
        }
        for (int line = 0; line < lines().recordCount(); ++line)
            rows << line;
    } else if (row >= 0 && row < lines().recordCount()) {
        // A single line is taken from the lines as they are loaded now, without reopening them. A
        // row out of range leaves `rows` empty, and an empty list is checked at the end.
        rows << row;
    }
    QuickOrderList list;
    const Data::Dataset &detail = lines();
    for (const int line : std::as_const(rows)) {
        // Counts from 1 by position in the result, and refused lines take a number too, so the
        // numbering has no gaps.
        const int number = int(list.entries.size()) + 1;
        const QString shown = detail.value(line, u"STOKADI"_s).toString();
        // A service or expense line has no product to put in the basket.
        const QString cardKind = detail.value(line, u"KARTTIPI"_s).toString().trimmed();
        // A blank KARTTIPI passes as a product, and case and surrounding spaces do not matter.
        // Another kind stays in the list as an entry with its problem text instead of being
        // dropped.
        if (!cardKind.isEmpty() && cardKind.compare(StockCardKind, Qt::CaseInsensitive) != 0) {
            QuickOrderEntry entry;
            entry.number = number;
            entry.code = shown;
            entry.problem = NotAStockCardMessage;
            list.entries << entry;
            continue;
        }
        // A line entered in another unit holds that unit's quantity: the basket takes the
        // product's own.
        const double factor = detail.value(line, u"BIRIM1KATSAYI"_s).toDouble();
        // MIKTAR 3 with BIRIM1KATSAYI 12 gives 36. A factor that is missing, zero or negative
        // counts as 1, so 3 stays 3.
        const double quantity = detail.value(line, u"MIKTAR"_s).toDouble()
                                * (factor > 0 ? factor : 1.0);
        list.entries << QuickOrderReader::knownProduct(number,
                                                       detail.value(line, u"KARTID"_s).toInt(),
                                                       quantity,
                                                       shown);
    }
    return QuickOrderReader::checked(std::move(list));
}

// --- notes typed in the grid -------------------------------------------------------------------

void MyOrders::editValue(Level level, int row, const QString &field, const QVariant &value)
{
    Data::Dataset &data = dataset(level);
    if (row < 0 || row >= data.recordCount() || !writer(level).isWritable(field))
        return;
    const QVariant key = data.value(row, KeyField);
    auto same = std::find_if(m_pending.begin(), m_pending.end(), [&](const PendingEdit &edit) {
        return edit.level == level && edit.key == key
               && edit.field.compare(field, Qt::CaseInsensitive) == 0;
    });
    // A second edit of the same cell replaces only the new value. With "A" stored, typing "B" and
    // then "C" leaves one entry with value "C" and stored "A", so a refusal goes back to "A", not
    // to "B".
    if (same == m_pending.end())
        m_pending.append({level, row, key, field, value, data.value(row, field)});
    else
        same->value = value;
    // Must follow the append above, which reads the cell's old value as the one to restore.
    data.setValue(row, field, value);
}

bool MyOrders::hasPendingEdits(Level level) const
{
    return std::any_of(m_pending.cbegin(), m_pending.cend(), [level](const PendingEdit &edit) {
        return edit.level == level;
    });
}

bool MyOrders::postEdits(Level level)
{
    // Takes the level's edits out of the queue before any is written, so each is tried once,
    // whatever its outcome. Walking backwards keeps the remaining indexes valid while entries are
    // removed, and prepend restores the order in which they were typed.
    QList<PendingEdit> edits;
    for (qsizetype i = m_pending.size() - 1; i >= 0; --i) {
        if (m_pending.at(i).level == level)
            edits.prepend(m_pending.takeAt(i));
    }
    bool complete = true;
    Data::Dataset &data = dataset(level);
    for (const PendingEdit &edit : std::as_const(edits)) {
        // The row is found by its key: the list may have been sorted or refreshed meanwhile.
        int row = edit.row;
        if (data.value(row, KeyField) != edit.key) {
            row = -1;
            for (int candidate = 0; candidate < data.recordCount() && row < 0; ++candidate) {
                if (data.value(candidate, KeyField) == edit.key)
                    row = candidate;
            }
        }
        if (row < 0) {
            m_dialogs.error(RowGoneMessage);
            complete = false;
            continue;
        }
        // Exactly 100 characters pass and 101 are refused before the writer is called. Order notes
        // have no such limit here.
        if (level == Level::Lines && edit.value.toString().size() > LineNoteLength) {
            m_dialogs.error(LineNoteTooLong);
            data.setValue(row, edit.field, edit.stored);
            complete = false;
            continue;
        }
        Common::Error error;
        // The `continue` moves the loop on to the next edit, while both failures break out of the
        // switch to the shared lines below, which put the stored note back and mark the result
        // incomplete. The remaining edits are still tried.
        switch (writer(level).post(data, row, edit.field, edit.value, error)) {
        case Data::TableWriter::Outcome::Written:
            continue;
        case Data::TableWriter::Outcome::RowGone:
            m_dialogs.error(RowGoneMessage);
            break;
        case Data::TableWriter::Outcome::Failed:
            Data::report(error, m_dialogs);
            break;
        }
        data.setValue(row, edit.field, edit.stored);
        complete = false;
    }
    return complete;
}

// --- the note window ---------------------------------------------------------------------------

QString MyOrders::lineNote(int lineRow) const
{
    return lines().value(lineRow, LineNoteField).toString();
}

QString MyOrders::noteText(const QString &editorText)
{
    if (editorText.isEmpty())
        return {};
    QString text = editorText;
    // The pair "\r\n" has to be replaced first: taken singly, its "\r" would become a second "\n"
    // and every such break would turn into two.
    text.replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n').replace(QChar::ParagraphSeparator, u'\n');
    QString stored;
    // "a\nb" is stored as "a\r\nb\r\n". Text that already ends in a break yields an empty last
    // part, so "a\n" becomes "a\r\n\r\n".
    for (const QString &line : text.split(u'\n'))
        stored += line + LineBreak;
    return stored;
}

MyOrders::NoteResult MyOrders::saveLineNote(int lineRow, const QString &editorText)
{
    if (!m_dialogs.confirm(NoteQuestion, NoteCaption, Common::Dialogs::Icon::Question))
        return NoteResult::Declined;
    const auto failed = [this] {
        m_dialogs.message(NoteFailed);
        return NoteResult::Failed;
    };
    Data::Dataset &detail = lines();
    // Kept from before the reload, since it is needed afterwards to find the same line again.
    const QVariant line = detail.value(lineRow, KeyField);
    if (!line.isValid() || line.isNull())
        return failed();
    // A line that is no longer there takes no note: that is a failure, not a saved note.
    int changed = 0;
    Common::Error error;
    if (!m_dm.runCounted(UpdateLineNote,
                         {{u"AC"_s, noteText(editorText)}, {u"ID"_s, line.toInt()}},
                         changed,
                         error)
        || changed != 1)
        return failed();
    // The lines are refreshed with the same order and the focus stays on the line.
    detail.close();
    if (!detail.open())
        return failed();
    // The line is looked up by ID because its position may differ after the reload. If it is not
    // among the rows, no row is focused here and the note still counts as saved.
    for (int row = 0; row < detail.recordCount(); ++row) {
        if (detail.value(row, KeyField) == line) {
            detail.setCurrentRow(row);
            break;
        }
    }
    m_dialogs.message(NoteSaved);
    return NoteResult::Saved;
}

// --- the order report --------------------------------------------------------------------------

int MyOrders::locateOrder(const QString &number) const
{
    // Numbers are compared as exact text, so "007" does not match "7", and of several equal
    // numbers the first row wins.
    const Data::Dataset &list = orders();
    for (int row = 0; row < list.recordCount(); ++row) {
        if (list.value(row, NumberField).toString() == number)
            return row;
    }
    return -1;
}

Reports::Report MyOrders::orderReport(const QString &number, bool *ok)
{
    // The one order is picked here by comparing numbers; no filter text is built from it.
    const Data::Dataset &list = orders();
    QList<int> rows;
    for (int row = 0; row < list.recordCount(); ++row) {
        if (list.value(row, NumberField).toString() == number)
            rows << row;
    }
    auto master = std::make_shared<Reports::RowTable>(Reports::RowTable::fromModel(list, rows));
    // With no match the table is rebuilt from the field names alone, which gives a report with
    // columns but no rows.
    if (rows.isEmpty())
        master = std::make_shared<Reports::RowTable>(master->fields());
    QList<std::shared_ptr<const Reports::RowTable>> details;
    bool opened = true;
    // Each pass adds one detail table, in the order of `rows`, so the details line up with the
    // master rows. The lines are taken into their table before the next pass reloads the same
    // dataset.
    for (const int row : std::as_const(rows)) {
        if (!openLines(row)) {
            opened = false;
            break;
        }
        details << std::make_shared<Reports::RowTable>(Reports::RowTable::fromModel(lines()));
    }
    if (ok)
        *ok = opened;
    return OrderReport::create(std::move(master), std::move(details));
}

int MyOrders::runReport(ReportAction action, int orderRow)
{
    // Posted first so that the report carries the notes as they stand after writing, with refused
    // ones already set back.
    postEdits(Level::Lines);
    postEdits(Level::Orders);
    if (orderRow < 0 || orderRow >= orders().recordCount())
        return -1;
    const QString number = orders().value(orderRow, NumberField).toString();
    bool prepared = false;
    const Reports::Report report = orderReport(number, &prepared);
    if (prepared) {
        switch (action) {
        case ReportAction::Pdf:
            exportPdf(report, fileNameOf(number, PdfExtension));
            break;
        case ReportAction::Spreadsheet:
            exportSpreadsheet(report, fileNameOf(number, SpreadsheetExtension));
            break;
        case ReportAction::Preview:
            if (m_viewer) {
                // Both callbacks capture locals of this method by reference, so the viewer may
                // call them only until preview returns.
                m_viewer->preview(report,
                                  {[&] { exportPdf(report, fileNameOf(number, PdfExtension)); },
                                   [&] {
                                       exportSpreadsheet(report,
                                                         fileNameOf(number, SpreadsheetExtension));
                                   }});
            }
            break;
        case ReportAction::Print:
            if (m_viewer)
                m_viewer->print(report);
            break;
        }
    }
    // Back on the remembered order, with its own lines.
    const int row = locateOrder(number);
    // Also runs when the report could not be prepared, as the lines may have been left on another
    // order. With row -1 it leaves an empty line list.
    openLines(row);
    return row;
}

bool MyOrders::exportPdf(const Reports::Report &report, const QString &suggestedName)
{
    return exportFile(report, suggestedName, true);
}

bool MyOrders::exportSpreadsheet(const Reports::Report &report, const QString &suggestedName)
{
    return exportFile(report, suggestedName, false);
}

bool MyOrders::exportFile(const Reports::Report &report, const QString &suggestedName, bool pdf)
{
    const QString chosen = m_dialogs.saveFile(pdf ? u"PDF Aktar"_s : u"Excel Aktar"_s,
                                              suggestedName,
                                              pdf ? PdfFilter : SpreadsheetFilter);
    // A cancelled dialog returns false without a message.
    if (chosen.isEmpty())
        return false;
    // The extension is added only when the name does not end with it already.
    const QString &extension = pdf ? PdfExtension : SpreadsheetExtension;
    // "A.PDF" stays as it is, "A" becomes "A.pdf" and "A.doc" becomes "A.doc.pdf".
    const QString file = chosen.endsWith(extension, Qt::CaseInsensitive) ? chosen
                                                                         : chosen + extension;
    QString error;
    const bool written = pdf ? Reports::writePdf(report, file, &error)
                             : Reports::writeSpreadsheet(report, file, &error);
    if (!written) {
        m_dialogs.error(ReportNotSaved + file + u"\n"_s + error);
        return false;
    }
    m_dialogs.message(ReportSavedPrefix + file + ReportSavedSuffix);
    return true;
}

} // namespace Orders
