/*
 * Turns the input of the registration window into one execution of the UserReg data set, which
 * either inserts a user or updates an existing one. checkOpening decides which choices are
 * offered, loadFreeNumbers collects the unused numbers, and registerTerminal reads the customer
 * again and branches into addUser or changeTerminal. Both branches query the database first and
 * ask for confirmation before anything is written. Cari and UserLogin belong to the data module,
 * so using them here replaces whatever selection they held.
 */
#include "registration.h"

#include "signinstatements.h"

#include "common/credentialcodec.h"
#include "common/dialogs.h"
#include "data/errorreport.h"
#include "data/logincontext.h"
#include "data/tdm.h"
#include "platform/imachineidentity.h"

using namespace Qt::StringLiterals;

namespace App {

namespace {

const auto AdminCode = u"ADMIN"_s;

// These values are sent as @INSUPD, so they are part of the agreement with the database and cannot
// be renumbered here alone.
enum InsUpd { InsertRow = 0, UpdateRow = 1 };
constexpr int WaitingForApproval = 0;

} // namespace

Registration::Registration(Data::TDM &dm,
                           Common::Dialogs &dialogs,
                           const Platform::IMachineIdentity &identity)
    : m_dm(dm)
    , m_dialogs(dialogs)
    , m_identity(identity)
{}

Registration::Opening Registration::checkOpening(const QString &code, int userNumber)
{
    // A user number of 0 leads to a refusal here only together with the ADMIN code; with another
    // code the check goes on to the customer.
    if (code.isEmpty() || (code == AdminCode && userNumber == 0)) {
        m_dialogs.message(
            u"Lütfen cari kodunuzu giriniz ve kayıt yapmak istediğiniz kullanıcı numarasını seçiniz."_s);
        return Opening::Refused;
    }
    Data::Dataset &cari = *m_dm.Cari;
    Data::selectCustomerByCode(cari, code);
    // Opening has no value for a database failure, so a failed query also ends as Refused, with
    // the error already reported by the helper.
    if (!Data::openOrReport(cari, m_dialogs))
        return Opening::Refused;
    if (cari.isEmpty()) {
        m_dialogs.message(u"lütfen Cari Kodunuzu Doğru Bir Şekilde Giriniz."_s);
        return Opening::Refused;
    }
    Data::ResultSet users;
    if (!Data::runOrReport(m_dm,
                           Statements::UsersOfCustomer,
                           {{u"PAR"_s, cari.fieldByName(u"ID"_s).toInt()}},
                           users,
                           m_dialogs))
        return Opening::Refused;
    // With four user rows both choices are offered; with five only the terminal change remains.
    return users.rowCount() < MaxUsers ? Opening::BothChoices : Opening::TerminalChangeOnly;
}

bool Registration::loadFreeNumbers(const QString &code)
{
    // Emptied before the query, so that a failure leaves no numbers behind from the customer
    // loaded before.
    m_freeNumbers.clear();
    Data::ResultSet users;
    if (!Data::runOrReport(m_dm, Statements::UsersByCode, {{u"PAR"_s, code}}, users, m_dialogs))
        return false;
    QList<int> used;
    for (int row = 0; row < users.rowCount(); ++row)
        used << users.value(row, u"SIRANO"_s).toInt();
    // With 1, 2 and 4 in use the list becomes 3, 5. Counting upwards keeps it ascending, and
    // addUser relies on that when it takes the first entry.
    for (int number = 1; number <= MaxUsers; ++number) {
        if (!used.contains(number))
            m_freeNumbers << number;
    }
    return true;
}

Registration::Outcome Registration::registerTerminal(Choice choice,
                                                     const QString &code,
                                                     int userNumber,
                                                     const QString &name,
                                                     const QString &password)
{
    // The stored form must give back exactly this password.
    QString reason;
    if (!Common::CredentialCodec::canEncode(password, &reason)) {
        m_dialogs.message(reason);
        return Outcome::Refused;
    }

    Data::Dataset &cari = *m_dm.Cari;
    // Cari can still be open on the selection made by checkOpening, so it is closed before it gets
    // another statement and parameter.
    cari.close();
    cari.setSql(Statements::RegistrationCustomer);
    cari.setParam(u"CODE"_s, code);
    if (!Data::openOrReport(cari, m_dialogs))
        return Outcome::Failed;
    const int customerId = cari.fieldByName(u"ID"_s).toInt();

    // The user number from the login window reaches only the terminal change; addUser takes its
    // number from m_freeNumbers.
    return choice == Choice::TerminalChange ? changeTerminal(customerId, userNumber, name, password)
                                            : addUser(customerId, name, password);
}

Registration::Outcome Registration::changeTerminal(int customerId,
                                                   int userNumber,
                                                   const QString &name,
                                                   const QString &password)
{
    Data::Dataset &user = *m_dm.UserLogin;
    // The data set is closed, given its statement and parameters and opened again, so the
    // comparison below uses a freshly read row.
    user.close();
    user.setSql(Statements::ActiveUser);
    user.setParam(u"PAR"_s, customerId);
    user.setParam(u"SR"_s, userNumber);
    if (!Data::openOrReport(user, m_dialogs))
        return Outcome::Failed;
    const QString storedPassword = Common::CredentialCodec::decode(
        user.fieldByName(u"PASSWORD"_s).toString());
    // A missing row, a different name and a wrong password share one message, so the user is not
    // told which of them failed. The comparison is exact: "Ali" and "ali" are different names.
    if (user.isEmpty() || name != user.fieldByName(u"ADISOYADI"_s).toString()
        || password != storedPassword) {
        m_dialogs.message(u"Girilen bigiler sistemde bulunamadı"_s);
        return Outcome::Refused;
    }
    if (!m_dialogs.confirm(
            u"Terminal değişikliği için Ad-Soyad bilgisini ve Şifre bilgisini doğru girdiğinizden emin misiniz?"_s,
            u"Onay"_s))
        return Outcome::Cancelled;

    Data::Dataset &reg = *m_dm.UserReg;
    reg.close();
    // The customer and the user number identify the user to the procedure, while the processor ID
    // and volume serial describe the computer this code is running on.
    reg.setParam(u"@INSUPD"_s, int(UpdateRow));
    reg.setParam(u"@CARIID"_s, customerId);
    reg.setParam(u"@SIRANO"_s, userNumber);
    reg.setParam(u"@MAC"_s, m_identity.processorId());
    reg.setParam(u"@HDDSERIAL"_s, m_identity.volumeSerial());
    reg.setParam(u"@ADISOYADI"_s, name);
    reg.setParam(u"@DURUM"_s, WaitingForApproval);
    // The entry was compared with the stored password above, so a change of computer does not
    // change the password.
    reg.setParam(u"@PASSWORD"_s, Common::CredentialCodec::encode(password));
    if (!Data::executeOrReport(reg, m_dialogs))
        return Outcome::Failed;
    m_dialogs.message(u"Terminal Değişikliği Gerçekleşti"_s);
    return Outcome::Done;
}

Registration::Outcome Registration::addUser(int customerId,
                                            const QString &name,
                                            const QString &password)
{
    // Both values are read once, so the search for an existing registration and the new row
    // describe the same computer.
    const QString volumeSerial = m_identity.volumeSerial();
    const QString processorId = m_identity.processorId();

    Data::ResultSet terminal;
    if (!Data::runOrReport(m_dm,
                           Statements::TerminalOfCustomer,
                           {{u"CAR"_s, customerId},
                            {u"MC"_s, processorId},
                            {u"HDDS"_s, volumeSerial}},
                           terminal,
                           m_dialogs))
        return Outcome::Failed;
    // A single row found is enough to refuse, and this happens before the confirmation is asked.
    if (terminal.rowCount() > 0) {
        m_dialogs.message(
            u"Bu terminal zaten kayıtlıdır. Lütfen başka bir bilgisayardan deneyiniz."_s);
        return Outcome::Refused;
    }
    if (!m_dialogs.confirm(
            u"Ad-Soyad bilgileriniz ve şifreniz kaydedilecektir. Bilgilerin doğruluğunu onaylıyor musunuz?"_s,
            u"Onay"_s))
        return Outcome::Cancelled;

    // The lowest free number, whatever number the login window shows.
    const int number = m_freeNumbers.isEmpty() ? 1 : m_freeNumbers.first();
    Data::Dataset &reg = *m_dm.UserReg;
    reg.close();
    reg.setParam(u"@INSUPD"_s, int(InsertRow));
    reg.setParam(u"@CARIID"_s, customerId);
    reg.setParam(u"@SIRANO"_s, number);
    reg.setParam(u"@MAC"_s, processorId);
    reg.setParam(u"@HDDSERIAL"_s, volumeSerial);
    reg.setParam(u"@DURUM"_s, WaitingForApproval);
    reg.setParam(u"@ADISOYADI"_s, name);
    reg.setParam(u"@PASSWORD"_s, Common::CredentialCodec::encode(password));
    if (!Data::executeOrReport(reg, m_dialogs))
        return Outcome::Failed;
    m_dialogs.message(
        u"Terminal kaydı tamamlandı. Lütfen onay işlemi için Avrel Otomotiv ile irtibata geçiniz."_s);
    return Outcome::Done;
}

Registration::Outcome Registration::failed(const QString &text)
{
    m_dialogs.error(text);
    return Outcome::Failed;
}

} // namespace App
