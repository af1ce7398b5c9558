#pragma once

#include "platform/core/DateTime.h"
#include "platform/core/Event.h"
#include "platform/core/Export.h"

#include <QFile>
#include <QObject>
#include <QPointer>
#include <QVariant>

#include <memory>

namespace tavrin {

class TPlaneFields;
class TPlaneText;

// The messages of the flat text file, as the screens that catch them know them.
inline const QString MsgFileClosed = QStringLiteral("Cannot perform this operation on a closed File");
inline const QString MsgFieldNameEmpty = QStringLiteral("FieldName must be a valid Name");
inline const QString MsgFieldNotExist = QStringLiteral("Field not exist");
inline const QString MsgIndexOutOfBounds = QStringLiteral("Index out of bounds!");
inline const QString MsgChangingData = QStringLiteral("Plane not in Browse mode. Post or Cancel to continue!");
inline const QString MsgNotEditMode = QStringLiteral("PlaneText not in Insert mode");
inline const QString MsgErrorCreatingFile = QStringLiteral("Error creating the File");
inline const QString MsgErrorWritingToFile = QStringLiteral("Error writing to File");
inline const QString MsgNoCanFitValue = QStringLiteral("No can fit value to Size");
inline constexpr char VK_ENTER = 13;
inline constexpr char VK_LINEFEED = 10;

enum class TPlaneFieldKind { fkString, fkInteger, fkFloat };
enum class TPlaneTextState { dsInactive, dsBrowse, dsInsert };

/// One field of a flat text file's records. Its value may be set only while the file is inserting; a value read from
/// the file is the text as the line holds it, padding included.
class TAVRIN_API TPlaneField : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString FieldName READ FieldName WRITE SetFieldName)
    Q_PROPERTY(QChar CompleteCharacter READ CompleteCharacter WRITE SetCompleteCharacter)
    Q_PROPERTY(QString DisplayLabel READ DisplayLabel WRITE SetDisplayLabel)
    Q_PROPERTY(int Size READ Size WRITE SetSize)
    Q_PROPERTY(int MaxLength READ MaxLength WRITE SetMaxLength)
    Q_PROPERTY(QString AsString READ AsString WRITE SetAsString STORED false)
    Q_PROPERTY(int AsInteger READ AsInteger WRITE SetAsInteger STORED false)
    Q_PROPERTY(double AsFloat READ AsFloat WRITE SetAsFloat STORED false)
    Q_PROPERTY(tavrin::DateTime AsDateTime READ AsDateTime WRITE SetAsDateTime STORED false)
    Q_PROPERTY(QString AsGoToPlane READ AsGoToPlane STORED false)
    Q_PROPERTY(QVariant Value READ Value WRITE SetValue STORED false)
    Q_PROPERTY(tavrin::TPlaneFieldKind FieldKind READ FieldKind WRITE SetFieldKind)
    Q_PROPERTY(int IndexField READ IndexField WRITE SetIndexField)
    Q_PROPERTY(int DecimalCount READ DecimalCount WRITE SetDecimalCount)

public:
    explicit TPlaneField(QObject *parent = nullptr);
    ~TPlaneField() override;

    [[nodiscard]] const QString &FieldName() const { return fieldName_; }
    /// Kept in upper case; a blank name is refused. A blank label becomes the name as given.
    void SetFieldName(const QString &name);
    [[nodiscard]] QChar CompleteCharacter() const { return completeCharacter_; }
    void SetCompleteCharacter(QChar character) { completeCharacter_ = character; }
    [[nodiscard]] const QString &DisplayLabel() const { return displayLabel_; }
    void SetDisplayLabel(const QString &label) { displayLabel_ = label; }
    /// The width in fixed-width records.
    [[nodiscard]] int Size() const { return size_; }
    void SetSize(int size) { size_ = size; }
    /// The longest value in separated records; -1 is no limit.
    [[nodiscard]] int MaxLength() const { return maxLength_; }
    void SetMaxLength(int length) { maxLength_ = length; }
    [[nodiscard]] TPlaneFieldKind FieldKind() const { return kind_; }
    /// Also sets the padding: "0" for numbers, a blank for text.
    void SetFieldKind(TPlaneFieldKind kind);
    [[nodiscard]] int IndexField() const { return indexField_; }
    void SetIndexField(int index) { indexField_ = index; }
    [[nodiscard]] int DecimalCount() const { return decimalCount_; }
    void SetDecimalCount(int count) { decimalCount_ = count; }

    [[nodiscard]] const QVariant &Value() const { return value_; }
    void SetValue(const QVariant &value);
    [[nodiscard]] QString AsString() const;
    void SetAsString(const QString &value) { SetValue(value); }
    [[nodiscard]] int AsInteger() const;
    void SetAsInteger(int value) { SetValue(value); }
    [[nodiscard]] double AsFloat() const;
    void SetAsFloat(double value) { SetValue(value); }
    [[nodiscard]] DateTime AsDateTime() const;
    void SetAsDateTime(DateTime value);

    /// The text that goes into the file for this field.
    [[nodiscard]] QString AsGoToPlane() const;
    /// As `AsGoToPlane`, telling whether the value had to be cut.
    [[nodiscard]] QString ToPlane(bool &cut) const;

    [[nodiscard]] TPlaneFields *Fields() const { return fields_; }
    [[nodiscard]] TPlaneText *PlaneText() const;

