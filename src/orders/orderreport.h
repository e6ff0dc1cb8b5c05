#pragma once

#include "reports/report.h"

#include <QList>

#include <memory>

namespace Reports {
class RowTable;
}

namespace Orders {

// "Sipariş Raporu": the orders (SIPARIS rows) with their lines (SIP_HAR rows with STOKADI) on A4
// portrait, 10 mm margins. The order's amounts and the line numbers are written with two
// decimals and the separators of Turkish ("1.234,50"), whatever the computer's own locale.
class OrderReport
{
public:
    // `lines` holds one table per order, in the order of `orders`.
    static Reports::Report create(std::shared_ptr<const Reports::RowTable> orders,
                                  QList<std::shared_ptr<const Reports::RowTable>> lines);
};

} // namespace Orders
