#pragma once

#include "platform/data/Provider.h"

#include <QCborMap>
#include <QCborValue>

#include <optional>

namespace tavrin::wire {

// A frame is a four-byte big-endian length followed by that many bytes holding exactly one CBOR value, a map whose
// "k" names the message. Every message is answered by one frame, except records, which stream batches and an end.

inline constexpr int ProtocolVersion = 1;

/// What a reader accepts from its peer; anything larger is a damaged or hostile frame.
struct Limits {
    qint64 frameBytes = qint64(256) << 20;
    int depth = 32;
    qint64 items = qint64(8) << 20;
};

/// The frame that carries one message.
[[nodiscard]] TAVRIN_API QByteArray Frame(const QCborMap &message);

/// Collects the bytes of a connection and cuts them into messages.
class TAVRIN_API FrameReader {
public:
    explicit FrameReader(Limits limits = {}) : limits_(limits) {}

    void Append(const QByteArray &bytes);
    /// The next whole message, or nothing until more bytes come. Raises a conversion error for a frame that is too
    /// large, too deep, has too many items, is not CBOR, or holds something other than one map; the connection is then
    /// out of step and must be closed.
    [[nodiscard]] std::optional<QCborMap> Next();
    /// Bytes of a frame that has not been completed.
    [[nodiscard]] bool HasPartialFrame() const { return !buffer_.isEmpty(); }

private:
    Limits limits_;
    QByteArray buffer_;
};

/// Parses one frame's payload under the limits.
[[nodiscard]] TAVRIN_API QCborMap DecodeMessage(QByteArrayView payload, const Limits &limits = {});

// Values keep what a QVariant of the product holds: empty and null apart, bool, 32- and 64-bit integers, double,
// text, bytes, DateTime and nested lists. Dates and times of Qt travel as DateTime.

/// Raises a conversion error for a kind of value that the product does not hold.
[[nodiscard]] TAVRIN_API QCborValue EncodeValue(const QVariant &value);
[[nodiscard]] TAVRIN_API QVariant DecodeValue(const QCborValue &value);
[[nodiscard]] TAVRIN_API QCborArray EncodeValues(const QVariantList &values);
[[nodiscard]] TAVRIN_API QVariantList DecodeValues(const QCborValue &values);

[[nodiscard]] TAVRIN_API QCborArray EncodeFields(const FieldDefList &fields);
[[nodiscard]] TAVRIN_API FieldDefList DecodeFields(const QCborValue &fields);

/// Columns travel packed, one byte string each. A batch after the first may leave the fields out.
[[nodiscard]] TAVRIN_API QCborMap EncodeBatch(const RowSet &batch, bool withFields);
[[nodiscard]] TAVRIN_API RowSet DecodeBatch(const QCborMap &message, const FieldDefList &fields);

[[nodiscard]] TAVRIN_API QCborMap EncodeCommand(const DataCommand &command);
[[nodiscard]] TAVRIN_API DataCommand DecodeCommand(const QCborValue &command);

[[nodiscard]] TAVRIN_API QCborMap EncodeDelta(const Delta &delta);
[[nodiscard]] TAVRIN_API Delta DecodeDelta(const QCborValue &delta);

[[nodiscard]] TAVRIN_API QCborArray EncodeResults(const std::vector<ChangeResult> &results);
[[nodiscard]] TAVRIN_API std::vector<ChangeResult> DecodeResults(const QCborValue &results);

/// The reply that carries an error to the peer, keeping its type and its cause.
[[nodiscard]] TAVRIN_API QCborMap EncodeError(const std::exception &error);
/// What an error reply carries.
struct RemoteError {
    QString type;
    QString message;
    DatabaseError::Cause cause = DatabaseError::Cause::Other;
};
[[nodiscard]] TAVRIN_API RemoteError ReadError(const QCborMap &reply);
/// Raises the error as the same type, with the same message.
[[noreturn]] TAVRIN_API void Raise(const RemoteError &error);

// Reading fields of a message; each raises a conversion error when the field is missing or of another kind.
[[nodiscard]] TAVRIN_API QString TextOf(const QCborMap &message, QLatin1String key);
[[nodiscard]] TAVRIN_API qint64 IntegerOf(const QCborMap &message, QLatin1String key);
/// The kind of message, "k".
[[nodiscard]] TAVRIN_API QString KindOf(const QCborMap &message);

/// The conversion error of a damaged message.
[[noreturn]] TAVRIN_API void Damaged(const QString &detail);

/// A batch cut into pieces of about `bytes` each, so that no frame grows without bound.
[[nodiscard]] TAVRIN_API std::vector<RowSet> SplitBatch(RowSet batch, qint64 bytes);

} // namespace tavrin::wire
