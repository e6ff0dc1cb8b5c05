#pragma once

// Code values of the development ERP that the schema, the stand-in procedures and the demo
// generator share. Values that the client's statements name (sections 12700 and 11200, the
// GRUP types 11 and 1201 and 1018, "KAMPANYA FİYATI") are the system's own; the others are
// this ERP's choice.
namespace DevDb {

// Sections of the ERP (BOLUMID, OWN_BOLUMID) and the document kinds within them (FISTIPI).
namespace Section {
inline constexpr int CustomerCard = 11200; // ADRES.BOLUMID of a customer's addresses
inline constexpr int StockVoucher = 12600;
inline constexpr int Invoice = 12700;
inline constexpr int Cheque = 13050;
inline constexpr int LedgerVoucher = 13100;
inline constexpr int CashReceipt = 13130;
inline constexpr int BankVoucher = 13160;
} // namespace Section

namespace DocumentKind {
inline constexpr int SalesInvoice = 20; // in Section::Invoice, "Yurt İçi Satış Faturası"
inline constexpr int SalesReturnInvoice = 21;
inline constexpr int RetailSalesInvoice = 22;
inline constexpr int CarryOver = 10;         // in Section::LedgerVoucher, "Cari Devir"
inline constexpr int CollectionReceipt = 11; // in Section::CashReceipt, "Tahsilat Makbuzu"
inline constexpr int ChequeIn = 10;          // in Section::Cheque, "Çek Giriş"
inline constexpr int TransferIn = 13;        // in Section::BankVoucher, "Havale Alma"
inline constexpr int CardCollection = 18;    // in Section::BankVoucher, "Kredi Kartıyla Tahsilat"
inline constexpr int SalesOrder = 20;        // SIPARIS.TIP
} // namespace DocumentKind

// Types of the code table GRUP.
namespace GrupType {
inline constexpr int Unit = 10;             // STK_BIRIM.BIRIMID
inline constexpr int Brand = 20;            // STOK.OZELGRUP1, STK_DEPOBILGI.URETICIID
inline constexpr int ProductGroup = 21;     // STOK.OZELGRUP2
inline constexpr int VehicleModel = 22;     // STOK.OZELGRUP3
inline constexpr int DiscountGroup = 28;    // STOK.OZELGRUP8, ISKMATRIS_GRUP.STOKGRUPID
inline constexpr int CustomerGroup = 30;    // CARI.OZELGRUP5, ISKMATRIS_GRUP.CARIGRUPID
inline constexpr int Country = 40;          // ADRES.ULKEID
inline constexpr int City = 41;             // ADRES.SEHIRID
inline constexpr int BankMarker = 50;       // BANKA_HESAP.OZELGRUP2: "EVET" shows it to dealers
inline constexpr int PaymentPlan = 60;      // CARI.ODEMEPLANID
inline constexpr int PriceName = 11;        // STK_FIYAT.ADIID
inline constexpr int DeliveryMethod = 1201; // SIPARIS.OZELGRUP2
inline constexpr int VoucherGroup = 1018;   // CARI_FIS_BRD.OZELGRUP1
} // namespace GrupType

inline constexpr char16_t SalesPriceName[] = u"SATIŞ FİYATI";
inline constexpr char16_t CampaignPriceName[] = u"KAMPANYA FİYATI";

// STK_FIYAT.TIP: the default sales price of a product ('S', exactly one per product, which the
// client's currency lookups rely on) and the campaign price list ('K').
inline constexpr char16_t SalesPriceType[] = u"S";
inline constexpr char16_t CampaignPriceType[] = u"K";

// Depots (STK_AYLIK.DEPOID): the main depot and the two branches of the stock columns.
inline constexpr int MainDepot = 1;
inline constexpr int BranchDepot = 2;
inline constexpr int SecondBranchDepot = 3;

// The local currency (DOVIZ.ID 1) needs no exchange rate.
inline constexpr int LocalCurrency = 1;

} // namespace DevDb
