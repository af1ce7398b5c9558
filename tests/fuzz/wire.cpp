// The wire: bytes from a peer, cut into frames and decoded into what the messages carry.

#include "platform/remoting/Wire.h"
#include "tests/fuzz/Harness.h"

#include <QCborArray>

using namespace tavrin;

namespace {

// Every decoder is tried on every value of the message, as a peer may put anything under any key.
void DecodeParts(const QCborMap &message)
{
    fuzz::Read([&] { (void)wire::KindOf(message); });
    fuzz::Read([&] { (void)wire::ReadError(message); });
    FieldDefList fields;
    fuzz::Read([&] { fields = wire::DecodeFields(message.value(QLatin1String("fields"))); });
    fuzz::Read([&] { (void)wire::DecodeBatch(message, fields); });
    for (auto it = message.constBegin(); it != message.constEnd(); ++it) {
        const QCborValue value = it.value();
        fuzz::Read([&] { (void)wire::DecodeValue(value); });
        fuzz::Read([&] { (void)wire::DecodeValues(value); });
        fuzz::Read([&] { (void)wire::DecodeFields(value); });
        fuzz::Read([&] { (void)wire::DecodeCommand(value); });
        fuzz::Read([&] { (void)wire::DecodeDelta(value); });
        fuzz::Read([&] { (void)wire::DecodeResults(value); });
        if (value.isMap()) {
            fuzz::Read([&] { (void)wire::DecodeBatch(value.toMap(), fields); });
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = fuzz::Bytes(data, size);
    // Small limits, so that the fuzzer reaches them.
    const wire::Limits limits{.frameBytes = 1 << 16, .depth = 8, .items = 4096};

    // The bytes as they come from a socket, in two pieces.
    wire::FrameReader reader(limits);
    const qsizetype cut = size ? data[0] % (size + 1) : 0;
    fuzz::Read([&] {
        reader.Append(bytes.left(cut));
        for (int piece = 0; piece < 2; ++piece) {
            while (const std::optional<QCborMap> message = reader.Next()) {
                DecodeParts(*message);
            }
            reader.Append(bytes.mid(cut));
        }
    });

    // The bytes as one frame's payload.
    fuzz::Read([&] { DecodeParts(wire::DecodeMessage(bytes, limits)); });
    return 0;
}
