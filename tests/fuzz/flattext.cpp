// A flat text file of fixed-width or separated records, read to its end. The first byte chooses the layout: the
// separator (none for fixed widths) and the fields' widths; the rest is the file as another program wrote it.

#include "framework/tools/PlaneText.h"
#include "tests/fuzz/Harness.h"

#include <functional>

using namespace tavrin;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t choice = data[0];
    const fuzz::InputFile file(data + 1, size - 1, QStringLiteral("plano.txt"));

    TPlaneText plane;
    static const char separators[] = {0, ',', ';', '|', '\t', '\r', '\n', ' '};
    const char separator = separators[choice & 7];
    plane.SetUseSeparator(separator != 0);
    if (separator != 0)
        plane.SetSeparator(QLatin1Char(separator));
    TPlaneField text, number, amount, moment;
    const int widths = 1 + ((choice >> 3) & 7);
    text.SetFieldName(QStringLiteral("NOMBRE"));
    text.SetSize(widths * 3);
    number.SetFieldName(QStringLiteral("CODIGO"));
    number.SetFieldKind(TPlaneFieldKind::fkInteger);
    number.SetSize(widths);
    amount.SetFieldName(QStringLiteral("VALOR"));
    amount.SetFieldKind(TPlaneFieldKind::fkFloat);
    amount.SetSize(widths * 2);
    moment.SetFieldName(QStringLiteral("FECHA"));
    moment.SetSize((choice & 0x80) ? 0 : 10);
    for (TPlaneField *field : {&text, &number, &amount, &moment})
        plane.Fields().Add(*field);
    plane.SetFileName(file.Path());

    fuzz::Read([&] {
        plane.Open();
        for (int records = 0; !plane.Eof() && records < 100000; ++records) {
            (void)text.AsString();
            for (const auto &read : {std::function<void()>([&] { (void)number.AsInteger(); }),
                                     std::function<void()>([&] { (void)amount.AsFloat(); }),
                                     std::function<void()>([&] { (void)moment.AsDateTime(); })})
                fuzz::Read(read);
            plane.Next();
        }
        plane.First();
        plane.Close();
    });
    return 0;
}
