// The demo distributor: what a dealer and a representative can log in with, and data that adds up.

#include "support/devdbfixture.h"

#include <common/credentialcodec.h>
#include <devdb/democredentials.h>
#include <devdb/sqlstatement.h>

#include <QBuffer>
#include <QCryptographicHash>
#include <QImage>
#include <QImageReader>

using namespace Qt::StringLiterals;
namespace Credentials = DevDb::DemoCredentials;

namespace {

// The base fixture supplies the demo database and the run() and scalar() helpers used below; this
// class adds just the lookup of a login.
class DemoErp : public DevDbTest::SmallErp
{
protected:
    // The dealer login's user statement for a computer.
    Data::ResultSet userRow(const Platform::IMachineIdentity &machine)
    {
        // The result is used as CARIID below, so this relies on scalar() picking the customer's
        // key out of the whole row.
        const QVariant customer = scalar(u"Select * from CARI where KOD=:CODE"_s,
                                         {{u"CODE"_s,
                                           QString::fromUtf16(Credentials::CustomerCode)}});
        // Customer, user number and both machine values must match, and the user must have
        // DURUM=1. A login from another computer therefore finds no row; it is not an error.
        return run(u"SELECT * FROM TVK_B2BUSERS WHERE CARIID=:CAR AND SIRANO=:SR AND MAC=:MAC AND "
                   u"HDDSERIAL=:HDD "
                   "AND DURUM=1"_s,
                   {{u"CAR"_s, customer},
                    {u"SR"_s, Credentials::UserNumber},
                    {u"MAC"_s, machine.processorId()},
                    {u"HDD"_s, machine.volumeSerial()}});
    }
};

TEST_F(DemoErp, DemoDealerLogsInOnTheComputerThatBuiltIt)
{
    const Data::ResultSet user = userRow(DevDbTest::testMachine());
    ASSERT_EQ(user.rowCount(), 1);
    // The table holds the encoded form, so the plain password of the credentials is encoded before
    // the comparison.
    EXPECT_EQ(user.at(0, user.fieldIndex(u"PASSWORD"_s)).toString(),
              Common::CredentialCodec::encode(QString::fromUtf16(Credentials::Password)));
    EXPECT_EQ(user.at(0, user.fieldIndex(u"ADISOYADI"_s)).toString(),
              QString::fromUtf16(Credentials::UserFullName));

    // A second identity with fixed values, different from the one the fixture's database was built
    // for.
    const Platform::FixedMachineIdentity elsewhere(u"0000000000000001"_s, u"00000001"_s);
    EXPECT_EQ(userRow(elsewhere).rowCount(), 0);

    // Binding the user to another computer moves the login there.
    QString error;
    ASSERT_TRUE(
        DevDb::DemoGenerator::bindUserToMachine(m_dm.sqliteHandle(),
                                                QString::fromUtf16(Credentials::CustomerCode),
                                                Credentials::UserNumber,
                                                elsewhere,
                                                &error));
    // Both counts are needed: one row here and none for the old computer show that the user was
    // moved and not copied.
    EXPECT_EQ(userRow(elsewhere).rowCount(), 1);
    EXPECT_EQ(userRow(DevDbTest::testMachine()).rowCount(), 0);
    // No customer has this code. The call must return false, and its message must name the
    // customer code and the user number it looked for.
    EXPECT_FALSE(DevDb::DemoGenerator::bindUserToMachine(m_dm.sqliteHandle(),
                                                         u"999.99.999"_s,
                                                         1,
                                                         elsewhere,
                                                         &error));
    EXPECT_EQ(error, u"999.99.999 carisinin 1 numaralı kullanıcısı bulunamadı."_s);
}

TEST_F(DemoErp, SalesRepresentativeHasThePasswordOfTheCredentials)
{
    // The representative's password is read from OZELALAN5 and compared as it stands, without the
    // encoding used for dealer users.
    const Data::ResultSet rep = run(u"SELECT OZELALAN5 FROM PLASIYER WHERE KOD = :K"_s,
                                    {{u"K"_s, QString::fromUtf16(Credentials::SalesRepCode)}});
    ASSERT_EQ(rep.rowCount(), 1);
    EXPECT_EQ(rep.at(0, 0).toString(), QString::fromUtf16(Credentials::SalesRepPassword));
    // The second representative has none and cannot log in.
    EXPECT_TRUE(scalar(u"SELECT OZELALAN5 FROM PLASIYER WHERE KOD = 'P02'"_s).isNull());
}

TEST_F(DemoErp, RunningTotalsAgreeWithTheLedger)
{
    // Gives one row for each running total, whether it agrees or not. The columns are the key, the
    // stored balance, the balance from the ledger and the balance from the months. A ledger entry
    // with ISLEMTIPI 0 adds and any other subtracts: 100 of type 0 and 40 of another type make 60.
    const Data::ResultSet mismatches = run(
        u"SELECT A.KARTID, A.BORC_TUTAR - A.ALACAK_TUTAR, "
        "(SELECT SUM(CASE WHEN H.ISLEMTIPI = 0 THEN H.YEREL_TUTAR ELSE -H.YEREL_TUTAR END) FROM "
        "CARI_HAREKET H "
        "WHERE H.CARIID = A.KARTID) AS LEDGER, "
        "(SELECT SUM(M.BORC_TUTAR - M.ALACAK_TUTAR) FROM CARI_AYLIK M WHERE M.KARTID = A.KARTID "
        "AND M.AY > 0) AS MONTHS "
        "FROM CARI_AYLIK A WHERE A.AY = 0 AND A.YIL = 0"_s);
    // Without this check, customers who lack a running total would simply be left out of the
    // comparison.
    ASSERT_EQ(mismatches.rowCount(), DevDb::DemoGenerator::CustomerCount);
    for (int row = 0; row < mismatches.rowCount(); ++row) {
        // The tolerance is half of a hundredth: it absorbs the rounding of summed doubles but not
        // a difference of 0.01. A customer without entries has a null sum, which reads as 0 and so
        // agrees only with a zero balance.
        EXPECT_NEAR(mismatches.at(row, 1).toDouble(), mismatches.at(row, 2).toDouble(), 0.005);
        EXPECT_NEAR(mismatches.at(row, 1).toDouble(), mismatches.at(row, 3).toDouble(), 0.005);
    }
}

TEST_F(DemoErp, InvoicesAddUpAndEveryValidOneIsInTheLedgerOnce)
{
    // Columns by position: 0 key, 1 total, 2 cancelled, 3 sum of the lines with tax, 4 number of
    // ledger entries, 5 ledger amount. An entry belongs to an invoice only if both OWN_BOLUMID and
    // OWNERID match.
    const Data::ResultSet invoices = run(
        u"SELECT F.ID, F.GENELTOPLAM, F.IPTAL, "
        "(SELECT SUM(L.TUTAR + L.KDVTUTARI) FROM STK_FIS_HAR L WHERE L.FATFISID = F.ID), "
        "(SELECT COUNT(*) FROM CARI_HAREKET H WHERE H.OWN_BOLUMID = 12700 AND H.OWNERID = F.ID), "
        "(SELECT MAX(H.YEREL_TUTAR) FROM CARI_HAREKET H WHERE H.OWN_BOLUMID = 12700 AND H.OWNERID "
        "= F.ID) "
        "FROM FATURA F WHERE F.TIP IN (20, 22)"_s);
    // Makes sure that the loop below has plenty to check and does not pass on an empty result.
    ASSERT_GT(invoices.rowCount(), 100);
    int cancelled = 0;
    for (int row = 0; row < invoices.rowCount(); ++row) {
        const double total = invoices.at(row, 1).toDouble();
        // Lines and total may differ by one hundredth, for example 118.01 against 118.00; the
        // extra 0.001 allows for the inexactness of doubles.
        EXPECT_NEAR(invoices.at(row, 3).toDouble(), total, 0.011);
        if (invoices.at(row, 2).toInt() == 1) {
            ++cancelled;
            // A cancelled invoice must have no ledger entry at all, or it would still count in the
            // customer's balance.
            EXPECT_EQ(invoices.at(row, 4).toInt(), 0);
        } else {
            EXPECT_EQ(invoices.at(row, 4).toInt(), 1);
            // With exactly one entry, the MAX in the query is simply that entry's amount.
            EXPECT_DOUBLE_EQ(invoices.at(row, 5).toDouble(), total);
        }
    }
    EXPECT_GT(cancelled, 0) << "the demo shows that cancelled invoices stay out of the totals";
}

TEST_F(DemoErp, CatalogueHasOneDefaultSalesPriceAUnitAndThreeDepotsPerProduct)
{
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM STOK"_s).toInt(), DevDbTest::smallErpOptions().products);
    // Counts the products that break at least one of the rules, so the expected result is 0. As
    // each subquery counts rows, a product with no price or unit is caught just like one with two.
    // The last condition demands exactly one producer for all depot records of a product.
    const QString perProduct
        = u"SELECT COUNT(*) FROM STOK S WHERE (SELECT COUNT(*) FROM STK_FIYAT F WHERE F.STOKID = "
          u"S.ID AND F.TIP = 'S' "
          "AND F.DEFFIYAT = 1) <> 1 OR (SELECT COUNT(*) FROM STK_BIRIM B WHERE B.STOKID = S.ID AND "
          "B.SIRANO = 0) <> 1 "
          "OR (SELECT COUNT(*) FROM STK_AYLIK A WHERE A.KARTID = S.ID AND A.AY = 0 AND A.YIL = 0) "
          "<> 3 "
          "OR (SELECT COUNT(DISTINCT URETICIID) FROM STK_DEPOBILGI D WHERE D.STOKID = S.ID) <> 1"_s;
    EXPECT_EQ(scalar(perProduct).toInt(), 0);
    // Lira, dollar and euro prices, and a rate of each foreign currency for the building day.
    EXPECT_EQ(scalar(u"SELECT COUNT(DISTINCT DOVIZID) FROM STK_FIYAT"_s).toInt(), 3);
    // The date is bound as the start of the day, so a rate stored with a later time would not be
    // found.
    EXPECT_EQ(scalar(u"SELECT COUNT(DISTINCT DOVIZID) FROM KURGIRIS WHERE TARIH = :T"_s,
                     {{u"T"_s, DevDbTest::testToday().startOfDay()}})
                  .toInt(),
              2);
    EXPECT_GT(scalar(u"SELECT COUNT(*) FROM STK_FIYAT WHERE TIP = 'K'"_s).toInt(), 0);
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM ISKMATRIS_GRUP"_s).toInt(), 12);
}

TEST_F(DemoErp, DemoCustomerHasOpenOrdersABasketAndAnsweredMessages)
{
    const QVariant customer = demoCustomerId();
    // An order is open while both its invoice and its delivery note are -1, the value for no
    // document.
    EXPECT_EQ(
        scalar(u"SELECT COUNT(*) FROM SIPARIS WHERE CARIID=:CAR AND TIP=20 AND FATURAID=-1 AND IRSALIYEID=-1"_s,
               {{u"CAR"_s, customer}})
            .toInt(),
        3);
    // One further order has a delivery note, so it is not among the three open ones above.
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM SIPARIS WHERE CARIID=:CAR AND IRSALIYEID<>-1"_s,
                     {{u"CAR"_s, customer}})
                  .toInt(),
              1);
    // Every order line must belong to an existing order. This looks at all customers, not just the
    // demo customer.
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM SIP_HAR WHERE FISID NOT IN (SELECT ID FROM SIPARIS)"_s)
                  .toInt(),
              0);
    EXPECT_EQ(scalar(u"Select COUNT(ID) FROM TVK_BASKET WHERE CARIID=:PAR"_s, {{u"PAR"_s, customer}})
                  .toInt(),
              2);
    // Of the two basket rows counted above, one is approved and one is not, so both states appear
    // in the demo.
    EXPECT_EQ(scalar(u"SELECT COUNT(ID) FROM TVK_BASKET WHERE CARIID=:PAR AND ONAY=1"_s,
                     {{u"PAR"_s, customer}})
                  .toInt(),
              1);
    // A user with DURUM=0 exists beside the active one; the login statement, which asks for
    // DURUM=1, never finds him.
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM TVK_B2BUSERS WHERE CARIID=:C AND DURUM=0"_s,
                     {{u"C"_s, customer}})
                  .toInt(),
              1);
}

