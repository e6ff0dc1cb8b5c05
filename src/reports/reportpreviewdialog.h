#pragma once

#include "ireportviewer.h"

#include <QPrintPreviewDialog>

#include <memory>

class QAction;
class QPrinter;

namespace Reports {

class Report;
class ReportRenderer;

// The report preview: pages, zoom, page navigation, page setup and print of the platform's
// preview window, and on its toolbar the PDF and spreadsheet exports of the caller. The pages
// follow the paper and orientation picked in its page setup. The report must outlive it.
class ReportPreviewDialog : public QPrintPreviewDialog
{
    Q_OBJECT
public:
    ReportPreviewDialog(const Report &report,
                        QPrinter *printer,
                        const IReportViewer::Exports &exports,
                        QWidget *parent = nullptr);
    ~ReportPreviewDialog() override;

    QAction *pdfAction() const { return m_pdf; }
    QAction *spreadsheetAction() const { return m_spreadsheet; }
    int pageCount() const;

private:
    const Report &m_report;
    std::unique_ptr<ReportRenderer> m_renderer; // of the pages shown last
    QAction *m_pdf = nullptr;
    QAction *m_spreadsheet = nullptr;
};

} // namespace Reports
