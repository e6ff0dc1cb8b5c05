#include "producthistory.h"

#include "common/dialogs.h"
#include "data/dataset.h"
#include "data/errorreport.h"
#include "data/tdm.h"

using namespace Qt::StringLiterals;

namespace Catalogue {

namespace {

const QString HistoryQuery = QStringLiteral(
    "SELECT\n"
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
{
}

Data::Dataset &ProductHistory::dataset() const
{
    return *m_dm.StokAnaliz;
}

bool ProductHistory::open(int productId)
{
    Data::Dataset &history = dataset();
    history.close();
    history.setSql(HistoryQuery);
    // The customer is the login context's CARI row; its ID is the row's first column.
    history.setParam(u"CARIID"_s, m_dm.Cari->isOpen() ? m_dm.Cari->field(0).toInt() : 0);
    history.setParam(u"KARTID"_s, productId);
    return Data::openOrReport(history, m_dialogs);
}

QString ProductHistory::caption() const
{
    const Data::Dataset &history = dataset();
    return history.isEmpty() ? QString() : history.value(0, u"ADI"_s).toString();
}

} // namespace Catalogue
