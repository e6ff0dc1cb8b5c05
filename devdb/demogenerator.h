#pragma once

#include <QDate>
#include <QString>

#include <memory>

struct sqlite3;

namespace Platform {
class IMachineIdentity;
}

namespace DevDb {

// Fills the development ERP with a believable Turkish spare-parts distributor: brands, product
// groups and vehicle models, OEM numbers, TL/EUR/USD list prices with daily exchange rates,
// VAT, three depots with stock, campaign prices, a discount matrix per customer group,
// customers with addresses, users and balances, two sales representatives, bank accounts, a
// ledger with a carry-over, invoices with lines and payments, open orders, a basket,
// advertisements with pictures, a banner, an announcement and delivery methods.
//
// The same seed gives the same data (dates count back from `today`). The demo user of
// DemoCredentials is bound to the computer that builds the database, so it can log in at once.
class DemoGenerator
{
public:
    static constexpr int DefaultProducts = 5000;
    static constexpr quint32 DefaultSeed = 2718;
    static constexpr int CustomerCount = 40;

    struct Options
    {
        int products = DefaultProducts;
        quint32 seed = DefaultSeed;
        QDate today;                                         // invalid: the current date
        const Platform::IMachineIdentity *machine = nullptr; // null: this computer
        bool replaceExisting = false;                        // createDemoDatabase: overwrite
    };

    struct Summary
    {
        int products = 0;
        int customers = 0;
        int users = 0;
        int invoices = 0;
        int ledgerMovements = 0;
        int openOrders = 0;
    };

    DemoGenerator();
    explicit DemoGenerator(const Options &options);
    ~DemoGenerator();
    DemoGenerator(const DemoGenerator &) = delete;
    DemoGenerator &operator=(const DemoGenerator &) = delete;

    // Fills a database whose tables are there and empty, in one transaction. Give it the
    // tables alone (Schema::createTables) and add the search index afterwards: with the index's
    // triggers in place every product costs an index write of its own.
    bool generate(sqlite3 *db, QString *error = nullptr);
    const Summary &summary() const;

    // Binds a dealer's user row to a computer: MAC takes the processor identifier, HDDSERIAL
    // the volume serial. The one place the demo ties a user to a machine.
    static bool bindUserToMachine(sqlite3 *db,
                                  const QString &customerCode,
                                  int userNumber,
                                  const Platform::IMachineIdentity &machine,
                                  QString *error = nullptr);

private:
    class Builder;
    Options m_options;
    Summary m_summary;
};

// Builds a demo ERP file at `path`: schema, data, statistics for the query planner. The file
// appears only when complete; an existing file is replaced only with options.replaceExisting.
bool createDemoDatabase(const QString &path,
                        const DemoGenerator::Options &options = {},
                        QString *error = nullptr,
                        DemoGenerator::Summary *summary = nullptr);

} // namespace DevDb
