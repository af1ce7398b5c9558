/*
 * Stores a table of typed rows plus its log of pending changes as an XML document, and rebuilds
 * both from that document. Writing puts the columns first, then the rows in table order; a changed
 * row carries its kind of change, its place in the log and, unless it was inserted, its earlier
 * values. Reading pulls elements one at a time through a single reader object, which keeps the
 * columns, the growing image and the nesting depth as shared state. Columns must be known before
 * rows, because a cell's text is converted by the type of the column at its position. Content that
 * breaks the layout ends the read with a FileError, so no half-read image is returned.
 */
#include "platform/data/DataSetFile.h"

#include "platform/core/Errors.h"

#include <QIODevice>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <array>

namespace tavrin {

namespace {

// Written into each file and also the highest version accepted on reading. The reader has no
// branches per version, so a layout change that raises this number must also deal with files
// marked 1.
constexpr int FileVersion = 1;
// The deepest layout the writer makes is dataset, rows, row, old, v, which is five levels.
constexpr int MaxDepth = 6;
constexpr int MaxColumns = 4096;

// These names are part of the file format: changing one makes existing files with that type
// unreadable. Both directions of the lookup use this table. The array size is spelled out, so a
// new type also needs the count raised.
constexpr std::array<std::pair<FieldType, const char *>, 15> TypeNames = {{
    {FieldType::Unknown, "unknown"},
    {FieldType::String, "string"},
    {FieldType::Memo, "memo"},
    {FieldType::SmallInt, "smallint"},
    {FieldType::Integer, "integer"},
    {FieldType::LargeInt, "largeint"},
    {FieldType::Float, "float"},
    {FieldType::Currency, "currency"},
    {FieldType::Decimal, "decimal"},
    {FieldType::Boolean, "boolean"},
    {FieldType::Date, "date"},
    {FieldType::Time, "time"},
    {FieldType::DateTime, "datetime"},
    {FieldType::Blob, "blob"},
    {FieldType::Graphic, "graphic"},
}};

QString TypeName(FieldType type)
{
    for (const auto &[known, name] : TypeNames) {
        if (known == type)
            return QString::fromLatin1(name);
    }
    return QStringLiteral("unknown");
}

// The match is exact, including case. An empty result means the name is not in the table, while
// "unknown" is found and yields FieldType::Unknown, so the caller has to refuse both.
std::optional<FieldType> TypeNamed(QStringView name)
{
    for (const auto &[known, text] : TypeNames) {
        if (name == QLatin1String(text))
            return known;
    }
    return std::nullopt;
}

/// XML 1.0 cannot hold most control characters, and readers turn a carriage return into a line feed.
bool NeedsEncoding(const QString &text)
{
    for (const QChar character : text) {
        const char16_t code = character.unicode();
        // Tab and line feed pass, while a carriage return (0x0D) is caught. A character such as
        // U+1F600 is held as two surrogates, so text containing it is encoded too.
        if ((code < 0x20 && code != u'\n' && code != u'\t') || code == 0xFFFE || code == 0xFFFF
            || character.isSurrogate())
            return true;
    }
    return false;
}

// The order of the type tests mirrors Cell in the reader; a type handled differently on one side
// would no longer survive a round trip.
void WriteCell(QXmlStreamWriter &xml, FieldType type, const QVariant &value)
{
    xml.writeStartElement(QStringLiteral("v"));
    // Null is marked by an attribute, not by empty content, so an empty text cell reads back as
    // empty text and not as null.
    if (!HasValue(value)) {
        xml.writeAttribute(QStringLiteral("null"), QStringLiteral("1"));
    } else if (IsTextType(type)) {
        const QString text = ToText(value);
        if (NeedsEncoding(text)) {
            xml.writeAttribute(QStringLiteral("base64"), QStringLiteral("1"));
            xml.writeCharacters(QString::fromLatin1(text.toUtf8().toBase64()));
        } else {
            xml.writeCharacters(text);
        }
    } else if (IsBinaryType(type)) {
        // Binary cells are base64 without the attribute, because the reader decodes them by column
        // type alone.
        xml.writeCharacters(QString::fromLatin1(ToBytes(value).toBase64()));
    } else if (IsFloatType(type)) {
        // Seventeen significant digits are enough to restore the same double; 0.1 is written as
        // 0.10000000000000001.
        xml.writeCharacters(QString::number(ToFloat(value), 'g', 17));
    } else if (IsDateTimeType(type)) {
        xml.writeCharacters(ToDateTime(value).ToIso());
    } else if (type == FieldType::Boolean) {
        xml.writeCharacters(ToBoolean(value) ? QStringLiteral("1") : QStringLiteral("0"));
    } else {
        xml.writeCharacters(QString::number(ToLargeInteger(value)));
    }
    xml.writeEndElement();
}

void WriteCells(QXmlStreamWriter &xml, const FieldDefList &fields, const QVariantList &values)
{
    // Walks the columns, not the values, so a short list is filled up with nulls. The reader
    // refuses a row whose cell count differs from the column count.
    for (std::size_t column = 0; column < fields.size(); ++column)
        WriteCell(xml, fields[column].type, values.value(qsizetype(column), NullValue()));
}

QString KindName(UpdateKind kind)
{
    switch (kind) {
    case UpdateKind::Insert:
        return QStringLiteral("insert");
    case UpdateKind::Delete:
        return QStringLiteral("delete");
    default:
        return QStringLiteral("modify");
    }
}

// Single-use parser: the members build up during one call of Read, which moves the image out at
// the end.
class Reader {
public:
    Reader(const QByteArray &content, const QString &path) : xml_(content), path_(path) {}

