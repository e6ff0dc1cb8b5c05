#pragma once

#include <QDialog>
#include <QUrl>

#include <functional>

class QStatusBar;
class QWebEngineView;

namespace Account {

struct PaymentPage;

// "Sanal Pos Tahsilat Ekranı": the payment site's page in an embedded browser filling the
// window, a status bar below. Made anew for each payment. It closes by itself when the site
// goes to its closing address, or by its close box.
class TSanalPosForm : public QDialog
{
    Q_OBJECT
public:
    explicit TSanalPosForm(QWidget *parent = nullptr);
    ~TSanalPosForm() override;

    // This attempt's payment number and the customer's number on the site.
    QString sonodemeid;
    int b2bwebid = 0;

    // Shows the wait window while a page loads (true) and hides it when the load ends.
    void setWaitWindow(std::function<void(bool shown)> wait) { m_wait = std::move(wait); }
    // Takes the page's number, site number, caption and closing address and loads it.
    void openPage(const PaymentPage &page);

    QWebEngineView *browser() const { return m_browser; }
    QStatusBar *statusBar() const { return m_statusBar; }

private:
    void addressChanged(const QUrl &address);

    QWebEngineView *m_browser;
    QStatusBar *m_statusBar;
    QUrl m_closingAddress;
    std::function<void(bool)> m_wait;
};

} // namespace Account
