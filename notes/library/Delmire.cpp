/*
 * Exports C entry points that open, count, show, print and delete notes. Each converts the strings
 * it uses and passes the work on: to a notes window from NotesWindow, to a TFrmDesNota dialog or,
 * for the count, straight to the model. Windows and dialogs last for one call, so these functions
 * keep no state between calls. Text results go back through SetOut.
 */
#include "notes/library/Delmire.h"

#include "components/notes/NoteEditor.h"
#include "components/notes/UNotas.h"
#include "notes/library/Captura.h"
#include "notes/library/MailPage.h"
#include "notes/library/NotesReport.h"
#include "notes/library/UDesNota.h"
#include "platform/core/Errors.h"
#include "platform/widgets/MessageBox.h"

#include <QCheckBox>
#include <QScopeGuard>
#include <QTabWidget>

#include <memory>

using namespace tavrin;

namespace {

/// The library's edition of the notes window: it prints its own report and carries the mail page, hidden.
std::unique_ptr<TFrmNotas> NotesWindow(QWidget *window)
{
    auto form = std::make_unique<TFrmNotas>(NotesEdition::Library(), window);
    // The window lives on the heap, so this reference, which the lambdas below capture, stays
    // valid when the pointer moves out to the caller.
    TFrmNotas &notes = *form;
    // The value pick stands beside every notes window; the mail page's employee pick opens it.
    auto *capture = new TCaptura(&notes);
    auto *page = new NoteMailPage(notes.Model(), *capture, QStringLiteral("Notas Tavrin HCM"), notes.mailTabs);
    notes.mailTabs->addTab(page, QStringLiteral("Correo          "));
    // The mail page is addressed as the last tab; a tab appended after it would be shown and
    // hidden in its place.
    QObject::connect(notes.notePage->correo, &QCheckBox::clicked, notes.mailTabs,
                     [&notes](bool checked) { notes.mailTabs->setTabVisible(notes.mailTabs->count() - 1, checked); });
    // The model is read at the moment of printing, so the report gets the user and alias set by
    // then.
    notes.OnPrint = [&notes] {
        ShowNotesReport({&notes.Model().QryGnNotas, notes.Model().FUsuario, notes.Model().FAliasName});
    };
    return form;
}

// Replaces a caller's string; a null pointer means that no result is wanted. The old string is
// released first, so the variable must already hold something that TavrinFreeString accepts, not
// an uninitialised value.
void SetOut(TavrinWideString *out, const QString &text)
{
    if (!out)
        return;
    TavrinFreeString(*out);
    *out = ToWide(text);
}

} // namespace

extern "C" {

void PGenerarNotas(QWidget *window, TRemoteServer *server, TavrinWideString user, TavrinWideString form,
                   TavrinWideString title, TavrinWideString field, TavrinWideString label, TavrinWideString value)
{
    // The temporary window lasts until the end of this statement, and so through the whole call.
    NotesWindow(window)->PGenerarNotas(nullptr, server, FromWide(user), FromWide(form), FromWide(title),
                                       FromWide(field), FromWide(label), FromWide(value));
}

void PGenerarNotaUnica(QWidget *window, TRemoteServer *server, TavrinWideString user, TavrinWideString form,
                       TavrinWideString, TavrinWideString field, TavrinWideString label, TavrinWideString value,
                       int32_t number)
{
    // The caller's title is not used; an empty one is passed on.
    NotesWindow(window)->PGenerarNotaUnica(nullptr, server, FromWide(user), FromWide(form), QString(), FromWide(field),
                                           FromWide(label), FromWide(value), number);
}

bool PExistenNotas(QWidget *, TRemoteServer *server, TavrinWideString user, TavrinWideString form,
                   TavrinWideString field, TavrinWideString value, TavrinWideString)
{
    // A count asks the server once and builds no window.
    return TNoteModel::NotesExist(server, FromWide(user), FromWide(form), FromWide(field), FromWide(value),
                                  NotesEdition::Library());
}

void PVerNota(QWidget *window, TRemoteServer *server, TavrinWideString user, TavrinWideString form, int32_t number,
              TavrinWideString *modified)
{
    // The answer "N" is in place before the window is built, so the caller has it even if the next
    // call throws.
    SetOut(modified, QStringLiteral("N"));
    SetOut(modified, NotesWindow(window)->PVerNota(nullptr, server, FromWide(user), FromWide(form), number));
}

void PImprimirNota(QWidget *window, TRemoteServer *server, TavrinWideString user, TavrinWideString form,
                   TavrinWideString field, TavrinWideString value, TavrinWideString alias, TavrinWideString commandText)
{
    // Built for its model and its query; this function does not show the window itself.
    const std::unique_ptr<TFrmNotas> notes = NotesWindow(window);
    TNoteModel &model = notes->Model();
    model.AsignarRSvr(server);
    model.FAliasName = FromWide(alias);
    SClientDataSet &rows = model.QryGnNotas;
    rows.Close();
    rows.SetCommandText(FromWide(commandText));
    // Form and user must be parameters of the caller's statement, and a missing one is named in
    // the error before any is set. Field and value, further down, are optional and filled only
    // where the statement has them.
    for (const char *required : {"P_FOR_NOTA", "P_USU_NOTA"}) {
        if (!rows.Params().FindParam(QString::fromLatin1(required)))
            throw DatabaseError(
                QStringLiteral("La consulta de notas no tiene el parámetro %1.").arg(QLatin1String(required)));
    }
    rows.ParamByName(QStringLiteral("P_FOR_NOTA")).SetAsString(FromWide(form));
    rows.ParamByName(QStringLiteral("P_USU_NOTA")).SetAsString(FromWide(user));
    if (TParam *param = rows.Params().FindParam(QStringLiteral("P_CAM_NOTA")))
        param->SetAsString(FromWide(field));
    if (TParam *param = rows.Params().FindParam(QStringLiteral("P_CON_CAMP")))
        param->SetAsString(FromWide(value));
    rows.Open();
    // Declared after the window, so the rows are closed while the model still exists, also when
    // the report throws.
    const auto close = qScopeGuard([&rows] { rows.Close(); });
    rows.First();
    ShowNotesReport({&rows, FromWide(user), model.FAliasName});
}

void VerMenuNota(TRemoteServer *server, TavrinWideString user, TavrinWideString form, int32_t number,
                 TavrinWideString *result)
{
    TFrmDesNota dialog(server, FromWide(user), FromWide(form), number);
    dialog.AsignarConexion();
    // Without a row there is no note to put into edit state.
    if (!dialog.QryGnNotas.IsEmpty())
        dialog.QryGnNotas.Edit();
    ShowModal(dialog);
    dialog.CerrarConsultas();
    SetOut(result, dialog.Proceso());
}

// Uses the dialog for its data work alone and never shows it; the connection is assigned before
// the note is deleted.
void DelMenuNota(TRemoteServer *server, TavrinWideString user, TavrinWideString form, int32_t number,
                 TavrinWideString *result)
{
    TFrmDesNota dialog(server, FromWide(user), FromWide(form), number);
    dialog.AsignarConexion();
    dialog.BorrarNota();
    dialog.CerrarConsultas();
    SetOut(result, dialog.Proceso());
}
}
