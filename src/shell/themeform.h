#pragma once

#include <QDialog>

#include <functional>

class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace Shell {

class IThemeStore;

// "Tema Seçimi": a double-click tries a theme on the whole program, "Kapat" keeps the selected
// one for the next start, "Şifre Değiştir" leads to the password change.
class TThemeForm : public QDialog
{
    Q_OBJECT
public:
    explicit TThemeForm(IThemeStore &themeStore,
                        std::function<void()> openPasswordChange = {},
                        QWidget *parent = nullptr);

    void setPasswordChange(std::function<void()> openPasswordChange);

    QListWidget *list() const { return m_list; }
    // The name selected in the list; empty when none is.
    QString selectedName() const;
    // The list's entry for a stored name, shown by its Turkish caption; null when none is.
    QListWidgetItem *item(const QString &name) const;

public Q_SLOTS:
    void applySelected();
    // "Kapat"
    void storeAndClose();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void selectStoredTheme();

    IThemeStore &m_themeStore;
    std::function<void()> m_openPasswordChange;
    QListWidget *m_list = nullptr;
};

} // namespace Shell
