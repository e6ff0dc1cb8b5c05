/*
 * Pins how a password is turned into printable text and back. A character becomes one byte of the
 * Turkish code page, the bytes are read as one run of bits in groups of six, and a group's number
 * picks one of 64 symbols. The tests cover both tables on their own, whole texts, the longest
 * password that fits the stored column and the messages of canEncode(). That check has to come
 * before encode(), which refuses nothing and replaces what the code page lacks.
 */
#include "common/credentialcodec.h"

#include <QSet>
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;
using Common::CredentialCodec;

namespace {

// Builds the expected text from symbol numbers, so the cases can be worked out in bits without
// knowing the alphabet's order.
QString symbols(const std::vector<int> &numbers)
{
    QString text;
    for (const int n : numbers)
        text.append(CredentialCodec::symbol(n));
    return text;
}

std::string testName(const char *name)
{
    std::string out;
    for (const char *p = name; *p; ++p)
        out += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return out;
}

struct EncodeCase
{
    const char *name;
    QString text;
    // For abc the bytes 61 62 63 give the bits 011000 010110 001001 100011, so 24, 22, 9, 35. A
    // lone a is padded with zeros to 011000 010000, so 24 and 16.
    std::vector<int> numbers; // expected symbol numbers
};

void PrintTo(const EncodeCase &c, std::ostream *os)
{
    *os << c.name;
}

class CredentialEncodeTest : public ::testing::TestWithParam<EncodeCase>
{};

TEST_P(CredentialEncodeTest, GivesTheSymbolsOfTheBitGroups)
{
    const EncodeCase &c = GetParam();
    EXPECT_EQ(CredentialCodec::encode(c.text), symbols(c.numbers));
    EXPECT_EQ(CredentialCodec::decode(symbols(c.numbers)), c.text);
}

// The Turkish and Windows-only characters are worked out by hand from their code page byte,
// so a wrong table entry shows up here and not only as a failed round trip.
INSTANTIATE_TEST_SUITE_P(
    Vectors,
    CredentialEncodeTest,
    ::testing::Values(EncodeCase{"empty", QString(), {}},
                      EncodeCase{"one letter leaves a partial group", u"a"_s, {24, 16}},
                      EncodeCase{"three letters fill one group", u"abc"_s, {24, 22, 9, 35}},
                      EncodeCase{"s cedilla is byte FE", u"ş"_s, {63, 32}},        // 111111 10....
                      EncodeCase{"dotted capital I is byte DD", u"İ"_s, {55, 16}}, // 110111 01....
                      EncodeCase{"dotless i is byte FD", u"ı"_s, {63, 16}},        // 111111 01....
                      EncodeCase{"euro sign is byte 80", u"€"_s, {32, 0}},         // 100000 00....
                      EncodeCase{"u umlaut is its Latin-1 byte FC", u"ü"_s, {63, 0}}),
    [](const auto &info) { return testName(info.param.name); });

TEST(CredentialAlphabet, HasSixtyFourDistinctPrintableSymbols)
{
    const QStringView alphabet = CredentialCodec::alphabet();
    ASSERT_EQ(alphabet.size(), CredentialCodec::AlphabetSize);
    QSet<QChar> seen;
    for (int i = 0; i < CredentialCodec::AlphabetSize; ++i) {
        const QChar c = CredentialCodec::symbol(i);
        EXPECT_TRUE(c.unicode() > 0x20 && c.unicode() < 0x7F) << i;
        EXPECT_EQ(CredentialCodec::symbolNumber(c), i);
        seen.insert(c);
    }
    EXPECT_EQ(seen.size(), CredentialCodec::AlphabetSize);
    EXPECT_EQ(CredentialCodec::symbolNumber(u' '), -1);
    EXPECT_EQ(CredentialCodec::symbolNumber(u'ş'), -1);
}

TEST(CredentialCodePage, EveryByteHasOneCharacterThatMapsBack)
{
    QString all;
    for (int byte = 0; byte < 256; ++byte) {
        const char32_t c = CredentialCodec::codePageChar(static_cast<unsigned char>(byte));
        EXPECT_EQ(CredentialCodec::codePageByte(c), byte) << std::hex << byte;
        all.append(QChar(char16_t(c)));
    }
    // The 256 characters go through as one text, the zero byte included. That makes 2048 bits and
    // 342 symbols; the four bits left over in the last symbol must not come back as a character.
    EXPECT_EQ(CredentialCodec::decode(CredentialCodec::encode(all)), all);
}

TEST(CredentialCodePage, TurkishLettersReplaceTheirLatinOneNeighbours)
{
    EXPECT_EQ(CredentialCodec::codePageByte(U'Ğ'), 0xD0);
    EXPECT_EQ(CredentialCodec::codePageByte(U'ğ'), 0xF0);
    EXPECT_EQ(CredentialCodec::codePageByte(U'Ş'), 0xDE);
    // Their Latin-1 places, such as D0 for Ð, now belong to Ğ, İ, Ş, ğ, ı and ş, so they have no
    // byte.
    for (const char32_t displaced : {U'Ð', U'Ý', U'Þ', U'ð', U'ý', U'þ'})
        EXPECT_EQ(CredentialCodec::codePageByte(displaced), -1) << unsigned(displaced);
}

TEST(CredentialRoundTrip, TurkishPasswordsComeBackUnchanged)
{
    for (const QString &password : {u"şifre1"_s, u"İĞÜŞÖÇığüşöç"_s, u"Ab c!\t€"_s}) {
        const QString encoded = CredentialCodec::encode(password);
        // Eight bits per character, rounded up to whole groups of six: şifre1 has 48 bits and
        // gives 8 symbols, the seven characters of the last password have 56 bits and give 10.
        EXPECT_EQ(encoded.size(), (password.size() * 8 + 5) / 6) << qPrintable(password);
        EXPECT_EQ(CredentialCodec::decode(encoded), password) << qPrintable(password);
    }
}

TEST(CredentialDecode, StopsSilentlyAtTheFirstSymbolOutsideTheAlphabet)
{
    const QString abc = CredentialCodec::encode(u"abc"_s);
    const QString def = CredentialCodec::encode(u"def"_s);
    // Four symbols hold exactly the 24 bits of abc, so the stop leaves no half-finished character
    // behind.
    EXPECT_EQ(CredentialCodec::decode(abc + u' ' + def), u"abc"_s);
    EXPECT_EQ(CredentialCodec::decode(abc + u'=' + def), u"abc"_s);
    EXPECT_EQ(CredentialCodec::decode(u' ' + abc), QString());
    // A single symbol holds only six bits: nothing to give back.
    EXPECT_EQ(CredentialCodec::decode(abc.left(1)), QString());
}

TEST(CredentialLength, ThirtySevenCharactersFillTheColumn)
{
    const QString longest(CredentialCodec::MaxPasswordLength, u'x');
    const QString tooLong = longest + u'ş';
    // 37 characters are 296 bits and need 50 symbols; one more makes 304 bits and 51 symbols, one
    // too many for the column.
    EXPECT_EQ(CredentialCodec::encode(longest).size(), CredentialCodec::StoredColumnWidth);
    EXPECT_EQ(CredentialCodec::encode(tooLong).size(), 51);

    // Starts filled to prove that a successful check empties it.
    QString reason = u"left over"_s;
    EXPECT_TRUE(CredentialCodec::canEncode(longest, &reason));
    EXPECT_TRUE(reason.isEmpty());
    EXPECT_FALSE(CredentialCodec::canEncode(tooLong, &reason));
    EXPECT_EQ(reason, u"Şifreniz en fazla 37 karakter olabilir."_s);
}

struct RefusedCase
{
    const char *name;
    QString password;
    QString shown; // the character the message names
};

void PrintTo(const RefusedCase &c, std::ostream *os)
{
    *os << c.name;
}

class CredentialRefusedTest : public ::testing::TestWithParam<RefusedCase>
{};

TEST_P(CredentialRefusedTest, NamesTheCharacterTheCodePageLacks)
{
    const RefusedCase &c = GetParam();
    QString reason;
    EXPECT_FALSE(CredentialCodec::canEncode(c.password, &reason));
    EXPECT_EQ(reason, u"Şifrenizde kullanılamayan bir karakter var: "_s + c.shown);
    // The reason is optional: null is accepted and the answer stays the same.
    EXPECT_FALSE(CredentialCodec::canEncode(c.password, nullptr));
    // encode() itself never fails: the character becomes '?'.
    QString asStored = c.password;
    // Replacing the whole string turns a surrogate pair into one '?', not two.
    asStored.replace(c.shown, u"?"_s);
    EXPECT_EQ(CredentialCodec::encode(c.password), CredentialCodec::encode(asStored));
}

// Two orders are fixed here: of several unusable characters the first is named, and an unusable
// character is reported before the length, as the 41 characters ending in ā show.
INSTANTIATE_TEST_SUITE_P(
    Characters,
    CredentialRefusedTest,
    ::testing::Values(RefusedCase{"a with macron", u"pāss"_s, u"ā"_s},
                      RefusedCase{"ideograph", u"密码"_s, u"密"_s},
                      RefusedCase{"outside the BMP", u"ab😀"_s, u"😀"_s},
                      RefusedCase{"eth taken by G breve", u"Ðx"_s, u"Ð"_s},
                      RefusedCase{"after a long tail the character is named first",
                                  QString(40, u'x') + u"ā"_s,
                                  u"ā"_s}),
    [](const auto &info) { return testName(info.param.name); });

TEST(CredentialCanEncode, AcceptsEveryTurkishLetterAndTheEuroSign)
{
    QString reason;
    EXPECT_TRUE(CredentialCodec::canEncode(u"ÇçĞğİıÖöŞşÜü€"_s, &reason)) << qPrintable(reason);
    EXPECT_TRUE(CredentialCodec::canEncode(QString(), &reason));
}

} // namespace
