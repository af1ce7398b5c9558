// Dates as users type them: in the regional order, or in a pattern of the query dialog's date formats. The first
// line of the input is the pattern, the rest the text.

#include "platform/core/Format.h"
#include "tests/fuzz/Harness.h"

using namespace tavrin;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString input = fuzz::Text(data, size);
    const qsizetype newline = input.indexOf(u'\n');
    const QString pattern = newline < 0 ? QStringLiteral("dd/mm/yyyy") : input.left(newline);
    const QString text = newline < 0 ? input : input.mid(newline + 1);
    fuzz::Read([&] {
        if (const std::optional<DateTime> moment = ParseDateTimeAs(text, pattern))
            (void)FormatDateTime(pattern, *moment);
        (void)ParseDateTime(text);
    });
    return 0;
}
