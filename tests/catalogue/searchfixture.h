#pragma once

#include "data/sharedstatements.h"
#include "support/devdbfixture.h"
#include "support/scripteddialogs.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace SearchTest {

using namespace Qt::StringLiterals;

// The demo dealer logged in on a fresh copy of the small development ERP, under a Turkish
// locale, with an empty search log.
class DealerSearch : public DevDbTest::SmallErp
{
protected:
    void SetUp() override
    {
        SmallErp::SetUp();
        if (HasFatalFailure())
            return;
        logInDemoDealer();
        m_customerId = m_dm.Cari->fieldByName(u"ID"_s).toInt();
        run(u"DELETE FROM B2B_SEARCHLOG"_s);
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    }

    void TearDown() override { QLocale::setDefault(m_previousLocale); }

    // The keywords of the search log, oldest row first.
    QStringList loggedKeywords()
    {
        const Data::ResultSet rows = run(u"SELECT KEYWORD FROM B2B_SEARCHLOG ORDER BY ID"_s);
        QStringList keywords;
        for (int row = 0; row < rows.rowCount(); ++row)
            keywords << rows.at(row, 0).toString();
        return keywords;
    }

    // A log row written as the search writes it, at a moment of the test's choice.
    int addLogRow(const QString &keyword, const QDateTime &moment, int customerId = -1)
    {
        return run(u"INSERT INTO B2B_SEARCHLOG (USERID,KEYWORD,SEARCH_TIME) VALUES (:A,:B, :S) ; "
                   "SELECT SCOPE_IDENTITY()"_s,
                   {{u"A"_s, customerId < 0 ? m_customerId : customerId},
                    {u"B"_s, keyword},
                    {u"S"_s, moment}})
            .at(0, 0)
            .toInt();
    }

    // SUCCESS_CODE of every log row by ID; empty where none was booked.
    QMap<int, QString> bookedCodes()
    {
        const Data::ResultSet rows = run(
            u"SELECT ID, SUCCESS_CODE, SUCCESS_TIME FROM B2B_SEARCHLOG"_s);
        QMap<int, QString> codes;
        for (int row = 0; row < rows.rowCount(); ++row) {
            EXPECT_EQ(rows.at(row, 1).isNull(), rows.at(row, 2).isNull())
                << "code and time go together";
            codes.insert(rows.at(row, 0).toInt(), rows.at(row, 1).toString());
        }
        return codes;
    }

    const QLocale m_previousLocale;
    ScriptedDialogs m_dialogs;
    int m_customerId = 0;
};

} // namespace SearchTest
