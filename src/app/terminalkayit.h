#pragma once

#include "widgets/formdialog.h"

#include <QString>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace App {

class Registration;

// The registration window "Kullanıcı Kaydı": this computer as a new user of the customer or as
// an existing user's new computer. Created once at start and reused; the login window opens it
// through openFor().
class TTerminalKayit : public Widgets::FormDialog
{
    Q_OBJECT
public:
    explicit TTerminalKayit(Registration &registration, QWidget *parent = nullptr);

    // The opening checks for the login window's code and user number (0: none selected), then
    // the window modally. False when a check refused the opening.
    bool openFor(const QString &code, int userNumber);

    // Handlers, public so tests drive the window as a user does.
    void okClicked();

    bool isTerminalChangeSelected() const;
    bool isNewUserEnabled() const;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    Registration &m_registration;
    QString m_code;
    int m_userNumber = 0;

    QLineEdit *m_name = nullptr;
    QLineEdit *m_password = nullptr;
    QRadioButton *m_terminalChange = nullptr;
    QRadioButton *m_newUser = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
};

} // namespace App
