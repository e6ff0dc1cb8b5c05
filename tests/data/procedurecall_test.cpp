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

    EXPECT_EQ(call.toTSql().toStdString(),
              "DECLARE @RETURN_VALUE int, @RETURNID int;\n"
              "EXEC @RETURN_VALUE = MB_SIPARIS_INSERT_MT;1 @CARIID=?, @BELGENO=?, @RETURNID=@RETURNID OUTPUT;\n"
              "SELECT @RETURN_VALUE AS RETURN_VALUE, @RETURNID AS RETURNID");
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
    EXPECT_EQ(call.bindValues(), (QVariantList{5, 1, u"x"_s}));
}

TEST(ProcedureCall, SettingAParameterTwiceKeepsOneWithTheLastValue)
{
    ProcedureCall call(u"X;1"_s);
    call.in(u"@P"_s, 1).in(u"p"_s, 2);
    ASSERT_EQ(call.params().size(), 1);
    EXPECT_EQ(call.value(u"@P"_s), QVariant(2));
}
