/*
 * Controls the windows around a card payment: it enables or disables the main window and its
 * payment button, shows or hides a wait window, and runs a modal payment window. The main and wait
 * windows are held as QPointer, so enabling, showing or raising one that has already been
 * destroyed does nothing.
 */
#include "virtualposwindows.h"

#include "account/tarayiciodemeform.h"
#include "platform/shellopen.h"
#include "shell/b2bmain.h"
#include "shell/bekle.h"

#include <QApplication>
#include <QToolButton>

#ifdef B2B_WITH_WEBENGINE
#  include "account/sanalposform.h"
#endif

namespace App {

VirtualPosWindows::VirtualPosWindows(Shell::TB2BMain &main, QWidget *wait)
    : m_main(&main)
    , m_wait(wait)
{
    if (!m_wait) {
        // Created without a parent, so no other widget frees it; m_ownWait tells the destructor to
        // do so. A wait window passed in stays the caller's.
        m_wait = new Shell::TBekle;
        m_ownWait = true;
    }
}

VirtualPosWindows::~VirtualPosWindows()
{
    if (m_ownWait)
        delete m_wait.data();
}

void VirtualPosWindows::setMainEnabled(bool enabled)
{
    if (m_main)
        m_main->setEnabled(enabled);
}

void VirtualPosWindows::setPaymentEnabled(bool enabled)
{
    if (m_main)
        m_main->button(Shell::TB2BMain::Button::VirtualPos)->setEnabled(enabled);
}

void VirtualPosWindows::showWait()
{
    if (!m_wait)
        return;
    m_wait->show();
    // Paints at once; a plain update would wait for the event loop, which blocking work after this
    // call would hold up.
    m_wait->repaint();
}

void VirtualPosWindows::hideWait()
{
    if (m_wait && m_wait->isVisible())
        m_wait->hide();
}

void VirtualPosWindows::runPaymentWindow(const Account::PaymentPage &page)
{
#ifdef B2B_WITH_WEBENGINE
    Account::TSanalPosForm form(m_main);
    form.setWaitWindow([this](bool shown) { shown ? showWait() : hideWait(); });
    form.openPage(page);
    form.exec();
#else
    runPaymentInBrowser(page);
#endif
}

void VirtualPosWindows::runPaymentInBrowser(const Account::PaymentPage &page)
{
    const bool opened = Platform::ShellOpen::open(page.address.toString());
    Account::TTarayiciOdemeForm form(page.caption, page.paymentNumber, opened, m_main);
    form.exec();
}

void VirtualPosWindows::bringMainToFront()
{
    if (!m_main)
        return;
    // Changing a window flag hides the widget in Qt, hence the show() after each change. Setting
    // the flag and then clearing it lifts the window above the others without leaving it pinned
    // there.
    m_main->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    m_main->show();
    QApplication::processEvents();
    m_main->setWindowFlag(Qt::WindowStaysOnTopHint, false);
    m_main->show();
    m_main->raise();
    m_main->activateWindow();
}

} // namespace App
