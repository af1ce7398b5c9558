// The evaluators of stored formulas and conditions, on a text that a user or a stored definition holds.

#include "components/evaluators/KsAnalExpr.h"
#include "components/evaluators/MathParser.h"
#include "tests/fuzz/Harness.h"

using namespace tavrin;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = fuzz::Text(data, size);

    // Variables exist when their name begins with a letter; A... are numbers, B... texts, the rest Booleans.
    TKsAnalExpr conditions;
    conditions.SetMensajes(false);
    conditions.SetExpresion(text);
    conditions.SetupVariables = [](const QString &name, QVariant &value, bool &exists) {
        exists = !name.isEmpty() && name.front().isLetter();
        const QChar first = name.isEmpty() ? QChar() : name.front().toUpper();
        value = first == u'A' ? QVariant(12.5) : first == u'B' ? QVariant(QStringLiteral("texto")) : QVariant(true);
    };
    fuzz::Read([&] {
        conditions.Analisis();
        (void)conditions.MessageOf(conditions.ExprError);
    });

    TMathParser formulas;
    formulas.SetParseString(text);
    formulas.OnGetVar = [](QObject *, const QString &name, long double &value, bool &exists) {
        exists = name.size() < 8;
        value = name.size() % 2 ? 0.0L : 1e300L;
    };
    fuzz::Read([&] { formulas.Parse(); });
    return 0;
}
