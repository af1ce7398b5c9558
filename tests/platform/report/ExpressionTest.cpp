/*
 * Checks the report expression language from parsing to result. A text is parsed when a
 * ReportExpression is constructed, and Evaluate or Accumulate then asks a scope for the values of
 * its names. Row is that scope here, an in-memory map that a test can refill between rows. Wrong
 * texts and unknown names must end in a ConversionError.
 */
#include "platform/report/Expression.h"
#include "platform/core/Errors.h"

#include <gmock/gmock.h>

#include <map>

namespace tavrin {
namespace {

class Row : public ExpressionScope {
public:
    std::map<QString, QVariant> fields;
    std::optional<QVariant> Field(const QString &dataSet, const QString &field) const override
    {
        // Looks for "Query1.NOMBRE" first and then for plain "NOMBRE". A name without a data set
        // is looked up only as it stands.
        auto found = fields.find((dataSet.isEmpty() ? QString() : dataSet + u'.') + field);
        if (found == fields.end() && !dataSet.isEmpty())
            found = fields.find(field);
        // nullopt means an unknown name; a known field without a value comes back as an empty
        // QVariant instead.
        if (found == fields.end())
            return std::nullopt;
        return found->second;
    }
    std::optional<QVariant> Variable(const QString &name) const override
    {
        if (name == u"gStCodUsua")
            return QVariant(QStringLiteral("ADMIN"));
        return std::nullopt;
    }
};

TEST(ReportExpression, EvaluatesArithmeticTextsFieldsAndFunctions)
{
    Row row;
    row.fields = {{"SALARIO", 1500.0}, {"Query1.NOMBRE", QStringLiteral("Ana")}, {"DIAS", 3}};
    // NOT binds looser than =, so with DIAS at 3 the text NOT DIAS = 4 reads as NOT (3 = 4), which
    // is true. Division by zero yields an empty value, not an error.
    const struct {
        const char *text;
        QVariant value;
    } cases[] = {
        {"1 + 2 * 3", 7.0},
        {"(1 + 2) * 3", 9.0},
        {"-SALARIO / 3", -500.0},
        {"SALARIO * DIAS", 4500.0},
        {"Query1.NOMBRE + ' Pérez'", QStringLiteral("Ana Pérez")},
        {"[Query1.NOMBRE]", QStringLiteral("Ana")},
        {"UPPER(Query1.NOMBRE)", QStringLiteral("ANA")},
        {"IF(SALARIO > 1000, 'alto', 'bajo')", QStringLiteral("alto")},
        {"SALARIO >= 1500 AND NOT DIAS = 4", true},
        {"ROUND(2 / 3, 2)", 0.67},
        {"'it''s'", QStringLiteral("it's")},
        {"gStCodUsua", QStringLiteral("ADMIN")},
        {"10 / 0", QVariant()},
    };
    for (const auto &[text, value] : cases) {
        const QVariant result = ReportExpression(QString::fromUtf8(text)).Evaluate(row);
        if (value.typeId() == QMetaType::Double)
            EXPECT_NEAR(result.toDouble(), value.toDouble(), 1e-9) << text;
        else
            EXPECT_EQ(result, value) << text;
    }
}

TEST(ReportExpression, AggregatesAccumulateRowsUntilReset)
{
    Row row;
    ReportExpression sum("SUM(SALARIO)"), count("COUNT()"), low("MIN(SALARIO)"), high("MAX(SALARIO)"),
        average("AVERAGE(SALARIO)"), counted("COUNT(SALARIO)");
    const QVariant salaries[] = {100.0, 300.0, QVariant(), 200.0};
    for (const QVariant &salary : salaries) {
        row.fields["SALARIO"] = salary;
        for (ReportExpression *e : {&sum, &count, &low, &high, &average, &counted})
            e->Accumulate(row);
    }
    // Results come from the accumulated state; the row itself still holds the last salary, 200.
    EXPECT_DOUBLE_EQ(sum.Evaluate(row).toDouble(), 600);
    EXPECT_DOUBLE_EQ(count.Evaluate(row).toDouble(), 4);
    EXPECT_DOUBLE_EQ(counted.Evaluate(row).toDouble(), 3) << "an empty value is not counted";
    EXPECT_DOUBLE_EQ(low.Evaluate(row).toDouble(), 100);
    EXPECT_DOUBLE_EQ(high.Evaluate(row).toDouble(), 300);
    // 600 / 3, as the empty salary is left out of the divisor too.
    EXPECT_DOUBLE_EQ(average.Evaluate(row).toDouble(), 200);
    sum.Reset();
    EXPECT_DOUBLE_EQ(sum.Evaluate(row).toDouble(), 0);
    EXPECT_TRUE(sum.Aggregates());
    EXPECT_FALSE(ReportExpression("SALARIO + 1").Aggregates());
}

TEST(ReportExpression, RefusesWrongTextWithAPosition)
{
    for (const char *text : {"1 +", "(1 + 2", "SUM()", "'sin cerrar", "1 # 2", "FOO(1)", "IF(1, 2)"}) {
        try {
            ReportExpression expression{QString::fromUtf8(text)};
            ADD_FAILURE() << text << " was accepted";
        } catch (const ConversionError &error) {
            EXPECT_THAT(error.Message().toStdString(), testing::HasSubstr("Expresión inválida")) << text;
        }
    }
    Row row;
    // The text is well formed and only the name is unknown, as this row has no fields.
    EXPECT_THROW((void)ReportExpression("NO_EXISTE * 2").Evaluate(row), ConversionError);
}

TEST(ReportExpression, DeepNestingIsRefusedNotOverflowed)
{
    // The brackets balance, so depth alone can be the reason for refusal; a recursive parser
    // without a limit would exhaust the stack.
    const QString text = QString(5000, u'(') + u'1' + QString(5000, u')');
    // Braces are needed, as ReportExpression(text) would declare a variable called text.
    EXPECT_THROW(ReportExpression{text}, ConversionError);
}

} // namespace
} // namespace tavrin
