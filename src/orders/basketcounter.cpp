/*
 * Runs the count query on a dataset the data module owns, so each call replaces that dataset's
 * statement and rows. The caption is built separately from a number the caller already has.
 */
#include "basketcounter.h"

#include "orderconstants.h"

#include "common/dialogs.h"
#include "data/errorreport.h"
#include "data/logincontext.h"
#include "data/tdm.h"

using namespace Qt::StringLiterals;

namespace Orders {

BasketCounter::BasketCounter(Common::Dialogs &dialogs, Data::TDM &dm)
    : m_dialogs(dialogs)
    , m_dm(dm)
{}

std::optional<int> BasketCounter::count()
{
    // Without a customer the shared dataset is left as it was, and nothing is counted.
    const std::optional<int> customerId = Data::currentCustomerId(m_dm);
    if (!customerId)
        return std::nullopt;

    Data::Dataset &basketCount = *m_dm.BasketCount;
    basketCount.close();
    basketCount.setSql(BasketCountQuery);
    basketCount.setParam(u"PAR"_s, *customerId);
    if (!Data::openOrReport(basketCount, m_dialogs))
        return std::nullopt;
    return basketCount.field(0).toInt();
}

QString BasketCounter::caption(int count)
{
    return u"Sepetim("_s + QString::number(count) + u")"_s;
}

} // namespace Orders
