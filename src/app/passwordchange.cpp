/*
 * Carries out a password change as a chain of checks that stops at the first one that fails:
 * length, encodability, confirmation, an open user row, the current password and the repetition.
 * Only then is the database updated, by the ID taken from the UserLogin row, and the encoded value
 * copied into that row. Nothing here opens UserLogin, so the login must already have left it on
 * the user's row.
 */
#include "passwordchange.h"

#include "signinstatements.h"

#include "common/credentialcodec.h"
#include "common/dialogs.h"
#include "data/errorreport.h"
#include "data/tdm.h"

using namespace Qt::StringLiterals;

namespace App {

PasswordChange::PasswordChange(Data::TDM &dm, Common::Dialogs &dialogs)
    : m_dm(dm)
    , m_dialogs(dialogs)
{}

PasswordChange::Outcome PasswordChange::change(const QString &current,
                                               const QString &newPassword,
                                               const QString &repetition)
{
    // The length is counted in UTF-16 units: "abc" gives 3 and is refused, "abcd" gives 4 and
    // passes.
    if (newPassword.size() < MinimumLength) {
        m_dialogs.message(u"Lütfen en az 4 karakter içeren bir şifre belirleyiniz"_s);
        return Outcome::Refused;
    }
    QString reason;
    if (!Common::CredentialCodec::canEncode(newPassword, &reason)) {
        m_dialogs.message(reason);
        return Outcome::Refused;
    }
    if (m_dialogs.question(u"Şifre Değiştirme Talebi İşleme Alınıyor. Onaylıyor Musunuz?"_s,
                           u"Onayınız Gerekli"_s,
                           Common::Dialogs::Icon::None,
                           Common::Dialogs::Buttons::YesNo)
        != Common::Dialogs::Button::Yes)
        return Outcome::Cancelled;

    Data::Dataset &user = *m_dm.UserLogin;
    const QVariant userId = user.fieldByName(u"ID"_s);
    if (!user.isOpen() || user.eof() || userId.isNull()) {
        m_dialogs.error(u"Şifre değiştirilemedi: açık bir kullanıcı kaydı yok."_s);
        return Outcome::Failed;
    }
    const QString stored = user.fieldByName(u"PASSWORD"_s).toString();
    // canEncode comes first so that encode is not given text it cannot represent. Such an entry is
    // reported as a wrong current password.
    if (!Common::CredentialCodec::canEncode(current)
        || Common::CredentialCodec::encode(current) != stored) {
        m_dialogs.message(u"Mevcut şifrenizi yanlış girdiniz. Lütfen tekrar deneyiniz."_s);
        return Outcome::Refused;
    }
    if (newPassword != repetition) {
        m_dialogs.message(u"Yeni şifreleriniz birbiriyle uyuşmuyor. Lütfen tekrar yazınız."_s);
        return Outcome::Refused;
    }

    const QString encoded = Common::CredentialCodec::encode(newPassword);
    // The count separates a statement that ran without touching a row (0) from one that changed
    // the user's row (1); the success message needs exactly 1.
    int changed = 0;
    if (!Data::runCountedOrReport(m_dm,
                                  Statements::PasswordUpdate,
                                  {{u"PASSWORD"_s, encoded}, {u"ID"_s, userId.toInt()}},
                                  changed,
                                  m_dialogs))
        return Outcome::Failed;
    // The row was deleted since the login, or its ID is no longer one row's.
    if (changed != 1) {
        m_dialogs.error(u"Şifre değiştirilemedi: kullanıcı kaydınız veritabanında bulunamadı. "
                        "Lütfen Merkezimize Ulaşın."_s);
        return Outcome::Failed;
    }
    // A second change in the same run compares against the new password.
    user.setValue(user.currentRow(), u"PASSWORD"_s, encoded);
    m_dialogs.message(u"Şifreniz Başarıyla Değiştirildi."_s);
    return Outcome::Changed;
}

} // namespace App