    DataImage Read()
    {
        if (!NextElement() || xml_.name() != u"dataset")
            Damaged(QStringLiteral("no es un archivo de datos"));
        bool versionOk = false;
        const int version = xml_.attributes().value(QLatin1String("version")).toInt(&versionOk);
        if (!versionOk)
            Damaged(QStringLiteral("falta la versión"));
        // A readable but unsupported number gets its own message, so the user is not told that the
        // file is damaged. With FileVersion at 1, both 0 and 2 end here.
        if (version > FileVersion || version < 1)
            throw FileError(QStringLiteral("El archivo '%1' es de una versión (%2) que este programa no conoce")
                                .arg(path_)
                                .arg(version));
        bool sawFields = false;
        while (NextElement()) {
            if (xml_.name() == u"fields") {
                ReadFields();
                sawFields = true;
            } else if (xml_.name() == u"rows") {
                if (!sawFields)
                    Damaged(QStringLiteral("las filas vienen antes que las columnas"));
                ReadRows();
            } else {
                Damaged(QStringLiteral("sobra el elemento '%1'").arg(xml_.name()));
            }
        }
        if (!sawFields)
            Damaged(QStringLiteral("faltan las columnas"));
        // Rows arrive in table order, but the log has to be in the order the changes were made.
        // Only the relative order of the numbers counts, so gaps between them do no harm.
        std::sort(sequenced_.begin(), sequenced_.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        for (auto &[sequence, change] : sequenced_)
            image_.log.push_back(std::move(change));
        // The explicit move is needed because image_ is a member, which a plain return would copy.
        return std::move(image_);
    }

private:
    // Never returns, so code after a failed check may rely on the checked condition. Path and
    // reason go into one arg call, so a "%2" inside the path is not taken for a placeholder.
    [[noreturn]] void Damaged(const QString &reason) const
    {
        throw FileError(QStringLiteral("El archivo '%1' está dañado: %2").arg(path_, reason));
    }

    /// The next child of the element open now; false at its end.
    bool NextElement()
    {
        while (!xml_.atEnd()) {
            const QXmlStreamReader::TokenType token = xml_.readNext();
            if (token == QXmlStreamReader::StartElement) {
                if (++depth_ > MaxDepth)
                    Damaged(QStringLiteral("anida demasiados elementos"));
                return true;
            }
            if (token == QXmlStreamReader::EndElement) {
                --depth_;
                return false;
            }
            // The writer indents its output, so whitespace between elements is expected and
            // skipped. Cell text does not pass through here, as Text reads it.
            if (token == QXmlStreamReader::Characters && !xml_.isWhitespace())
                Damaged(QStringLiteral("hay texto fuera de lugar"));
            // Built-in escapes, such as the one for an ampersand, arrive as ordinary characters
            // and are not affected.
            if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::EntityReference)
                Damaged(QStringLiteral("declara entidades"));
        }
        if (xml_.hasError())
            Malformed();
        return false;
    }

