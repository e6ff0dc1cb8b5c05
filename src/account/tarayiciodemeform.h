#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace Account {

// The payment window where no browser engine is built in: the page is in the dealer's default
// browser, and this small modal window waits beside it. "Ödemeyi Kontrol Et" and "Kapat" both
// close it; the payment's status check runs after it as after the embedded page.
class TTarayiciOdemeForm : public QDialog
{
    Q_OBJECT
public:
    // pageOpened: whether the default browser took the page's address.
    TTarayiciOdemeForm(const QString &caption,
                       const QString &paymentNumber,
                       bool pageOpened,
                       QWidget *parent = nullptr);

    QPushButton *checkButton() const { return m_check; }
    QPushButton *closeButton() const { return m_close; }
    QLabel *messageLabel() const { return m_message; }

private:
    QLabel *m_message;
    QPushButton *m_check;
    QPushButton *m_close;
};

} // namespace Account
