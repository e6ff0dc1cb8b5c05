#pragma once

#include <QString>
#include <QVariant>

#include <optional>

namespace Data {

class Dataset;
class TDM;

// The login context as the data module holds it: the current customer's CARI row (`Cari`) and
// the dealer's user row (`UserLogin`, not opened for a sales representative). A statement that
// needs the customer or the user asks here and does not run without one: a missing context is
// never bound as NULL or 0.
std::optional<int> currentCustomerId(const TDM &dm);
// OZELGRUP5: the customer group of the discount matrix; null without a customer.
QVariant currentCustomerGroup(const TDM &dm);
// ADISOYADI of the dealer's user row; none for a representative or before a login.
std::optional<QString> currentUserName(const TDM &dm);

// Closes a dataset and sets it to the CARI row of a customer code (no row when the code names no
// customer); the caller opens it.
void selectCustomerByCode(Dataset &cari, const QString &code);

} // namespace Data
