#pragma once

#include <QString>

namespace Shell {

// What the sign-in steps ask of the main window. TB2BMain implements it; tests use a recording one.
class IMainShell
{
public:
    virtual ~IMainShell() = default;

    virtual void setShellCaption(const QString &caption) = 0;
    virtual void showShell() = 0;
    // Clicks "Ürün Arama": the product search opens in the work area.
    virtual void openProductSearch() = 0;
    // The whole toolbar button row, "Çıkış" included.
    virtual void setButtonRowEnabled(bool enabled) = 0;
    virtual void setSuggestionsEnabled(bool enabled) = 0;
    // The "Cari Seçimi" button marks the sales-representative mode.
    virtual void setCustomerSelectionVisible(bool visible) = 0;
    virtual bool isCustomerSelectionVisible() const = 0;
    // The three status bar panels.
    virtual void setStatusTexts(const QString &code, const QString &name, const QString &balance) = 0;
    // Starts the one-shot basket counter refresh.
    virtual void startBasketCounter() = 0;
    // Shows the banner window.
    virtual void showBanner() = 0;
};

} // namespace Shell
