/*
 * Stores rows by column: a column keeps one 64-bit cell and one null flag a row, while texts and
 * binary values go into a byte buffer that the cell points into. Values are converted to the
 * column's type, then encoded into a cell, and Value decodes them again. Replaced bytes stay in
 * the buffer, counted as unused, until Compact rewrites it. Pack writes a column as bytes without
 * the unused ones, and Unpack checks sizes, flags and cells as it rebuilds one. RowSet puts the
 * columns side by side and adds rows to all of them.
 */
#include "platform/data/RowSet.h"

#include "platform/core/Errors.h"

#include <QtEndian>

#include <cstring>

namespace tavrin {
namespace {

// A text or a binary value lives in the buffer as its length (four bytes) followed by its bytes; the cell holds
// the offset of the length.
constexpr qint64 lengthBytes = 4;

// The packed form: a version, the type, the row count, then a null flag a row, then either eight bytes a row or,
// for texts and bytes, four bytes of length a row followed by all the bytes.
constexpr quint8 packVersion = 1;
constexpr qsizetype headerBytes = 1 + 1 + 4;

[[noreturn]] void RaiseDamaged()
{
    throw ConversionError(QStringLiteral("Los datos recibidos están dañados"));
}

[[noreturn]] void RaiseUntyped()
{
    throw ConversionError(QStringLiteral("Una columna sin tipo solo admite valores nulos"));
}

// The value as the column stores it; raises before anything changes.
QVariant ForColumn(const QVariant &value, FieldType type)
{
    QVariant converted = ConvertValue(value, type);
    if (type == FieldType::Unknown && HasValue(converted))
        RaiseUntyped();
    return converted;
}

qint64 FirstMoment()
{
    static const qint64 first = DateTime(1, 1, 1).Milliseconds();
    return first;
}

// The bound is exclusive: it is the first millisecond after 9999-12-31, so every moment of that
// last day still passes.
qint64 EndOfMoments()
{
    static const qint64 end = DateTime(9999, 12, 31).AddDays(1).Milliseconds();
    return end;
}

// Tests a non-null cell that came in packed form, where no conversion has checked its range. 40000
// is refused for SmallInt and accepted for Integer. Floating-point types accept every bit pattern,
// and an untyped column accepts no value at all.
bool ValidCell(FieldType type, qint64 cell)
{
    switch (type) {
    case FieldType::SmallInt:
        return cell >= std::numeric_limits<qint16>::min() && cell <= std::numeric_limits<qint16>::max();
    case FieldType::Integer:
        return cell >= std::numeric_limits<qint32>::min() && cell <= std::numeric_limits<qint32>::max();
    case FieldType::Boolean:
        return cell == 0 || cell == 1;
    case FieldType::Date:
        // A date must fall on a whole day. The remainder test also holds for negative cells, since
        // a whole number of days leaves 0 on either side of the epoch.
        return cell >= FirstMoment() && cell < EndOfMoments() && cell % DateTime::MillisecondsPerDay == 0;
    case FieldType::Time:
        return cell >= 0 && cell < DateTime::MillisecondsPerDay;
    case FieldType::DateTime:
        return cell >= FirstMoment() && cell < EndOfMoments();
    case FieldType::Unknown:
        return false;
    default:
        return true;
    }
}

// Writes as many bytes as the argument's type has, so a length must be cast to quint32 to take up
// its four bytes.
void AppendLittle(QByteArray &out, auto value)
{
    const auto little = qToLittleEndian(value);
    out.append(reinterpret_cast<const char *>(&little), sizeof little);
}

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF, no sequence cut off.
bool IsUtf8(QByteArrayView bytes)
{
    const auto *p = reinterpret_cast<const quint8 *>(bytes.data());
    const auto *end = p + bytes.size();
    while (p < end) {
        const quint8 lead = *p++;
        if (lead < 0x80)
            continue;
        int more = 0;
        quint32 code = 0;
        quint32 lowest = 0;
        // The lead byte gives the number of bytes that follow and the first bits of the code;
        // `lowest` is the smallest code that needs this length. C3 A9 starts with 3 and becomes (3
        // << 6) | 0x29 = 0xE9, which is accepted. C0 80 gives 0, below 0x80, and is refused as
        // overlong.
        if ((lead & 0xE0) == 0xC0) {
            more = 1, code = lead & 0x1F, lowest = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            more = 2, code = lead & 0x0F, lowest = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            more = 3, code = lead & 0x07, lowest = 0x10000;
        } else {
            return false;
        }
        // Checked before the loop below reads on, so a sequence cut off at the end cannot lead
        // past the buffer.
        if (end - p < more)
            return false;
        for (int k = 0; k < more; ++k, ++p) {
            if ((*p & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (*p & 0x3F);
        }
        if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
    }
    return true;
}

// Reads from any address; the packed form and the text buffer do not align their numbers.
template <typename Number>
Number ReadLittle(const char *at)
{
    return qFromLittleEndian<Number>(at);
}

} // namespace

QVariant Column::Value(int row) const
{
    if (IsNull(row))
        return NullValue();
    const qint64 cell = cells_[row];
    switch (type_) {
    case FieldType::String:
    case FieldType::Memo:
        return QString::fromUtf8(BytesAt(row));
    case FieldType::SmallInt:
    case FieldType::Integer:
        return int(cell);
    case FieldType::LargeInt:
        return qlonglong(cell);
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::Decimal:
        return FloatAt(row);
    case FieldType::Boolean:
        return cell != 0;
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime:
        return ToValue(DateTime::FromMilliseconds(cell));
    case FieldType::Blob:
    case FieldType::Graphic:
        // A deep copy, because the view points into the buffer, which later changes to the column
        // may move or rewrite.
        return BytesAt(row).toByteArray();
    default:
        return NullValue();
    }
}

void Column::Set(int row, const QVariant &value)
{
    const QVariant converted = ForColumn(value, type_);
    // The old value must be measured while its cell still points to it. Replacing "hello" leaves 4
    // + 5 = 9 unused bytes, the length included.
    if (HoldsBytes() && !IsNull(row))
        unusedBytes_ += lengthBytes + BytesAt(row).size();
    if (!HasValue(converted)) {
        cells_[row] = 0;
        nulls_[row] = 1;
    } else {
        cells_[row] = Encode(converted);
        nulls_[row] = 0;
    }
    // Has to come after the cell is updated, since Compact finds the bytes to keep through the
    // cells.
    Compact();
}

void Column::Append(const QVariant &value)
{
    const QVariant converted = ForColumn(value, type_);
    if (!HasValue(converted)) {
        AppendNull();
        return;
    }
    // Encoding may raise when the buffer is full, so it precedes both pushes; otherwise cells and
    // null flags could differ in number.
    const qint64 cell = Encode(converted);
    cells_.push_back(cell);
    nulls_.push_back(0);
}

void Column::Append(const Column &more)
{
    if (more.type_ != type_)
        throw ConversionError(QStringLiteral("Las columnas no son del mismo tipo"));
    // The code below reads `more` while this column grows, which would invalidate its own
    // iterators, so a copy is appended instead.
    if (&more == this) {
        const Column copy = more; // NOLINT(performance-unnecessary-copy-initialization): appending to itself
        Append(copy);
        return;
    }
    // The limit is tested by subtraction and before anything is added, so a refusal leaves the
    // column as it was.
    if (HoldsBytes() && more.buffer_.size() > std::numeric_limits<qint32>::max() - buffer_.size())
        throw ConversionError(QStringLiteral("El valor es demasiado grande para la columna"));
    // Whole blocks, not cell by cell. Room is made for exactly what comes: room to spare would be memory held.
    const std::size_t wanted = cells_.size() + more.cells_.size();
    cells_.reserve(wanted);
    nulls_.reserve(wanted);
    nulls_.insert(nulls_.end(), more.nulls_.begin(), more.nulls_.end());
    if (!HoldsBytes()) {
        cells_.insert(cells_.end(), more.cells_.begin(), more.cells_.end());
        return;
    }
    // A text's cell is the offset of its bytes, which move along with the whole buffer; dead bytes come too.
    const qint64 base = buffer_.size();
    buffer_.append(more.buffer_);
    unusedBytes_ += more.unusedBytes_;
    // `base` is the buffer's size before the append. If that was 20, a value at offset 7 in `more`
    // is now at 27. Nulls keep 0, as they point to nothing.
    for (std::size_t row = 0; row < more.cells_.size(); ++row)
        cells_.push_back(more.nulls_[row] ? 0 : more.cells_[row] + base);
}

// The view is valid only until the buffer next changes. A null and an empty text both give an
// empty view, so IsNull must tell them apart.
QByteArrayView Column::BytesAt(int row) const
{
    if (IsNull(row))
        return {};
    const qint64 offset = cells_[row];
    const char *at = buffer_.constData() + offset;
    return QByteArrayView(at + lengthBytes, ReadLittle<quint32>(at));
}

// A null's cell is 0, which Unpack insists on for columns whose cells are packed as they are.
void Column::AppendNull()
{
    cells_.push_back(0);
    nulls_.push_back(1);
}

// The value is stored as the cell itself, without conversion or range check, so the caller must
// pass it in the column's own form, such as milliseconds for a date.
void Column::AppendInteger(qint64 value)
{
    cells_.push_back(value);
    nulls_.push_back(0);
}

// Bytes go in as they are; for a text column they must be UTF-8, because Value decodes them so.
void Column::AppendBytes(QByteArrayView bytes)
{
    const qint64 offset = StoreBytes(bytes);
    cells_.push_back(offset);
    nulls_.push_back(0);
}

// Expects a non-null value already converted to the column's type. For texts and binary values it
// also appends to the buffer, and the cell it returns is their offset.
qint64 Column::Encode(const QVariant &converted)
{
    switch (type_) {
    case FieldType::String:
    case FieldType::Memo:
        return StoreBytes(converted.toString().toUtf8());
    case FieldType::Blob:
    case FieldType::Graphic:
        return StoreBytes(converted.toByteArray());
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::Decimal:
        // The double's bits are kept unchanged in the integer cell, so nothing is rounded.
        return std::bit_cast<qint64>(converted.toDouble());
    case FieldType::Boolean:
        return converted.toBool() ? 1 : 0;
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime:
        return converted.value<DateTime>().Milliseconds();
    case FieldType::Unknown:
        RaiseUntyped();
    default:
        return converted.toLongLong();
    }
}

qint64 Column::StoreBytes(QByteArrayView bytes)
{
    // Keeps the whole buffer, length prefixes included, within the 32-bit signed range. Storing
    // three bytes in a buffer of 10 returns offset 10 and leaves a size of 17.
    if (bytes.size() > std::numeric_limits<qint32>::max() - buffer_.size() - lengthBytes)
        throw ConversionError(QStringLiteral("El valor es demasiado grande para la columna"));
    const qint64 offset = buffer_.size();
    AppendLittle(buffer_, quint32(bytes.size()));
    buffer_.append(bytes.data(), bytes.size());
    return offset;
}

// Drops unused bytes and points the cells at the new places. It needs at least 65,536 unused bytes
// that make up half the buffer: 70,000 of 150,000 are left alone, 80,000 of 150,000 are removed.
void Column::Compact()
{
    // Rewriting costs time in proportion to the column, so it waits until half of the buffer is dead.
    if (unusedBytes_ < (qint64(64) << 10) || unusedBytes_ * 2 < buffer_.size())
        return;
    QByteArray compacted;
    compacted.reserve(buffer_.size() - unusedBytes_);
    for (std::size_t row = 0; row < cells_.size(); ++row) {
        if (nulls_[row])
            continue;
        const QByteArrayView bytes = BytesAt(int(row));
        const qint64 offset = compacted.size();
        AppendLittle(compacted, quint32(bytes.size()));
        compacted.append(bytes.data(), bytes.size());
        // Changed only after the bytes are copied, because BytesAt reads the old buffer through
        // this same cell.
        cells_[row] = offset;
    }
    buffer_ = std::move(compacted);
    unusedBytes_ = 0;
}

QByteArray Column::Pack() const
{
    const int rows = Size();
    qsizetype bytes = 0;
    if (HoldsBytes()) {
        for (int row = 0; row < rows; ++row)
            bytes += BytesAt(row).size();
    }
    const qsizetype cellBytes = HoldsBytes() ? lengthBytes : 8;
    // Sized exactly, so one allocation is enough and every byte gets written below. A text column
    // with "ab", null and "" takes 6 + 3 * (1 + 4) + 2 = 23 bytes.
    QByteArray packed(headerBytes + qsizetype(rows) * (1 + cellBytes) + bytes, Qt::Uninitialized);
    char *out = packed.data();
    out[0] = char(packVersion);
    out[1] = char(type_);
    qToLittleEndian(quint32(rows), out + 2);
    out += headerBytes;
    // An empty vector may hand out a null pointer, which memcpy must not receive even for zero
    // bytes.
    if (rows > 0)
        std::memcpy(out, nulls_.data(), std::size_t(rows));
    out += rows;
    if (HoldsBytes()) {
        // Two positions advance side by side: the lengths form one block and the bytes another
        // behind it. A null is written with length 0.
        char *lengths = out;
        char *values = out + qsizetype(rows) * lengthBytes;
        for (int row = 0; row < rows; ++row) {
            const QByteArrayView value = BytesAt(row);
            qToLittleEndian(quint32(value.size()), lengths + qsizetype(row) * lengthBytes);
            if (!value.isEmpty())
                std::memcpy(values, value.data(), std::size_t(value.size()));
            values += value.size();
        }
    } else {
        for (int row = 0; row < rows; ++row)
            qToLittleEndian(cells_[std::size_t(row)], out + qsizetype(row) * 8);
    }
    return packed;
}

Column Column::Unpack(FieldType type, QByteArrayView packed)
{
    // The size is tested first, so that reading the version, type and row count stays within the
    // bytes.
    if (packed.size() < headerBytes || quint8(packed[0]) != packVersion || quint8(packed[1]) != quint8(type))
        RaiseDamaged();
    const char *data = packed.data();
    const qint64 rows = ReadLittle<quint32>(data + 2);
    Column column(type);
    const qint64 cellBytes = column.HoldsBytes() ? lengthBytes : 8;
    // Every row takes at least its null flag and its cell, so no count can ask for more than the bytes hold.
    if (rows > (packed.size() - headerBytes) / (1 + cellBytes) || rows > std::numeric_limits<int>::max())
        RaiseDamaged();
    const char *nulls = data + headerBytes;
    const char *cells = nulls + rows;
    const qint64 fixedEnd = headerBytes + rows * (1 + cellBytes);
    column.nulls_.resize(std::size_t(rows));
    column.cells_.resize(std::size_t(rows));
    if (column.HoldsBytes()) {
        // A first pass adds up the lengths before the buffer is allocated, so false lengths are
        // refused without reserving memory for them.
        qint64 total = 0;
        qint64 live = 0;
        for (qint64 row = 0; row < rows; ++row) {
            const quint8 null = quint8(nulls[row]);
            const quint32 length = ReadLittle<quint32>(cells + row * lengthBytes);
            if (null > 1 || (null && length != 0))
                RaiseDamaged();
            total += length;
            live += !null;
        }
        // The lengths must account for the remaining bytes exactly, with none short or left over.
        // The buffer also needs four bytes for each non-null value: "ab", null and "" give a total
        // of 2, two live values and a buffer of 10.
        if (total != packed.size() - fixedEnd || total + live * lengthBytes > std::numeric_limits<qint32>::max())
            RaiseDamaged();
        // The buffer is written in place: each value's length, then its bytes, as StoreBytes lays them.
        column.buffer_.resize(qsizetype(total + live * lengthBytes));
        char *out = column.buffer_.data();
        const char *bytes = data + fixedEnd;
        for (qint64 row = 0; row < rows; ++row) {
            const auto at = std::size_t(row);
            column.nulls_[at] = quint8(nulls[row]);
            if (nulls[row]) {
                column.cells_[at] = 0;
                continue;
            }
            const quint32 length = ReadLittle<quint32>(cells + row * lengthBytes);
            const QByteArrayView value(bytes, length);
            // Checked here because decoding later would replace malformed sequences without
            // raising an error.
            if (IsTextType(type) && !IsUtf8(value))
                RaiseDamaged();
            column.cells_[at] = out - column.buffer_.constData();
            qToLittleEndian(length, out);
            if (length != 0)
                std::memcpy(out + lengthBytes, bytes, length);
            // The target moves past length and bytes, the source past the bytes alone, as its
            // lengths stand in their own block. "ab" lies at offset 0 and the empty text after it
            // at 6.
            out += lengthBytes + length;
            bytes += length;
        }
    } else {
        if (packed.size() != fixedEnd)
            RaiseDamaged();
        for (qint64 row = 0; row < rows; ++row) {
            const quint8 null = quint8(nulls[row]);
            const auto cell = ReadLittle<qint64>(cells + row * 8);
            // A null must carry a zero cell, so no value can hide behind the flag.
            if (null > 1 || (null && cell != 0) || (!null && !ValidCell(type, cell)))
                RaiseDamaged();
            column.nulls_[std::size_t(row)] = null;
            column.cells_[std::size_t(row)] = cell;
        }
    }
    return column;
}

RowSet::RowSet(FieldDefList fields) : fields_(std::move(fields))
{
    columns_.reserve(fields_.size());
    for (const FieldDef &field : fields_)
        columns_.emplace_back(field.type);
}

RowSet::RowSet(FieldDefList fields, std::vector<Column> columns)
    : fields_(std::move(fields)), columns_(std::move(columns))
{
    bool matches = fields_.size() == columns_.size();
    // The loop stops at the first mismatch, and is not entered when the counts differ, so neither
    // list is indexed past its end. No fields with no columns is accepted.
    for (std::size_t i = 0; matches && i < columns_.size(); ++i)
        matches = columns_[i].Type() == fields_[i].type && columns_[i].Size() == columns_.front().Size();
    if (!matches)
        throw ConversionError(QStringLiteral("Las columnas no corresponden a los campos"));
}

qint64 RowSet::ByteSize() const
{
    qint64 size = 0;
    for (const Column &column : columns_)
        size += column.ByteSize();
    return size;
}

QVariantList RowSet::Row(int row) const
{
    QVariantList values;
    values.reserve(columns_.size());
    for (const Column &column : columns_)
        values.append(column.Value(row));
    return values;
}

void RowSet::AppendRow(const QVariantList &values)
{
    QVariantList converted;
    converted.reserve(columns_.size());
    // All values are converted before any column grows, so one that does not convert in the third
    // column cannot leave the first two a row longer. A list that is too short gives empty values
    // for the rest, and surplus values are ignored.
    for (std::size_t i = 0; i < columns_.size(); ++i)
        converted.append(ForColumn(values.value(qsizetype(i)), columns_[i].Type()));
    for (std::size_t i = 0; i < columns_.size(); ++i)
        columns_[i].Append(converted[qsizetype(i)]);
}

void RowSet::Append(RowSet batch)
{
    // A set without fields takes over the first batch whole, its fields included, which lets a
    // receiver start from an empty set.
    if (fields_.empty() && columns_.empty()) {
        *this = std::move(batch);
        return;
    }
    bool matches = batch.columns_.size() == columns_.size();
    // Only the number and types of the columns must agree; field names are not compared, and this
    // set keeps its own. The check is complete before the first column grows.
    for (std::size_t i = 0; matches && i < columns_.size(); ++i)
        matches = batch.columns_[i].Type() == columns_[i].Type();
    if (!matches)
        throw ConversionError(QStringLiteral("Las columnas no corresponden a los campos"));
    for (std::size_t i = 0; i < columns_.size(); ++i)
        columns_[i].Append(batch.columns_[i]);
}

} // namespace tavrin
