/*
 * Loads one customer's movements of one product into a dataset of the data module and turns a
 * chosen movement into a quick order. Opening comes first: it remembers the product, and the
 * caption and the reorder list then read the rows it loaded. The dataset belongs to the data
 * module, so whatever else uses it sees the same rows.
 */
#include "producthistory.h"

#include "common/dialogs.h"
#include "data/dataset.h"
#include "data/errorreport.h"
#include "data/logincontext.h"
#include "data/tdm.h"

using namespace Qt::StringLiterals;

namespace Catalogue {

namespace {

// The left joins keep a movement whose invoice or stock card is missing; its FISNO, FISTAR, KOD or
// ADI is then null.
const QString HistoryQuery = QStringLiteral("SELECT\n"
                                            "F.FISNO,\n"
                                            "F.FISTAR,\n"
                                            "S.KOD,\n"
                                            "S.ADI,\n"
                                            "ST.MIKTAR\n"
                                            "FROM STK_FIS_HAR ST\n"
                                            "LEFT JOIN FATURA F ON F.ID=ST.FATFISID\n"
                                            "LEFT JOIN STOK S ON S.ID=ST.KARTID\n"
                                            "WHERE ST.CARIID=:CARIID AND ST.KARTID=:KARTID");

} // namespace

QString originText(HistoryOrigin origin)
{
    switch (origin) {
    case HistoryOrigin::Search:
        return u"SEARCH"_s;
    case HistoryOrigin::Basket:
        return u"SEPET"_s;
    case HistoryOrigin::Deals:
        return u"FIRSAT"_s;
    }
    return {};
}

ProductHistory::ProductHistory(Common::Dialogs &dialogs, Data::TDM &dm)
    : m_dialogs(dialogs)
    , m_dm(dm)
{}

Data::Dataset &ProductHistory::dataset() const
{
    return *m_dm.StokAnaliz;
}

bool ProductHistory::open(int productId)
{
    Data::Dataset &history = dataset();
    const std::optional<int> customer = Data::currentCustomerId(m_dm);
    if (!customer) {
        // Without a customer the history would read as empty rather than unknown.
        history.close();
        m_dialogs.error(u"Cari seçilmeden ürün geçmişi açılamaz."_s);
        return false;
    }
    history.close();
    // Remembered along with the query because the rows carry no product ID, which a reorder needs.
    m_productId = productId;
    history.setSql(HistoryQuery);
    history.setParam(u"CARIID"_s, *customer);
    history.setParam(u"KARTID"_s, productId);
    return Data::openOrReport(history, m_dialogs);
}

QString ProductHistory::caption() const
{
    const Data::Dataset &history = dataset();
    // The first row is enough: the query filters by one KARTID, so each row has the same ADI.
    return history.isEmpty() ? QString() : history.value(0, u"ADI"_s).toString();
}

Orders::QuickOrderList ProductHistory::reorderList(int row) const
{
    const Data::Dataset &history = dataset();
    Orders::QuickOrderList list;
    // Every row is a movement of the product the history was opened for.
    if (history.isOpen() && row >= 0 && row < history.recordCount()) {
        list.entries << Orders::QuickOrderReader::knownProduct(
            1,
            m_productId,
            history.value(row, u"MIKTAR"_s).toDouble(),
            history.value(row, u"KOD"_s).toString());
    }
    // An empty list goes through the same check, so the caller gets a result it can show in either
    // case.
    return Orders::QuickOrderReader::checked(std::move(list));
}

} // namespace Catalogue
