/*
 * Stands in for the main window by noting what it is told instead of drawing anything. Each call
 * updates a public field or counter and appends a line to one shared list, so a test can check
 * both the final state and the order of the calls.
 */
#include "recordingshell.h"

using namespace Qt::StringLiterals;

namespace {

QString flag(bool on)
{
    return on ? u"true"_s : u"false"_s;
}

} // namespace

void RecordingShell::setShellCaption(const QString &text)
{
    caption = text;
    calls << u"setShellCaption(%1)"_s.arg(text);
}

void RecordingShell::showShell()
{
    shown = true;
    calls << u"showShell"_s;
}

void RecordingShell::openProductSearch()
{
    productSearchOpen = true;
    calls << u"openProductSearch"_s;
}

void RecordingShell::setButtonRowEnabled(bool enabled)
{
    buttonRowEnabled = enabled;
    calls << u"setButtonRowEnabled(%1)"_s.arg(flag(enabled));
}

void RecordingShell::setSuggestionsEnabled(bool enabled)
{
    suggestionsEnabled = enabled;
    calls << u"setSuggestionsEnabled(%1)"_s.arg(flag(enabled));
}

void RecordingShell::setCustomerSelectionVisible(bool visible)
{
    customerSelectionVisible = visible;
    calls << u"setCustomerSelectionVisible(%1)"_s.arg(flag(visible));
}

void RecordingShell::setStatusTexts(const QString &code, const QString &name, const QString &balance)
{
    statusCode = code;
    statusName = name;
    statusBalance = balance;
    // The entry leaves out the three texts, so a test has to read them from the status fields.
    calls << u"setStatusTexts"_s;
}

void RecordingShell::startBasketCounter()
{
    ++basketCounterStarts;
    calls << u"startBasketCounter"_s;
}

void RecordingShell::showBanner()
{
    ++bannersShown;
    calls << u"showBanner"_s;
}