TEST_F(DemoErp, PicturesAreImagesAndTheColumnAdvertisementsJpegs)
{
    // A query for one picture column, and the format its contents must have.
    struct Pictures
    {
        const char16_t *sql;
        QByteArray format;
    };
    for (const Pictures &p : {Pictures{u"SELECT RESIM FROM IHC_RESIMLER", "png"},
                              Pictures{u"SELECT PIC FROM TVK_PARAMETRE", "jpeg"},
                              Pictures{u"SELECT PICTURE FROM REKLAM_MEDIA", "png"},
                              Pictures{u"SELECT BANNER FROM IHC_BANNER", "png"}}) {
        const Data::ResultSet rows = run(QString::fromUtf16(p.sql));
        // An empty table would otherwise pass without a single picture having been looked at.
        ASSERT_GT(rows.rowCount(), 0) << QString::fromUtf16(p.sql).toStdString();
        for (int row = 0; row < rows.rowCount(); ++row) {
            // QBuffer works on this array and does not copy it, so the array has to outlive both
            // the buffer and the reader.
            QByteArray bytes = rows.at(row, 0).toByteArray();
            QBuffer buffer(&bytes);
            QImageReader reader(&buffer);
            // The format is recognised from the bytes, as there is no file name to go by.
            EXPECT_EQ(reader.format(), p.format) << QString::fromUtf16(p.sql).toStdString();
            // A correct header is not enough; decoding the whole picture also finds truncated
            // data.
            EXPECT_FALSE(reader.read().isNull());
        }
    }
}