    [[noreturn]] void Malformed() const
    {
        // An error at the very first position means the content does not even begin like XML, so a
        // line number would not help the user.
        if (xml_.lineNumber() <= 1 && xml_.columnNumber() <= 1)
            Damaged(QStringLiteral("no es un archivo de datos"));
        Damaged(QStringLiteral("el XML está mal formado o cortado (línea %1)").arg(xml_.lineNumber()));
    }

    QString Text()
    {
        // Reads through the element's end tag, which NextElement therefore never sees; the depth
        // is lowered here instead. A child element inside the text counts as an error.
        const QString text = xml_.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        --depth_;
        if (xml_.hasError())
            Malformed();
        return text;
    }

    void ReadFields()
    {
        while (NextElement()) {
            if (xml_.name() != u"field")
                Damaged(QStringLiteral("sobra el elemento '%1' entre las columnas").arg(xml_.name()));
            if (fields_.size() >= std::size_t(MaxColumns))
                Damaged(QStringLiteral("tiene demasiadas columnas"));
            const QXmlStreamAttributes attributes = xml_.attributes();
            FieldDef field;
            field.name = attributes.value(QLatin1String("name")).toString();
            if (field.name.isEmpty())
                Damaged(QStringLiteral("una columna no tiene nombre"));
            const std::optional<FieldType> type = TypeNamed(attributes.value(QLatin1String("type")));
            // The writer falls back to "unknown" for a type outside its table, but a column of
            // that type cannot be read.
            if (!type || *type == FieldType::Unknown)
                Damaged(QStringLiteral("la columna '%1' tiene un tipo desconocido").arg(field.name));
            field.type = *type;
            // Starts as true so that a missing size passes the check below and leaves the field's
            // default in place.
            bool ok = true;
            if (attributes.hasAttribute(QLatin1String("size")))
                field.size = attributes.value(QLatin1String("size")).toInt(&ok);
            if (!ok || field.size < 0)
                Damaged(QStringLiteral("la columna '%1' tiene un tamaño que no vale").arg(field.name));
            field.required = attributes.value(QLatin1String("required")) == u"1";
            if (attributes.hasAttribute(QLatin1String("flags"))) {
                const uint flags = attributes.value(QLatin1String("flags")).toUInt(&ok);
                // Accepts 0 to 7, the values that fit in the three lowest bits; 8 or a negative
                // number is refused.
                if (!ok || flags > 7)
                    Damaged(QStringLiteral("la columna '%1' tiene marcas que no valen").arg(field.name));
                field.flags = ProviderFlagSet::fromInt(int(flags));
            }
            field.table = attributes.value(QLatin1String("table")).toString();
            // Has to run before the field is added, or the field would find itself.
            if (IndexOfField(fields_, field.name) >= 0)
                Damaged(QStringLiteral("la columna '%1' está repetida").arg(field.name));
            fields_.push_back(field);
            // This call also consumes the field's own end tag, which the loop needs before it can
            // look for the next field.
            if (NextElement())
                Damaged(QStringLiteral("la columna '%1' tiene contenido").arg(field.name));
        }
        // The row set is built only once all columns are known, since ReadRows appends to its
        // columns by index.
        image_.rows = RowSet(fields_);
    }

    // Holds a cell as found in the file until the whole row has been counted and can be converted.
    struct RawCell {
        bool isNull = false;
        bool encoded = false;
        QString text;
    };

