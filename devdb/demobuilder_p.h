#pragma once

// The demo generator's builder, shared by the files that fill the ERP family by family.

#include "demogenerator.h"
#include "demovocabulary.h"
#include "devdbconstants.h"
#include "rowinsert.h"
#include "sqlstatement.h"

#include <QDateTime>
#include <QHash>
#include <QRandomGenerator>

#include <cmath>
#include <map>

struct sqlite3;

namespace DevDb {

class DemoGenerator::Builder
{
public:
    struct Product
    {
        int id;
        QString code;
        QString name;
        QString brand;
        double listPriceTl;     // default sales price without VAT, in TL at the latest rate
        double campaignPriceTl; // the campaign price likewise (the list price when there is none)
        double vatRate;
        int discountGroup; // 0-based
        int unitId;
        bool campaign;
        bool picture;
    };

    struct Customer
    {
        int id;
        QString code;
        QString name;
        int group; // 0-based customer group
    };

    Builder(sqlite3 *db, const Options &options, Summary &summary);

    // Every family in turn, in one transaction the caller holds.
    bool run();
    const QString &error() const { return m_error; }

private:
    // --- helpers (demogenerator.cpp) -----------------------------------------------------------

    // Inserts one row, its values by column name, and gives its key (0 on failure, with the
    // error kept).
    int insert(const QString &table, const Row &row);
    // Sets columns of the row with the given ID.
    bool update(const QString &table, int id, const Row &values);
    // Keeps the statement's error, if any; true when there is none.
    bool check(const RowInsert &statement);

    int between(int low, int high) { return int(m_rng.bounded(low, high + 1)); }
    double between(double low, double high) { return low + m_rng.generateDouble() * (high - low); }
    bool chance(double probability) { return m_rng.generateDouble() < probability; }
    template<typename T>
    const T &pick(const QList<T> &list)
    {
        return list.at(int(m_rng.bounded(int(list.size()))));
    }

    QString digits(int count);
    QString fromPattern(const QString &pattern); // '#' a digit, 'A' a letter
    QString ean13();
    QString hex(int count);
    QString personName();
    static double round2(double value) { return std::round(value * 100.0) / 100.0; }
    static QDateTime at(const QDate &date, int hour, int minute)
    {
        return {date, QTime(hour, minute)};
    }

    // A row of the ERP's code table GRUP, remembered by type and name.
    int grup(int type, const QString &name, const QString &code = {});
    int grupId(int type, const QString &name) const { return m_groups.value(type).value(name); }
    // The currency's rate on a day: the latest one entered up to that day.
    double rateOn(int currency, const QDate &date) const;
    // The two discount rates of the matrix for a product and a customer group.
    std::pair<double, double> discounts(const Product &product, int customerGroup) const;

    // --- democatalogue.cpp: the distributor, code tables, rates, products and pictures

    bool company();
    bool codes();
    // Daily rates of USD and EUR from a little before the carry-over to today.
    bool rates();
    bool catalogue();
    QString sideText(Sides sides);
    // The files behind the product pictures: one catalogue picture per product group.
    bool pictures();

    // --- demoledger.cpp: the customers' ledger and the bank accounts

    bool ledger();
    bool bankAccounts();

    // --- demoorders.cpp: orders and the basket

    bool order(const Customer &customer,
               const QString &number,
               const QDate &date,
               int deliveryId,
               int invoiceId,
               int dispatchId,
               const QString &note);
    bool orders();
    // The demo customer's basket: one row marked for ordering, one waiting.
    bool basket();

    // --- demousers.cpp: sales representatives, customers, dealer users and the notices

    bool salesReps();
    bool customers();
    bool users(int customerId, bool demo);
    bool bindDemoUser();
    bool notices();

    sqlite3 *m_db;
    const Options &m_options;
    Summary &m_summary;
    QRandomGenerator m_rng;
    QDate m_today;
    QDate m_carryOver;
    QString m_error;
    QHash<int, QHash<QString, int>> m_groups;
    std::map<int, std::map<QDate, double>> m_rates;
    int m_unitIds[3] = {};
    QList<int> m_repIds;
    QList<Product> m_products;
    QList<Customer> m_customers;
};

} // namespace DevDb
