#pragma once

#include <QString>

#include <optional>

namespace Common {
class Dialogs;
}
namespace Data {
class TDM;
}

namespace Orders {

// The basket button's counter: how many basket rows the current customer has.
class BasketCounter
{
public:
    BasketCounter(Common::Dialogs &dialogs, Data::TDM &dm);

    // Counts on the data module's BasketCount for the customer of its Cari row. No value when
    // there is no current customer or the count fails; a failure is shown in the error box.
    std::optional<int> count();

    // "Sepetim(" + count + ")", also for an empty basket.
    static QString caption(int count);

private:
    Common::Dialogs &m_dialogs;
    Data::TDM &m_dm;
};

} // namespace Orders
