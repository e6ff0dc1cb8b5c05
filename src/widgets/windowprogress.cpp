/*
 * Shows a cancellable progress dialog through begin(), advance() and end(). All three share
 * m_dialog, where null means that no dialog is open.
 */
#include "windowprogress.h"

#include <QCoreApplication>
#include <QProgressDialog>

using namespace Qt::StringLiterals;

namespace Widgets {

WindowProgress::WindowProgress(QWidget *window)
    : m_window(window)
{}

WindowProgress::~WindowProgress()
{
    end();
}

void WindowProgress::begin(const QString &text, int total)
{
    end();
    m_dialog = new QProgressDialog(text, u"İptal"_s, 0, total, m_window);
    m_dialog->setWindowModality(Qt::WindowModal);
    m_dialog->setMinimumDuration(0);
    // With both off, reaching the total neither hides nor resets the dialog; it stays until end().
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    m_dialog->setValue(0);
    QCoreApplication::processEvents();
}

bool WindowProgress::advance(int done)
{
    // Without a dialog nobody can cancel, so the work goes on.
    if (!m_dialog)
        return true;
    m_dialog->setValue(done);
    // The step's wait on the server has passed: the click on "İptal" made meanwhile is read here.
    QCoreApplication::processEvents();
    return !m_dialog->wasCanceled();
}

void WindowProgress::end()
{
    if (!m_dialog)
        return;
    m_dialog->hide();
    m_dialog->deleteLater();
    m_dialog = nullptr;
}

} // namespace Widgets
