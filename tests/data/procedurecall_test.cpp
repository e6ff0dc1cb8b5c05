/*
 * Checks how a ProcedureCall, put together by chained calls, becomes one T-SQL text with '?'
 * placeholders and a list of bind values. The two must agree: toTSql() fixes the order of the
 * placeholders, and bindValues() has to list the values in that same order, even when one is bound
 * in a DECLARE ahead of the EXEC. No database is opened; the tests compare strings and lists.
 */
#include "data/procedurecall.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Data::ProcedureCall;

TEST(ProcedureCall, OutputParameterAndReturnValueTravelBackInTrailingSelect)
{
    ProcedureCall call(u"MB_SIPARIS_INSERT_MT;1"_s);
    call.in(u"@CARIID"_s, 42)
        .in(u"BELGENO"_s, u"B2B-120.01.001-7"_s, QMetaType::QString, 20)
        .out(u"@RETURNID"_s, QMetaType::Int)
        .withReturnValue();

    // Names given with or without '@' come out with exactly one, while the aliases in the last
    // SELECT drop it, so the value is read back as RETURNID.
    EXPECT_EQ(call.toTSql().toStdString(),
              "DECLARE @RETURN_VALUE int, @RETURNID int;\n"
              "EXEC @RETURN_VALUE = MB_SIPARIS_INSERT_MT;1 @CARIID=?, @BELGENO=?, "
              "@RETURNID=@RETURNID OUTPUT;\n"
              "SELECT @RETURN_VALUE AS RETURN_VALUE, @RETURNID AS RETURNID");
    // The output and the return value are declared without a value, so they take no '?' and add
    // nothing here.
    EXPECT_EQ(call.bindValues(), (QVariantList{42, u"B2B-120.01.001-7"_s}));
}

TEST(ProcedureCall, PlainCallIsOneExecWithPlaceholdersInOrder)
{
    ProcedureCall call(u"stoksearch;1"_s);
    call.in(u"ARA"_s, u"FREN"_s).in(u"CARIID"_s, 7);
    EXPECT_EQ(call.toTSql().toStdString(), "EXEC stoksearch;1 @ARA=?, @CARIID=?");
    EXPECT_EQ(call.baseName(), u"stoksearch"_s);
}

TEST(ProcedureCall, InOutValueIsBoundInTheDeclarationBeforeTheArguments)
{
    ProcedureCall call(u"P;1"_s);
    call.in(u"A"_s, 1);
    call.params().append({u"B"_s, 5, Data::ProcedureParam::Direction::InOut, QMetaType::Int, 0});
    call.in(u"C"_s, u"x"_s, QMetaType::QString, 10);
    EXPECT_EQ(call.toTSql().toStdString(),
              "DECLARE @B int = ?;\nEXEC P;1 @A=?, @B=@B OUTPUT, @C=?;\nSELECT @B AS B");
    // 5 comes first although B was added second, because its '?' stands in the DECLARE. Binding in
    // the order of adding would put 1 into @B and 5 into @A.
    EXPECT_EQ(call.bindValues(), (QVariantList{5, 1, u"x"_s}));
}

TEST(ProcedureCall, SettingAParameterTwiceKeepsOneWithTheLastValue)
{
    ProcedureCall call(u"X;1"_s);
    // The two spellings differ in '@' and in case, and still mean one parameter.
    call.in(u"@P"_s, 1).in(u"p"_s, 2);
    ASSERT_EQ(call.params().size(), 1);
    EXPECT_EQ(call.value(u"@P"_s), QVariant(2));
}

// The exact batch SQL Server receives, and the values of its '?' in text order.
struct TSqlCase
{
    const char *name;
    ProcedureCall call;
    const char *tsql;
    QVariantList binds;
};

class ProcedureText : public ::testing::TestWithParam<TSqlCase>
{};

TEST_P(ProcedureText, IsTheBatchSqlServerReceives)
{
    const TSqlCase &c = GetParam();
    EXPECT_EQ(c.call.toTSql().toStdString(), c.tsql);
    EXPECT_EQ(c.call.bindValues(), c.binds);
}

// T-SQL wants arguments by position before named ones. In the second case the values 1, 2, 3, 4
// are given as A, position, B, position, so the text and the binds are both reordered to 2, 4, 1,
// 3.
INSTANTIATE_TEST_SUITE_P(
    Calls,
    ProcedureText,
    ::testing::Values(
        TSqlCase{"four_values_by_position_and_no_names",
                 ProcedureCall(u"IHC_USERPREVIEW"_s).arg(7).arg(1).arg(1200).arg(u"FRN-001.JPG"_s),
                 "EXEC IHC_USERPREVIEW ?, ?, ?, ?",
                 {7, 1, 1200, u"FRN-001.JPG"_s}},
        TSqlCase{"values_by_position_go_before_names_given_earlier",
                 ProcedureCall(u"P;1"_s).in(u"A"_s, 1).arg(2).in(u"B"_s, 3).arg(4),
                 "EXEC P;1 ?, ?, @A=?, @B=?",
                 {2, 4, 1, 3}},
        TSqlCase{"null_by_position_keeps_its_place",
                 ProcedureCall(u"IHC_USERPREVIEW"_s)
                     .arg(7)
                     .arg(1)
                     .arg(1200)
                     .arg(QVariant(QMetaType(QMetaType::QString))),
                 "EXEC IHC_USERPREVIEW ?, ?, ?, ?",
                 {7, 1, 1200, QVariant(QMetaType(QMetaType::QString))}},
        TSqlCase{
            "by_position_with_output_and_return_value",
            ProcedureCall(u"P;1"_s)
                .out(u"R"_s, QMetaType::Int)
                .arg(u"x"_s)
                .in(u"A"_s, 1)
                .withReturnValue(),
            "DECLARE @RETURN_VALUE int, @R int;\nEXEC @RETURN_VALUE = P;1 ?, @R=@R OUTPUT, @A=?;\n"
            "SELECT @RETURN_VALUE AS RETURN_VALUE, @R AS R",
            {u"x"_s, 1}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ProcedureCall, AValueByPositionHasNoNameToBeFoundOrReplacedBy)
{
    ProcedureCall call(u"P;1"_s);
    call.arg(1).arg(2);
    EXPECT_EQ(call.param(u""_s), nullptr);
    // A bare '@' leaves no name once the sign is taken off, and must not match a value that was
    // given by position.
    EXPECT_FALSE(call.value(u"@"_s).isValid());
    EXPECT_EQ(call.arguments(), (QVariantList{1, 2}));
}
