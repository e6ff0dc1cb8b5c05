/*
 * Builds the customer statement report and sends it to a PDF file, a spreadsheet, the preview or
 * the printer. The overloads taking a StatementQuery wrap it in a QueryLines and a StatementView,
 * then call the overload of the same name that works on the view. Exports pass through exportFile,
 * which asks for the name, prepares the report and writes it; preview and print pass through
 * withReport. In both paths the link of the invoice lines is set before prepare runs, because
 * prepare reads the lines but leaves the link as it finds it.
 */
#include "statementreports.h"

#include "statementquery.h"

#include "data/dataset.h"

#include "common/dialogs.h"
#include "reports/exportprogress.h"
#include "reports/iexportprogress.h"
#include "reports/ireportviewer.h"
#include "reports/reportrenderer.h"
#include "reports/rowsource.h"
#include "reports/savedfile.h"
#include "reports/spreadsheetwriter.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <numeric>

using namespace Qt::StringLiterals;

namespace Account {

namespace {

const auto NotSaved = u"Dosya kaydedilemedi: "_s;
const auto DefaultStem = u"Ekstre"_s;
// Read by prepare to tell which statement rows are invoices and so have lines to fetch.
const auto TypeField = u"HAR_FIS_TIPI"_s;

// The statement window's lines (FatHarEkstre) as the reports read them.
class QueryLines : public IStatementLines
{
public:
    explicit QueryLines(StatementQuery &statement)
        : m_statement(statement)
    {}
    // The three overrides are used in this order: link, open the lines of one row, then read them
    // from invoiceLines().
    void setLinesLinked(bool linked) override { m_statement.setLinesLinked(linked); }
    bool openLinesOf(int statementRow) override { return m_statement.openLinesOf(statementRow); }
    const QAbstractItemModel &invoiceLines() const override { return m_statement.invoiceLines(); }

private:
    // Not owned. The adapter lives on the stack of one public call, so the query has to last just
    // that long.
    StatementQuery &m_statement;
};

} // namespace

// The dialogs and the progress window are held by reference and must outlive this object. The
// viewer may be null: exports still work, while preview and print return false.
StatementReports::StatementReports(Common::Dialogs &dialogs,
                                   Reports::IExportProgress &progress,
                                   Reports::IReportViewer *viewer)
    : m_dialogs(dialogs)
    , m_progress(progress)
    , m_viewer(viewer)
{}

QString StatementReports::filter(FileType type)
{
    return type == FileType::Pdf ? u"PDF Dosyası (*.pdf)"_s : u"Excel Dosyaları (*.xlsx)"_s;
}

// The dot is part of the suffix, since finalName and suggestedName append it directly to a stem.
// Keep it in step with the pattern in filter.
QString StatementReports::suffix(FileType type)
{
    return type == FileType::Pdf ? u".pdf"_s : u".xlsx"_s;
}

QString StatementReports::finalName(const QString &chosen, FileType type)
{
    // The older workbook suffix, typed from habit, names the same file: "ekstre.xls" is written
    // as "ekstre.xlsx", not "ekstre.xls.xlsx".
    const QString older = u".xls"_s;
    // A name ending in ".xlsx" does not match, as its last four characters are "xlsx". Case is
    // ignored, so "EKSTRE.XLS" loses four characters and becomes "EKSTRE.xlsx".
    if (type == FileType::Spreadsheet && chosen.endsWith(older, Qt::CaseInsensitive))
        return chosen.chopped(older.size()) + suffix(type);
    return Reports::withSuffix(chosen, suffix(type));
}

void StatementReports::setLinked(const StatementView &view, bool linked)
{
    // A view without lines is valid, and linking is then a no-op.
    if (view.lines)
        view.lines->setLinesLinked(linked);
}

// Copies the row numbers worth printing into shown, builds the statement table from them and, for
// the detailed kind, adds one entry to lines for each table row. Callers set the link first. A
// view without a statement gives a table with the fields and no rows.
std::optional<Reports::Report> StatementReports::prepare(const StatementView &view,
                                                         StatementReportKind kind)
{
    // Only the columns the report prints, of only the rows the grid shows.
    QList<int> shown;
    for (const int row : view.rows) {
        // Row numbers outside the model are dropped here, so every entry of shown can be used as a
        // model row below.
        if (view.statement && row >= 0 && row < view.statement->rowCount())
            shown << row;
    }
    auto rows = std::make_shared<Reports::RowTable>(
        view.statement ? Reports::RowTable::fromModel(*view.statement,
                                                      shown,
                                                      StatementReport::statementFields())
                       : Reports::RowTable(StatementReport::statementFields()));
    // Runs parallel to rows: entry i belongs to report row i, and is null when that row is not an
    // invoice. With shown = {4, 7, 9} and only 7 an invoice, it ends as {null, table, null}. For
    // the summary it stays empty.
    QList<std::shared_ptr<const Reports::IRowSource>> lines;
    if (kind == StatementReportKind::Detailed) {
        lines.reserve(rows->rowCount());
        for (int row = 0; row < rows->rowCount(); ++row) {
            std::shared_ptr<const Reports::IRowSource> invoiceLines;
            // row counts within the report, while openLinesOf wants the statement's own row
            // number. In the example above report row 1 opens statement row shown.at(1) = 7.
            if (view.lines && StatementReport::isInvoice(rows->value(row, TypeField).toString())) {
                // One invoice whose lines cannot be read gives up the whole report, rather than
                // printing it as if it had none.
                if (!view.lines->openLinesOf(shown.at(row)))
                    return std::nullopt;
                // Asked for after openLinesOf has succeeded, so that the model holds the lines of
                // this row.
                const QAbstractItemModel &model = view.lines->invoiceLines();
                // Every line is wanted, so the list is 0, 1, 2 up to the last row. An invoice with
                // no lines gets an empty table, not a null entry.
                QList<int> all(model.rowCount());
                std::iota(all.begin(), all.end(), 0);
                invoiceLines = std::make_shared<Reports::RowTable>(
                    Reports::RowTable::fromModel(model, all, StatementReport::lineFields()));
            }
            // Appended for other rows too, as a null pointer; skipping them would shift the later
            // lines onto the wrong rows.
            lines << invoiceLines;
        }
    }
    return StatementReport::create(kind, std::move(rows), std::move(lines), m_locale, view.customer);
}

// Joins the parts with underscores and adds the suffix. Customer code "120/A 5" has its slash and
// its space replaced, so without dates the PDF is offered as "Ekstre_120-A-5.pdf".
QString StatementReports::suggestedName(const StatementView &view, FileType type)
{
    // A code never makes a folder or an invalid name of its own.
    static const QRegularExpression unsafe(u"[\\\\/:*?\"<>|\\s]"_s);
    QStringList parts{DefaultStem};
    if (!view.customer.code.isEmpty())
        parts << QString(view.customer.code).replace(unsafe, u"-"_s);
    // Both dates or neither: a single date in the name would not tell which end of the period it
    // is.
    if (view.from.isValid() && view.to.isValid())
        parts << view.from.toString(Qt::ISODate) << view.to.toString(Qt::ISODate);
    return parts.join(u'_') + suffix(type);
}

QString StatementReports::askFile(const StatementView &view, StatementReportKind kind, FileType type)
{
    // The name is always this statement's: a file named for another customer or other dates is
    // never offered again.
    const QString name = suggestedName(view, type);
    // Before the first accepted dialog there is no folder to offer, and the bare name is passed.
    const QString offered = m_lastFolder.isEmpty() ? name : QDir(m_lastFolder).filePath(name);
    const QString chosen = m_dialogs.saveFile(StatementReport::nameOf(kind), offered, filter(type));
    // A cancel returns before m_lastFolder is touched, so the folder remembered earlier stays.
    if (chosen.isEmpty())
        return {};
    const QString file = finalName(chosen, type);
    // Remembered as soon as a name is chosen, whether or not the file is then written.
    m_lastFolder = QFileInfo(file).absolutePath();
    return file;
}

bool StatementReports::writeFile(const Reports::Report &report,
                                 StatementReportKind kind,
                                 FileType type,
                                 const QString &file)
{
    m_progress.start(StatementReport::nameOf(kind));
    // The writer calls this as pages go by and gets back the progress window's answer, which is
    // how a cancel there reaches it.
    const Reports::PageProgress progress = [this](int page, int pageCount) {
        return m_progress.advance(page, pageCount);
    };
    QString error;
    const Reports::WriteResult result = type == FileType::Pdf
                                            ? Reports::writePdf(report, file, progress, &error)
                                            : Reports::writeSpreadsheet(report,
                                                                        file,
                                                                        progress,
                                                                        &error);
    // Finished before the result is looked at, so the progress window is done when the saved
    // message or the error appears.
    m_progress.finish();
    switch (result) {
    case Reports::WriteResult::Written:
        m_dialogs.message(Reports::savedMessage(file));
        return true;
    // The user cancelled, so no message follows.
    case Reports::WriteResult::Cancelled:
        return false;
    case Reports::WriteResult::Failed:
        m_dialogs.error(NotSaved + file + u'\n' + error);
        return false;
    }
    // The three cases above all return; this covers a value outside them.
    return false;
}

bool StatementReports::exportPdf(const StatementView &view, StatementReportKind kind)
{
    return exportFile(view, kind, FileType::Pdf);
}

bool StatementReports::exportSpreadsheet(const StatementView &view, StatementReportKind kind)
{
    return exportFile(view, kind, FileType::Spreadsheet);
}

// The file is asked for before the report is prepared, so a cancelled dialog costs no reading of
// invoice lines.
bool StatementReports::exportFile(const StatementView &view, StatementReportKind kind, FileType type)
{
    const bool detailed = kind == StatementReportKind::Detailed;
    // Set for both kinds: the summary passes false and so drops a link left on.
    setLinked(view, detailed);
    const QString file = askFile(view, kind, type);
    if (file.isEmpty())
        return false;
    const std::optional<Reports::Report> report = prepare(view, kind);
    if (!report || !writeFile(*report, kind, type, file))
        return false;
    if (detailed)
        setLinked(view, false);
    return true;
}

// The report with the lines linked while it is used (the detailed one), for the preview and the
// printer; false when there is no viewer or the report could not be prepared.
bool StatementReports::withReport(const StatementView &view,
                                  StatementReportKind kind,
                                  const std::function<bool(const Reports::Report &)> &use)
{
    // Checked before the link is touched, so without a viewer the statement is left as it was.
    if (!m_viewer)
        return false;
    const bool detailed = kind == StatementReportKind::Detailed;
    setLinked(view, detailed);
    const std::optional<Reports::Report> report = prepare(view, kind);
    if (!report)
        return false;
    // Dropped after use has returned, whatever it answered, because the link has to hold while the
    // report is on screen or printing.
    const bool done = use(*report);
    if (detailed)
        setLinked(view, false);
    return done;
}

// The two save callbacks write the report already on screen, without preparing it again. Their
// outcome does not change the return value, which is true once the preview has been shown.
bool StatementReports::preview(const StatementView &view, StatementReportKind kind)
{
    return withReport(view, kind, [&](const Reports::Report &report) {
        const auto saveAs = [&](FileType type) {
            const QString file = askFile(view, kind, type);
            if (!file.isEmpty())
                writeFile(report, kind, type, file);
        };
        // The callbacks hold references to locals of this call and to the report, so the viewer
        // may use them only until its preview returns.
        m_viewer->preview(report,
                          {[&] { saveAs(FileType::Pdf); }, [&] { saveAs(FileType::Spreadsheet); }});
        return true;
    });
}

bool StatementReports::print(const StatementView &view, StatementReportKind kind)
{
    return withReport(view, kind, [this](const Reports::Report &report) {
        return m_viewer->print(report);
    });
}

// The view keeps pointers to the statement model and to lines, so both arguments must outlive it.
StatementView StatementReports::viewOf(StatementQuery &statement, IStatementLines &lines)
{
    StatementView view;
    view.statement = &statement.statement();
    view.rows.reserve(statement.shownRowCount());
    // Translates each grid position into its statement row, which keeps the filter and the order
    // of the grid.
    for (int shown = 0; shown < statement.shownRowCount(); ++shown)
        view.rows << statement.statementRow(shown);
    view.customer = {statement.customerCode(), statement.customerName()};
    view.from = statement.from();
    view.to = statement.to();
    view.lines = &lines;
    return view;
}

bool StatementReports::exportPdf(StatementQuery &statement, StatementReportKind kind)
{
    // Lives until the export returns; the view built from it points to it. The three overloads
    // below rely on the same.
    QueryLines lines(statement);
    return exportPdf(viewOf(statement, lines), kind);
}

bool StatementReports::exportSpreadsheet(StatementQuery &statement, StatementReportKind kind)
{
    QueryLines lines(statement);
    return exportSpreadsheet(viewOf(statement, lines), kind);
}

bool StatementReports::preview(StatementQuery &statement, StatementReportKind kind)
{
    QueryLines lines(statement);
    return preview(viewOf(statement, lines), kind);
}

bool StatementReports::print(StatementQuery &statement, StatementReportKind kind)
{
    QueryLines lines(statement);
    return print(viewOf(statement, lines), kind);
}

StatementReportActions StatementReports::actions()
{
    StatementReportActions actions;
    // The bool result is dropped in all four entries, as the user has already been told of success
    // or failure by writeFile.
    actions.detailedPdf = [this](StatementQuery &statement) {
        exportPdf(statement, StatementReportKind::Detailed);
    };
    actions.summaryPdf = [this](StatementQuery &statement) {
        exportPdf(statement, StatementReportKind::Summary);
    };
    actions.detailedSpreadsheet = [this](StatementQuery &statement) {
        exportSpreadsheet(statement, StatementReportKind::Detailed);
    };
    actions.summarySpreadsheet = [this](StatementQuery &statement) {
        exportSpreadsheet(statement, StatementReportKind::Summary);
    };
    return actions;
}

} // namespace Account
