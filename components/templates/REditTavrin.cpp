/*
 * Builds a finished document inside a text editor from a template file and one or two datasets.
 * CrearDocumento directs the work: it resolves the datasets into master_ and detail_, loads the
 * template, replaces the bracket marks with master values, then repeats the at-sign rows for the
 * detail records. The later steps use those two pointers without testing them, so they depend on
 * CrearDocumento having run first. Text put in carries InsertedProperty in its character format,
 * which is how the detail pass tells a value's at sign from one of the template.
 */
#include "components/templates/REditTavrin.h"

#include "components/templates/RichText.h"
#include "framework/controls/SClientDataSet.h"
#include "platform/core/Errors.h"
#include "platform/core/Files.h"
#include "platform/core/Format.h"
#include "platform/core/Text.h"
#include "platform/data/Field.h"

#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace tavrin {

namespace {

/// Marks the text that a value put in, so that a later pass does not read it as template.
constexpr int InsertedProperty = QTextFormat::UserProperty + 17;

/// The largest template that is read.
constexpr qint64 MaxTemplateSize = qint64(32) << 20;

// Cuts or pads on the right to exactly the width: "Ana" in 5 places becomes "Ana" and two blanks,
// "Mariana" in 5 becomes "Maria".
QString Fixed(const QString &value, qsizetype width)
{
    if (value.size() >= width)
        return value.left(width);
    return value + QString(width - value.size(), u' ');
}

/// The name inside a mark: up to its first blank, or to the closing bracket.
struct Mark {
    QString name;
    // Set when a blank follows the name; callers then use the length of the whole mark, both
    // brackets included, as the width.
    bool fixed = false;
};

// Takes the mark with its brackets. "[NOMBRE   ]" gives NOMBRE and fixed, "[NOMBRE]" gives NOMBRE
// alone.
Mark ReadMark(const QString &mark)
{
    const QString inner = mark.mid(1, mark.size() - 2);
    const qsizetype blank = inner.indexOf(u' ');
    return {blank < 0 ? inner : inner.left(blank), blank >= 0};
}

void LoadInto(QTextDocument &document, const QByteArray &bytes)
{
    if (RichText::IsRichText(bytes)) {
        RichText::Read(bytes, document);
        return;
    }
    // Stateless makes a sequence cut off at the end of the bytes count as an error instead of
    // being held for a next call.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    // The decoding happens in this conversion to QString, so hasError may be asked only after it.
    const QString text = utf8(bytes);
    document.setPlainText(utf8.hasError() ? FromCodePage(bytes) : text);
}

} // namespace

TREditTavrin::TREditTavrin(QWidget *parent) : QTextEdit(parent)
{
    setAcceptRichText(true);
}

TREditTavrin::~TREditTavrin() = default;

void TREditTavrin::SaveToFile(const QString &path) const
{
    ReplaceFile(path, RichText::Write(*document()));
}

void TREditTavrin::LoadFromFile(const QString &path)
{
    LoadInto(*document(), ReadFile(path, MaxTemplateSize));
}

void TREditTavrin::CrearDocumento()
{
    // The casts give null for a dataset of another class as well as for one already destroyed, and
    // both are refused before the control's text is touched.
    master_ = qobject_cast<SClientDataSet *>(datos_.data());
    detail_ = incluirDetalle_ ? qobject_cast<SClientDataSet *>(detalle_.data()) : nullptr;
    if (!master_ || (incluirDetalle_ && !detail_))
        throw Error(QStringLiteral("No Existe Set de Datos Para Generar Documento!!!"));
    try {
        AbrirPlantillaDocumento();
        if (isVisible() && isEnabled())
            setFocus();
        // Master marks go first: this pass sets the property that GenerarDetalles looks for, and
        // it also fills marks that stand on a detail row.
        GenerarDocumento();
        if (detail_)
            GenerarDetalles();
    } catch (const std::exception &error) {
        throw Error(tavrin::MessageOf(error));
    }
}

void TREditTavrin::AbrirPlantillaDocumento()
{
    if (plantilla_.isEmpty())
        throw Error(QStringLiteral("Plantilla Para Documento No Existe!!!"));
    // Emptied before loading, so a template that can't be read leaves a blank control, not the
    // previous document.
    clear();
    try {
        LoadFromFile(plantilla_);
    } catch (const FileError &) {
        throw Error(QStringLiteral("Problemas Abriendo Plantilla Para Generar Documento!!!"));
    }
}

QString TREditTavrin::MasterValue(const QString &name) const
{
    const TField &field = master_->FieldByName(name);
    if (IsDateTimeType(field.DataType()) && !formatoFecha_.isEmpty()) {
        // With a pattern set, an empty date must leave here, or the pattern would be applied to a
        // field without a value.
        if (field.IsNull())
            return {};
        return FormatDateTime(formatoFecha_, field.AsDateTime());
    }
    return Trim(field.AsString());
}

