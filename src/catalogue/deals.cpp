/*
 * Supplies the campaign price list: it puts one fixed statement on the data module's shared
 * FirsatUrunleri dataset, opens it, and picks row colours from the stock text that the statement
 * produces. The dataset belongs to the data module, so whatever else uses it sees the same rows
 * and the same current row.
 */
#include "deals.h"

#include "data/dataset.h"
#include "data/errorreport.h"
#include "data/tdm.h"

using namespace Qt::StringLiterals;

namespace Catalogue {

Deals::Deals(Common::Dialogs &dialogs, Data::TDM &dm)
    : m_dialogs(dialogs)
    , m_dm(dm)
{}

// The left join on KF finds the campaign price, and the final WHERE drops products without one.
// FIYATI is that price with tax in its own currency, DOVIZLITL the same in local currency: a price
// of 10 at rate 30 with a tax rate of 0 gives 10 and 300. A foreign currency with no recorded rate
// keeps its row, but DOVIZLITL is NULL.
const QString &Deals::query()
{
    // The rate is the latest one recorded for the price's own currency; the local currency
    // (ID 1) needs none.
    static const QString text = QStringLiteral(
        "select\n"
        "distinct\n"
        "TOP 500\n"
        "STOK.KOD,\n"
        "STOK.ID,\n"
        "STOK.ADI,\n"
        "USER_PROGRAM.PROGRAM_ADI,\n"
        "CASE WHEN USER_PROGRAM.PROGRAM_ADI is null then 'RESİM YOK' else 'RESİM VAR' end as "
        "RESIMDURUM,\n"
        "DOVIZ.SEMBOL,\n"
        "DOVIZ.ID AS DOVIZID,\n"
        "CASE WHEN DOVIZ.ID<>1 THEN (KF.FIYAT*KURGIRIS.KURVALUE)*(1+(KDV.ORAN/100)) ELSE "
        "(KF.FIYAT*1)*(1+(KDV.ORAN/100)) END AS DOVIZLITL,\n"
        "STOK.OZELALAN1,\n"
        "STOK.OZELALAN6,\n"
        "CASE WHEN STK_AYLIK.MEVCUT<=0 THEN 'YOK' ELSE 'VAR' END as MIKTAR,\n"
        "G_MARKA.IZAH as MARKA,\n"
        "G_BIRIM.IZAH AS BIRIM,\n"
        "KF.FIYAT*(1+(KDV.ORAN/100)) AS FIYATI,\n"
        "'KAMPANYALI'  as KAMPANYADURUMU,\n"
        "KDV.ORAN\n"
        "from STOK\n"
        "LEFT JOIN KDV on KDV.ID=STOK.KDVID\n"
        "LEFT JOIN DOVIZ ON DOVIZ.ID=(SELECT DOVIZID FROM STK_FIYAT WHERE STK_FIYAT.TIP='S' AND "
        "STK_FIYAT.DEFFIYAT=1 AND STK_FIYAT.STOKID=STOK.ID)\n"
        "LEFT JOIN STK_AYLIK on STK_AYLIK.KARTID=STOK.ID AND STK_AYLIK.AY=0 and STK_AYLIK.YIL=0 "
        "AND STK_AYLIK.DEPOID=1\n"
        "LEFT JOIN GRUP as G_MARKA on G_MARKA.ID IN (SELECT DISTINCT URETICIID FROM STK_DEPOBILGI "
        "WHERE STK_DEPOBILGI.STOKID=STOK.ID)\n"
        "LEFT JOIN KURGIRIS ON KURGIRIS.DOVIZID=DOVIZ.ID AND KURGIRIS.TARIH=(SELECT MAX(K.TARIH) "
        "FROM KURGIRIS K WHERE K.DOVIZID=DOVIZ.ID)\n"
        "LEFT JOIN GRUP AS G_BIRIM on G_BIRIM.ID=(SELECT BIRIMID FROM STK_BIRIM WHERE "
        "STK_BIRIM.STOKID=STOK.ID AND STK_BIRIM.SIRANO=0)\n"
        "LEFT JOIN USER_PROGRAM on USER_PROGRAM.RECORDID=STOK.ID AND USER_PROGRAM.PARAMETRE=1\n"
        "LEFT JOIN STK_FIYAT KF ON KF.STOKID=STOK.ID AND KF.DEFFIYAT=1 AND KF.ADIID=(SELECT ID "
        "FROM GRUP WHERE TIP=11 AND IZAH='KAMPANYA FİYATI') AND KF.KDVDAHIL=0\n"
        "WHERE KF.FIYAT IS NOT NULL");
    return text;
}

Data::Dataset &Deals::dataset() const
{
    return *m_dm.FirsatUrunleri;
}

bool Deals::open()
{
    Data::Dataset &deals = dataset();
    // Closed first so that opening runs the query again instead of keeping the rows of an earlier
    // showing.
    deals.close();
    deals.setSql(query());
    return Data::openOrReport(deals, m_dialogs);
}

// The texts must match the literals of the MIKTAR column in query() exactly, capitals included.
// Any other text returns default QColor values, which are invalid.
Deals::RowColours Deals::coloursFor(const QString &stockState)
{
    if (stockState == u"VAR"_s)
        return {QColor(255, 250, 205), Qt::black};
    if (stockState == u"YOK"_s)
        return {QColor(233, 150, 122), Qt::black};
    return {};
}

} // namespace Catalogue
