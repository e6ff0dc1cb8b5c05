#pragma once

#include "shell/imainshell.h"

#include <QString>
#include <QStringList>

// The main window as the sign-in steps see it: records every call in order and keeps the state
// the calls leave.
class RecordingShell : public Shell::IMainShell
{
public:
    QStringList calls; // "showShell", "setButtonRowEnabled(false)", ...

    QString caption;
    bool shown = false;
    bool productSearchOpen = false;
    bool buttonRowEnabled = true;
    bool suggestionsEnabled = true;
    bool customerSelectionVisible = false;
    QString statusCode;
    QString statusName;
    QString statusBalance;
    int basketCounterStarts = 0;
    int bannersShown = 0;

    void setShellCaption(const QString &text) override;
    void showShell() override;
    void openProductSearch() override;
    void setButtonRowEnabled(bool enabled) override;
    void setSuggestionsEnabled(bool enabled) override;
    void setCustomerSelectionVisible(bool visible) override;
    bool isCustomerSelectionVisible() const override { return customerSelectionVisible; }
    void setStatusTexts(const QString &code, const QString &name, const QString &balance) override;
    void startBasketCounter() override;
    void showBanner() override;
};
