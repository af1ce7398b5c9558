/*
 * Checks the parameters of a statement: which names ParseSql finds, which values survive a new
 * parse, and how a parameter's type follows what is assigned to it. Names are matched without
 * regard to case throughout, so a lookup, a second Add or AssignValues reaches an existing entry
 * whatever its spelling. The last test covers the text that each type gives its value.
 */
#include "platform/data/Params.h"

#include "tests/support/core/Sandbox.h"

#include <gmock/gmock.h>

namespace tavrin {
namespace {

QStringList Names(const TParams &params)
{
    QStringList names;
    for (const TParam &param : params)
        names << param.Name();
    return names;
}

TEST(TParams, ParsesTheParametersOfAStatement)
{
    // A name counts once and keeps its first spelling, so :A, :b and :a give A and b. Literals,
    // quoted names, comments and the :: of a cast give none, and an unclosed literal runs to the
    // end of the text.
    const struct {
        const char *sql;
        QStringList names;
    } cases[] = {
        {"SELECT * FROM T WHERE A = :A AND B = :b AND C = :a", {"A", "b"}},
        {"SELECT x::text, ':NO', \":NO\" FROM T -- :NO\n WHERE D = :D /* :NO */", {"D"}},
        {"UPDATE T SET H = '08:30' WHERE K = :K", {"K"}},
        {"SELECT 1", {}},
        {"SELECT ':open", {}},
    };
    for (const auto &[sql, names] : cases) {
        TParams params;
        params.ParseSql(QString::fromUtf8(sql));
        EXPECT_EQ(Names(params), names) << sql;
    }
}

TEST(TParams, KeepsTheValuesOfTheNamesThatStay)
{
    // EMP goes because the new statement lacks it; FECHA stays with its value, its type and its
    // own spelling although the statement writes fecha.
    TParams params{{"EMP", 1}, {"FECHA", ToValue(DateTime(2024, 1, 1))}};
    params.ParseSql(u"SELECT * FROM T WHERE fecha >= :fecha AND X = :NUEVO");
    EXPECT_EQ(Names(params), QStringList({"FECHA", "NUEVO"}));
    EXPECT_EQ(params.ParamByName(u"Fecha").AsDateTime(), DateTime(2024, 1, 1));
    EXPECT_EQ(params.ParamByName(u"FECHA").DataType(), FieldType::DateTime);
    EXPECT_TRUE(IsEmpty(params.ParamByName(u"NUEVO").Value()));
    EXPECT_EQ(params.FindParam(u"EMP"), nullptr);
    EXPECT_EQ(ErrorOf<DatabaseError>([&] { return params.ParamByName(u"EMP"); }), "No se encontró el parámetro 'EMP'");
}

TEST(TParam, TakesTheTypeOfWhatIsAssignedAndKeepsItOnNull)
{
    TParams params;
    TParam &param = params.Add("P");
    EXPECT_EQ(param.DataType(), FieldType::Unknown);
    param.SetAsSmallInt(5);
    EXPECT_EQ(param.DataType(), FieldType::SmallInt);
    param.Clear();
    EXPECT_EQ(param.DataType(), FieldType::SmallInt);
    EXPECT_TRUE(param.IsNull());
    EXPECT_EQ(param.AsString(), "");
    param.SetValue(QString("x"));
    EXPECT_EQ(param.DataType(), FieldType::String);
    // Differs from "P" by case alone, so it replaces value and type in the same entry. The
    // reference taken above must still see the change.
    params.Add("p", 2.5, FieldType::Currency);
    EXPECT_EQ(params.Count(), 1);
    EXPECT_EQ(param.DataType(), FieldType::Currency);
    EXPECT_EQ(param.AsString(), "2,5");

    // AssignValues goes by name: P takes both value and type, while OTRO, absent from the source,
    // keeps its 1.
    TParams copy{{"P", 0}, {"OTRO", 1}};
    copy.AssignValues(params);
    EXPECT_EQ(copy.ParamByName(u"P").AsFloat(), 2.5);
    EXPECT_EQ(copy.ParamByName(u"P").DataType(), FieldType::Currency);
    EXPECT_EQ(copy.ParamByName(u"OTRO").AsInteger(), 1);
}

TEST(ValueHolder, ShowsDatesAndTimesAsTheirTypeDoes)
{
    const DateTime moment(2024, 3, 15, 8, 30);
    const struct {
        FieldType type;
        QVariant value;
        const char *text;
    } cases[] = {
        {FieldType::Date, ToValue(moment), "15/03/2024"},
        {FieldType::Time, ToValue(moment), "08:30:00"},
        {FieldType::DateTime, ToValue(moment), "15/03/2024 08:30:00"},
        {FieldType::Float, 1234.5, "1234,5"},
        {FieldType::Boolean, true, "True"},
        {FieldType::String, NullValue(), ""},
    };
    for (const auto &[type, value, text] : cases)
        EXPECT_EQ(TParam("P", value, type).AsString(), text) << int(type);
}

} // namespace
} // namespace tavrin
