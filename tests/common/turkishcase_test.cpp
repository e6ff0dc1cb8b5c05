#include "common/turkishcase.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct CaseCase
{
    const char *name;
    QString lower;
    QString upper;
};

void PrintTo(const CaseCase &c, std::ostream *os)
{
    *os << c.name;
}

// The expected texts are written out, not asked of the toolkit: its Turkish casing depends on
// ICU, which one build has and the other has not.
class TurkishCase : public ::testing::TestWithParam<CaseCase>
{};

TEST_P(TurkishCase, UpperAndLowerAreEachOthersWhateverTheDefaultLocale)
{
    const CaseCase &c = GetParam();
    const QLocale before;
    for (const QLocale &locale : {QLocale(QLocale::Turkish, QLocale::Turkey),
                                  QLocale(QLocale::English, QLocale::UnitedStates),
                                  QLocale::c()}) {
        QLocale::setDefault(locale);
        EXPECT_EQ(Common::turkishUpper(c.lower), c.upper) << qPrintable(locale.name());
        EXPECT_EQ(Common::turkishLower(c.upper), c.lower) << qPrintable(locale.name());
        // Already in the case asked for: unchanged.
        EXPECT_EQ(Common::turkishUpper(c.upper), c.upper) << qPrintable(locale.name());
        EXPECT_EQ(Common::turkishLower(c.lower), c.lower) << qPrintable(locale.name());
    }
    QLocale::setDefault(before);
}

INSTANTIATE_TEST_SUITE_P(Texts,
                         TurkishCase,
                         ::testing::Values(CaseCase{"Empty", QString(), QString()},
                                           CaseCase{"TheTwoI", u"iı"_s, u"İI"_s},
                                           CaseCase{"AHeading", u"miktar"_s, u"MİKTAR"_s},
                                           CaseCase{"EveryTurkishLetter", u"çğıiöşü"_s, u"ÇĞIİÖŞÜ"_s},
                                           CaseCase{"ACityAndAPart",
                                                    u"istanbul ılıca fren diski 0 986 ab"_s,
                                                    u"İSTANBUL ILICA FREN DİSKİ 0 986 AB"_s},
                                           CaseCase{"HattedLetters", u"âîû"_s, u"ÂÎÛ"_s}),
                         [](const auto &info) { return std::string(info.param.name); });

// Mixed text: İ and I fold to the small letter of their own kind, never to each other's.
TEST(TurkishCaseMixed, CapitalsOfBothKindsKeepTheirDot)
{
    EXPECT_EQ(Common::turkishLower(u"İzmir IĞDIR Isparta"_s), u"izmir ığdır ısparta"_s);
    EXPECT_EQ(Common::turkishUpper(u"Izgara ızgara İzmir izmir"_s), u"IZGARA IZGARA İZMİR İZMİR"_s);
}

} // namespace
