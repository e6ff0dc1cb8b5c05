// The data module's catalogue: the named datasets, made once with the module.
#include "tdm.h"

#include "dataconstants.h"
#include "datalog.h"

#include <QSqlDatabase>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace Data {

TDM::TDM(QObject *parent)
    : QObject(parent)
    , m_connectionName(QString::fromLatin1(ConnectionName))
{
    setObjectName(u"DM"_s);
    // Several data modules can live in one process (tests); only the first takes the plain name.
    if (QSqlDatabase::contains(m_connectionName))
        m_connectionName += u'-' + QUuid::createUuid().toString(QUuid::WithoutBraces);

    using K = Dataset::Kind;
    Cari = add(u"Cari"_s, K::Query);
    TESTARA = add(u"TESTARA"_s, K::Procedure, u"stoksearch;1"_s);
    cumleayir = add(u"cumleayir"_s, K::Procedure, u"stoksearchALL;1"_s);
    categorysearch = add(u"categorysearch"_s, K::Procedure, u"stoksearchCATEGORY;1"_s);
    BasketInsert = add(u"BasketInsert"_s, K::Procedure, u"TVK_BASKET_INSERT;1"_s);
    BasketGet = add(u"BasketGet"_s, K::Dataset);
    SiparisMaster = add(u"SiparisMaster"_s, K::Procedure, u"MB_SIPARIS_INSERT_MT;1"_s);
    SiparisDetail = add(u"SiparisDetail"_s, K::Procedure, u"MB_SIPARIS_INSUPD_DT;1"_s);
    CariAylik = add(u"CariAylik"_s,
                    K::Dataset,
                    u"SELECT * FROM CARI_AYLIK WHERE AY=0 AND YIL=0 AND KARTID=:CARIID"_s);
    FirsatUrunleri = add(u"FirsatUrunleri"_s, K::Dataset);
    UserLogin = add(u"UserLogin"_s, K::Query);
    UserReg = add(u"UserReg"_s, K::Procedure, u"TVK_B2BUSER_INSUPD;1"_s);
    BasketCount = add(u"BasketCount"_s, K::Query);
    GetSiparis = add(u"GetSiparis"_s,
                     K::Dataset,
                     u"SELECT * FROM SIPARIS WHERE IRSALIYEID=-1 AND FATURAID=-1"_s);
    GetSiparisDt = add(
        u"GetSiparisDt"_s,
        K::Dataset,
        u"select *,(SELECT ADI FROM STOK WHERE STOK.ID=SIP_HAR.KARTID) AS STOKADI FROM SIP_HAR where FISID=:ID"_s);
    siparisonay = add(u"siparisonay"_s, K::Query);
    StokAnaliz = add(u"StokAnaliz"_s, K::Dataset);
    Reklam = add(u"Reklam"_s,
                 K::Dataset,
                 u"select * from TVK_PARAMETRE WHERE START IS NULL AND FINISH IS NULL"_s);
    reklamurun = add(u"reklamurun"_s, K::Procedure, u"reklamsearch;1"_s);
    ReklamQuery = add(u"ReklamQuery"_s, K::Query);
    Oneri_Sikayet_Kontrol = add(u"Oneri_Sikayet_Kontrol"_s, K::Command);
    bkontrol = add(u"bkontrol"_s, K::Query);
    logintime = add(u"logintime"_s, K::Query);
    Cari_Fis_Brd = add(u"Cari_Fis_Brd"_s, K::Command);
    Plasiyer = add(u"Plasiyer"_s, K::Query);

    // The statements known to run long; every other one has the default time-out.
    categorysearch->setCommandTimeout(CategorySearchTimeout);
    logintime->setCommandTimeout(SearchLogTimeout);
    Cari_Fis_Brd->setCommandTimeout(VoucherTimeout);

    // TOTAL is the running balance: positive means the customer owes the distributor.
    CariAylik->addCalculatedField(u"TOTAL"_s, [](const Dataset &ds, int row) {
        return QVariant(ds.value(row, u"BORC_TUTAR"_s).toDouble()
                        - ds.value(row, u"ALACAK_TUTAR"_s).toDouble());
    });

    // The connection stays closed until the start-up sequence gives it a connection string.
    close();
}

TDM::~TDM()
{
    close();
    if (QSqlDatabase::contains(m_connectionName))
        QSqlDatabase::removeDatabase(m_connectionName);
}

Dataset *TDM::add(const QString &name, Dataset::Kind kind, const QString &text)
{
    auto *dataset = new Dataset(*this, name, kind, text, this);
    m_datasets.append(dataset);
    return dataset;
}

} // namespace Data
