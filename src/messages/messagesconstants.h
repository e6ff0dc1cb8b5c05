#pragma once

#include <QString>

// Suggestions and complaints: the table B2B_ONERI_SIKAYET and what its windows say.
namespace Messages {

// The list window refreshes itself this often while it is open.
inline constexpr int ListRefreshMs = 60000;

// The user's messages: ID the customer's ID, NM the user's full name.
inline const QString ListQuery = QStringLiteral(
    "SELECT * FROM B2B_ONERI_SIKAYET WHERE CARIID=:ID AND USERNAME=:NM");
inline const QString InsertMessage = QStringLiteral(
    "INSERT INTO B2B_ONERI_SIKAYET (CARIID, USERNAME, TARIHSAAT, BASLIK, KONU, ISNEW) "
    "VALUES (:CARIID, :USERNAME, :TARIHSAAT, :BASLIK, :KONU, :ISNEW)");

// What "Onayla" asks of a new message; the text is counted as it will be stored, with a
// two-character line break after each line.
inline constexpr int MinimumSubjectLength = 5;
inline constexpr int MinimumTextLength = 20;
inline constexpr int MaximumSubjectLength = 200; // BASLIK
inline constexpr int MaximumTextLength = 500;    // KONU
inline constexpr char16_t StoredLineBreak[] = u"\r\n";

inline constexpr char16_t SubjectTooShort[] = u"Lütfen konu başlığı belirleyiniz.";
inline constexpr char16_t TextTooShort[] = u"Mesajınız en az 20 karakterden oluşmalıdır.";
// A message belongs to a customer and a dealer's user: without both it is neither listed nor sent.
inline constexpr char16_t NoUserMessage[]
    = u"Cari ve kullanıcı seçilmeden öneri veya şikayet gönderilemez ve listelenemez.";

} // namespace Messages
