// The translation service's answers: every body is read as the answer of each of the four operations, as a call
// reads what the service sent back, and as the service's description.

#include "ancestors/report/SKWsOrvadel.h"
#include "tests/fuzz/Harness.h"

using namespace tavrin;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray body = fuzz::Bytes(data, size);
    for (const char *operation : {"Translate", "Diccionario"}) {
        fuzz::Read([&] { (void)ReadArrayResponse(body, QString::fromLatin1(operation)); });
    }
    for (const char *operation : {"GetEspecificactionByLenguage", "TranslateByAPI"}) {
        fuzz::Read([&] { (void)ReadServiceResponse(body, QString::fromLatin1(operation)); });
    }
    fuzz::Read([&] { (void)ReadServiceEndpoint(body); });
    return 0;
}
