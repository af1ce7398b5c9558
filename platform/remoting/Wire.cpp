/*
 * Turns requests, replies, values, row batches and errors into CBOR maps and length-prefixed
 * frames, and reads them back. Outgoing data becomes a QCborMap through the Encode functions, and
 * Frame writes that map as bytes. Incoming bytes gather in a FrameReader, whose Next cuts out one
 * frame and hands it to DecodeMessage, where the shape is checked against the limits before Qt
 * builds the map. The Decode functions then pull typed data out of that map, and whatever does not
 * match ends in Damaged, which throws ConversionError. Records travel as arrays read by position,
 * so an encoder and its decoder must change together.
 */
#include "platform/remoting/Wire.h"

#include "platform/core/Value.h"

#include <QCborArray>
#include <QCborStreamReader>
#include <QDateTime>
#include <QtEndian>

#include <bit>
#include <limits>

namespace tavrin::wire {
namespace {

// Tags of our own, outside the ranges that the CBOR registry has handed out so far.
constexpr quint64 DateTimeTag = 39900;
// Keeps the width of an integer across the trip: a bare 5 comes back as an int, a tagged 5 as a
// qint64.
constexpr quint64 LargeIntegerTag = 39901;

// Deeper lists than this are refused before they are sent, so that the peer's limit is never the one that trips.
constexpr int EncodeDepth = 24;

const QLatin1String KindKey("k");

// `depth` is the number of lists already open around the value. Lists at depths 0 to 23 pass, and
// one at depth 24 throws.
QCborValue EncodeAt(const QVariant &value, int depth)
{
    // Empty and null are told apart on the wire, as undefined and null, and both are settled
    // before the type switch, whose default would throw for a type it does not list.
    if (IsEmpty(value))
        return QCborValue(QCborSimpleType::Undefined);
    if (IsNull(value))
        return QCborValue(nullptr);
    if (value.userType() == qMetaTypeId<DateTime>())
        return QCborValue(QCborTag(DateTimeTag), value.value<DateTime>().Milliseconds());
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return value.toInt();
    // An unsigned int may not fit an int (3,000,000,000 does not), so it goes with the 64-bit
    // types and arrives as a qint64.
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULong:
        return QCborValue(QCborTag(LargeIntegerTag), value.toLongLong());
    // CBOR integers are read back here as qint64. A value above 9,223,372,036,854,775,807
    // therefore goes as a double, which keeps its size but rounds the low digits.
    case QMetaType::ULongLong:
        if (value.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
            return value.toDouble();
        return QCborValue(QCborTag(LargeIntegerTag), value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble();
    case QMetaType::QString:
        return value.toString();
    case QMetaType::QByteArray:
        return value.toByteArray();
    // Dates, times and date-times share one tag, so the receiver gets a DateTime for all three and
    // not the original Qt type.
    case QMetaType::QDate:
        return QCborValue(QCborTag(DateTimeTag), DateTime(value.toDate()).Milliseconds());
    case QMetaType::QTime:
        return QCborValue(QCborTag(DateTimeTag), DateTime::FromTime(value.toTime()).Milliseconds());
    case QMetaType::QDateTime: {
        const QDateTime moment = value.toDateTime();
        return QCborValue(QCborTag(DateTimeTag), DateTime(moment.date(), moment.time()).Milliseconds());
    }
    case QMetaType::QStringList:
    case QMetaType::QVariantList: {
        if (depth >= EncodeDepth)
            throw ConversionError(QStringLiteral("La lista de valores tiene demasiados niveles para enviarla"));
        QCborArray array;
        for (const QVariant &item : value.toList())
            array.append(EncodeAt(item, depth + 1));
        return array;
    }
    default:
        throw ConversionError(
            QStringLiteral("No se puede enviar un valor de tipo %1").arg(QString::fromLatin1(value.typeName())));
    }
}

bool FitsInt(qint64 value)
{
    return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
}

// QCborMap answers undefined for an absent key, so a key sent with an undefined value counts as
// missing too.
QCborValue Need(const QCborMap &message, QLatin1String key)
{
    const QCborValue value = message.value(key);
    if (value.isUndefined())
        Damaged(QStringLiteral("falta «%1»").arg(key));
    return value;
}

QCborArray ArrayOf(const QCborValue &value, const char *what)
{
    if (!value.isArray())
        Damaged(QStringLiteral("se esperaba una lista en %1").arg(QLatin1String(what)));
    return value.toArray();
}

// An index past the end yields undefined, which is not a string, so a short array is reported as
// damaged instead of being read out of bounds. IntegerAt and BooleanAt rely on the same rule.
QString TextAt(const QCborArray &array, qsizetype index)
{
    const QCborValue value = array.at(index);
    if (!value.isString())
        Damaged(QStringLiteral("se esperaba un texto"));
    return value.toString();
}

// Both bounds are inclusive. Callers cast the result to an enum or an int, so the bounds they pass
// are what keeps an unknown number out of those types.
qint64 IntegerAt(const QCborArray &array, qsizetype index, qint64 lowest, qint64 highest)
{
    const QCborValue value = array.at(index);
    if (!value.isInteger() || value.toInteger() < lowest || value.toInteger() > highest)
        Damaged(QStringLiteral("número fuera de rango"));
    return value.toInteger();
}

bool BooleanAt(const QCborArray &array, qsizetype index)
{
    const QCborValue value = array.at(index);
    if (!value.isBool())
        Damaged(QStringLiteral("se esperaba un valor lógico"));
    return value.toBool();
}

// Walks the whole value once, without building it, so that depth and size are known before anything is allocated
// for them. It reads the bytes by hand: a message is walked on every request, and the stream reader's own walk cost
// as much as building the value. Lengths are checked against the bytes that are there.
void CheckShape(QByteArrayView payload, const Limits &limits)
{
    // `p` moves forward through the payload and is compared with `end` before each read. The top
    // three bits of a head byte give the major type; 5 is a map, the one kind of value accepted as
    // a message.
    const auto *p = reinterpret_cast<const quint8 *>(payload.data());
    const auto *const end = p + payload.size();
    if (p == end || (*p >> 5) != 5)
        Damaged(QStringLiteral("no es un mensaje"));
    // An open container: the items it still holds, or -1 until its break; an open string of indefinite length also
    // says which kind of chunk it takes.
    struct Open {
        quint64 left;
        int chunks;
    };
    // No counted container can hold this number, because a count is checked against the bytes left
    // before it reaches `enter`.
    constexpr quint64 UntilBreak = ~quint64(0);
    std::vector<Open> open;
    qint64 items = 0;
    // Reads the number that belongs to a head byte. Below 24 the low five bits are the number
    // itself; 24 to 27 announce 1, 2, 4 or 8 big-endian bytes. The head 0x19 has info 25, so 01 00
    // after it gives 256. Info 28 to 31 is refused, which is why callers that allow an indefinite
    // length test for 31 first.
    const auto argument = [&](quint8 info) -> quint64 {
        if (info < 24)
            return info;
        const int size = info == 24 ? 1 : info == 25 ? 2 : info == 26 ? 4 : info == 27 ? 8 : 0;
        if (size == 0)
            Damaged(QStringLiteral("dato CBOR no válido"));
        if (end - p < size)
            Damaged(QStringLiteral("datos cortados"));
        quint64 value = 0;
        for (int k = 0; k < size; ++k)
            value = value << 8 | *p++;
        return value;
    };
    // Arrays, maps, tags and strings of indefinite length each take one level. The check follows
    // the push, so exactly `limits.depth` levels may be open at once.
    const auto enter = [&](quint64 left, int chunks) {
        open.push_back({left, chunks});
        if (qsizetype(open.size()) > limits.depth)
            Damaged(QStringLiteral("demasiados niveles"));
    };
    // The test comes last because nothing is open until the first pass has entered the outer map.
    do {
        // A container with nothing left is closed before another byte is read. `continue` goes to
        // the loop's condition, so closing the outer map ends the walk, and several containers
        // that end together are closed one per pass.
        if (!open.empty() && open.back().left == 0) {
            open.pop_back();
            continue;
        }
        if (p == end)
            Damaged(QStringLiteral("datos cortados"));
        const quint8 initial = *p++;
        // A break byte closes a container of indefinite length and is refused in a counted one. It
        // is handled before the item count because it is not an item.
        if (initial == 0xff) {
            if (open.empty() || open.back().left != UntilBreak)
                Damaged(QStringLiteral("fin de lista fuera de lugar"));
            open.pop_back();
            continue;
        }
        const int major = initial >> 5;
        const quint8 info = initial & 0x1f;
        // Keys, values, tags, containers and string chunks each count as one item.
        if (++items > limits.items)
            Damaged(QStringLiteral("demasiados elementos"));
        // The item is charged to its container before the switch, since `enter` may push a new one
        // and `open.back()` would then be the child. Chunks must have the string's own major type
        // and a definite length, so chunked strings cannot nest.
        if (!open.empty()) {
            if (open.back().chunks >= 0 && (major != open.back().chunks || info == 31))
                Damaged(QStringLiteral("trozo de texto no válido"));
            if (open.back().left != UntilBreak)
                --open.back().left;
        }
        switch (major) {
        case 0:
        case 1:
            (void)argument(info);
            break;
        case 2:
        case 3:
            if (info == 31) {
                enter(UntilBreak, major);
            } else {
                const quint64 length = argument(info);
                // Compares lengths and not pointers: `p + length` could overflow with a length
                // taken from the message.
                if (length > quint64(end - p))
                    Damaged(QStringLiteral("texto más largo que la trama"));
                p += length;
            }
            break;
        case 4:
        case 5: {
            if (info == 31) {
                enter(UntilBreak, -1);
                break;
            }
            // A map's count is in pairs. With 5 bytes left, a map of 3 passes the first comparison
            // but needs 6 items and is refused. The first comparison also bounds the count before
            // it is doubled, so the doubling cannot wrap.
            quint64 count = argument(info);
            // Every item takes a byte at least, so no count can ask for more than the bytes hold.
            if (count > quint64(end - p) || (major == 5 && count * 2 > quint64(end - p)))
                Damaged(QStringLiteral("lista más larga que la trama"));
            enter(major == 5 ? count * 2 : count, -1);
            break;
        }
        case 6:
            (void)argument(info);
            // A tag holds exactly one item, so it is treated as a container of one and uses up a
            // level of depth.
            enter(1, -1);
            break;
        default:
            // Simple values and floats. Below 24 the head byte is the whole item, 24 has one more
            // byte, and 25 to 27 are floats whose 2, 4 or 8 bytes `argument` steps over.
            if (info == 24) {
                if (p == end)
                    Damaged(QStringLiteral("datos cortados"));
                ++p;
            } else if (info >= 25) {
                (void)argument(info);
            }
        }
    } while (!open.empty());
    // The frame must hold one map and nothing after it.
    if (p != end)
        Damaged(QStringLiteral("datos de más al final"));
}

// Writes the major type with the shortest form of its number. For an array of 500 items, 500 is
// above 0xff, so the width is 2 and the bytes are 99 01 f4.
void AppendHead(QByteArray &out, int major, quint64 argument)
{
    const auto initial = quint8(major << 5);
    char bytes[9];
    int size = 1;
    if (argument < 24) {
        bytes[0] = char(initial | argument);
    } else {
        const int width = argument <= 0xff ? 1 : argument <= 0xffff ? 2 : argument <= 0xffffffff ? 4 : 8;
        bytes[0] = char(initial | (width == 1 ? 24 : width == 2 ? 25 : width == 4 ? 26 : 27));
        for (int k = 0; k < width; ++k)
            bytes[1 + k] = char(argument >> (8 * (width - 1 - k)));
        size = 1 + width;
    }
    out.append(bytes, size);
}

// Writes the value as QCborValue::toCbor does, byte for byte, straight into the frame: Qt's writer goes through a
// device, one call per item, which cost more than all else in building a small message.
void AppendCbor(QByteArray &out, const QCborValue &value)
{
    switch (value.type()) {
    case QCborValue::Integer: {
        const qint64 number = value.toInteger();
        // CBOR stores a negative n as -1 - n, so -500 is written as 499. This form also takes the
        // lowest qint64, whose plain negation would overflow.
        if (number >= 0)
            AppendHead(out, 0, quint64(number));
        else
            AppendHead(out, 1, quint64(-1 - number));
        return;
    }
    case QCborValue::ByteArray: {
        const QByteArray bytes = value.toByteArray();
        AppendHead(out, 2, quint64(bytes.size()));
        out.append(bytes);
        return;
    }
    case QCborValue::String: {
        const QByteArray text = value.toString().toUtf8();
        // The length is in UTF-8 bytes, not characters: «ñ» counts as 2.
        AppendHead(out, 3, quint64(text.size()));
        out.append(text);
        return;
    }
    case QCborValue::Array: {
        const QCborArray array = value.toArray();
        AppendHead(out, 4, quint64(array.size()));
        for (const auto &item : array)
            AppendCbor(out, item);
        return;
    }
    case QCborValue::Map: {
        const QCborMap map = value.toMap();
        // The head gives the number of pairs, while keys and values follow alternately as separate
        // items.
        AppendHead(out, 5, quint64(map.size()));
        for (auto item = map.cbegin(); item != map.cend(); ++item) {
            AppendCbor(out, item.key());
            AppendCbor(out, item.value());
        }
        return;
    }
    case QCborValue::Tag:
        AppendHead(out, 6, quint64(value.tag()));
        AppendCbor(out, value.taggedValue());
        return;
    case QCborValue::False:
        out.append(char(0xf4));
        return;
    case QCborValue::True:
        out.append(char(0xf5));
        return;
    case QCborValue::Null:
        out.append(char(0xf6));
        return;
    case QCborValue::Undefined:
        out.append(char(0xf7));
        return;
    case QCborValue::Double: {
        char bytes[9];
        bytes[0] = char(0xfb);
        // The bits are moved through an integer so that they can be written big-endian: 1.0
        // becomes fb 3f f0 and six zero bytes.
        qToBigEndian(std::bit_cast<quint64>(value.toDouble()), bytes + 1);
        out.append(bytes, 9);
        return;
    }
    default:
        // Kinds without a case above still go through Qt's writer, which is slower but leaves the
        // message complete.
        out.append(value.toCbor());
    }
}

// Copies one cell without going through a QVariant where the type allows it. `to` must have been
// made with the type of `from`, as SplitBatch does, because the accessor is chosen from `from`
// alone. Nulls go first, before a value is read from the row.
void CopyCell(const Column &from, int row, Column &to)
{
    if (from.IsNull(row)) {
        to.AppendNull();
        return;
    }
    const FieldType type = from.Type();
    if (IsIntegerType(type) || IsDateTimeType(type) || type == FieldType::Boolean)
        to.AppendInteger(from.IntegerAt(row));
    else if (IsFloatType(type))
        to.AppendFloat(from.FloatAt(row));
    else if (IsTextType(type) || IsBinaryType(type))
        to.AppendBytes(from.BytesAt(row));
    else
        to.Append(from.Value(row));
}

} // namespace

void Damaged(const QString &detail)
{
    // The type matters: TSocketConnection::Decoding closes the connection when it catches a
    // ConversionError.
    throw ConversionError(QStringLiteral("Se recibió un mensaje dañado de la conexión: %1").arg(detail));
}

// The first four bytes hold the payload's length, big-endian and without counting themselves. An
// empty map is the single byte a0, so its frame is 00 00 00 01 a0.
QByteArray Frame(const QCborMap &message)
{
    QByteArray frame(4, Qt::Uninitialized);
    frame.reserve(256);
    AppendCbor(frame, message);
    // Filled in last, since the length is known only now and appending may have moved the buffer.
    qToBigEndian(quint32(frame.size() - 4), frame.data());
    return frame;
}

// The bytes may end anywhere, even inside a length; Next waits until a frame is complete.
void FrameReader::Append(const QByteArray &bytes)
{
    buffer_.append(bytes);
}

// Answers one message, or nothing while the frame is incomplete. One Append may bring several
// frames, so a caller that wants them all calls until it gets nothing. When it throws, the bytes
// stay in the buffer and the next call meets the same frame again.
std::optional<QCborMap> FrameReader::Next()
{
    if (buffer_.size() < 4)
        return std::nullopt;
    const qint64 length = qFromBigEndian<quint32>(buffer_.constData());
    // Checked as soon as the length is there, so that an oversized frame is refused without first
    // collecting its payload.
    if (length > limits_.frameBytes)
        Damaged(QStringLiteral("trama de %1 bytes, mayor que el límite").arg(length));
    if (buffer_.size() - 4 < length)
        return std::nullopt;
    // The view points into `buffer_`, so decoding has to come before the bytes are removed.
    QCborMap message = DecodeMessage(QByteArrayView(buffer_).sliced(4, length), limits_);
    buffer_.remove(0, 4 + length);
    return message;
}

QCborMap DecodeMessage(QByteArrayView payload, const Limits &limits)
{
    if (payload.isEmpty())
        Damaged(QStringLiteral("trama vacía"));
    // Has to run before fromCbor, which allocates as it builds the value.
    CheckShape(payload, limits);
    QCborStreamReader reader(payload.data(), payload.size());
    const QCborValue value = QCborValue::fromCbor(reader);
    if (reader.lastError() != QCborError::NoError || !value.isMap())
        Damaged(reader.lastError().toString());
    return value.toMap();
}

QCborValue EncodeValue(const QVariant &value)
{
    return EncodeAt(value, 0);
}

// The inverse of EncodeAt, except that some types come back wider or merged, such as a short as an
// int. Lists recurse through DecodeValues; the depth of a value that came through DecodeMessage is
// already bounded there.
QVariant DecodeValue(const QCborValue &value)
{
    switch (value.type()) {
    case QCborValue::Undefined:
        return {};
    case QCborValue::Null:
        return NullValue();
    case QCborValue::False:
        return false;
    case QCborValue::True:
        return true;
    case QCborValue::Integer: {
        const qint64 number = value.toInteger();
        // A bare integer becomes an int when it fits, and a qint64 otherwise, so nothing is cut
        // off.
        return FitsInt(number) ? QVariant(int(number)) : QVariant(number);
    }
    case QCborValue::Double:
        return value.toDouble();
    case QCborValue::String:
        return value.toString();
    case QCborValue::ByteArray:
        return value.toByteArray();
    case QCborValue::Array:
        return DecodeValues(value);
    case QCborValue::Tag:
        // An unknown tag, or a known one around something other than an integer, drops out of the
        // switch and is reported as damaged.
        if (value.taggedValue().isInteger()) {
            if (value.tag() == QCborTag(DateTimeTag))
                return ToValue(DateTime::FromMilliseconds(value.taggedValue().toInteger()));
            if (value.tag() == QCborTag(LargeIntegerTag))
                return QVariant(qint64(value.taggedValue().toInteger()));
        }
        break;
    default:
        break;
    }
    Damaged(QStringLiteral("valor de un tipo desconocido"));
}

QCborArray EncodeValues(const QVariantList &values)
{
    QCborArray array;
    // Starts at depth 1 because the array built here is itself a level. Its items may thus nest 23
    // lists, one fewer than with EncodeValue.
    for (const QVariant &value : values)
        array.append(EncodeAt(value, 1));
    return array;
}

QVariantList DecodeValues(const QCborValue &values)
{
    QVariantList list;
    const QCborArray array = ArrayOf(values, "valores");
    list.reserve(array.size());
    for (const auto &value : array)
        list.append(DecodeValue(value));
    return list;
}

// Writes seven entries per field: name, type, size, required, flags, table and label. DecodeFields
// demands exactly seven, so adding one makes the two ends incompatible until both know it.
QCborArray EncodeFields(const FieldDefList &fields)
{
    QCborArray array;
    for (const FieldDef &field : fields) {
        array.append(QCborArray{field.name, int(field.type), field.size, field.required, int(field.flags.toInt()),
                                field.table, field.label});
    }
    return array;
}

FieldDefList DecodeFields(const QCborValue &fields)
{
    FieldDefList list;
    for (const auto &item : ArrayOf(fields, "campos")) {
        const QCborArray field = ArrayOf(item, "campo");
        if (field.size() != 7)
            Damaged(QStringLiteral("campo incompleto"));
        FieldDef def;
        def.name = TextAt(field, 0);
        // Graphic is the upper bound here and in DecodeCommand; a type with a higher number is
        // refused until both bounds are raised.
        def.type = FieldType(IntegerAt(field, 1, 0, int(FieldType::Graphic)));
        def.size = int(IntegerAt(field, 2, 0, std::numeric_limits<int>::max()));
        def.required = BooleanAt(field, 3);
        // Accepts the three lowest bits in any combination; a further flag would need a higher
        // bound.
        def.flags = ProviderFlagSet::fromInt(int(IntegerAt(field, 4, 0, 7)));
        def.table = TextAt(field, 5);
        def.label = TextAt(field, 6);
        list.push_back(std::move(def));
    }
    return list;
}

// Data goes column by column, each packed into one byte string. The field list can be left out
// because DecodeBatch takes the fields from its caller and does not look for them in the message.
QCborMap EncodeBatch(const RowSet &batch, bool withFields)
{
    QCborArray columns;
    for (int index = 0; index < batch.ColumnCount(); ++index)
        columns.append(batch.ColumnAt(index).Pack());
    QCborMap message{{KindKey, QStringLiteral("batch")}, {QLatin1String("columns"), columns}};
    if (withFields)
        message.insert(QLatin1String("fields"), EncodeFields(batch.Fields()));
    return message;
}

// `fields` must describe the columns in the order in which they were packed, since the message
// does not name them and each is unpacked with the type at the same index.
RowSet DecodeBatch(const QCborMap &message, const FieldDefList &fields)
{
    const QCborArray packed = ArrayOf(Need(message, QLatin1String("columns")), "columnas");
    if (packed.size() != qsizetype(fields.size()))
        Damaged(QStringLiteral("el lote no trae una columna por campo"));
    // Comes after the size check, so a message that has columns while no fields are given is
    // refused and not taken for an empty set.
    if (fields.empty())
        return RowSet();
    std::vector<Column> columns;
    columns.reserve(fields.size());
    for (qsizetype index = 0; index < packed.size(); ++index) {
        const QCborValue bytes = packed.at(index);
        if (!bytes.isByteArray())
            Damaged(QStringLiteral("columna dañada"));
        columns.push_back(Column::Unpack(fields[index].type, bytes.toByteArray()));
    }
    return RowSet(fields, std::move(columns));
}

// Each parameter carries its type beside its value, because a null value alone would not tell the
// receiver which type was meant.
QCborMap EncodeCommand(const DataCommand &command)
{
    QCborArray params;
    for (const TParam &param : command.params)
        params.append(QCborArray{param.Name(), int(param.DataType()), EncodeValue(param.Value())});
    return {{QLatin1String("text"), command.text}, {QLatin1String("params"), params}};
}

DataCommand DecodeCommand(const QCborValue &value)
{
    if (!value.isMap())
        Damaged(QStringLiteral("se esperaba una instrucción"));
    const QCborMap map = value.toMap();
    DataCommand command;
    command.text = TextOf(map, QLatin1String("text"));
    for (const auto &item : ArrayOf(Need(map, QLatin1String("params")), "parámetros")) {
        const QCborArray param = ArrayOf(item, "parámetro");
        if (param.size() != 3)
            Damaged(QStringLiteral("parámetro incompleto"));
        const QString name = TextAt(param, 0);
        const auto type = FieldType(IntegerAt(param, 1, 0, int(FieldType::Graphic)));
        TParam &added = command.params.Add(name, DecodeValue(param.at(2)), type);
        added.SetDataType(type);
    }
    return command;
}

QCborMap EncodeDelta(const Delta &delta)
{
    QCborArray changes;
    for (const RowChange &change : delta.changes)
        changes.append(QCborArray{int(change.kind), EncodeValues(change.oldValues), EncodeValues(change.newValues)});
    return {{QLatin1String("command"), delta.commandText},
            {QLatin1String("fields"), EncodeFields(delta.fields)},
            {QLatin1String("changes"), changes}};
}

// Reads what EncodeDelta writes. The field list travels with the changes, so a delta can be read
// without an earlier message.
Delta DecodeDelta(const QCborValue &value)
{
    if (!value.isMap())
        Damaged(QStringLiteral("se esperaban cambios"));
    const QCborMap map = value.toMap();
    Delta delta;
    delta.commandText = TextOf(map, QLatin1String("command"));
    delta.fields = DecodeFields(Need(map, QLatin1String("fields")));
    const QCborArray changes = ArrayOf(Need(map, QLatin1String("changes")), "cambios");
    delta.changes.reserve(changes.size());
    for (const auto &item : changes) {
        const QCborArray change = ArrayOf(item, "cambio");
        if (change.size() != 3)
            Damaged(QStringLiteral("cambio incompleto"));
        RowChange row;
        // The range check precedes the cast, so a kind above Delete never reaches the caller.
        row.kind = UpdateKind(IntegerAt(change, 0, 0, int(UpdateKind::Delete)));
        row.oldValues = DecodeValues(change.at(1));
        row.newValues = DecodeValues(change.at(2));
        delta.changes.push_back(std::move(row));
    }
    return delta;
}

QCborArray EncodeResults(const std::vector<ChangeResult> &results)
{
    QCborArray array;
    for (const ChangeResult &result : results) {
        array.append(QCborArray{int(result.outcome), EncodeValues(result.values), result.message, int(result.cause)});
    }
    return array;
}

// Keeps the order of the array. Each result needs all four entries, even when the message is empty
// or the cause has no bearing on the outcome.
std::vector<ChangeResult> DecodeResults(const QCborValue &value)
{
    std::vector<ChangeResult> results;
    for (const auto &item : ArrayOf(value, "resultados")) {
        const QCborArray array = ArrayOf(item, "resultado");
        if (array.size() != 4)
            Damaged(QStringLiteral("resultado incompleto"));
        ChangeResult result;
        result.outcome = ChangeResult::Outcome(IntegerAt(array, 0, 0, int(ChangeResult::Outcome::Skipped)));
        result.values = DecodeValues(array.at(1));
        result.message = TextAt(array, 2);
        result.cause = DatabaseError::Cause(IntegerAt(array, 3, 0, int(DatabaseError::Cause::Conflict)));
        results.push_back(std::move(result));
    }
    return results;
}

// Reduces an exception to a type name that Raise turns back into a class. The first matching cast
// wins, so a class derived from one listed here must be tested before its base to keep its own
// name. Other exceptions travel as plain "error" with their message.
QCborMap EncodeError(const std::exception &error)
{
    QString type = QStringLiteral("error");
    int cause = 0;
    if (dynamic_cast<const Abort *>(&error)) {
        type = QStringLiteral("abort");
    } else if (const auto *database = dynamic_cast<const DatabaseError *>(&error)) {
        type = QStringLiteral("database");
        cause = int(database->Why());
    } else if (dynamic_cast<const ConversionError *>(&error)) {
        type = QStringLiteral("conversion");
    } else if (dynamic_cast<const ResourceError *>(&error)) {
        type = QStringLiteral("resource");
    } else if (dynamic_cast<const FileError *>(&error)) {
        type = QStringLiteral("file");
    }
    // The cause is sent for every type, as 0 when it is not a database error, because ReadError
    // requires the key.
    return {{KindKey, QStringLiteral("error")},
            {QLatin1String("type"), type},
            {QLatin1String("message"), MessageOf(error)},
            {QLatin1String("cause"), cause}};
}

RemoteError ReadError(const QCborMap &reply)
{
    RemoteError error;
    error.type = TextOf(reply, QLatin1String("type"));
    error.message = TextOf(reply, QLatin1String("message"));
    const qint64 cause = IntegerOf(reply, QLatin1String("cause"));
    // Checked as a qint64 before the cast, so an unknown cause is reported and not turned into an
    // enum value without a name.
    if (cause < 0 || cause > int(DatabaseError::Cause::Conflict))
        Damaged(QStringLiteral("causa desconocida"));
    error.cause = DatabaseError::Cause(cause);
    return error;
}

// The names must match those in EncodeError; an unknown one still raises an Error with the
// message. Abort is thrown without its text. A server's "conversion" error has the same class as a
// damaged message, so raising it inside TSocketConnection::Decoding would close the connection.
void Raise(const RemoteError &error)
{
    if (error.type == u"database")
        throw DatabaseError(error.message, error.cause);
    if (error.type == u"conversion")
        throw ConversionError(error.message);
    if (error.type == u"resource")
        throw ResourceError(error.message);
    if (error.type == u"file")
        throw FileError(error.message);
    if (error.type == u"abort")
        throw Abort();
    throw Error(error.message);
}

QString TextOf(const QCborMap &message, QLatin1String key)
{
    const QCborValue value = Need(message, key);
    if (!value.isString())
        Damaged(QStringLiteral("«%1» no es un texto").arg(key));
    return value.toString();
}

qint64 IntegerOf(const QCborMap &message, QLatin1String key)
{
    const QCborValue value = Need(message, key);
    if (!value.isInteger())
        Damaged(QStringLiteral("«%1» no es un número").arg(key));
    return value.toInteger();
}

QString KindOf(const QCborMap &message)
{
    return TextOf(message, KindKey);
}

// Cuts a batch into runs of consecutive rows, sized by the average row. The limit is therefore a
// target: a piece with unusually long rows can exceed it.
std::vector<RowSet> SplitBatch(RowSet batch, qint64 bytes)
{
    std::vector<RowSet> pieces;
    const qint64 size = batch.ByteSize();
    const int rows = batch.RowCount();
    // A batch without rows still gives one piece, so the result is never empty and the fields are
    // not lost. A single row is not divided, however large it is.
    if (size <= bytes || rows <= 1) {
        pieces.push_back(std::move(batch));
        return pieces;
    }
    // With 1,000 rows in 10,000,000 bytes and a limit of 1,000,000, each piece takes 100 rows. The
    // product is computed in 64 bits because it outgrows an int, and the minimum of 1 keeps the
    // loop advancing when a row is larger than the limit.
    const int perPiece = int(std::max<qint64>(1, qint64(rows) * bytes / size));
    for (int first = 0; first < rows; first += perPiece) {
        // The last piece takes what remains: 250 rows at 100 per piece give 100, 100 and 50.
        const int last = std::min(rows, first + perPiece);
        std::vector<Column> columns;
        columns.reserve(batch.ColumnCount());
        for (int index = 0; index < batch.ColumnCount(); ++index) {
            const Column &from = batch.ColumnAt(index);
            Column to(from.Type());
            for (int row = first; row < last; ++row)
                CopyCell(from, row, to);
            columns.push_back(std::move(to));
        }
        pieces.emplace_back(batch.Fields(), std::move(columns));
    }
    return pieces;
}

} // namespace tavrin::wire
