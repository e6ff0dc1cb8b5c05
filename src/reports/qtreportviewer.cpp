/*
 * Wraps a report in a high-resolution printer and runs either the preview or the print dialog,
 * each blocking until it closes.
 */
#include "qtreportviewer.h"

#include "report.h"
#include "reportpreviewdialog.h"
#include "reportrenderer.h"

#include "common/dialogs.h"

#include <QPrintDialog>
#include <QPrinter>

using namespace Qt::StringLiterals;

namespace Reports {

QtReportViewer::QtReportViewer(Common::Dialogs &dialogs, QWidget *parent)
    : m_dialogs(dialogs)
    , m_parent(parent)
{}

void QtReportViewer::preview(const Report &report, const Exports &exports)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(report.name());
    // The dialog gets a pointer to the printer, which is declared first and so outlives it.
    ReportPreviewDialog dialog(report, &printer, exports, m_parent);
    dialog.exec();
}

bool QtReportViewer::print(const Report &report)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(report.name());
    // Set before the dialog is made, so it starts from the report's own paper and margins.
    printer.setPageLayout(report.page().pageLayout());
    QPrintDialog dialog(&printer, m_parent);
    // Cancelling returns false without a message; a failed print also shows its error.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    QString error;
    // On the paper and in the orientation the user picked in the dialog.
    if (!ReportRenderer(report, printer.pageLayout()).print(printer, &error)) {
        m_dialogs.error(u"Rapor yazdırılamadı. "_s + error);
        return false;
    }
    return true;
}

} // namespace Reports
