/*
 * Shows an export's progress in a dialog that exists from start() to finish(). The export runs on
 * the same thread, so events are processed by hand to paint the window and receive clicks.
 */
#include "exportprogresswindow.h"

#include <QCoreApplication>
#include <QProgressDialog>

using namespace Qt::StringLiterals;

namespace Reports {

ExportProgressWindow::ExportProgressWindow(QWidget *parent)
    : m_parent(parent)
{}

ExportProgressWindow::~ExportProgressWindow() = default;

void ExportProgressWindow::start(const QString &caption)
{
    // The range 0 to 0 shows a busy bar until advance() sets the page count.
    m_dialog = std::make_unique<QProgressDialog>(u"Hazırlanıyor..."_s, u"İptal"_s, 0, 0, m_parent);
    m_dialog->setWindowTitle(caption);
    m_dialog->setWindowModality(Qt::WindowModal);
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    m_dialog->setMinimumDuration(0);
    m_dialog->show();
    QCoreApplication::processEvents();
}

bool ExportProgressWindow::advance(int page, int pageCount)
{
    // Without a dialog there is nobody to cancel, so the export goes on.
    if (!m_dialog)
        return true;
    m_dialog->setMaximum(pageCount);
    m_dialog->setLabelText(u"Sayfa %1 / %2"_s.arg(page).arg(pageCount));
    // A modal progress dialog takes the user's clicks while its value changes.
    m_dialog->setValue(page - 1);
    QCoreApplication::processEvents();
    return !m_dialog->wasCanceled();
}

void ExportProgressWindow::finish()
{
    m_dialog.reset();
}

} // namespace Reports
