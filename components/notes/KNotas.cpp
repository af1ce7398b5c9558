/*
 * Runs a button that opens the notes of a form, or of one field's value, and whose picture tells
 * whether notes exist. A click opens the window and then asks again; scrolling or posting in the
 * attached dataset asks without a window. Both paths end in SetGlyph.
 */
#include "components/notes/KNotas.h"

#include "components/notes/NoteModel.h"
#include "components/notes/UNotas.h"
#include "framework/dataaccess/SDCOMConnection.h"
#include "platform/core/Format.h"

#include <QIcon>

namespace tavrin {

TKNotas::TKNotas(QWidget *parent) : QToolButton(parent)
{
    SetGlyph(false);
    setIconSize(QSize(25, 25));
    setFixedSize(28, 28);
    setAutoRaise(true);
    setToolTip(QStringLiteral("Notas"));
    connect(this, &QToolButton::clicked, this, [this] { Guarded([this] { Click(); }); });
}

TKNotas::~TKNotas() = default;

void TKNotas::SetGlyph(bool notes)
{
    showsNotes_ = notes;
    setIcon(QIcon(notes ? QStringLiteral(":/pictures/NOTASB.svg") : QStringLiteral(":/pictures/NOTAS.svg")));
    // What the picture shows, a screen reader says.
    setAccessibleName(notes ? QStringLiteral("Notas: hay notas") : QStringLiteral("Notas"));
}

void TKNotas::SetServidor(SDCOMConnection *server)
{
    if (server != FSERVIDOR)
        FSERVIDOR = server;
}

// The old dataset's hooks are released before new ones are set, so only the current dataset
// refreshes the picture. Giving the same dataset again changes nothing.
void TKNotas::SetDataset(TDataSet *dataSet)
{
    if (dataSet == FDataSet)
        return;
    afterPost_.Release();
    afterScroll_.Release();
    FDataSet = dataSet;
    if (!dataSet)
        return;
    afterScroll_ = dataSet->AfterScroll.Hook([this] { Refresh(); });
    afterPost_ = dataSet->AfterPost.Hook([this] { Refresh(); });
}

// Turns the field into the text under which its notes are looked up. Field types not listed give
// an empty text; both callers test for null first.
QString TKNotas::RetornarValorCampo() const
{
    const TField &field = FDataSet->FieldByName(FCampo);
    switch (field.DataType()) {
    case FieldType::SmallInt:
    case FieldType::Integer:
        return QString::number(field.AsLargeInt());
    case FieldType::Float:
        return FloatToText(field.AsFloat());
    case FieldType::DateTime:
        return DateTimeToText(field.AsDateTime());
    case FieldType::String:
        return field.AsString();
    default:
        return {};
    }
}

void TKNotas::Click()
{
    // Runs before the properties are read, so what a handler sets here applies to this click.
    OnClick();
    FrmNotas = new TFrmNotas(NotesEdition::Package(), window());
    // Owns the window, which is therefore destroyed on every way out, including the exception
    // below.
    const std::unique_ptr<TFrmNotas> form(FrmNotas.data());
    QObject *owner = parent();
    bool exist = false;
    // Without a field name the notes belong to the form as a whole, and no dataset is needed.
    if (FCampo.isEmpty()) {
        form->PGenerarNotas(owner, FSERVIDOR, FUsuario, FForma, FTituloForma, {}, {}, {});
        exist = TNoteModel::NotesExist(FSERVIDOR, FUsuario, FForma, {}, {});
    } else {
        if (!FDataSet)
            throw DatabaseError(QStringLiteral("La propiedad DataSet no ha sido asiganda."));
        const TField &field = FDataSet->FieldByName(FCampo);
        const QString label = field.DisplayLabel();
        const QString value = field.IsNull() ? QString() : RetornarValorCampo();
        form->PGenerarNotas(owner, FSERVIDOR, FUsuario, FForma, FTituloForma, FCampo, label, value);
        exist = TNoteModel::NotesExist(FSERVIDOR, FUsuario, FForma, FCampo, value);
    }
    SetGlyph(exist);
}

void TKNotas::Refresh()
{
    if (!FDataSet || FDataSet->FieldByName(FCampo).IsNull())
        return;
    // Every scroll asks again: a count, without a notes window.
    SetGlyph(TNoteModel::NotesExist(FSERVIDOR, FUsuario, FForma, FCampo, RetornarValorCampo()));
}

} // namespace tavrin