// --- building ----------------------------------------------------------------------------------

QByteArray digest(const QString &file)
{
    // Each call uses a module of its own, so one digest leaves no open connection or rows behind
    // for the next.
    Data::TDM dm;
    dm.setSqliteConnection(DevDbTest::sqliteConnectionString(file));
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_TRUE(dm.open());
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // The fixed order by ID is essential, as the hash depends on the sequence of the values.
    // Amounts are formatted with two decimals in SQL, so the digest does not depend on how a
    // double is turned into text.
    for (const QString &sql :
         {u"SELECT KOD || ADI || OZELALAN1 FROM STOK ORDER BY ID"_s,
          u"SELECT KOD || ADI FROM CARI ORDER BY ID"_s,
          u"SELECT printf('%.2f', YEREL_TUTAR) FROM CARI_HAREKET ORDER BY ID"_s}) {
        Data::ResultSet rows;
        Common::Error error;
        EXPECT_TRUE(dm.run(sql, {}, rows, error)) << error.text.toStdString();
        for (const QVariant &value : rows.values)
            hash.addData(value.toString().toUtf8());
    }
    return hash.result();
}

TEST(DemoDatabase, SameSeedGivesTheSameDataAndAnotherSeedOther)
{
    QTemporaryDir dir;
    DevDb::DemoGenerator::Options options = DevDbTest::smallErpOptions();
    options.products = 120;
    QString error;
    ASSERT_TRUE(DevDb::createDemoDatabase(dir.filePath(u"a.sqlite"_s), options, &error))
        << error.toStdString();
    ASSERT_TRUE(DevDb::createDemoDatabase(dir.filePath(u"b.sqlite"_s), options, &error));
    // The seed is the only option that changes before the third build, so a different digest can
    // come only from it.
    options.seed += 1;
    ASSERT_TRUE(DevDb::createDemoDatabase(dir.filePath(u"c.sqlite"_s), options, &error));
    EXPECT_EQ(digest(dir.filePath(u"a.sqlite"_s)), digest(dir.filePath(u"b.sqlite"_s)));
    EXPECT_NE(digest(dir.filePath(u"a.sqlite"_s)), digest(dir.filePath(u"c.sqlite"_s)));
}

