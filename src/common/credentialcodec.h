#pragma once

#include <QChar>
#include <QString>
#include <QStringView>

namespace Common {

// The text form in which the user table keeps passwords: each character becomes one byte of the
// Turkish Windows code page, and the bytes are written six bits at a time with a fixed alphabet
// of 64 symbols (4 symbols for every 3 characters, no fill symbols). Passwords are compared in
// this form, so the alphabet and the code page must never change.
class CredentialCodec
{
public:
    static constexpr int AlphabetSize = 64;
    // The stored column holds 50 symbols; 37 characters encode to exactly 50.
    static constexpr int MaxPasswordLength = 37;
    static constexpr int StoredColumnWidth = 50;

    // Characters outside the code page become '?' here; check canEncode() first.
    static QString encode(const QString &text);
    // Stops silently at the first symbol outside the alphabet; leftover bits are dropped.
    static QString decode(const QString &encoded);

    // False with a Turkish text for the user when the password cannot be stored faithfully:
    // a character the code page lacks, or more characters than the column holds.
    static bool canEncode(const QString &password, QString *turkishReason = nullptr);

    // The alphabet: symbol number 0..63 stands for the 6-bit value of that number.
    static QStringView alphabet();
    static QChar symbol(int number);
    // -1 for a character outside the alphabet.
    static int symbolNumber(QChar symbol);

    // The Turkish Windows code page (1254): the byte for a Unicode code point, or -1 when the
    // page has none. The five unassigned positions stand for the C1 controls of the same number,
    // so every byte has a character and decodes back to itself.
    static int codePageByte(char32_t codePoint);
    static char32_t codePageChar(unsigned char byte);
};

} // namespace Common