    // Reads the cells of a row, or of its "old" element, up to the end tag. The nested call passes
    // no target, so an "old" inside another "old" is refused as a stray element.
    QVariantList ReadCells(std::optional<QVariantList> *old = nullptr)
    {
        std::vector<RawCell> cells;
        while (NextElement()) {
            if (xml_.name() == u"old" && old) {
                if (*old)
                    Damaged(QStringLiteral("una fila tiene dos versiones anteriores"));
                *old = ReadCells();
                continue;
            }
            if (xml_.name() != u"v")
                Damaged(QStringLiteral("sobra el elemento '%1' en una fila").arg(xml_.name()));
            if (cells.size() >= fields_.size())
                Damaged(QStringLiteral("una fila tiene más valores que columnas"));
            RawCell cell;
            // Both attributes must be taken before Text, which moves the parser on to the end tag.
            // Text is called for a null cell as well, to consume that tag.
            cell.isNull = xml_.attributes().value(QLatin1String("null")) == u"1";
            cell.encoded = xml_.attributes().value(QLatin1String("base64")) == u"1";
            cell.text = Text();
            cells.push_back(std::move(cell));
        }
        // Too many cells were refused in the loop, so only too few can fail here. After this
        // check, the index of a cell is also a valid column index.
        if (cells.size() != fields_.size())
            Damaged(QStringLiteral("una fila tiene menos valores que columnas"));
        QVariantList values;
        for (std::size_t column = 0; column < cells.size(); ++column)
            values.append(cells[column].isNull ? NullValue()
                                               : Cell(fields_[column], cells[column].text, cells[column].encoded));
        return values;
    }

    QVariant Cell(const FieldDef &field, const QString &text, bool encoded) const
    {
        // Damaged throws, so the code after a call to bad runs only with a good value. The quoted
        // value is cut to 40 characters to keep the message short.
        const auto bad = [&] {
            Damaged(QStringLiteral("el valor '%1' no sirve para la columna '%2'").arg(text.left(40), field.name));
        };
        const auto decoded = [&] {
            const auto result =
                QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
            if (!result)
                bad();
            return *result;
        };
        if (IsTextType(field.type))
            return encoded ? QString::fromUtf8(decoded()) : text;
        if (IsBinaryType(field.type))
            return decoded();
        bool ok = false;
        if (IsFloatType(field.type)) {
            const double value = text.toDouble(&ok);
            if (!ok)
                bad();
            return value;
        }
        if (IsDateTimeType(field.type)) {
            // The file holds what ToIso wrote, so anything else, such as a 30 February, is damage.
            const std::optional<DateTime> moment = DateTime::FromIso(text.toLatin1());
            if (!moment || moment->ToIso() != text)
                bad();
            return ToValue(*moment);
        }
        if (field.type == FieldType::Boolean) {
            if (text != u"0" && text != u"1")
                bad();
            return text == u"1";
        }
        // Takes the column types not handled above. Empty text fails the conversion and is
        // reported, as a missing number has to be marked null.
        const qint64 value = text.toLongLong(&ok);
        if (!ok)
            bad();
        return value;
    }

    void ReadRows()
    {
        while (NextElement()) {
            if (xml_.name() != u"row")
                Damaged(QStringLiteral("sobra el elemento '%1' entre las filas").arg(xml_.name()));
            // Kept as a local because kind is only a view into it and is still used after
            // ReadCells has moved the parser on.
            const QXmlStreamAttributes attributes = xml_.attributes();
            const QStringView kind = attributes.value(QLatin1String("change"));
            std::optional<QVariantList> old;
            QVariantList values = ReadCells(&old);
            // Taken before the values are appended, so it is the index this row is about to get.
            const int row = image_.rows.RowCount();
            try {
                // Columns grow one by one, so a failure midway leaves them uneven. That partial
                // state is not used, because Damaged then abandons the whole read.
                for (int column = 0; column < int(fields_.size()); ++column)
                    image_.rows.ColumnAt(column).Append(values[column]);
            } catch (const Error &error) {
                Damaged(error.Message());
            }
            // A row without a change attribute is unchanged: it gets no log entry and must not
            // carry earlier values.
            if (kind.isEmpty()) {
                if (old)
                    Damaged(QStringLiteral("una fila sin cambios tiene una versión anterior"));
                continue;
            }
            bool ok = false;
            const int sequence = attributes.value(QLatin1String("sequence")).toInt(&ok);
            if (!ok)
                Damaged(QStringLiteral("un cambio no dice su orden"));
            LoggedChange change;
            change.row = row;
            if (kind == u"insert") {
                change.kind = UpdateKind::Insert;
                if (old)
                    Damaged(QStringLiteral("una fila nueva tiene una versión anterior"));
            } else if (kind == u"modify" || kind == u"delete") {
                change.kind = kind == u"modify" ? UpdateKind::Modify : UpdateKind::Delete;
                if (!old)
                    Damaged(QStringLiteral("a un cambio le falta la versión anterior"));
                change.oldValues = std::move(*old);
            } else {
                Damaged(QStringLiteral("el cambio '%1' no existe").arg(kind));
            }
            // Held back with its number until Read has seen all rows and can sort them.
            sequenced_.emplace_back(sequence, std::move(change));
        }
    }

