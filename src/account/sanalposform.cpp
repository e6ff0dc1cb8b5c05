#include "sanalposform.h"

#include "ivirtualposwindows.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStatusBar>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

using namespace Qt::StringLiterals;

namespace Account {

TSanalPosForm::TSanalPosForm(QWidget *parent)
    : QDialog(parent,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                  | Qt::WindowMaximizeButtonHint)
    , m_browser(new QWebEngineView(this))
    , m_statusBar(new QStatusBar(this))
{
    setObjectName(u"SanalPosForm"_s);
    setWindowTitle(u"Sanal Pos Tahsilat Ekranı"_s);
    // A profile of the window's own, in memory only: nothing of a card payment (cookies, cache,
    // form data) is left on the dealer's disk. Made after the view, so the view and its page go
    // before it.
    auto *profile = new QWebEngineProfile(this);
    m_browser->setPage(new QWebEnginePage(profile, m_browser));
    m_statusBar->setSizeGripEnabled(false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_browser, 1);
    layout->addWidget(m_statusBar);

    connect(m_browser, &QWebEngineView::loadStarted, this, [this] {
        if (m_wait)
            m_wait(true);
    });
    connect(m_browser, &QWebEngineView::loadFinished, this, [this] {
        if (m_wait)
            m_wait(false);
    });
    connect(m_browser, &QWebEngineView::urlChanged, this, &TSanalPosForm::addressChanged);
    connect(m_browser->page(),
            &QWebEnginePage::linkHovered,
            m_statusBar,
            [this](const QString &link) { m_statusBar->showMessage(link); });
    m_browser->setUrl(QUrl(u"about:blank"_s));
    // The whole screen, also where no window manager maximizes it; centred when made smaller.
    const QRect screen = (parent ? parent->screen() : QGuiApplication::primaryScreen())
                             ->availableGeometry();
    setGeometry(screen);
    setWindowState(Qt::WindowMaximized);
}

TSanalPosForm::~TSanalPosForm()
{
    // A load ended by the closing itself never reports its end.
    if (m_wait)
        m_wait(false);
}

void TSanalPosForm::openPage(const PaymentPage &page)
{
    sonodemeid = page.paymentNumber;
    b2bwebid = page.siteNumber;
    m_closingAddress = page.closingAddress;
    setWindowTitle(page.caption);
    m_browser->setUrl(page.address);
}

void TSanalPosForm::addressChanged(const QUrl &address)
{
    if (m_closingAddress.isValid() && address == m_closingAddress)
        accept();
}

} // namespace Account
