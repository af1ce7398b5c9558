// The filter of a dataset: a condition a user types in a screen, read and then tried on every row.

#include "platform/core/DateTime.h"
#include "platform/data/FilterExpression.h"
#include "tests/fuzz/Harness.h"

using namespace tavrin;

namespace {

RowSet Rows()
{
    RowSet rows({{.name = "ID", .type = FieldType::Integer, .required = true},
                 {.name = "NOMBRE", .type = FieldType::String, .size = 20},
                 {.name = "SALARIO", .type = FieldType::Float},
                 {.name = "INGRESO", .type = FieldType::Date},
                 {.name = "ACTIVO", .type = FieldType::Boolean}});
    rows.AppendRow({3, "Carlos", 2500.0, ToValue(DateTime(2020, 5, 1)), true});
    // Only the required ID has a real value here; the text is empty and the rest are null.
    rows.AppendRow({1, "", NullValue(), NullValue(), NullValue()});
    // Edge values: a negative ID, a letter outside ASCII beside the characters that LIKE patterns
    // use, a negative zero, and day zero of OLE dates.
    rows.AppendRow({-7, "Ñandú%_*", -0.0, ToValue(DateTime(1899, 12, 30)), false});
    return rows;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // Built at the first input and kept for the later ones; being const, the rows stay the same
    // from one input to the next.
    static const RowSet rows = Rows();
    fuzz::Read([&] {
        const FilterExpression filter = FilterExpression::Parse(fuzz::Text(data, size), rows.Fields());
        for (int row = 0; row < rows.RowCount(); ++row)
            (void)filter.Accepts(rows, row);
    });
    return 0;
}
