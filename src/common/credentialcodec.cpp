/*
 * Turns password text into symbols of a 64-character alphabet and back. Each character becomes one
 * byte of code page 1254, and the bits of those bytes are regrouped, highest first, into six-bit
 * numbers that pick the symbols. decode runs the same steps backwards. encode replaces characters
 * outside the code page, so canEncode has to be asked beforehand if the text must come back
 * unchanged.
 */
#include "credentialcodec.h"

#include <QList>

#include <array>
#include <cstdint>

using namespace Qt::StringLiterals;

namespace Common {

namespace {

// One fixed shuffled order for the whole system; changing it invalidates every stored password.
constexpr char16_t Alphabet[] = u"tF0iHbkNJ8jqnaXzUQD-vm_MLxEAVpBOuWoIG17yTef9hrSw2ZlcC4Kd6Ysg5RP3";
// The array also holds the terminating null, hence the minus one.
static_assert(std::size(Alphabet) - 1 == CredentialCodec::AlphabetSize);

// Code page 1254, bytes 0x80..0x9F. Unassigned bytes keep their C1 control.
constexpr std::array<char16_t, 32> HighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x008E, 0x008F, // 88..8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x009E, 0x0178, // 98..9F
};

// 0xA0..0xFF is Latin-1 except the six Turkish letters that replace Icelandic ones.
char32_t turkishLetter(unsigned char byte)
{
    switch (byte) {
    case 0xD0:
        return 0x011E; // Ğ
    case 0xDD:
        return 0x0130; // İ
    case 0xDE:
        return 0x015E; // Ş
    case 0xF0:
        return 0x011F; // ğ
    case 0xFD:
        return 0x0131; // ı
    case 0xFE:
        return 0x015F; // ş
    default:
        // The remaining positions agree with Latin-1, where byte and code point are the same
        // number.
        return byte;
    }
}

constexpr unsigned char Replacement = '?';

// Covers ASCII only; -1 marks a character that is not in the alphabet. The numbers 0 to 63 fit a
// qint8.
std::array<qint8, 128> buildReverseAlphabet()
{
    std::array<qint8, 128> numbers;
    numbers.fill(-1);
    for (int i = 0; i < CredentialCodec::AlphabetSize; ++i)
        numbers[Alphabet[i]] = static_cast<qint8>(i);
    return numbers;
}

} // namespace

QStringView CredentialCodec::alphabet()
{
    return QStringView(Alphabet, AlphabetSize);
}

QChar CredentialCodec::symbol(int number)
{
    Q_ASSERT(number >= 0 && number < AlphabetSize);
    // The mask keeps the index inside the alphabet even in builds where the assertion is compiled
    // out.
    return QChar(Alphabet[number & 0x3F]);
}

int CredentialCodec::symbolNumber(QChar symbol)
{
    static const std::array<qint8, 128> numbers = buildReverseAlphabet();
    const char16_t c = symbol.unicode();
    // The range check comes first because the table ends at 127; anything beyond it counts as no
    // symbol.
    return c < numbers.size() ? numbers[c] : -1;
}

char32_t CredentialCodec::codePageChar(unsigned char byte)
{
    if (byte < 0x80)
        return byte;
    if (byte < 0xA0)
        return HighControls[byte - 0x80];
    return turkishLetter(byte);
}

// Inverse of codePageChar; -1 means the code page has no such character. U+00E7 returns 0xE7,
// while U+00D0 returns -1 because Ğ holds that position.
int CredentialCodec::codePageByte(char32_t codePoint)
{
    if (codePoint < 0x80)
        return int(codePoint);
    if (codePoint >= 0xA0 && codePoint <= 0xFF) {
        // A Latin-1 position holds the same character unless a Turkish letter took the place.
        return turkishLetter(static_cast<unsigned char>(codePoint)) == codePoint ? int(codePoint)
                                                                                 : -1;
    }
    for (int i = 0; i < int(HighControls.size()); ++i) {
        if (HighControls[i] == codePoint)
            return 0x80 + i;
    }
    switch (codePoint) {
    case 0x011E:
        return 0xD0;
    case 0x0130:
        return 0xDD;
    case 0x015E:
        return 0xDE;
    case 0x011F:
        return 0xF0;
    case 0x0131:
        return 0xFD;
    case 0x015F:
        return 0xFE;
    default:
        return -1;
    }
}

QString CredentialCodec::encode(const QString &text)
{
    QString result;
    // Rounds the bit count up to whole symbols: 10 characters are 80 bits, (80 + 5) / 6 = 14
    // symbols.
    result.reserve((text.size() * 8 + 5) / 6);
    std::uint32_t accumulator = 0;
    int bits = 0;
    // Code points, so a character outside the BMP is one character (lone surrogates are U+FFFD).
    for (const char32_t c : text.toUcs4()) {
        const int byte = codePageByte(c);
        accumulator = (accumulator << 8) | std::uint32_t(byte < 0 ? Replacement : byte);
        bits += 8;
        // Leftover bits run through 2, 4 and 0, so a byte gives one symbol, and every third byte
        // gives two.
        while (bits >= 6) {
            bits -= 6;
            result.append(symbol(int(accumulator >> bits)));
            // Clears the bits already written; otherwise they would spill into the next symbol
            // number.
            accumulator &= (1u << bits) - 1;
        }
    }
    // The last bits are filled with zeros on the right, without a padding mark. "A" is 01000001:
    // 010000 gives number 16, the remaining 01 becomes 010000, again 16.
    if (bits > 0)
        result.append(symbol(int(accumulator << (6 - bits))));
    return result;
}

// Stops at the first character outside the alphabet and returns what was decoded up to there,
// without reporting it.
QString CredentialCodec::decode(const QString &encoded)
{
    QString result;
    result.reserve(encoded.size() * 6 / 8);
    std::uint32_t accumulator = 0;
    int bits = 0;
    for (const QChar c : encoded) {
        const int number = symbolNumber(c);
        if (number < 0)
            break;
        accumulator = (accumulator << 6) | std::uint32_t(number);
        bits += 6;
        // Fewer than eight bits left at the end are encode's zero filling and are dropped: the
        // numbers 16 and 16 give 12 bits, of which 01000001 is "A" and four zeros remain.
        if (bits >= 8) {
            bits -= 8;
            const char32_t ch = codePageChar(
                static_cast<unsigned char>((accumulator >> bits) & 0xFF));
            result.append(QChar(char16_t(ch))); // every code page character lies in the BMP
            accumulator &= (1u << bits) - 1;
        }
    }
    return result;
}

// An unusable character is reported before excess length. The reason is optional and is cleared on
// success; an empty password passes.
bool CredentialCodec::canEncode(const QString &password, QString *turkishReason)
{
    int length = 0;
    for (const char32_t c : password.toUcs4()) {
        if (codePageByte(c) < 0) {
            if (turkishReason) {
                *turkishReason = u"Şifrenizde kullanılamayan bir karakter var: "_s
                                 + QString::fromUcs4(&c, 1);
            }
            return false;
        }
        ++length;
    }
    if (length > MaxPasswordLength) {
        if (turkishReason)
            *turkishReason = u"Şifreniz en fazla %1 karakter olabilir."_s.arg(MaxPasswordLength);
        return false;
    }
    if (turkishReason)
        turkishReason->clear();
    return true;
}

} // namespace Common
