#pragma once

#include "terminalkayit.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;

namespace Platform {
class ICapsLock;
}
class QPushButton;

namespace Common {
class Dialogs;
}

namespace App {

class LoginService;

// The login window: the first window of the program. It is shown application-modal and, after
// a successful login, hidden (never closed): its code and user number stay readable. Closing
// it by any means, or "İptal" answered with Yes, asks the program to end.
class TLoginForm : public QWidget
{
    Q_OBJECT
public:
    static constexpr char ApplicationName[] = "Avrel Otomotiv B2B";
    static constexpr int UserCount = 5;

    TLoginForm(LoginService &service, Common::Dialogs &dialogs, QWidget *parent = nullptr);
    ~TLoginForm() override;

    // The window "Yeni Kullanıcı / Bilgi Değişikliği" opens (created separately at start).
    void setRegistrationWindow(TTerminalKayit *window) { m_registration = window; }
    // Where the maker's logo leads; empty: the logo does nothing.
    void setMakerPage(const QString &address) { m_makerPage = address; }

    // What the rest of the program reads from the hidden window.
    QString customerCode() const;
    int userNumber() const; // 1 to 5
    bool isRepresentativeTicked() const;
    // The distributor's header picture, also shown by the main window and the about window.
    QPixmap headerPicture() const { return m_header; }

    // The keyboard whose caps lock the warning beside the password box watches (the system's by
    // default; not owned).
    void setCapsLock(Platform::ICapsLock *keys);
    // "Caps Lock açık" beside the password box, shown while caps lock is on.
    QLabel *capsLockWarning() const { return m_capsWarning; }

    // A password box whose input shows as '*', whatever the theme.
    static void maskPassword(QLineEdit *box);

    // "Avrel Otomotiv B2B v2,71" with the user's decimal separator.
    static QString caption();

    // Handlers, public so tests drive the window as a user does.
    void loginClicked();
    void cancelClicked();
    void registrationClicked();
    void logoClicked();

Q_SIGNALS:
    // Each time the window becomes the active window: the start-up sequence runs.
    void activated();
    // The window was closed or "İptal" confirmed: the program ends.
    void terminateRequested();

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void formShow();
    void rememberClicked();
    void hideForLogin();
    void restoreAfterFailure();
    void updateCapsLockWarning();

    LoginService &m_service;
    Common::Dialogs &m_dialogs;
    QPointer<TTerminalKayit> m_registration;
    QString m_makerPage;
    QPixmap m_header;
    bool m_returning = false; // shown again after a failed login: keep what was typed

    QLabel *m_headerLabel = nullptr;
    QLineEdit *m_code = nullptr;
    QLineEdit *m_password = nullptr;
    QButtonGroup *m_users = nullptr;
    QCheckBox *m_remember = nullptr;
    QCheckBox *m_representative = nullptr;
    QPushButton *m_login = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_newUser = nullptr;
    QLabel *m_logo = nullptr;
    QLabel *m_capsWarning = nullptr;
    Platform::ICapsLock *m_keys;
};

} // namespace App
