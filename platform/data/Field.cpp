/*
 * Gives a dataset's field its behaviour: reading, assigning, formatting and describing one column
 * of the current row. A field keeps no row value of its own, so reads ask the dataset and an
 * accepted write ends in its `WriteField`. `Assign` is the gate for writes: it checks the field's
 * kind and state, converts through `Checked`, lets `OnValidate` refuse, then stores and tells
 * `OnChange`. `Text` and `SetText` serve editing, while `FormatValue` and `DisplayText` serve
 * reading. Width, alignment, required and provider flags fall back to the type or the column until
 * they are set.
 */
#include "platform/data/Field.h"

#include "platform/core/Format.h"
#include "platform/data/DataSet.h"
#include "platform/data/DataSource.h"

namespace tavrin {

// The dataset is the QObject parent as well as the reference kept here, so it deletes the field
// with itself. The declared type and size start equal to the current ones.
TField::TField(TDataSet &dataSet, QString name, FieldKind kind, FieldType type, int size)
    : QObject(&dataSet), dataSet_(dataSet), name_(std::move(name)), kind_(kind), type_(type), size_(size),
      declaredType_(type), declaredSize_(size)
{
    setObjectName(name_);
}

LookupDef TField::Lookup() const
{
    LookupDef lookup = lookup_;
    // Taken from the guarded pointer, which turns null when that dataset is destroyed; the plain
    // pointer inside `lookup_` would not.
    lookup.dataSet = qobject_cast<TDataSet *>(lookupDataSet_.data());
    return lookup;
}

QVariant TField::Value() const
{
    return dataSet_.ReadField(*this);
}

QVariant TField::OldValue() const
{
    return dataSet_.ReadOldValue(*this);
}

// Measures the converted text, not the value as given, so a number put into a String field counts
// by its characters. With size 5, a text of 6 characters fails and one of 5 passes; size 0 skips
// the test.
QVariant TField::Checked(const QVariant &value) const
{
    if (!HasValue(value))
        return NullValue();
    const QVariant converted = ConvertValue(value, type_);
    if (size_ > 0 && IsTextType(type_) && HasValue(converted)) {
        const qsizetype length = converted.toString().size();
        if (length > size_)
            dataSet_.Fail(QStringLiteral("el valor de '%1' tiene %2 caracteres y el campo admite %3")
                              .arg(DisplayLabel())
                              .arg(length)
                              .arg(size_));
    }
    return converted;
}

// Ignores the type it is handed, since the field converts to its own. The checks run from the
// dataset's state to the field's kind and then its read-only flag, so the first reason that
// applies is the one reported.
void TField::Assign(const QVariant &value, FieldType)
{
    if (!dataSet_.Active())
        dataSet_.Fail(
            QStringLiteral("el conjunto de datos está cerrado; el campo '%1' no se puede asignar").arg(DisplayLabel()));
    if (kind_ == FieldKind::Lookup)
        dataSet_.Fail(QStringLiteral("el campo '%1' se busca en otro conjunto y no se asigna").arg(DisplayLabel()));
    // A calculated field is stored without an edit in progress, and neither `OnValidate` nor
    // `OnChange` runs for it.
    if (kind_ == FieldKind::Calculated) {
        dataSet_.WriteField(*this, Checked(value));
        return;
    }
    if (readOnly_)
        dataSet_.Fail(QStringLiteral("el campo '%1' es de solo lectura").arg(DisplayLabel()));
    const QVariant converted = Checked(value);
    if (proposed_.isValid()) {
        // Assigned by its own validation handler: stored at once, so that it survives a refusal.
        dataSet_.WriteField(*this, converted);
        // Hands the handler's value to the outer `Assign`, which is still waiting. If 5 is being
        // validated and the handler assigns 7, then 7 is written here, picked up again as
        // `accepted`, and `OnChange` fires once, from the outer call.
        proposed_ = converted;
        return;
    }
    if (!dataSet_.Editing())
        dataSet_.Fail(QStringLiteral("no está en edición; el campo '%1' no se puede asignar").arg(DisplayLabel()));
    QVariant accepted = converted;
    if (OnValidate) {
        proposed_ = converted;
        try {
            OnValidate(*this);
        } catch (...) {
            // Must be emptied on a raise too: a value left here would make the next assignment
            // look like one from a handler and skip the editing check, validation and `OnChange`.
            proposed_ = QVariant();
            throw;
        }
        // Read back from `proposed_` and not from `converted`, because the handler may have
        // replaced it.
        accepted = proposed_;
        proposed_ = QVariant();
    }
    dataSet_.WriteField(*this, accepted);
    // Fires after the write, so the handler reads the new value; if it raises, nothing here takes
    // the value back.
    OnChange(*this);
}

// Leaves the display format out, since this text goes back through `SetText`. The handler runs for
// a null value too and then starts from an empty text.
QString TField::Text() const
{
    const QVariant value = Value();
    QString text;
    if (HasValue(value)) {
        switch (type_) {
        case FieldType::Date:
            text = DateToText(ToDateTime(value));
            break;
        case FieldType::Time:
            text = FormatDateTime(Formats().longTimeFormat, ToDateTime(value));
            break;
        case FieldType::DateTime:
            text = DateTimeToText(ToDateTime(value));
            break;
        default:
            text = ToText(value);
        }
    }
    if (OnGetText)
        OnGetText(*this, text, false);
    return text;
}

void TField::SetText(const QString &text)
{
    if (OnSetText) {
        OnSetText(*this, text);
        return;
    }
    // Spaces alone are content for a text field but null for the other types: "  " stays in a
    // String and clears an Integer.
    if (text.isEmpty() || (!IsTextType(type_) && text.trimmed().isEmpty())) {
        Clear();
        return;
    }
    if (IsDateTimeType(type_)) {
        SetAsDateTime(TextToDateTime(text));
        return;
    }
    SetAsString(text);
}

QString TField::FormatValue(const QVariant &value) const
{
    if (!HasValue(value))
        return {};
    if (IsBinaryType(type_))
        return type_ == FieldType::Graphic ? QStringLiteral("(Imagen)") : QStringLiteral("(Binario)");
    // A pattern applies only to numbers and dates; for text and Boolean fields it is passed over
    // and the defaults below are used.
    if (!displayFormat_.isEmpty()) {
        if (IsNumberType(type_))
            return FormatFloat(displayFormat_, ToFloat(value));
        if (IsDateTimeType(type_))
            return FormatDateTime(displayFormat_, ToDateTime(value));
    }
    switch (type_) {
    case FieldType::Date:
        return DateToText(ToDateTime(value));
    case FieldType::Time:
        return TimeToText(ToDateTime(value));
    case FieldType::DateTime:
        return DateTimeToText(ToDateTime(value));
    case FieldType::Currency:
        return FormatFloat(u"#,##0.00", ToFloat(value));
    default:
        return ToText(value);
    }
}

QString TField::DisplayText() const
{
    QString text = FormatValue(Value());
    if (OnGetText)
        OnGetText(*this, text, true);
    return text;
}

// Judges one character, not the whole text: an integer field lets "1-2" through character by
// character and leaves the verdict to the conversion. Only the configured decimal separator is
// taken for decimals.
bool TField::IsValidChar(QChar character) const
{
    const FormatSettings &formats = Formats();
    if (IsIntegerType(type_))
        return character.isDigit() || character == u'+' || character == u'-';
    if (IsFloatType(type_))
        return character.isDigit() || character == u'+' || character == u'-' || character == u'e' || character == u'E'
               || character == formats.decimalSeparator;
    if (IsDateTimeType(type_))
        return character.isDigit() || character == formats.dateSeparator || character == formats.timeSeparator
               || character == u' ' || character.isLetter() || character == u'.';
    return true;
}

// False for a calculated field although `Assign` accepts one: this answers for what a user may
// type.
bool TField::CanModify() const
{
    return kind_ == FieldKind::Data && !readOnly_ && dataSet_.CanModify();
}

void TField::FocusControl()
{
    if (dataSet_.Active())
        dataSet_.Notify(DataEvent::FocusControl, this);
}

int TField::DisplayWidth() const
{
    // Zero or less means not set, so `SetDisplayWidth(0)` returns to the width by type. A String
    // of size 40 is 40 wide, one without a limit 20.
    if (displayWidth_ > 0)
        return displayWidth_;
    switch (type_) {
    case FieldType::String:
        return size_ > 0 ? size_ : 20;
    case FieldType::Memo:
        return 10;
    case FieldType::SmallInt:
        return 6;
    case FieldType::Integer:
        return 11;
    case FieldType::LargeInt:
        return 15;
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::Decimal:
        return 10;
    case FieldType::Boolean:
        return 5;
    case FieldType::Date:
        return 10;
    case FieldType::Time:
        return 10;
    case FieldType::DateTime:
        return 18;
    default:
        return 10;
    }
}

Qt::Alignment TField::Alignment() const
{
    if (alignment_)
        return *alignment_;
    return IsNumberType(type_) ? Qt::AlignRight : Qt::AlignLeft;
}

// Null for calculated and lookup fields, and while the column index does not fit the current
// definitions. The pointer leads into the dataset's own list, so do not keep it across a change of
// that list.
const FieldDef *TField::Definition() const
{
    if (kind_ != FieldKind::Data || slot_ < 0)
        return nullptr;
    const FieldDefList &defs = dataSet_.FieldDefs();
    return slot_ < int(defs.size()) ? &defs[std::size_t(slot_)] : nullptr;
}

bool TField::Required() const
{
    // The optional tells "set to false" from "not set": `SetRequired(false)` overrules a column
    // that is required.
    if (required_)
        return *required_;
    const FieldDef *def = Definition();
    return def && def->required;
}

ProviderFlagSet TField::ProviderFlags() const
{
    if (flags_)
        return *flags_;
    if (const FieldDef *def = Definition())
        return def->flags;
    // Without a column definition a data field still takes part in updates and conditions; the
    // other kinds get no flags.
    return kind_ == FieldKind::Data ? ProviderFlag::InUpdate | ProviderFlag::InWhere : ProviderFlagSet();
}

// Shared end of the setters that change what controls show; a closed dataset announces nothing.
TField &TField::LayoutChanged()
{
    if (dataSet_.Active())
        dataSet_.Notify(DataEvent::LayoutChanged);
    return *this;
}

TField &TField::SetDisplayLabel(const QString &label)
{
    label_ = label;
    return LayoutChanged();
}

TField &TField::SetDisplayFormat(const QString &pattern)
{
    displayFormat_ = pattern;
    return LayoutChanged();
}

TField &TField::SetDisplayWidth(int characters)
{
    displayWidth_ = characters;
    return LayoutChanged();
}

TField &TField::SetAlignment(Qt::Alignment alignment)
{
    alignment_ = alignment;
    return LayoutChanged();
}

TField &TField::SetVisible(bool visible)
{
    visible_ = visible;
    return LayoutChanged();
}

TField &TField::SetReadOnly(bool readOnly)
{
    readOnly_ = readOnly;
    return LayoutChanged();
}

TField &TField::SetRequired(bool required)
{
    required_ = required;
    return LayoutChanged();
}

TField &TField::SetProviderFlags(ProviderFlagSet flags)
{
    // Unlike the setters above, this and the tag send no layout event.
    flags_ = flags;
    return *this;
}

TField &TField::SetTag(int tag)
{
    tag_ = tag;
    return *this;
}

} // namespace tavrin
