#include "reportpreviewdialog.h"

#include "report.h"
#include "reportrenderer.h"

#include <QAction>
#include <QGuiApplication>
#include <QPrinter>
#include <QScreen>
#include <QToolBar>

using namespace Qt::StringLiterals;

namespace Reports {

ReportPreviewDialog::ReportPreviewDialog(const Report &report,
                                         QPrinter *printer,
                                         const IReportViewer::Exports &exports,
                                         QWidget *parent)
    : QPrintPreviewDialog(printer, parent)
    , m_report(report)
    , m_renderer(std::make_unique<ReportRenderer>(report))
{
    setWindowTitle(report.name());
    // The report's own paper to begin with; after the user's page setup, the paper he chose.
    printer->setPageLayout(report.page().pageLayout());
    connect(this, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter *target) {
        m_renderer = std::make_unique<ReportRenderer>(m_report, target->pageLayout());
        m_renderer->print(*target);
    });

    // The platform's window has one toolbar; the exports go at its end.
    if (auto *toolbar = findChild<QToolBar *>()) {
        toolbar->addSeparator();
        if (exports.pdf) {
            m_pdf = toolbar->addAction(u"PDF Aktar"_s);
            connect(m_pdf, &QAction::triggered, this, [pdf = exports.pdf] { pdf(); });
        }
        if (exports.spreadsheet) {
            m_spreadsheet = toolbar->addAction(u"Excel Aktar"_s);
            connect(m_spreadsheet, &QAction::triggered, this, [spreadsheet = exports.spreadsheet] {
                spreadsheet();
            });
        }
    }
    // A page and a half tall where the screen has the room; within the screen it opens on,
    // whatever its size (a 1280×800 laptop has 760 pixels or less).
    const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 900, 1000);
    resize(QSize(900, 1000).boundedTo(room.size() * 0.9));
    move(room.center() - rect().center());
}

ReportPreviewDialog::~ReportPreviewDialog() = default;

int ReportPreviewDialog::pageCount() const
{
    return m_renderer->pageCount();
}

} // namespace Reports
