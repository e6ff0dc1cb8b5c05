#pragma once

#include <QString>

#include <optional>

class QDialog;
class QWidget;

namespace Shell {

class TFBanner;

// What the main window opens from its toolbar. The program, the one place that knows every
// feature, makes the windows; the main window knows them only as widgets and hosts them.
class IShellWindows
{
public:
    // The windows embedded in the work area.
    enum class Page { Search, Deals, Basket, Statement, MyOrders };
    static constexpr int PageCount = int(Page::MyOrders) + 1;
    // The modal windows behind the toolbar.
    enum class Dialog { BankAccounts, Suggestions, About, Themes };

    virtual ~IShellWindows() = default;

    // A new page, without a parent, made at each opening; the main window owns it from then on.
    // nullptr when the program offers none.
    virtual QWidget *createPage(Page page) = 0;
    // The page has been placed in the work area and shown.
    virtual void pageShown(Page page, QWidget *window) = 0;
    // A modal window, made once and shown again at each click; nullptr when none is offered.
    virtual QDialog *dialog(Dialog which) = 0;
    // The banner window shown once after login; nullptr when none is offered.
    virtual TFBanner *banner() = 0;
    // Counts the current customer's basket rows: the basket button's caption, none when there
    // is no customer or the count failed (that was shown).
    virtual std::optional<QString> countBasket() = 0;
    // "Cari Seçimi" and "SANAL POS": whole steps of their own.
    virtual void selectCustomer() = 0;
    virtual void startVirtualPos() = 0;
};

} // namespace Shell