void TREditTavrin::GenerarDocumento()
{
    QTextDocument &doc = *document();
    // A working copy of the text whose indexes equal cursor positions in the document; each
    // replacement is made in both to keep them equal.
    QString text = doc.toPlainText();
    qsizetype position = 0;
    // One walk from the top: each mark is replaced once, and the walk goes on after the value put in.
    while (true) {
        const qsizetype open = text.indexOf(u'[', position);
        if (open < 0)
            break;
        const qsizetype lineEnd = text.indexOf(u'\n', open);
        const qsizetype close = text.indexOf(u']', open + 1);
        if (close < 0 || (lineEnd >= 0 && close > lineEnd)) {
            // Steps over this bracket alone, so a complete mark further on is still found.
            position = open + 1;
            continue;
        }
        const QString mark = text.mid(open, close - open + 1);
        const auto [name, fixed] = ReadMark(mark);
        QString value = MasterValue(name);
        if (fixed)
            value = Fixed(value, mark.size());
        // One blank for each break keeps the value on its line and its length unchanged, so the
        // copy and the document stay in step.
        value.replace(u'\n', u' ').replace(u'\r', u' ');

        QTextCursor cursor(&doc);
        // A cursor reports the format of the character before it; one place past the bracket, that
        // is the bracket's own, and the value takes on its look.
        cursor.setPosition(int(open) + 1);
        QTextCharFormat format = cursor.charFormat();
        format.setProperty(InsertedProperty, true);
        cursor.setPosition(int(open));
        cursor.setPosition(int(close) + 1, QTextCursor::KeepAnchor);
        cursor.insertText(value, format);
        text.replace(open, mark.size(), value);
        // Past the value: with the mark at 4 and "Ana" put in, the search resumes at 7 and a
        // bracket inside a value is not taken for a mark.
        position = open + value.size();
    }
}

void TREditTavrin::GenerarDetalles()
{
    QTextDocument &doc = *document();
    // Finds the next at sign that belongs to the template. The text is read afresh at each call
    // because the loop below changes the document between calls.
    auto templateAt = [&](qsizetype from) -> qsizetype {
        const QString text = doc.toPlainText();
        for (qsizetype at = text.indexOf(u'@', from); at >= 0; at = text.indexOf(u'@', at + 1)) {
            QTextCursor probe(&doc);
            probe.setPosition(int(at) + 1);
            if (!probe.charFormat().property(InsertedProperty).toBool())
                return at;
        }
        return -1;
    };
    bool inDetail = false;
    qsizetype position = 0;
    for (qsizetype at = templateAt(position); at >= 0; at = templateAt(position)) {
        // At signs work in turns: the first opens a detail row, the second is merely deleted, the
        // third opens another.
        inDetail = !inDetail;
        QTextCursor cursor(&doc);
        cursor.setPosition(int(at));
        cursor.deleteChar();
        position = at;
        if (!inDetail)
            continue;

        const QTextBlock line = doc.findBlock(int(at));
        const QString row = line.text();
        QTextCharFormat format = cursor.charFormat();
        // The row takes the format of its first character after the at sign; when nothing follows
        // on the line, the cursor's own format serves.
        if (at < line.position() + line.length() - 1) {
            QTextCursor probe(&doc);
            probe.setPosition(int(at) + 1);
            format = probe.charFormat();
        }
        format.setProperty(InsertedProperty, true);
        QString last;
        // Goes from the detail dataset's current record to its end and leaves it there.
        for (; !detail_->Eof(); detail_->Next()) {
            last = GenerarDetalle(row);
            cursor.insertText(last, format);
        }
        position = cursor.position();
        // GenerarDetalle returns at least a line break, so an empty text here means that no record
        // was written; the template row then stays.
        if (!last.isEmpty()) {
            // What followed the at sign on its line is the template row: it goes, and nothing beyond its line.
            const QTextBlock rest = doc.findBlock(cursor.position());
            // The block's length counts its separator; leaving that out keeps the following line
            // from being joined to this one.
            const int end = rest.position() + rest.length() - 1;
            cursor.setPosition(end, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
        }
    }
}

QString TREditTavrin::GenerarDetalle(const QString &row) const
{
    QString result;
    QString remaining = row;
    while (true) {
        const qsizetype open = remaining.indexOf(u'{');
        if (open < 0)
            break;
        const qsizetype close = remaining.indexOf(u'}', open + 1);
        if (close < 0)
            break;
        // The text between marks gives only its width.
        result += QString(open, u' ');
        // For "{COD  } {NOM}" and the values 12 and Ana, the result is "12" padded to 7 places,
        // one blank, then "Ana" padded to 5.
        const QString mark = remaining.mid(open, close - open + 1);
        remaining = remaining.mid(close + 1);
        const auto [name, fixed] = ReadMark(mark);
        const TField &field = detail_->FieldByName(name);
        QString value;
        if (fixed) {
            value = Fixed(Trim(field.AsString()), mark.size());
        } else {
            if (field.IsNull())
                continue;
            const FieldType type = field.DataType();
            if (IsTextType(type))
                value = field.AsString();
            else if (IsFloatType(type))
                value = FloatToText(field.AsFloat());
            else if (type == FieldType::SmallInt || type == FieldType::Integer)
                value = QString::number(field.AsInteger());
            // Here a mark without blanks is held to its own width too: 7 in "{CANT}" fills six
            // places. A type that no branch above handles comes out as blanks.
            value = Fixed(value, mark.size());
        }
        value.replace(u'\n', u' ').replace(u'\r', u' ');
        result += value;
    }
    return result + u'\n';
}

} // namespace tavrin
