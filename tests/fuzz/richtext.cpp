// The RTF reader, on a document that came from another program.

#include "components/templates/RichText.h"
#include "tests/fuzz/Harness.h"

#include <QTextDocument>

using namespace tavrin;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::NeedApplication();
    const QByteArray bytes = fuzz::Bytes(data, size);
    fuzz::Read([&] {
        (void)RichText::IsRichText(bytes);
        QTextDocument document;
        RichText::Read(bytes, document);
        (void)RichText::Write(document);
    });
    return 0;
}
