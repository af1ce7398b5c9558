// The report files: a definition, prepared pages, and the elements of a page on their own.

#include "platform/report/ReportFiles.h"
#include "tests/fuzz/Harness.h"

using namespace tavrin;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::NeedApplication();
    const fuzz::InputFile file(data, size, QStringLiteral("nomina.qr2"));
    fuzz::Read([&] {
        const ReportDefinition report = LoadReportDefinition(file.Path());
        SaveReportDefinition(report, file.Path() + QStringLiteral(".copia.qr2"));
    });
    fuzz::Read([&] {
        const PreparedReport pages = LoadPreparedReport(file.Path());
        SavePreparedReport(pages, file.Path() + QStringLiteral(".copia.qrp"));
    });
    fuzz::Read([&] { (void)EncodeElements(DecodeElements(fuzz::Bytes(data, size))); });
    return 0;
}
