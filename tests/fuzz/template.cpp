// A document template, rich text or plain text, filled from an employee and its concepts: the reading of the file,
// its marks "[NAME]" and "{NAME}", and its "@" lines. The first byte chooses the date pattern and whether the concepts
// are filled; the rest is the template file as it was stored.

#include "components/templates/REditTavrin.h"
#include "framework/controls/SClientDataSet.h"
#include "platform/core/Value.h"
#include "tests/fuzz/Harness.h"

using namespace tavrin;

namespace {

struct Employee {
    Employee()
    {
        master.CreateDataSet({{"NOM", FieldType::String, 40},
                              {"COD", FieldType::Integer},
                              {"FEC", FieldType::DateTime},
                              {"SAL", FieldType::Float},
                              {"NUL", FieldType::String, 10},
                              {"RAR", FieldType::String, 60}});
        // Values that look like template: they must stay as they are.
        master.AppendRecord(
            {"Ana", 7, ToValue(DateTime(2024, 2, 29, 23, 59)), 1234.5, NullValue(), "[NOM] {COD} @ ]["});
        detail.CreateDataSet({{"COD", FieldType::SmallInt},
                              {"NOM", FieldType::String, 30},
                              {"VAL", FieldType::Float},
                              {"FEC", FieldType::Date}});
        detail.AppendRecord({1, "SUELDO @ {NOM}", 10.25, ToValue(DateTime(2024, 1, 31))});
        detail.AppendRecord({2, NullValue(), NullValue(), NullValue()});
        detail.AppendRecord({-3, "[NOM]\n@", -1e300, NullValue()});
    }
    SClientDataSet master;
    SClientDataSet detail;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    fuzz::NeedApplication();
    static Employee *employee = new Employee;
    const std::uint8_t choice = data[0];
    const fuzz::InputFile file(data + 1, size - 1, QStringLiteral("plantilla"));

    TREditTavrin edit;
    edit.SetSetDatos(&employee->master);
    edit.SetSetDetalle(&employee->detail);
    edit.SetIncluirDetalle((choice & 1) != 0);
    static const char *const patterns[] = {"", "dd/mm/yyyy", "d 'de' mmmm 'de' yyyy hh:nn", "[c]"};
    edit.SetFormatoFecha(QString::fromLatin1(patterns[(choice >> 1) & 3]));
    edit.SetPlantilla(file.Path());
    employee->detail.First();
    fuzz::Read([&] { edit.CrearDocumento(); });
    return 0;
}