    QXmlStreamReader xml_;
    QString path_;
    int depth_ = 0;
    FieldDefList fields_;
    DataImage image_;
    std::vector<std::pair<int, LoggedChange>> sequenced_;
};

} // namespace

// The device must be open for writing. Every change in the log must name a row between 0 and
// RowCount() - 1, since that number is used directly as an index.
void WriteDataImage(QIODevice &device, const DataImage &image)
{
    QXmlStreamWriter xml(&device);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(1);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("dataset"));
    xml.writeAttribute(QStringLiteral("version"), QString::number(FileVersion));
    const FieldDefList &fields = image.rows.Fields();
    xml.writeStartElement(QStringLiteral("fields"));
    for (const FieldDef &field : fields) {
        xml.writeStartElement(QStringLiteral("field"));
        xml.writeAttribute(QStringLiteral("name"), field.name);
        xml.writeAttribute(QStringLiteral("type"), TypeName(field.type));
        if (field.size > 0)
            xml.writeAttribute(QStringLiteral("size"), QString::number(field.size));
        if (field.required)
            xml.writeAttribute(QStringLiteral("required"), QStringLiteral("1"));
        // Written even when 0, because the reader keeps the field's default flags if the attribute
        // is missing.
        xml.writeAttribute(QStringLiteral("flags"), QString::number(field.flags.toInt()));
        if (!field.table.isEmpty())
            xml.writeAttribute(QStringLiteral("table"), field.table);
        xml.writeEndElement();
    }
    xml.writeEndElement();

    // Turns the log around so that it can be looked up by row. If changes were made to row 5 and
    // then row 2, row 2 is written first with sequence 1 and row 5 later with sequence 0; sorting
    // on reading restores 5, 2. There is one slot per row, so a later entry for the same row
    // replaces an earlier one. The pointers refer into image.log, which stays unchanged during the
    // call.
    std::vector<const LoggedChange *> changeOfRow(std::size_t(image.rows.RowCount()), nullptr);
    std::vector<int> sequenceOfRow(changeOfRow.size(), 0);
    for (std::size_t index = 0; index < image.log.size(); ++index) {
        const LoggedChange &change = image.log[index];
        changeOfRow[std::size_t(change.row)] = &change;
        sequenceOfRow[std::size_t(change.row)] = int(index);
    }
    xml.writeStartElement(QStringLiteral("rows"));
    for (int row = 0; row < image.rows.RowCount(); ++row) {
        xml.writeStartElement(QStringLiteral("row"));
        const LoggedChange *change = changeOfRow[std::size_t(row)];
        if (change) {
            xml.writeAttribute(QStringLiteral("change"), KindName(change->kind));
            xml.writeAttribute(QStringLiteral("sequence"), QString::number(sequenceOfRow[std::size_t(row)]));
        }
        WriteCells(xml, fields, image.rows.Row(row));
        // An inserted row has no earlier state, and the reader refuses one that claims to.
        // Modified and deleted rows need this element even if all its values are null.
        if (change && change->kind != UpdateKind::Insert) {
            xml.writeStartElement(QStringLiteral("old"));
            WriteCells(xml, fields, change->oldValues);
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    // The writer remembers a failure, so one check at the end covers all the writes above. The
    // device may already hold part of the document by then.
    if (xml.hasError())
        throw FileError(QStringLiteral("No se pudo escribir el archivo de datos"));
}

// Parses content that is already in memory; the path is not opened and serves only to name the
// file in error messages.
DataImage ReadDataImage(const QByteArray &content, const QString &path)
{
    return Reader(content, path).Read();
}

} // namespace tavrin