TEST(DemoDatabase, ExistingFileIsReplacedOnlyWhenAskedAndNoHalfBuiltFileIsLeft)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"erp.sqlite"_s);
    {
        // The inner scope closes the file, and so writes its contents out, before the generator
        // looks at it.
        QFile existing(file);
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.write("not a database");
    }
    DevDb::DemoGenerator::Options options = DevDbTest::smallErpOptions();
    options.products = 50;
    QString error;
    // replaceExisting is not set yet, so the build is refused. The message must point the user to
    // --force, and the old contents must still be there afterwards.
    EXPECT_FALSE(DevDb::createDemoDatabase(file, options, &error));
    EXPECT_TRUE(error.contains(u"--force"_s)) << error.toStdString();
    QFile untouched(file);
    ASSERT_TRUE(untouched.open(QIODevice::ReadOnly));
    EXPECT_EQ(untouched.readAll(), QByteArray("not a database"));
    // Closed before the next build replaces the file; Windows does not let a file be replaced
    // while it is held open like this.
    untouched.close();

    options.replaceExisting = true;
    DevDb::DemoGenerator::Summary summary;
    ASSERT_TRUE(DevDb::createDemoDatabase(file, options, &error, &summary)) << error.toStdString();
    EXPECT_EQ(summary.products, 50);
    EXPECT_EQ(summary.customers, DevDb::DemoGenerator::CustomerCount);
    // The directory lists nothing but the finished database, so any working file used during the
    // build is gone.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{u"erp.sqlite"_s});

    // replaceExisting is still set, so the refusal comes from the product count alone. The message
    // says that there must be at least 1 product.
    options.products = 0;
    EXPECT_FALSE(DevDb::createDemoDatabase(file, options, &error));
    EXPECT_EQ(error, u"Ürün sayısı en az 1 olmalıdır."_s);
}

} // namespace
