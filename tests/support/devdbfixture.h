#pragma once

#include "support/fixedmachineidentity.h"
#include <data/sharedstatements.h>
#include <data/tdm.h>
#include <devdb/demogenerator.h>
#include <devdb/embeddedprocedures.h>

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace DevDbTest {

using namespace Qt::StringLiterals;

// The computer the test ERP's demo user is bound to, and the day it is built on.
inline const Platform::FixedMachineIdentity &testMachine()
{
    static const Platform::FixedMachineIdentity machine(u"BFEBFBFF000906EA"_s, u"5A3C19D2"_s);
    return machine;
}

inline QDate testToday()
{
    return QDate(2024, 6, 14);
}

inline DevDb::DemoGenerator::Options smallErpOptions()
{
    DevDb::DemoGenerator::Options options;
    options.products = 300;
    options.today = testToday();
    options.machine = &testMachine();
    return options;
}

// One small demo ERP per test program, built once; every test works on its own copy.
inline QString pristineErp()
{
    static QTemporaryDir dir;
    static const QString file = [] {
        const QString path = dir.filePath(u"pristine.sqlite"_s);
        QString error;
        if (!DevDb::createDemoDatabase(path, smallErpOptions(), &error))
            ADD_FAILURE() << "demo ERP not built: " << error.toStdString();
        return path;
    }();
    return file;
}

inline QString sqliteConnectionString(const QString &file)
{
    return u"Provider=SQLOLEDB.1;Persist Security Info=False;Initial Catalog=DEMO;Data Source="_s
           + file + u";Workstation ID=TEST"_s;
}

// A fresh copy of the small demo ERP, opened by a data module with the stand-ins registered.
class SmallErp : public ::testing::Test
{
protected:
    // The demo ERP copied for each test; a fixture that needs a larger one builds its own.
    virtual QString pristineFile() const { return pristineErp(); }

    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_file = m_dir.filePath(u"erp.sqlite"_s);
        ASSERT_TRUE(QFile::copy(pristineFile(), m_file));
        m_dm.setSqliteConnection(sqliteConnectionString(m_file));
        ASSERT_TRUE(m_dm.open()) << m_dm.lastError().text.toStdString();
        DevDb::registerEmbeddedProcedures(m_dm.standIns());
    }

    // Runs a statement of the client's kind (":NAME" parameters) and fails the test on error.
    Data::ResultSet run(const QString &sql, const QList<QPair<QString, QVariant>> &params = {})
    {
        Data::ResultSet result;
        Common::Error error;
        EXPECT_TRUE(m_dm.run(sql, params, result, error)) << error.text.toStdString() << "\n"
                                                          << sql.toStdString();
        return result;
    }

    QVariant scalar(const QString &sql, const QList<QPair<QString, QVariant>> &params = {})
    {
        const Data::ResultSet result = run(sql, params);
        return result.rowCount() > 0 ? result.at(0, 0) : QVariant();
    }

    // The demo dealer's CARI row open in the data module, as after his login.
    void logInDemoDealer()
    {
        m_dm.Cari->close();
        m_dm.Cari->setSql(Data::Statements::CustomerByCode);
        m_dm.Cari->setParam(u"CODE"_s, u"120.01.001"_s);
        ASSERT_TRUE(m_dm.Cari->open()) << m_dm.Cari->lastError().text.toStdString();
        ASSERT_EQ(m_dm.Cari->recordCount(), 1);
    }

    // The demo dealer's first user row open as after his login; its full name.
    QString logInDemoUser()
    {
        Data::Dataset &user = *m_dm.UserLogin;
        user.close();
        user.setSql(u"SELECT * FROM TVK_B2BUSERS WHERE CARIID=:C AND SIRANO=1"_s);
        user.setParam(u"C"_s, demoCustomerId());
        EXPECT_TRUE(user.open()) << user.lastError().text.toStdString();
        return user.fieldByName(u"ADISOYADI"_s).toString();
    }

    int demoCustomerId()
    {
        return scalar(u"SELECT ID FROM CARI WHERE KOD = :K"_s, {{u"K"_s, u"120.01.001"_s}}).toInt();
    }

    QTemporaryDir m_dir;
    QString m_file;
    Data::TDM m_dm;
};

} // namespace DevDbTest
