#include "app/connectionstring.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using App::ConnectionString;
using App::ConnectionValues;

namespace {

struct TextCase
{
    const char *name;
    ConnectionValues values;
    const char *expected;
};

// Failure reports name the case, not its bytes.
void PrintTo(const TextCase &c, std::ostream *os)
{
    *os << c.name;
}

class ConnectionStringText : public ::testing::TestWithParam<TextCase>
{
};

TEST_P(ConnectionStringText, IsTheTwelvePiecesInOrder)
{
    EXPECT_EQ(ConnectionString::build(GetParam().values, u"MUHASEBE-PC"_s),
              QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Values, ConnectionStringText,
    ::testing::Values(
        TextCase{"DirectoryValues",
                 {u"Gizli1"_s, u"b2b"_s, u"VODRA2024"_s,
                  ConnectionString::directoryDataSource(u"85.105.12.7"_s, u"SQLEXPRESS"_s, 1433)},
                 "Provider=SQLOLEDB.1;Password=Gizli1;Persist Security Info=True;User ID=b2b;"
                 "Initial Catalog=VODRA2024;Data Source=85.105.12.7\\SQLEXPRESS,1433;"
                 "Use Procedure for Prepare=1;Auto Translate=True;Packet Size=4096;"
                 "Workstation ID=MUHASEBE-PC;Use Encryption for Data=False;"
                 "Tag with column collation when possible=False"},
        // the override's Server is taken as it stands, whatever its form
        TextCase{"OverrideValues",
                 {u"Şifre 2"_s, u"sa"_s, u"VODRA_TEST"_s, u"sunucu.yerel,1500"_s},
                 "Provider=SQLOLEDB.1;Password=Şifre 2;Persist Security Info=True;User ID=sa;"
                 "Initial Catalog=VODRA_TEST;Data Source=sunucu.yerel,1500;"
                 "Use Procedure for Prepare=1;Auto Translate=True;Packet Size=4096;"
                 "Workstation ID=MUHASEBE-PC;Use Encryption for Data=False;"
                 "Tag with column collation when possible=False"},
        // what a directory without this distributor's row would give
        TextCase{"EmptyDirectoryRow",
                 {{}, {}, {}, ConnectionString::directoryDataSource({}, {}, 0)},
                 "Provider=SQLOLEDB.1;Password=;Persist Security Info=True;User ID=;"
                 "Initial Catalog=;Data Source=\\,0;"
                 "Use Procedure for Prepare=1;Auto Translate=True;Packet Size=4096;"
                 "Workstation ID=MUHASEBE-PC;Use Encryption for Data=False;"
                 "Tag with column collation when possible=False"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
