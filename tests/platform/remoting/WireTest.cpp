/*
 * Checks the wire format without a network: values, row batches, requests and errors are encoded,
 * framed, read back by a `FrameReader` and compared with what went in. `ThroughFrame` is the
 * common path, and `RoundTrip` adds the coding of a single value. Other cases build payloads by
 * hand and frame them with `FrameOf`, to show that damaged input ends in a `ConversionError` and
 * that input cut short only makes the reader wait.
 */
#include "platform/remoting/Wire.h"
#include "tests/platform/remoting/TestModule.h"
#include "tests/support/core/Sandbox.h"

#include <QCborArray>
#include <QDateTime>
#include <QRandomGenerator>
#include <QtEndian>
#include <gmock/gmock.h>

namespace tavrin {
namespace {

using namespace wire;

// Also checks that the reader has nothing left over after the one message. If no message comes
// out, the failure is recorded and an empty map is returned, so the caller's own comparisons still
// run.
QCborMap ThroughFrame(const QCborMap &message)
{
    FrameReader reader;
    reader.Append(Frame(message));
    std::optional<QCborMap> read = reader.Next();
    EXPECT_TRUE(read);
    EXPECT_FALSE(reader.HasPartialFrame());
    return read.value_or(QCborMap());
}

// The value travels under a key because the payload of a frame has to be a map.
QVariant RoundTrip(const QVariant &value)
{
    const QCborMap read = ThroughFrame({{QLatin1String("v"), EncodeValue(value)}});
    return DecodeValue(read.value(QLatin1String("v")));
}

// `Frame` takes a finished message, so it cannot produce a damaged payload. This one puts a
// correct length before whatever bytes it is given, which leaves the payload as the only thing
// wrong.
QByteArray FrameOf(const QByteArray &payload)
{
    QByteArray frame(4, Qt::Uninitialized);
    qToBigEndian(quint32(payload.size()), frame.data());
    return frame + payload;
}

TEST(WireValues, KeepKindAndValueOfEveryValue)
{
    const QVariantList nested = {1, QStringLiteral("dos"), QVariantList{NullValue(), QVariant(), 3.5}};
    const struct {
        const char *what;
        QVariant value;
    } cases[] = {
        {"empty", QVariant()},
        {"null", NullValue()},
        {"true", true},
        {"false", false},
        {"int", 42},
        {"negative int", -7},
        {"64-bit small", QVariant(qint64(5))},
        {"64-bit large", QVariant(qint64(9'000'000'000'000'000'000LL))},
        {"double", 1234.5678},
        {"double that is whole", 3.0},
        {"text", QStringLiteral("Nómina de señor Núñez\r\n")},
        {"empty text", QString("")},
        {"bytes", QByteArray("\0\x01\xff", 3)},
        {"empty bytes", QByteArray()},
        {"date-time", ToValue(DateTime(2024, 2, 29, 23, 59, 59, 999))},
        {"date-time before 1899", ToValue(DateTime(1850, 1, 1))},
        {"list", nested},
        {"empty list", QVariantList()},
    };
    // The type is compared as well as the value because `QVariant` finds numbers of different
    // types equal: a 64-bit 5 that came back as an int 5, or a 3.0 that came back as 3, would pass
    // the comparison of values alone.
    for (const auto &[what, value] : cases) {
        const QVariant back = RoundTrip(value);
        EXPECT_EQ(back.userType(), value.userType()) << what;
        if (IsDateTime(value))
            EXPECT_EQ(ToDateTime(back), ToDateTime(value)) << what;
        else
            EXPECT_EQ(back, value) << what;
    }
}

TEST(WireValues, NestedListsKeepEmptyAndNullApart)
{
    const QVariantList back = RoundTrip(QVariantList{QVariant(), NullValue(), QVariantList{QVariant()}}).toList();
    ASSERT_EQ(back.size(), 3);
    EXPECT_TRUE(IsEmpty(back[0]));
    EXPECT_TRUE(IsNull(back[1]));
    // The default of null makes a lost inner element fail here; without it `value(0)` would answer
    // an empty variant for a missing element and the check would pass.
    EXPECT_TRUE(IsEmpty(back[2].toList().value(0, NullValue())));
}

// Qt's own date types are taken in but come back as the product's date-time, a bare date as
// midnight of that day.
TEST(WireValues, QtDatesTravelAsDateTime)
{
    EXPECT_EQ(ToDateTime(RoundTrip(QDateTime(QDate(2024, 3, 15), QTime(8, 30)))), DateTime(2024, 3, 15, 8, 30));
    EXPECT_EQ(ToDateTime(RoundTrip(QDate(2024, 3, 15))), DateTime(2024, 3, 15));
}

// The sender refuses these itself, before anything is framed: a map, which has no form on the
// wire, and lists nested 40 deep, which is over the depth limit.
TEST(WireValues, RefuseWhatTheProductDoesNotHold)
{
    EXPECT_THROW((void)EncodeValue(QVariantMap{{"a", 1}}), ConversionError);
    QVariant deep = 1;
    for (int level = 0; level < 40; ++level)
        deep = QVariantList{deep};
    EXPECT_THROW((void)EncodeValue(deep), ConversionError);
}

// The flag puts the fields into the batch, and the decoder is then given them as read back. Steps
// of 7 share no factor with the 2, 3 and 5 by which sample rows vary, so the rows compared include
// both null and filled photos and notes. Column 6 is the photo, null in row 0 and present in row
// 1.
TEST(WireBatches, CarryEveryColumnTypeWithNulls)
{
    const RowSet rows = SampleRows(200);
    const QCborMap read = ThroughFrame(EncodeBatch(rows, true));
    const FieldDefList fields = DecodeFields(read.value(QLatin1String("fields")));
    EXPECT_EQ(fields, rows.Fields());
    const RowSet back = DecodeBatch(read, fields);
    ASSERT_EQ(back.RowCount(), 200);
    for (int row = 0; row < 200; row += 7) {
        for (int column = 0; column < rows.ColumnCount(); ++column)
            EXPECT_EQ(back.Value(row, column), rows.Value(row, column)) << row << "," << column;
    }
    EXPECT_TRUE(back.ColumnAt(6).IsNull(0));
    EXPECT_FALSE(back.ColumnAt(6).IsNull(1));
}

// A limit of one fifth of the size must give at least five pieces. They are joined in the order
// returned, so the rows compared at the start, middle and end also show that the order was kept.
TEST(WireBatches, LargeBatchesSplitWithoutLosingRows)
{
    const RowSet rows = SampleRows(1000);
    const std::vector<RowSet> pieces = SplitBatch(rows, rows.ByteSize() / 5);
    EXPECT_GE(pieces.size(), 5U);
    RowSet joined;
    for (const RowSet &piece : pieces)
        joined.Append(piece);
    ASSERT_EQ(joined.RowCount(), 1000);
    for (int row : {0, 1, 333, 999})
        EXPECT_EQ(joined.Row(row), rows.Row(row)) << row;
}

// The batch is encoded without its fields, as the reader is expected to know them already. One
// list is a column short; the other has the right number, but the types of the integer and text
// columns have changed places.
TEST(WireBatches, RefuseColumnsThatDoNotMatchTheFields)
{
    const RowSet rows = SampleRows(3);
    const QCborMap batch = EncodeBatch(rows, false);
    FieldDefList fewer = rows.Fields();
    fewer.pop_back();
    EXPECT_THROW((void)DecodeBatch(batch, fewer), ConversionError);
    FieldDefList swapped = rows.Fields();
    std::swap(swapped[0].type, swapped[1].type);
    EXPECT_THROW((void)DecodeBatch(batch, swapped), ConversionError);
}

TEST(WireRequests, CommandsDeltasAndResultsRoundTrip)
{
    // The declared type must survive apart from the value: 3 is held as an int but declared as
    // SmallInt, and a null has only its declared type to tell it from another null.
    DataCommand command{QStringLiteral("SELECT * FROM BI_EMPLE WHERE COD_EMPR = :PSM_COD_EMPR"), {}};
    command.params.Add(QStringLiteral("PSM_COD_EMPR"), 3, FieldType::SmallInt);
    command.params.Add(QStringLiteral("P_FEC"), NullValue(), FieldType::DateTime);
    const DataCommand back = DecodeCommand(ThroughFrame(EncodeCommand(command)));
    EXPECT_EQ(back.text, command.text);
    ASSERT_EQ(back.params.Count(), 2);
    EXPECT_EQ(back.params[0].Value(), QVariant(3));
    EXPECT_EQ(back.params[0].DataType(), FieldType::SmallInt);
    EXPECT_TRUE(back.params[1].IsNull());
    EXPECT_EQ(back.params[1].DataType(), FieldType::DateTime);

    Delta delta{QStringLiteral("SELECT 1"), SampleRows(0).Fields(), {}};
    // An insert with null old values and a delete with no new values at all: nulls in a list and
    // an empty list must not be mixed up.
    delta.changes.push_back({UpdateKind::Insert, {NullValue(), NullValue()}, {1, QStringLiteral("a")}});
    delta.changes.push_back({UpdateKind::Delete, {2, QStringLiteral("b")}, {}});
    const Delta deltaBack = DecodeDelta(ThroughFrame(EncodeDelta(delta)));
    EXPECT_EQ(deltaBack.commandText, delta.commandText);
    EXPECT_EQ(deltaBack.fields, delta.fields);
    ASSERT_EQ(deltaBack.changes.size(), 2U);
    EXPECT_EQ(deltaBack.changes[0].kind, UpdateKind::Insert);
    EXPECT_EQ(deltaBack.changes[0].newValues, delta.changes[0].newValues);
    EXPECT_EQ(deltaBack.changes[1].oldValues, delta.changes[1].oldValues);
    EXPECT_TRUE(deltaBack.changes[1].newValues.isEmpty());

    const std::vector<ChangeResult> results = {
        {ChangeResult::Outcome::Applied, {7}, {}, DatabaseError::Cause::Other},
        {ChangeResult::Outcome::Refused,
         {},
         QStringLiteral("Otro usuario cambió la fila"),
         DatabaseError::Cause::Conflict},
    };
    const auto resultsBack =
        DecodeResults(ThroughFrame({{QLatin1String("r"), EncodeResults(results)}}).value(QLatin1String("r")));
    ASSERT_EQ(resultsBack.size(), 2U);
    EXPECT_EQ(resultsBack[0].values, results[0].values);
    EXPECT_EQ(resultsBack[1].outcome, ChangeResult::Outcome::Refused);
    EXPECT_EQ(resultsBack[1].message, results[1].message);
    EXPECT_EQ(resultsBack[1].cause, DatabaseError::Cause::Conflict);
}

TEST(WireRequests, AFrameHoldsWhatQtWouldWriteByteForByte)
{
    // Checks that the length leaves out its own four bytes, then returns the payload alone, since
    // Qt's encoding has no such prefix.
    const auto payloadOf = [](const QByteArray &frame) {
        EXPECT_EQ(qFromBigEndian<quint32>(frame.constData()), quint32(frame.size() - 4));
        return frame.mid(4);
    };
    Delta delta{QStringLiteral("SELECT * FROM GN_EMPRE"), SampleRows(0).Fields(), {}};
    delta.changes.push_back({UpdateKind::Modify,
                             {1, QStringLiteral("Peña"), 2.5, NullValue()},
                             {QVariant(), QStringLiteral("Pérez — ü"), QVariant(), true}});
    // The integers stand on both sides of the points where CBOR needs a longer form: 23 fits in
    // the first byte and 24 does not, and the next steps lie after 255 and 65535. CBOR stores a
    // negative n as -1 - n, so -24 is stored as 23 and -25 as 24, which moves those borders by
    // one. The text of 300 and the 70,000 bytes do the same for lengths.
    const QVariantList values = {0,
                                 23,
                                 24,
                                 255,
                                 256,
                                 65535,
                                 65536,
                                 -1,
                                 -24,
                                 -25,
                                 -256,
                                 -257,
                                 qint64(1) << 40,
                                 std::numeric_limits<qint64>::min(),
                                 1.5,
                                 -0.0,
                                 1e300,
                                 QString(),
                                 QString(300, u'x'),
                                 QByteArray(70'000, 'b'),
                                 false,
                                 NullValue(),
                                 QVariant(),
                                 ToValue(DateTime(2024, 3, 15, 8, 30)),
                                 QVariantList{QVariantList{1, QString("a")}}};
    const QCborMap messages[] = {
        {{QLatin1String("k"), QStringLiteral("apply")}, {QLatin1String("delta"), EncodeDelta(delta)}},
        {{QLatin1String("v"), EncodeValues(values)}},
        EncodeBatch(SampleRows(30), true),
        EncodeError(DatabaseError(QStringLiteral("Llave repetida"), DatabaseError::Cause::DuplicateKey)),
        {{QLatin1String("k"), QCborValue(QCborSimpleType(99))}, {QLatin1String("d"), QCborValue(QDateTime())}},
    };
    for (std::size_t index = 0; index < std::size(messages); ++index)
        EXPECT_EQ(payloadOf(Frame(messages[index])), messages[index].toCborValue().toCbor()) << "message " << index;
}

TEST(WireErrors, KeepTypeMessageAndCause)
{
    // Sends an error through encoding, a frame and decoding, and catches what `Raise` throws.
    // `current_exception` keeps the type that was thrown, which a copy of `caught` would lose, so
    // the checks below can rethrow it and catch by type.
    const auto raised = [](const std::exception &error) {
        try {
            Raise(ReadError(ThroughFrame(EncodeError(error))));
        } catch (const std::exception &caught) {
            return std::current_exception();
        }
        return std::exception_ptr();
    };
    try {
        std::rethrow_exception(
            raised(DatabaseError(QStringLiteral("Llave duplicada"), DatabaseError::Cause::DuplicateKey)));
    } catch (const DatabaseError &error) {
        EXPECT_EQ(error.Message(), "Llave duplicada");
        EXPECT_EQ(error.Why(), DatabaseError::Cause::DuplicateKey);
    }
    EXPECT_THROW(std::rethrow_exception(raised(ConversionError(QStringLiteral("x")))), ConversionError);
    EXPECT_THROW(std::rethrow_exception(raised(ResourceError(QStringLiteral("x")))), ResourceError);
    EXPECT_THROW(std::rethrow_exception(raised(FileError(QStringLiteral("x")))), FileError);
    EXPECT_THROW(std::rethrow_exception(raised(Abort())), Abort);
    // An exception from outside the product's own types has no counterpart on the wire and comes
    // back as a plain `Error`.
    EXPECT_THROW(std::rethrow_exception(raised(std::runtime_error("x"))), Error);
}

// Feeds all but the last byte one at a time, and the reader must answer nothing after each. The
// last byte then arrives together with a second whole frame, so two messages must come out of one
// `Append` before the reader is empty again.
TEST(FrameReader, WaitsForTheRestOfACutFrame)
{
    const QByteArray frame = Frame({{QLatin1String("k"), QStringLiteral("hello")}});
    FrameReader reader;
    for (char byte : frame.first(frame.size() - 1)) {
        reader.Append(QByteArray(1, byte));
        EXPECT_FALSE(reader.Next());
    }
    EXPECT_TRUE(reader.HasPartialFrame());
    reader.Append(frame.last(1) + frame);
    EXPECT_TRUE(reader.Next());
    EXPECT_TRUE(reader.Next());
    EXPECT_FALSE(reader.Next());
}

TEST(FrameReader, RefusesDamagedFrames)
{
    QByteArray deep;
    for (int level = 0; level < 100; ++level)
        deep += '\x81'; // a list of one element, a hundred deep
    deep += '\x01';
    const QByteArray valid = Frame({{QLatin1String("k"), QStringLiteral("hello")}}).mid(4);
    // Each case is meant to break one rule. The default limits serve for all but two, which are
    // well formed and fail only under a tighter limit: a list of five numbers where 4 items are
    // allowed, and a text of 100 characters in a frame limited to 50 bytes.
    const struct {
        const char *what;
        QByteArray bytes;
        Limits limits;
    } cases[] = {
        {"length over the limit", QByteArray("\x10\x00\x00\x01", 4), {}},
        {"empty payload", FrameOf({}), {}},
        {"not CBOR", FrameOf("\xff\xff\xff\xff"), {}},
        {"a list, not a message", FrameOf("\x80"), {}},
        {"CBOR cut inside the frame", FrameOf(valid.first(valid.size() - 2)), {}},
        {"bytes after the message", FrameOf(valid + '\x01'), {}},
        {"too deep", FrameOf("\xa1\x61k" + deep), {}},
        {"a text longer than the frame", FrameOf("\xa1\x61k\x7a\x7f\xff\xff\xff"), {}},
        {"a list that claims more than the frame", FrameOf("\xa1\x61k\x9b\x00\x00\x00\xff\xff\xff\xff\xff"), {}},
        {"more items than allowed", FrameOf("\xa1\x61k\x85\x01\x02\x03\x04\x05"), {.items = 4}},
        {"a break outside a list", FrameOf("\xa1\x61k\xff"), {}},
        {"a list of open length never closed", FrameOf("\xa1\x61k\x9f\x01\x02"), {}},
        {"a piece of bytes in a text", FrameOf("\xa1\x61k\x7f\x42hi\xff"), {}},
        {"a reserved length", FrameOf("\xa1\x61k\x1c"), {}},
        {"tags too deep", FrameOf("\xa1\x61k" + QByteArray(100, '\xc1') + '\x01'), {}},
        {"frame larger than allowed", Frame({{QLatin1String("k"), QString(100, 'x')}}), {.frameBytes = 50}},
    };
    for (const auto &[what, bytes, limits] : cases) {
        FrameReader reader(limits);
        reader.Append(bytes);
        EXPECT_THROW((void)reader.Next(), ConversionError) << what;
    }
}

TEST(FrameReader, ReadsListsAndTextsOfOpenLength)
{
    // A map of open length whose text comes in two pieces, and a list of open length inside it.
    FrameReader reader;
    reader.Append(FrameOf("\xbf\x61k\x7f\x62he\x63llo\xff\x61l\x9f\x01\x80\xff\xff"));
    const std::optional<QCborMap> message = reader.Next();
    ASSERT_TRUE(message);
    EXPECT_EQ(KindOf(*message), "hello");
    // Two elements, the number 1 and an empty list: the list inside must count as one element and
    // must not end the outer one.
    EXPECT_EQ(message->value(QLatin1String("l")).toArray().size(), 2);
}

// Even rounds send 1 to 199 random bytes; odd rounds overwrite up to four bytes of a valid batch,
// which gets further into the decoder. The seed is fixed, so a failing round comes back on the
// next run. The length is always right, so the reader has a whole frame and must either give a
// message or throw. A `ConversionError` is a proper refusal; any other exception escapes and fails
// the test.
TEST(FrameReader, RandomBytesNeverPassAsSomethingElse)
{
    QRandomGenerator random(20240315);
    const QByteArray valid = Frame(EncodeBatch(SampleRows(20), true)).mid(4);
    for (int round = 0; round < 3000; ++round) {
        QByteArray payload = valid;
        if (round % 2 == 0) {
            payload = QByteArray(int(random.bounded(1, 200)), Qt::Uninitialized);
            for (char &byte : payload)
                byte = char(random.bounded(256));
        } else {
            for (int flips = 0; flips < 4; ++flips)
                payload[int(random.bounded(payload.size()))] = char(random.bounded(256));
        }
        FrameReader reader;
        reader.Append(FrameOf(payload));
        try {
            const std::optional<QCborMap> message = reader.Next();
            ASSERT_TRUE(message);
            // What still parses must either read back fully or be refused as damaged.
            (void)DecodeBatch(*message, DecodeFields(message->value(QLatin1String("fields"))));
        } catch (const ConversionError &) {
        }
    }
}

} // namespace
} // namespace tavrin
