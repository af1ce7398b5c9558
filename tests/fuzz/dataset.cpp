// The XML file of a client dataset, as a user keeps it beside the program.

#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "tests/fuzz/Harness.h"

using namespace tavrin;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const fuzz::InputFile file(data, size, QStringLiteral("empleados.xml"));
    fuzz::Read([&] {
        TClientDataSet dataSet;
        dataSet.LoadFromFile(file.Path());
        for (dataSet.First(); !dataSet.Eof(); dataSet.Next()) {
            for (TField *field : dataSet.Fields()) {
                (void)field->DisplayText();
            }
        }
        // What was read is written again, pending changes included; one input in eight, as writing syncs the disk
        // and would otherwise take most of the time.
        if (size % 8 == 0) {
            dataSet.SaveToFile(file.Path() + QStringLiteral(".copia"));
        }
    });
    return 0;
}
