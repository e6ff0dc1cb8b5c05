/*
 * Writes sales orders for the customers and two basket rows for the first customer. orders()
 * decides who gets which orders, with what number, age and delivery method, and order() writes one
 * of them: the header first, then the lines that need its id, then the totals back into the
 * header. basket() stands apart and works out its own prices, with VAT included. Customers,
 * products and the discount matrix must be ready before either is called, and a failed write ends
 * the method with false.
 */
#include "demobuilder_p.h"

#include "democredentials.h"

using namespace Qt::StringLiterals;

// Open and dispatched sales orders, with lines priced through the discount matrix, and the
// demo customer's basket.

namespace DevDb {

// Writes one order with one to five lines. An invoiceId or dispatchId of -1 stands for no such
// document. The number matters beyond its text: a number starting with B2B also sets OZELALAN1.
bool DemoGenerator::Builder::order(const Customer &customer,
                                   const QString &number,
                                   const QDate &date,
                                   int deliveryId,
                                   int invoiceId,
                                   int dispatchId,
                                   const QString &note)
{
    // The id is needed by the lines, so the header goes in without its totals. FISSAAT holds only
    // a time of day, placed on the fixed date 1900-01-01; the day of the order is in FISTAR.
    const int orderId
        = insert(u"SIPARIS"_s,
                 {{u"TIP"_s, DocumentKind::SalesOrder},
                  {u"FISNO"_s, number},
                  {u"FISTAR"_s, date.startOfDay()},
                  {u"FISSAAT"_s,
                   QDateTime(QDate(1900, 1, 1), QTime(between(8, 18), between(0, 59)))},
                  {u"KDVDAHIL"_s, 0},
                  {u"KDVDAHILISK"_s, 0},
                  {u"CARIID"_s, customer.id},
                  {u"DOVIZUSETIP"_s, 0},
                  {u"VADESI"_s, date.startOfDay()},
                  {u"OTPLANID"_s, -1},
                  {u"DEPOID"_s, 1},
                  {u"CARIADI"_s, customer.name},
                  {u"OZELGRUP2"_s, deliveryId},
                  {u"OZELALAN1"_s, number.startsWith(u"B2B"_s) ? QVariant(u"B2B"_s) : QVariant()},
                  {u"DOVIZID"_s, 1},
                  {u"SUBEID"_s, 1},
                  {u"YETKIKODID"_s, 1},
                  {u"ODURUMU"_s, 0},
                  {u"FATURAID"_s, invoiceId},
                  {u"IRSALIYEID"_s, dispatchId},
                  {u"NOTLAR"_s, note},
                  {u"KUR_RAPOR"_s, 1.0},
                  {u"PLASIYERID"_s, -1}});
    if (!orderId)
        return false;
    double stockTotal = 0, discountTotal = 0, vatTotal = 0;
    const int lines = between(1, 5);
    for (int n = 0; n < lines; ++n) {
        const Product &product = pick(m_products);
        const double quantity = between(1, 6);
        const auto [r1, r2] = discounts(product, customer.group);
        const double price = product.listPriceTl;
        // Three pieces at 100 with rates 10 and 5: gross 300, first discount 30, second 13.50 from
        // the remaining 270, base 256.50, and at 20 percent VAT 51.30. The line holds the price
        // and gross before VAT, and its values are not rounded.
        const double gross = quantity * price;
        const double d1 = gross * r1 / 100.0;
        const double d2 = (gross - d1) * r2 / 100.0;
        const double base = gross - d1 - d2;
        const double vat = base * product.vatRate / 100.0;
        if (!insert(u"SIP_HAR"_s,
                    {{u"SIRANO"_s, n + 1},
                     {u"FISTIP"_s, DocumentKind::SalesOrder},
                     {u"FISID"_s, orderId},
                     {u"FISTAR"_s, date.startOfDay()},
                     {u"KARTTIPI"_s, u"S"_s},
                     {u"KARTID"_s, product.id},
                     {u"MIKTAR"_s, quantity},
                     {u"BIRIMID"_s, product.unitId},
                     {u"BIRIM1KATSAYI"_s, 1.0},
                     {u"FIYAT"_s, price},
                     {u"DFIYAT"_s, price},
                     {u"DOVIZID"_s, 1},
                     {u"KUR_YEREL"_s, 1.0},
                     {u"KUR_RAPOR"_s, 1.0},
                     {u"TUTAR"_s, gross},
                     {u"DTUTAR"_s, gross},
                     {u"KDVORANI"_s, product.vatRate},
                     {u"KDVMATRAHI"_s, base},
                     {u"KDVTUTARI"_s, vat},
                     {u"ISKONTO1"_s, r1},
                     {u"ISKONTO2"_s, r2},
                     {u"ISKONTO1TUTAR"_s, d1},
                     {u"ISKONTO2TUTAR"_s, d2},
                     {u"VADE_TARIHI"_s, date.startOfDay()},
                     {u"DEPOID"_s, 1},
                     {u"TESLIM_ED_MIKTAR"_s, 0.0},
                     {u"TESLIMEDILDI"_s, 0},
                     {u"PLAN_TESLIM_TAR"_s, date.addDays(1).startOfDay()},
                     {u"SUBEID"_s, 1}}))
            return false;
        // Sums the same unrounded values that went into the row, so header and lines agree.
        stockTotal += gross;
        discountTotal += d1 + d2;
        vatTotal += vat;
    }
    const double subtotal = stockTotal - discountTotal;
    // The lines from the example above would give an ARATOPLAM of 256.50 and a GENELTOPLAM of
    // 307.80. The reporting total equals the local one because KUR_RAPOR is 1.
    return update(u"SIPARIS"_s,
                  orderId,
                  {{u"STOKTOPLAM"_s, stockTotal},
                   {u"HIZMETTOPLAM"_s, 0},
                   {u"KALEMISKTOPLAM"_s, discountTotal},
                   {u"KALEMKDVTOPLAM"_s, vatTotal},
                   {u"ARATOPLAM"_s, subtotal},
                   {u"FISKDVTUTARI"_s, vatTotal},
                   {u"GENELTOPLAM"_s, subtotal + vatTotal},
                   {u"GENELTOPLAM_RAPOR"_s, subtotal + vatTotal}});
}

bool DemoGenerator::Builder::orders()
{
    // Looked up once for all orders. The demo customer's orders use fixed positions in this list,
    // so its order matters; the others pick from it.
    const QList<int> deliveries{grupId(GrupType::DeliveryMethod, u"ANLAŞMALI KARGO"_s),
                                grupId(GrupType::DeliveryMethod, u"KENDİ ARACIMIZLA"_s),
                                grupId(GrupType::DeliveryMethod, u"MÜŞTERİ TESLİM ALACAK"_s)};
    // Shared by all customers, so the SP numbers do not repeat.
    int erpNumber = 0;
    for (const Customer &customer : m_customers) {
        const bool demo = customer.code == QString::fromUtf16(DemoCredentials::CustomerCode);
        if (demo) {
            // The customer id is part of the number, for example B2B-7-0001 for id 7.
            const QString prefix = u"B2B-%1-"_s.arg(customer.id);
            // Two open orders sent from the client, one typed in the ERP, one already dispatched.
            if (!order(customer,
                       prefix + u"0001"_s,
                       m_today.addDays(-12),
                       deliveries.at(0),
                       -1,
                       -1,
                       u"Acil değil, haftaya teslim olabilir.\r\n"_s)
                || !order(customer,
                          prefix + u"0002"_s,
                          m_today.addDays(-3),
                          deliveries.at(1),
                          -1,
                          -1,
                          u""_s)
                || !order(customer,
                          u"SP%1"_s.arg(++erpNumber, 6, 10, QChar(u'0')),
                          m_today.addDays(-1),
                          deliveries.at(2),
                          -1,
                          -1,
                          u"Telefonla alınan sipariş.\r\n"_s)
                || !order(customer,
                          u"SP%1"_s.arg(++erpNumber, 6, 10, QChar(u'0')),
                          m_today.addDays(-20),
                          deliveries.at(0),
                          -1,
                          DispatchedOrderWaybill,
                          u""_s))
                return false;
            // Four orders were written, but the last one carries a waybill id and is not open.
            m_summary.openOrders += 3;
        } else if (chance(0.3)) {
            // About three in ten of the other customers get one open order, dated today or up to
            // 20 days back.
            if (!order(customer,
                       u"SP%1"_s.arg(++erpNumber, 6, 10, QChar(u'0')),
                       m_today.addDays(-between(0, 20)),
                       pick(deliveries),
                       -1,
                       -1,
                       u""_s))
                return false;
            ++m_summary.openOrders;
        }
    }
    return true;
}

// The demo customer's basket: one row marked for ordering, one waiting.
bool DemoGenerator::Builder::basket()
{
    // Relies on the demo customer being first in m_customers, unlike orders(), which finds him by
    // his code. Neither m_customers nor m_products may be empty here.
    const Customer &customer = m_customers.first();
    for (int n = 0; n < 2; ++n) {
        // Fixed positions instead of a draw: 13 and 110 with 5000 products. The remainder keeps
        // the index valid for a shorter list, so 50 products give 13 and 10.
        const Product &product = m_products.at((n * 97 + 13) % m_products.size());
        const auto [r1, r2] = discounts(product, customer.group);
        // Unlike an order line, the basket price includes VAT and both discounts: 100 with 20
        // percent VAT and rates 10 and 5 becomes 102.60. Only the row total is rounded, so two
        // pieces make 205.20.
        const double price = product.listPriceTl * (1 + product.vatRate / 100.0) * (1 - r1 / 100.0)
                             * (1 - r2 / 100.0);
        const double quantity = n + 2;
        const QDateTime when = at(m_today, 9 + n, 15);
        // The two rows differ in their state only by ONAY, which is 1 for the first; BEKLET is 0
        // in both.
        if (!insert(u"TVK_BASKET"_s,
                    {{u"STOKID"_s, product.id},
                     {u"CARIID"_s, customer.id},
                     {u"MIKTAR"_s, quantity},
                     {u"FIYAT"_s, price},
                     {u"TUTAR"_s, round2(price * quantity)},
                     {u"TARIH"_s, m_today.startOfDay()},
                     {u"SAAT"_s, when},
                     {u"ONAY"_s, n == 0 ? 1 : 0},
                     {u"BEKLET"_s, 0},
                     {u"KDVDURUM"_s, 0},
                     {u"ISKONTO1"_s, r1},
                     {u"ISKONTO2"_s, r2},
                     {u"KAMPANYAFIYAT"_s, price},
                     {u"ISKONTOLUFIYAT"_s, price},
                     {u"KDVORAN"_s, product.vatRate}}))
            return false;
    }
    return true;
}

} // namespace DevDb
