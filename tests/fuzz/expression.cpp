// The expressions that a report definition holds, compiled and evaluated over a row.

#include "platform/report/Expression.h"
#include "tests/fuzz/Harness.h"

using namespace tavrin;

namespace {

class Row : public ExpressionScope {
public:
    // The first argument is unnamed and ignored, so a field resolves by its own name alone. Case
    // does not matter, and a name other than the two known ones gives nullopt rather than a null
    // value.
    [[nodiscard]] std::optional<QVariant> Field(const QString &, const QString &field) const override
    {
        if (field.compare(QLatin1String("NOM_EMPL"), Qt::CaseInsensitive) == 0) {
            return QVariant(QStringLiteral("Pérez"));
        }
        if (field.compare(QLatin1String("SALARIO"), Qt::CaseInsensitive) == 0) {
            return QVariant(1234.5);
        }
        return std::nullopt;
    }
    [[nodiscard]] std::optional<QVariant> Variable(const QString &name) const override
    {
        if (name.compare(QLatin1String("PAGENUMBER"), Qt::CaseInsensitive) == 0) {
            return QVariant(3);
        }
        return std::nullopt;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const Row row;
    fuzz::Read([&] {
        ReportExpression expression(fuzz::Text(data, size));
        // The second pass accumulates and evaluates on what the first left in the same expression.
        // Reset comes after both, and is skipped when a pass throws.
        for (int pass = 0; pass < 2; ++pass) {
            expression.Accumulate(row);
            (void)ReportValueText(expression.Evaluate(row), QStringLiteral("#,##0.00"));
        }
        expression.Reset();
    });
    return 0;
}
