/*
 * Simulates trading for one customer after another, from an opening debit up to the day before
 * m_today, and separately writes five bank accounts. Invoices and their lines go to the database
 * at once, because a posting needs the invoice id, while ledger movements gather in a list in
 * memory. When a customer's simulation ends, openYear() adds the year change to that list, then
 * writePostings() sorts, writes and empties it. The running balance ties the steps together:
 * invoices raise it, returns and payments lower it, and payments are sized from it.
 */
#include "demobuilder_p.h"

#include "democredentials.h"

#include <algorithm>

using namespace Qt::StringLiterals;

// The customers' ledger: a carry-over, invoices with lines, returns with lines, and payments in
// cash, by transfer, by card and by cheque, kept in step with the invoices; the year opened on
// the carry-over date for whoever has earlier movements; and the distributor's bank accounts.

namespace DevDb {

// Reads m_customers, m_products and m_repIds, so these must be filled first. The draws follow one
// fixed sequence: adding, removing or moving a call to between(), chance() or pick() changes the
// data drawn after it, even with the same seed. Returns false at the first write that fails.
bool DemoGenerator::Builder::ledger()
{
    // Everything is in the local currency, at the main branch and depot.
    RowInsert movement(m_db,
                       u"CARI_HAREKET"_s,
                       {u"OWN_BOLUMID"_s,
                        u"OWNERID"_s,
                        u"FISTIPI"_s,
                        u"CARIID"_s,
                        u"CARIADI"_s,
                        u"EVRAKNO"_s,
                        u"ISLEMTIPI"_s,
                        u"ISLEMTARIHI"_s,
                        u"VADETARIHI"_s,
                        u"TUTAR"_s,
                        u"DOVIZID"_s,
                        u"KUR_YEREL"_s,
                        u"YEREL_TUTAR"_s,
                        u"KUR_RAPOR"_s,
                        u"IZAH"_s,
                        u"SUBEID"_s,
                        u"YETKIKODID"_s,
                        u"PLASIYERID"_s});
    // These values are the same for all movements and are set once. writePostings() sets only the
    // remaining columns and relies on these keeping their values from one execute() to the next.
    movement.set(u"DOVIZID"_s, LocalCurrency);
    movement.set(u"KUR_YEREL"_s, 1);
    movement.set(u"KUR_RAPOR"_s, 1);
    movement.set(u"SUBEID"_s, 1);
    movement.set(u"YETKIKODID"_s, -1);
    RowInsert line(m_db,
                   u"STK_FIS_HAR"_s,
                   {u"BOLUMID"_s,
                    u"FISTIP"_s,
                    u"FATFISID"_s,
                    u"CARIID"_s,
                    u"KARTID"_s,
                    u"SIRANO"_s,
                    u"TARIH"_s,
                    u"DEPOID"_s,
                    u"MIKTAR"_s,
                    u"BIRIMID"_s,
                    u"FIYAT"_s,
                    u"BRUTTUTAR"_s,
                    u"ISKONTOTUTARI"_s,
                    u"TUTAR"_s,
                    u"KDVORANI"_s,
                    u"KDVTUTARI"_s,
                    u"DOVIZID"_s});
    // Set once for sales and return lines alike; writeLine() fills in the other columns for each
    // row.
    line.set(u"BOLUMID"_s, Section::Invoice);
    line.set(u"DEPOID"_s, MainDepot);
    line.set(u"DOVIZID"_s, LocalCurrency);
    // Both counters live outside the customer loop, so document numbers do not repeat between
    // customers. They do not restart with a new year either: only the year inside the number
    // changes. Invoices and returns draw from the same counter.
    int invoiceNumber = 0;
    int receiptNumber = 0;
    // A customer's movements are kept until his ledger is complete and then written in the order
    // of their dates, so that the ledger's keys follow the dates as an ERP's entries do.
    // Where a movement stands among those of its day: a year's opening first, its closing last.
    enum class DayPlace { Opening, Any, Closing };
    // A movement held in memory. The side is told by debit, not by the sign of amount. ownerId is
    // the FATURA row behind an invoice or return, and 0 for the other movements. No customer is
    // stored here, so the list may hold the movements of only one customer at a time.
    struct Posting
    {
        int section;
        int ownerId;
        int kind;
        QString document;
        bool debit;
        QDate date;
        QDate due;
        double amount;
        QString text;
        DayPlace place = DayPlace::Any;
    };
    QList<Posting> postings;
    // Appends to the list and writes nothing, so true is its only result; it lets a posting stand
    // in the same conditions as real writes. The customer argument is not used, since
    // writePostings() supplies the customer. The place stays DayPlace::Any unless the caller
    // changes it afterwards.
    auto post = [&](int section,
                    int ownerId,
                    int kind,
                    const Customer &,
                    const QString &document,
                    bool debit,
                    const QDate &date,
                    const QDate &due,
                    double amount,
                    const QString &text) {
        postings << Posting{section, ownerId, kind, document, debit, date, due, amount, text};
        return true;
    };
    // The year as an ERP opens it on the carry-over date: the balance of the earlier movements
    // closed on the day before and carried into the year by one "Cari Devir" movement, so a
    // statement from the carry-over date adds up from its own rows and the ledger's total stays
    // what the movements make it.
    auto openYear = [&] {
        double earlier = 0;
        bool any = false;
        // Sums what the customer owed at the end of the day before m_carryOver: an opening debit
        // of 10000, an invoice of 3000 and a payment of 4000 give 9000. A movement dated on
        // m_carryOver itself already belongs to the new year. The closing and opening are appended
        // only after this loop, as the closing has an earlier date too and would cancel the sum.
        for (const Posting &p : std::as_const(postings)) {
            if (p.date < m_carryOver) {
                earlier += p.debit ? p.amount : -p.amount;
                any = true;
            }
        }
        // A ledger that starts on m_carryOver has its opening there already and needs no second
        // one. The flag is used instead of testing the sum, so earlier movements that happen to
        // cancel out still get their pair, with amounts of 0.
        if (!any)
            return;
        const double carried = round2(earlier);
        const QDate closed = m_carryOver.addDays(-1);
        const QString document = u"DEVİR%1"_s.arg(m_carryOver.year());
        // The closing takes the side opposite to the balance. A carried 9000 is closed by a credit
        // of 9000 and reopened by a debit of 9000; a carried -500 is closed by a debit of 500 and
        // reopened by a credit of 500.
        postings << Posting{Section::LedgerVoucher,
                            0,
                            DocumentKind::CarryOver,
                            document,
                            carried < 0,
                            closed,
                            closed,
                            qAbs(carried),
                            u"DÖNEM SONU DEVİR"_s,
                            DayPlace::Closing};
        // This condition is the exact opposite of the one in the closing, also at zero, so the
        // pair adds nothing to the ledger's total. If one test changes, the other must change with
        // it.
        postings << Posting{Section::LedgerVoucher,
                            0,
                            DocumentKind::CarryOver,
                            document,
                            carried >= 0,
                            m_carryOver,
                            m_carryOver,
                            qAbs(carried),
                            u"ÖNCEKİ YILDAN DEVİR"_s,
                            DayPlace::Opening};
    };
    auto writePostings = [&](const Customer &customer) {
        // The list is not in date order by itself: a payment may fall 20 days after its invoice,
        // while the demo customer's next invoice can come after 4. On equal dates the order of the
        // DayPlace values decides, and the stable sort keeps the rest in the order they were
        // posted.
        std::stable_sort(postings.begin(), postings.end(), [](const Posting &a, const Posting &b) {
            return a.date != b.date ? a.date < b.date : a.place < b.place;
        });
        for (const Posting &p : std::as_const(postings)) {
            movement.set(u"OWN_BOLUMID"_s, p.section);
            movement.set(u"OWNERID"_s, p.ownerId);
            movement.set(u"FISTIPI"_s, p.kind);
            movement.set(u"CARIID"_s, customer.id);
            movement.set(u"CARIADI"_s, customer.name);
            movement.set(u"EVRAKNO"_s, p.document);
            // 0 marks a debit and 1 a credit; the amount columns carry no sign of their own.
            movement.set(u"ISLEMTIPI"_s, p.debit ? 0 : 1);
            movement.set(u"ISLEMTARIHI"_s, p.date.startOfDay());
            movement.set(u"VADETARIHI"_s, p.due.startOfDay());
            movement.set(u"TUTAR"_s, p.amount);
            movement.set(u"YEREL_TUTAR"_s, p.amount);
            movement.set(u"IZAH"_s, p.text.left(75));
            // An even customer id takes the first representative and an odd one the second, so
            // m_repIds needs two entries. The sales invoices use the same rule, which keeps an
            // invoice and its movement with the same representative.
            movement.set(u"PLASIYERID"_s, m_repIds.at(customer.id % 2));
            ++m_summary.ledgerMovements;
            if (!movement.execute())
                return check(movement);
        }
        // Without this the next customer would get these movements again, written under his own
        // id.
        postings.clear();
        return true;
    };

    // One line of an invoice as sold; a return takes some of them back at the same terms.
    struct SoldLine
    {
        // Not owned. The product must stay where it is until the invoice's return has been
        // written, because the return reads it after the loop that sold it has ended.
        const Product *product;
        double quantity;
        double unitPrice;
        double firstRate;
        double secondRate;
    };
    // Sums of the rounded line amounts, so the invoice header agrees with its stored lines. Sales
    // and returns each start with a fresh one.
    struct Totals
    {
        double gross = 0;
        double discount = 0;
        double vat = 0;
        double total() const { return round2(gross - discount + vat); }
    };
    auto writeLine = [&](int kind,
                         int invoiceId,
                         const Customer &customer,
                         const QDate &day,
                         int number,
                         const SoldLine &sold,
                         Totals &totals) {
        // The second rate applies to what the first one leaves. Two pieces at 100.00 with rates 10
        // and 5 give a gross of 200, a first discount of 20 and a second of 9, so 29 in all. The
        // net is 171, and VAT at 20 percent adds 34.20.
        const double lineGross = round2(sold.quantity * sold.unitPrice);
        const double first = lineGross * sold.firstRate / 100.0;
        const double lineDiscount = round2(first + (lineGross - first) * sold.secondRate / 100.0);
        const double net = lineGross - lineDiscount;
        const double lineVat = round2(net * sold.product->vatRate / 100.0);
        line.set(u"FISTIP"_s, kind);
        line.set(u"FATFISID"_s, invoiceId);
        line.set(u"CARIID"_s, customer.id);
        line.set(u"KARTID"_s, sold.product->id);
        line.set(u"SIRANO"_s, number);
        line.set(u"TARIH"_s, day.startOfDay());
        line.set(u"MIKTAR"_s, sold.quantity);
        line.set(u"BIRIMID"_s, sold.product->unitId);
        line.set(u"FIYAT"_s, sold.unitPrice);
        line.set(u"BRUTTUTAR"_s, lineGross);
        line.set(u"ISKONTOTUTARI"_s, lineDiscount);
        line.set(u"TUTAR"_s, net);
        line.set(u"KDVORANI"_s, sold.product->vatRate);
        line.set(u"KDVTUTARI"_s, lineVat);
        if (!line.execute())
            return check(line);
        // Added only after the row has been written, and from the same rounded values that the row
        // holds.
        totals.gross += lineGross;
        totals.discount += lineDiscount;
        totals.vat += lineVat;
        return true;
    };
    // The invoice row is inserted before its lines, which need its id, so its sums can only be
    // filled in by this later update.
    auto writeTotals = [&](int invoiceId, const Totals &totals) {
        return update(u"FATURA"_s,
                      invoiceId,
                      {{u"STOKTOPLAM"_s, round2(totals.gross)},
                       {u"KALEMISKTOPLAM"_s, round2(totals.discount)},
                       {u"ARATOPLAM"_s, round2(totals.gross - totals.discount)},
                       {u"FISKDVTUTARI"_s, round2(totals.vat)},
                       {u"GENELTOPLAM"_s, totals.total()}});
    };

    for (const Customer &customer : m_customers) {
        // This flag gives the demo customer a longer history, closer invoice dates, more frequent
        // returns, no retail invoices and cancellations by number instead of by chance.
        const bool demo = customer.code == QString::fromUtf16(DemoCredentials::CustomerCode);
        // The demo dealer's ledger reaches a full year back, past the ERP's carry-over date, so
        // that a statement from the carry-over date has earlier movements to carry forward.
        const QDate opened = demo ? std::min(m_carryOver, m_today.addYears(-1)) : m_carryOver;
        // The carry-over of the earlier balance.
        const double opening = round2(between(2000.0, 45000.0));
        if (!post(Section::LedgerVoucher,
                  0,
                  DocumentKind::CarryOver,
                  customer,
                  u"DEVİR"_s,
                  true,
                  opened,
                  opened,
                  opening,
                  u"ÖNCEKİ YILDAN DEVİR"_s))
            return false;
        // Must come straight after the post() above, as it changes the newest entry. It keeps the
        // opening ahead of anything else dated the same day.
        postings.last().place = DayPlace::Opening;
        // Follows the postings in the order they are made, not in date order, and is used only to
        // decide whether and how much the customer pays.
        double balance = opening;
        QDate day = opened.addDays(between(2, 9));
        // The strict comparison keeps invoices before today; returns and payments below have the
        // same limit. Only due dates can lie in the future.
        while (day < m_today) {
            // An invoice ...
            const int lines = between(1, 6);
            // The || binds before the ?:, so the demo customer gets the first kind without a draw,
            // and about one in ten invoices of the others is a retail one.
            const int kind = demo || chance(0.9) ? DocumentKind::SalesInvoice
                                                 : DocumentKind::RetailSalesInvoice;
            const QString number = u"AVR%1%2"_s.arg(day.year())
                                       .arg(++invoiceNumber, 6, 10, QChar(u'0'));
            // For the demo customer a number divisible by 9 is cancelled. Returns use up numbers
            // as well, so when a return takes number 18, for example, no invoice is cancelled for
            // it.
            const bool cancelled = demo ? invoiceNumber % 9 == 0 : chance(0.03);
            const int invoiceId = insert(u"FATURA"_s,
                                         {{u"TIP"_s, kind},
                                          {u"FISNO"_s, number},
                                          {u"FISTAR"_s, day.startOfDay()},
                                          {u"FISSAAT"_s, at(day, between(8, 18), between(0, 59))},
                                          {u"CARIID"_s, customer.id},
                                          {u"CARIADI"_s, customer.name},
                                          {u"VADESI"_s, day.addDays(30).startOfDay()},
                                          {u"IPTAL"_s, cancelled ? 1 : 0},
                                          {u"PLASIYERID"_s, m_repIds.at(customer.id % 2)}});
            if (!invoiceId)
                return false;
            QList<SoldLine> sold;
            Totals totals;
            for (int n = 0; n < lines; ++n) {
                const Product &product = pick(m_products);
                const double quantity = chance(0.75) ? between(1, 2) : between(3, 10);
                const auto [r1, r2] = discounts(product, customer.group);
                // The price is rounded before it is multiplied, so quantity times the stored price
                // gives the stored gross. The rates travel with the line for a possible return.
                sold << SoldLine{&product, quantity, round2(product.listPriceTl), r1, r2};
                if (!writeLine(kind, invoiceId, customer, day, n + 1, sold.last(), totals))
                    return false;
            }
            const double total = totals.total();
            if (!writeTotals(invoiceId, totals))
                return false;
            ++m_summary.invoices;
            // A cancelled invoice keeps its row and lines and counts in the summary, but it makes
            // no movement, leaves the balance alone and cannot have a return. A payment of the
            // older balance may still follow it.
            if (!cancelled) {
                if (!post(Section::Invoice,
                          invoiceId,
                          kind,
                          customer,
                          number,
                          true,
                          day,
                          day.addDays(30),
                          total,
                          u"%1 NOLU FATURA"_s.arg(number)))
                    return false;
                balance += total;
            }
            // ... now and then a return of part of it, with its own lines ...
            const QDate returned = day.addDays(3);
            // The draw stands last, so it is made only when a return is possible at all.
            if (!cancelled && returned < m_today && chance(demo ? 0.25 : 0.08)) {
                const QString returnNumber = u"AVR%1%2"_s.arg(returned.year())
                                                 .arg(++invoiceNumber, 6, 10, QChar(u'0'));
                const int returnId = insert(u"FATURA"_s,
                                            {{u"TIP"_s, DocumentKind::SalesReturnInvoice},
                                             {u"FISNO"_s, returnNumber},
                                             {u"FISTAR"_s, returned.startOfDay()},
                                             {u"CARIID"_s, customer.id},
                                             {u"CARIADI"_s, customer.name},
                                             {u"IPTAL"_s, 0}});
                if (!returnId)
                    return false;
                Totals back;
                // An invoice has at least one line, so the range is never empty. The return takes
                // the first one or two lines, numbered again from 1.
                const int count = between(1, int(std::min<qsizetype>(2, sold.size())));
                for (int n = 0; n < count; ++n) {
                    SoldLine taken = sold.at(n);
                    // Limited by the quantity sold, and an invoice has at most one return, so no
                    // more comes back than went out.
                    taken.quantity = between(1, int(taken.quantity));
                    if (!writeLine(DocumentKind::SalesReturnInvoice,
                                   returnId,
                                   customer,
                                   returned,
                                   n + 1,
                                   taken,
                                   back))
                        return false;
                }
                // Posted as a credit of the same total that the return's row holds, due on the day
                // of the return.
                if (!writeTotals(returnId, back)
                    || !post(Section::Invoice,
                             returnId,
                             DocumentKind::SalesReturnInvoice,
                             customer,
                             returnNumber,
                             false,
                             returned,
                             returned,
                             back.total(),
                             u"%1 NOLU İADE FATURASI"_s.arg(returnNumber)))
                    return false;
                balance -= back.total();
            }
            // ... and the payments that follow.
            const QDate paid = day.addDays(between(5, 20));
            // Small balances are left open. The payment is not tied to one invoice: it is taken
            // from everything owed so far.
            if (paid < m_today && balance > 500 && chance(0.8)) {
                // Pays roughly 30 to 90 percent, so a balance of 10000 brings in between 3000 and
                // 9000 and never turns into a credit.
                const double amount = round2(std::min(balance, balance * between(0.3, 0.9)));
                // Of the ten values four mean cash, and transfer, card and cheque have two each.
                // Only the cheque falls due later than its own date, by 30 to 90 days.
                const int way = between(0, 9);
                const QString receipt = u"TM%1"_s.arg(++receiptNumber, 6, 10, QChar(u'0'));
                bool ok;
                if (way < 4)
                    ok = post(Section::CashReceipt,
                              0,
                              DocumentKind::CollectionReceipt,
                              customer,
                              receipt,
                              false,
                              paid,
                              paid,
                              amount,
                              u"NAKİT TAHSİLAT"_s);
                else if (way < 6)
                    ok = post(Section::BankVoucher,
                              0,
                              DocumentKind::TransferIn,
                              customer,
                              receipt,
                              false,
                              paid,
                              paid,
                              amount,
                              u"HAVALE / EFT"_s);
                else if (way < 8)
                    ok = post(Section::BankVoucher,
                              0,
                              DocumentKind::CardCollection,
                              customer,
                              receipt,
                              false,
                              paid,
                              paid,
                              amount,
                              u"KREDİ KARTI İLE TAHSİLAT"_s);
                else
                    ok = post(Section::Cheque,
                              0,
                              DocumentKind::ChequeIn,
                              customer,
                              receipt,
                              false,
                              paid,
                              paid.addDays(between(30, 90)),
                              amount,
                              u"MÜŞTERİ ÇEKİ"_s);
                if (!ok)
                    return false;
                balance -= amount;
            }
            day = day.addDays(demo ? between(4, 9) : between(7, 25));
        }
        // Has to run when all of the customer's movements are in the list and before
        // writePostings(), which sorts and then empties it.
        openYear();
        if (!writePostings(customer))
            return false;
    }
    return true;
}

// Writes a fixed list of accounts, in which only the account number and the IBAN are made up of
// drawn digits.
bool DemoGenerator::Builder::bankAccounts()
{
    const int yes = grupId(GrupType::BankMarker, u"EVET"_s);
    const int no = grupId(GrupType::BankMarker, u"HAYIR"_s);
    struct Account
    {
        QString bank;
        QString branch;
        QString branchCode;
        int currency;
        int marker;
    };
    const QList<Account> accounts{
        {u"ULUDAĞ BANKASI"_s, u"NİLÜFER TİCARİ"_s, u"0412"_s, 1, yes},
        {u"MARMARA BANK"_s, u"BURSA OSB"_s, u"1187"_s, 1, yes},
        {u"EGE KATILIM BANKASI"_s, u"ÇEKİRGE"_s, u"0309"_s, 1, yes},
        {u"ANADOLU YATIRIM BANKASI"_s, u"BURSA MERKEZ"_s, u"0760"_s, 3, yes},
        {u"BOĞAZİÇİ BANKASI"_s, u"HEYKEL"_s, u"0051"_s, 1, no},
    };
    int webId = 0;
    for (const Account &account : accounts) {
        // Laid out like a Turkish IBAN: TR and 24 digits, in groups of four with two left at the
        // end.
        const QString iban = u"TR%1 0%2 0000 %3 %4 %5 %6"_s.arg(digits(2),
                                                                digits(3),
                                                                digits(4),
                                                                digits(4),
                                                                digits(4),
                                                                digits(2));
        // The counter is raised inside the KOD entry and read again for WEBID. Entries of a braced
        // list are evaluated from left to right, so the first account gets 102.01 and 1; KOD must
        // stay ahead of WEBID.
        if (!insert(u"BANKA_HESAP"_s,
                    {{u"KOD"_s, u"102.%1"_s.arg(++webId, 2, 10, QChar(u'0'))},
                     {u"BANKAADI"_s, account.bank},
                     {u"SUBEADI"_s, account.branch},
                     {u"SUBEKODU"_s, account.branchCode},
                     {u"HESAPNO"_s, digits(8)},
                     {u"IBAN"_s, iban},
                     {u"DOVIZID"_s, account.currency},
                     {u"WEBID"_s, webId},
                     {u"OZELGRUP2"_s, account.marker}}))
            return false;
    }
    return true;
}

} // namespace DevDb
