#pragma once

#include "exportprogress.h"
#include "reportlayout.h"

#include <QDateTime>
#include <QPageLayout>
#include <QString>

#include <optional>

class QPagedPaintDevice;
class QPainter;

namespace Reports {

class Report;

// Draws a laid-out report with QPainter. The one renderer behind the PDF file, the printer and
// the preview: each only hands it another paint device.
class ReportRenderer
{
public:
    // On the report's own paper.
    explicit ReportRenderer(const Report &report,
                            const QDateTime &printedAt = QDateTime::currentDateTime());
    // On the paper the user picked (size, orientation, margins): the report keeps its layout,
    // shrunk to the paper's width when it is narrower, and fills the paper's height.
    ReportRenderer(const Report &report,
                   const QPageLayout &paper,
                   const QDateTime &printedAt = QDateTime::currentDateTime());

    const ReportLayout &layout() const { return m_layout; }
    int pageCount() const { return m_layout.pageCount(); }
    // How much the report is shrunk on the paper (1: its own size).
    double scale() const { return m_scale; }

    // Paints every page on a device (a PDF writer, a printer, a preview's printer). On the
    // report's own paper it sets the device's page layout first; on a picked paper it leaves the
    // device's as it is. False with a reason when the device cannot be painted, false with
    // `*cancelled` set when the progress stopped it.
    bool print(QPagedPaintDevice &device,
               QString *error = nullptr,
               const PageProgress &progress = {},
               bool *cancelled = nullptr) const;
    // Paints one page (0-based); the painter's origin is the top-left corner inside the margins.
    void paintPage(QPainter &painter, int page) const;

private:
    static double scaleFor(const Report &report, const QPageLayout &paper);
    static double bodyHeightFor(const QPageLayout &paper, double scale);

    std::optional<QPageLayout> m_paper;
    double m_scale = 1;
    ReportLayout m_layout;
};

// Writes the report as a PDF file; the file is replaced only when the whole document was
// written. False with a reason otherwise.
bool writePdf(const Report &report, const QString &fileName, QString *error = nullptr);
// The same, asking `progress` before each page: a stop leaves nothing written.
WriteResult writePdf(const Report &report,
                     const QString &fileName,
                     const PageProgress &progress,
                     QString *error = nullptr);

} // namespace Reports
