#pragma once

#include <QLocale>
#include <QString>

#include <memory>

namespace Common {
class Dialogs;
}
namespace Data {
class Dataset;
class TDM;
} // namespace Data

namespace Account {

// The sales representative's look-up of a customer in VW_CARI_KART: the last result (carisorgu)
// is kept between openings of the window, and its current row is the choice.
class CustomerSelection
{
public:
    CustomerSelection(Common::Dialogs &dialogs, Data::TDM &dm);
    ~CustomerSelection();

    Data::Dataset &result() const; // carisorgu

    // Customers whose code or name contains the text; an empty text lists them all. A database
    // error is shown and the result is left empty (false).
    bool search(const QString &text);
    // A search ran and found someone: choosing is possible.
    bool hasChoice() const;
    // Makes a row of the result the current one and the choice; a row it does not hold (none
    // focused) leaves nobody chosen. True when a customer is chosen.
    bool choose(int row);
    // KODU of the chosen row; empty when nobody is chosen.
    QString chosenCode() const;

    // What a key typed in the search box inserts: i becomes İ and ı becomes I whatever the
    // locale, every other character the first character of its upper-case form.
    static QString upperTyped(const QString &typed);

private:
    Common::Dialogs &m_dialogs;
    const std::unique_ptr<Data::Dataset> m_result;
    bool m_chosen = false;
};

} // namespace Account
