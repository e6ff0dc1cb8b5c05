#pragma once

#include "reportlayout.h"

#include <QDateTime>
#include <QString>

class QPagedPaintDevice;
class QPainter;

namespace Reports {

class Report;

// Draws a laid-out report with QPainter. The one renderer behind the PDF file, the printer and
// the preview: each only hands it another paint device.
class ReportRenderer
{
public:
    explicit ReportRenderer(const Report &report,
                            const QDateTime &printedAt = QDateTime::currentDateTime());

    const ReportLayout &layout() const { return m_layout; }
    int pageCount() const { return m_layout.pageCount(); }

    // Paints every page on a device (a PDF writer, a printer, a preview's printer), setting
    // its page size and margins first. False with a reason when the device cannot be painted.
    bool print(QPagedPaintDevice &device, QString *error = nullptr) const;
    // Paints one page (0-based); the painter's origin is the top-left corner inside the margins.
    void paintPage(QPainter &painter, int page) const;

private:
    ReportLayout m_layout;
};

// Writes the report as a PDF file; the file is replaced only when the whole document was
// written. False with a reason otherwise.
bool writePdf(const Report &report, const QString &fileName, QString *error = nullptr);

} // namespace Reports
