// The signature at the end of a downloaded program or library, checked before it is put in place.

#include "platform/desktop/CodeSignature.h"
#include "tests/fuzz/Harness.h"

#include <QFile>

using namespace tavrin;

namespace {

// A certificate of our own, made for these readings alone.
const QByteArray &Certificate()
{
    static const QByteArray certificate = [] {
        QFile file(QStringLiteral(TAVRIN_FUZZ_KEYS "/signature.pem"));
        if (!file.open(QIODevice::ReadOnly)) {
            std::abort();
        }
        return file.readAll();
    }();
    return certificate;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const fuzz::InputFile file(data, size, QStringLiteral("Tavrin.bin"));
    fuzz::Read([&] { (void)VerifySignedFile(file.Path(), Certificate()); });
    // The bytes as a certificate, as a server's answer might hand one.
    fuzz::Read([&] { (void)CertificateTrusted(fuzz::Bytes(data, size), Certificate()); });
    return 0;
}
