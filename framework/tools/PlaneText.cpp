#include "framework/tools/PlaneText.h"

#include "platform/core/Errors.h"
#include "platform/core/Text.h"
#include "platform/core/Value.h"

#include <QFileInfo>

namespace tavrin {

TPlaneField::TPlaneField(QObject *parent) : QObject(parent) {}

TPlaneField::~TPlaneField() = default;

void TPlaneField::SetFieldName(const QString &name)
{
    if (Trim(name).isEmpty())
        throw Error(MsgFieldNameEmpty);
    fieldName_ = name.toUpper();
    if (IsBlank(displayLabel_))
        displayLabel_ = name;
}

void TPlaneField::SetFieldKind(TPlaneFieldKind kind)
{
    kind_ = kind;
    completeCharacter_ = kind == TPlaneFieldKind::fkString ? u' ' : u'0';
}

TPlaneText *TPlaneField::PlaneText() const
{
    return fields_ ? &fields_->PlaneText() : nullptr;
}

void TPlaneField::SetValue(const QVariant &value)
{
    const TPlaneText *text = PlaneText();
    if (!text || text->State() != TPlaneTextState::dsInsert)
        throw Error(MsgNotEditMode);
    value_ = value;
}

void TPlaneField::SetAsDateTime(DateTime value)
{
    SetValue(ToValue(value));
}

QString TPlaneField::AsString() const
{
    return ToText(value_);
}

int TPlaneField::AsInteger() const
{
    // A number read from a fixed-width line carries its padding.
    if (value_.typeId() == QMetaType::QString)
        return ToInteger(Trim(value_.toString()));
    return ToInteger(value_);
}

double TPlaneField::AsFloat() const
{
    if (value_.typeId() == QMetaType::QString)
        return ToFloat(Trim(value_.toString()));
    return ToFloat(value_);
}

DateTime TPlaneField::AsDateTime() const
{
    if (value_.typeId() == QMetaType::QString)
        return ToDateTime(Trim(value_.toString()));
    return ToDateTime(value_);
}

QString TPlaneField::ToPlane(bool &cut) const
{
    cut = false;
    QString text = ToText(value_);
    const TPlaneText *plane = PlaneText();
    if (plane && plane->UseSeparator()) {
        if (maxLength_ >= 0 && text.size() > maxLength_) {
            text.truncate(maxLength_);
            cut = true;
        }
        return text;
    }
    const int width = std::max(size_, 0);
    if (text.size() > width) {
        text.truncate(width);
        cut = true;
    } else if (text.size() < width) {
        const QString padding(width - text.size(), completeCharacter_);
        text = kind_ == TPlaneFieldKind::fkString ? text + padding : padding + text;
    }
    return text;
}

QString TPlaneField::AsGoToPlane() const
{
    bool cut = false;
    return ToPlane(cut);
}

TPlaneFields::~TPlaneFields()
{
    Clear();
}

void TPlaneFields::Add(TPlaneField &field)
{
    fields_.append(&field);
    field.fields_ = this;
}

void TPlaneFields::Clear()
{
    for (const QPointer<TPlaneField> &field : std::as_const(fields_)) {
        if (field && field->fields_ == this)
            field->fields_ = nullptr;
    }
    fields_.clear();
}

TPlaneField &TPlaneFields::GetField(int index) const
{
    if (index < 0 || index >= fields_.size() || !fields_[index])
        throw Error(MsgIndexOutOfBounds);
    return *fields_[index];
}

TPlaneField *TPlaneFields::FindField(const QString &name) const
{
    for (const QPointer<TPlaneField> &field : fields_) {
        if (field && QString::localeAwareCompare(field->FieldName().toLower(), name.toLower()) == 0)
            return field;
    }
    return nullptr;
}

TPlaneField &TPlaneFields::FieldByName(const QString &name) const
{
    if (TPlaneField *field = FindField(name))
        return *field;
    throw Error(MsgFieldNotExist);
}

TPlaneText::TPlaneText(QObject *parent) : QObject(parent) {}

TPlaneText::~TPlaneText() = default;

TPlaneField *TPlaneText::FindField(const QString &name) const
{
    if (TPlaneField *field = fields_.FindField(name))
        return field;
    throw Error(MsgFieldNotExist);
}

TPlaneField &TPlaneText::FieldByName(const QString &name) const
{
    return fields_.FieldByName(name);
}

qint64 TPlaneText::Size() const
{
    return file_ ? file_->size() : 0;
}

void TPlaneText::SetActive(bool active)
{
    if (active == Active())
        return;
    if (!active) {
        file_.reset();
        state_ = TPlaneTextState::dsInactive;
        return;
    }
    auto file = std::make_unique<QFile>(fileName_);
    const bool existed = QFileInfo::exists(fileName_);
    if (!file->open(QIODevice::ReadWrite)) {
        throw FileError((existed ? QStringLiteral("No se puede abrir el archivo \"%1\": %2")
                                 : QStringLiteral("No se puede crear el archivo \"%1\": %2"))
                            .arg(fileName_, file->errorString()));
    }
    file_ = std::move(file);
    eof_ = false;
    state_ = TPlaneTextState::dsBrowse;
    First();
}

void TPlaneText::RequireOpen() const
{
    if (!file_)
        throw Error(MsgFileClosed);
}

void TPlaneText::First()
{
    RequireOpen();
    position_ = 0;
    eof_ = false;
    ReadLine();
}

void TPlaneText::Next()
{
    RequireOpen();
    if (!eof_)
        ReadLine();
}

void TPlaneText::ReadLine()
{
    if (!file_->seek(position_))
        throw FileError(QStringLiteral("No se puede leer el archivo \"%1\": %2").arg(fileName_, file_->errorString()));
    QByteArray line;
    bool read = false;
    char byte = 0;
    while (file_->getChar(&byte)) {
        read = true;
        if (byte == VK_ENTER) {
            // The line feed after it goes with the break; a file of another program may have none, and the byte
            // that follows a lone CR starts the next line instead of being lost.
            char linefeed = 0;
            if (file_->getChar(&linefeed) && linefeed != VK_LINEFEED)
                file_->ungetChar(linefeed);
            break;
        }
        if (line.size() >= MaxLineLength)
            throw FileError(
                QStringLiteral("El archivo \"%1\" tiene una línea de más de %2 bytes, que no es un registro.")
                    .arg(fileName_)
                    .arg(MaxLineLength));
        line.append(byte);
    }
    position_ = file_->pos();
    if (!read) {
        eof_ = true;
        return;
    }
    eof_ = false;
    text_ = QString::fromLatin1(line);
    SpreadLine();
    OnAfterScroll(*this);
}

void TPlaneText::SpreadLine()
{
    if (useSeparator_) {
        const QStringList parts = text_.split(separator_);
        for (int index = 0; index < fields_.Count(); ++index)
            fields_.GetField(index).value_ = index < parts.size() ? parts[index] : QString();
        return;
    }
    qsizetype start = 0;
    for (int index = 0; index < fields_.Count(); ++index) {
        TPlaneField &field = fields_.GetField(index);
        const qsizetype width = std::max(field.Size(), 0);
        field.value_ = start < text_.size() ? text_.mid(start, width) : QString();
        start += width;
    }
}

void TPlaneText::Insert()
{
    RequireOpen();
    OnBeforeInsert(*this);
    if (state_ == TPlaneTextState::dsBrowse) {
        state_ = TPlaneTextState::dsInsert;
        position_ = file_->size();
        eof_ = true;
    }
}

void TPlaneText::Post()
{
    RequireOpen();
    if (state_ != TPlaneTextState::dsInsert)
        throw Error(MsgNotEditMode);
    QStringList parts;
    for (int index = 0; index < fields_.Count(); ++index) {
        TPlaneField &field = fields_.GetField(index);
        bool cut = false;
        QString value = field.ToPlane(cut);
        if (cut)
            OnErrorSizeField(*this, value, field.FieldName());
        for (const QChar character : std::as_const(value)) {
            if (character.unicode() > 255)
                throw Error(
                    QStringLiteral("El campo %1 tiene el carácter \"%2\", que no cabe en un archivo plano de un "
                                   "byte por carácter; el registro no se escribió.")
                        .arg(field.FieldName(), QString(character)));
        }
        parts.append(value);
    }
    QString line = useSeparator_ ? parts.join(separator_) : parts.join(QString());
    const qint64 end = file_->size();
    if (end > 0)
        line.prepend(QStringLiteral("\r\n"));
    OnBeforePost(*this, line);
    for (const QChar character : std::as_const(line)) {
        if (character.unicode() > 255)
            throw Error(
                QStringLiteral("El registro tiene el carácter \"%1\", que no cabe en un archivo plano de un byte "
                               "por carácter; no se escribió.")
                    .arg(QString(character)));
    }
    const QByteArray bytes = line.toLatin1();
    // A record is written whole or not at all: a short write is cut off again.
    if (!file_->seek(end) || file_->write(bytes) != bytes.size() || !file_->flush()) {
        (void)file_->resize(end);
        throw Error(MsgErrorWritingToFile);
    }
    position_ = file_->size();
    state_ = TPlaneTextState::dsBrowse;
    OnAfterPost(*this);
}

void TPlaneText::Cancel()
{
    if (state_ != TPlaneTextState::dsInsert)
        return;
    state_ = TPlaneTextState::dsBrowse;
    SpreadLine();
}

} // namespace tavrin
