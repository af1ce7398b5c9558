// The criteria checker: a condition or sort terms typed by a user, or sent by a client, before they are spliced.

#include "platform/data/SqlChecker.h"
#include "tests/fuzz/Harness.h"

#include <QStringList>

using namespace tavrin;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = fuzz::Text(data, size);
    const QStringList columns{QStringLiteral("A.NOM_EMPL"), QStringLiteral("NUM_EMPL"), QStringLiteral("FEC_ALTA"),
                              QStringLiteral("\"Sueldo base\"")};
    const QString label = QStringLiteral("Filtro");
    fuzz::Read([&] { CheckCondition(text, columns, label); });
    fuzz::Read([&] { CheckGroupedCondition(text, columns, label); });
    fuzz::Read([&] { CheckSortTerms(text, columns, label); });
    fuzz::Read([&] { CheckFragment(text, QStringLiteral("El filtro")); });
    return 0;
}