private:
    friend class TPlaneFields;
    friend class TPlaneText;

    QString fieldName_;
    QChar completeCharacter_ = u' ';
    QString displayLabel_;
    int size_ = 0;
    int maxLength_ = -1;
    TPlaneFieldKind kind_ = TPlaneFieldKind::fkString;
    int indexField_ = 0;
    int decimalCount_ = 0;
    QVariant value_;
    TPlaneFields *fields_ = nullptr;
};

/// The fields of a flat text file in record order. It does not own them.
class TAVRIN_API TPlaneFields {
public:
    explicit TPlaneFields(TPlaneText &owner) : owner_(owner) {}
    ~TPlaneFields();
    Q_DISABLE_COPY_MOVE(TPlaneFields)

    void Add(TPlaneField &field);
    void Clear();
    [[nodiscard]] int Count() const { return int(fields_.size()); }
    [[nodiscard]] TPlaneField &GetField(int index) const;
    /// Names compared without regard to case; null when there is none.
    [[nodiscard]] TPlaneField *FindField(const QString &name) const;
    [[nodiscard]] TPlaneField &FieldByName(const QString &name) const;
    [[nodiscard]] TPlaneText &PlaneText() const { return owner_; }

private:
    TPlaneText &owner_;
    QList<QPointer<TPlaneField>> fields_;
};

/// Reads and appends the records of a flat text file: one byte per character, records separated by CR LF with no
/// line break after the last, the fields at fixed widths or separated by a character. A small cursor: open, first and
/// next, insert, post, cancel.
///
/// A character beyond the one-byte range has no place in the file: a record that holds one is refused whole, with
/// the field named, and the file stays as it was.
class TAVRIN_API TPlaneText : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool Active READ Active WRITE SetActive)
    Q_PROPERTY(QString FileName READ FileName WRITE SetFileName)
    Q_PROPERTY(QString Text READ Text STORED false)
    Q_PROPERTY(QChar Separator READ Separator WRITE SetSeparator)
    Q_PROPERTY(bool UseSeparator READ UseSeparator WRITE SetUseSeparator)
    Q_PROPERTY(qint64 Position READ Position STORED false)
    Q_PROPERTY(qint64 Size READ Size STORED false)

public:
    /// A line longer than this is not a record of ours; it is refused rather than read into memory.
    static constexpr qint64 MaxLineLength = qint64(16) << 20;

    explicit TPlaneText(QObject *parent = nullptr);
    ~TPlaneText() override;

    [[nodiscard]] bool Active() const { return state_ != TPlaneTextState::dsInactive; }
    void SetActive(bool active);
    void Open() { SetActive(true); }
    void Close() { SetActive(false); }
    [[nodiscard]] const QString &FileName() const { return fileName_; }
    void SetFileName(const QString &name) { fileName_ = name; }
    /// The current line.
    [[nodiscard]] const QString &Text() const { return text_; }
    [[nodiscard]] QChar Separator() const { return separator_; }
    void SetSeparator(QChar separator) { separator_ = separator; }
    [[nodiscard]] bool UseSeparator() const { return useSeparator_; }
    void SetUseSeparator(bool use) { useSeparator_ = use; }
    /// Where the next line starts, in bytes.
    [[nodiscard]] qint64 Position() const { return position_; }
    [[nodiscard]] qint64 Size() const;
    [[nodiscard]] bool Eof() const { return eof_; }
    [[nodiscard]] TPlaneFields &Fields() { return fields_; }
    [[nodiscard]] TPlaneTextState State() const { return state_; }

    [[nodiscard]] TPlaneField *FindField(const QString &name) const;
    [[nodiscard]] TPlaneField &FieldByName(const QString &name) const;

    void First();
    void Next();
    void Insert();
    void Post();
    void Cancel();

    Event<TPlaneText &> OnAfterScroll;
    Event<TPlaneText &> OnAfterPost;
    Event<TPlaneText &> OnBeforeInsert;
    /// May change the text about to be written, line break included.
    Event<TPlaneText &, QString &> OnBeforePost;
    /// A value was cut to fit; the handler may replace the cut text. Then the field's name.
    Event<TPlaneText &, QString &, const QString &> OnErrorSizeField;

private:
    void RequireOpen() const;
    void ReadLine();
    void SpreadLine();

    QString fileName_;
    QString text_;
    QChar separator_ = u',';
    bool useSeparator_ = false;
    qint64 position_ = 0;
    bool eof_ = false;
    TPlaneTextState state_ = TPlaneTextState::dsInactive;
    TPlaneFields fields_{*this};
    std::unique_ptr<QFile> file_;
};

} // namespace tavrin
