#pragma once

#include "istatementlines.h"
#include "statementreport.h"

#include <QDate>
#include <QList>
#include <QLocale>
#include <QString>

#include <functional>
#include <optional>

class QAbstractItemModel;

namespace Common {
class Dialogs;
}
namespace Reports {
class IExportProgress;
class IReportViewer;
class Report;
} // namespace Reports

namespace Account {

class StatementQuery;
struct StatementReportActions;

// What the statement window shows, as the reports print it.
struct StatementView
{
    // EkstreTL as last queried: a table model whose header names the fields.
    const QAbstractItemModel *statement = nullptr;
    // The statement rows the grid shows after the record filter, in its order; the reports
    // print these and no others (none: an empty statement).
    QList<int> rows;
    // Whose statement and which dates: the report's title and the file name offered.
    StatementCustomer customer;
    QDate from;
    QDate to;
    // Needed by the detailed report; the summary report only drops the link.
    IStatementLines *lines = nullptr;
};

// The statement window's reports: "Detaylı Ekstre" and "Detaysız Ekstre" written as PDF or
// spreadsheet files, shown in the preview or printed. Talks to the user only through Dialogs,
// the progress window and the report viewer.
//
// An export: the detailed report links the invoice lines to the statement (the summary drops
// the link); the save dialog of the file type (a cancel ends it, writing nothing); the report
// over the rows shown; the file, an existing one replaced without a question, while the
// progress window shows the pages (a cancel there writes nothing either); "Dosyanız <file> yoluna
// kaydedildi"; the detailed report drops the link again. A failure is shown as an error and
// leaves any earlier file as it was.
class StatementReports
{
public:
    enum class FileType { Pdf, Spreadsheet };

    StatementReports(Common::Dialogs &dialogs,
                     Reports::IExportProgress &progress,
                     Reports::IReportViewer *viewer = nullptr);

    // Amounts and dates are written with this locale's separators (the program's by default).
    void setLocale(const QLocale &locale) { m_locale = locale; }

    // The statement window's four menu entries, bound to this object: hand them to
    // TExtreForm::setReportActions. It must outlive the window.
    StatementReportActions actions();

    // The statement as the window shows it: its statement, the rows its record filter lets
    // through, its customer and dates, and its invoice lines with their link.
    static StatementView viewOf(StatementQuery &statement, IStatementLines &lines);
    bool exportPdf(StatementQuery &statement, StatementReportKind kind);
    bool exportSpreadsheet(StatementQuery &statement, StatementReportKind kind);
    bool preview(StatementQuery &statement, StatementReportKind kind);
    bool print(StatementQuery &statement, StatementReportKind kind);

    // The four menu entries: "PDF" and "Excel", each with "Detaylı Ekstre" and "Detaysız
    // Ekstre". True when the file was written.
    bool exportPdf(const StatementView &view, StatementReportKind kind);
    bool exportSpreadsheet(const StatementView &view, StatementReportKind kind);
    bool exportFile(const StatementView &view, StatementReportKind kind, FileType type);
    // The report in the preview window, whose toolbar offers the two files of it; the printer
    // with its dialog. Without a viewer they do nothing (false).
    bool preview(const StatementView &view, StatementReportKind kind);
    bool print(const StatementView &view, StatementReportKind kind);

    // The report over the view's rows, the detailed one with the lines of each invoice row;
    // nothing when lines could not be read (the error was shown). The lines' link is left as it
    // is.
    std::optional<Reports::Report> prepare(const StatementView &view, StatementReportKind kind);

    static QString filter(FileType type); // "PDF Dosyası (*.pdf)", "Excel Dosyaları (*.xlsx)"
    static QString suffix(FileType type); // ".pdf", ".xlsx"
    // The name the save dialog offers: "Ekstre_<customer code>_<from>_<to>" with the type's
    // suffix, dates as yyyy-MM-dd; "Ekstre" alone when the view has neither.
    static QString suggestedName(const StatementView &view, FileType type);
    // The name a chosen file is written under: with the type's suffix when it has none; a
    // workbook typed with the older ".xls" gets ".xlsx" in its place.
    static QString finalName(const QString &chosen, FileType type);

private:
    // The save dialog of the type: the file to write, empty when cancelled.
    QString askFile(const StatementView &view, StatementReportKind kind, FileType type);
    bool writeFile(const Reports::Report &report,
                   StatementReportKind kind,
                   FileType type,
                   const QString &file);
    static void setLinked(const StatementView &view, bool linked);
    bool withReport(const StatementView &view,
                    StatementReportKind kind,
                    const std::function<bool(const Reports::Report &)> &use);

    Common::Dialogs &m_dialogs;
    Reports::IExportProgress &m_progress;
    Reports::IReportViewer *m_viewer;
    QLocale m_locale;
    // The save dialogs' last folder: the next export offers its own name there.
    QString m_lastFolder;
};

} // namespace Account
