#pragma once

#include <QString>

// Statements that several windows run on the shared datasets; one text each, so every window
// reopens a dataset with exactly the same statement.
namespace Data::Statements {

// The current customer's CARI row (login, registration, customer choice).
inline const QString CustomerByCode = QStringLiteral("Select * from CARI where KOD=:CODE");

// The customer's running balance in CARI_AYLIK; TOTAL is calculated by the data module.
inline const QString RunningBalance = QStringLiteral(
    "SELECT * FROM CARI_AYLIK WHERE AY=0 AND YIL=0 AND KARTID=:CARIID");

// The basket query: the customer's basket rows with VAT and discount columns.
// CID = the customer's ID, CGI = its OZELGRUP5 (the customer group of the discount matrix).
inline const QString BasketQuery = QStringLiteral(
    "SELECT DISTINCT\n"
    " TVK_BASKET.ID,\n"
    "TVK_BASKET.STOKID,\n"
    "TVK_BASKET.CARIID,\n"
    "TVK_BASKET.MIKTAR,\n"
    "TVK_BASKET.FIYAT,\n"
    "(TVK_BASKET.FIYAT/(1+(KDV.ORAN/100))) AS KDVSIZFIYAT,\n"
    "TVK_BASKET.TARIH,\n"
    "TVK_BASKET.SAAT,\n"
    "TVK_BASKET.BEKLET,\n"
    "TVK_BASKET.ONAY,\n"
    "TVK_BASKET.TUTAR,\n"
    "KDV.ORAN,\n"
    "STOK.KOD AS KODU,STOK.ADI AS STOKADI,\n"
    "TVK_BASKET.FIYAT/(1+(KDV.ORAN/100))*TVK_BASKET.MIKTAR AS STOKTOPLAM,\n"
    "COALESCE(I.ISKONTO1,0) AS ISKONTO1,\n"
    "COALESCE(I.ISKONTO2,0) AS ISKONTO2,\n"
    "(((TVK_BASKET.FIYAT/(1+(KDV.ORAN/100)))*COALESCE(I.ISKONTO1,0)/100))*TVK_BASKET.MIKTAR AS "
    "ISK1TOPLAM,\n"
    "((TVK_BASKET.FIYAT/(1+(KDV.ORAN/100)))-(((TVK_BASKET.FIYAT/(1+(KDV.ORAN/"
    "100)))*COALESCE(I.ISKONTO1,0)/100)))*(COALESCE(I.ISKONTO2,0)/100)*TVK_BASKET.MIKTAR AS "
    "ISK2TOPLAM,\n"
    "(TVK_BASKET.FIYAT-(TVK_BASKET.FIYAT/(1+(KDV.ORAN/100))))*TVK_BASKET.MIKTAR AS KDVTOPLAM\n"
    "FROM TVK_BASKET\n"
    "LEFT JOIN STOK on STOK.ID=TVK_BASKET.STOKID\n"
    "LEFT JOIN STK_FIYAT F ON F.STOKID=STOK.ID AND F.KDVDAHIL=1 AND F.DEFFIYAT=1\n"
    "LEFT JOIN ISKMATRIS_GRUP I ON I.STOKGRUPID=STOK.OZELGRUP8 AND I.CARIGRUPID=:CGI\n"
    "LEFT JOIN KDV ON KDV.ID=STOK.KDVID\n"
    "WHERE TVK_BASKET.CARIID=:CID");

} // namespace Data::Statements
