// The master form's tools that reach the documents library (mail merges, the about box) and the cubes library.

#include "ancestors/master/FrmFormaMaestro.h"

#include "components/notes/KNotas.h"
#include "documents/cubes/Esquelt.h"
#include "documents/office/Brenlak.h"
#include "framework/controls/SClientDataSet.h"
#include "framework/controls/SDataSource.h"
#include "platform/core/Errors.h"
#include "platform/core/Text.h"
#include "platform/core/Value.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QToolButton>

namespace tavrin {

namespace {

/// The submenu of "Herramientas" with that caption.
QMenu *Submenu(QMenu &tools, const QString &caption)
{
    // Only the direct entries of the menu are compared, and with the whole caption, mnemonic
    // ampersand included. The two captions below must therefore equal the menu's texts to the
    // letter; otherwise the result is null, which the callers take as nothing to fill or switch.
    for (QAction *action : tools.actions()) {
        if (action->menu() != nullptr && action->text() == caption)
            return action->menu();
    }
    return nullptr;
}

const QString CubesCaption = QStringLiteral("&Graficas");
const QString MergeCaption = QStringLiteral("Combinacion con &Word");

// Each handler builds one as a local before its library call, so that the texts behind Get() last
// until that call has returned.
struct Texts {
    WideText program;
    WideText user;
    WideText password;

    explicit Texts(const SessionVariables &session)
        : program(session.gStNombProg), user(session.gStCodiUsua), password(session.gStPassUsua)
    {}
};

/// The screen's keys in the catalogues, as the libraries take them.
struct ScreenKeys {
    WideText form;
    WideText title;

    ScreenKeys(const QString &formKey, const QString &titleKey) : form(formKey), title(titleKey) {}
};

void RestoreCursor()
{
    // Qt keeps override cursors on a stack and one restore takes off only the top one. After two
    // nested waits the loop runs twice and the normal cursor is back.
    while (QApplication::overrideCursor() != nullptr)
        QApplication::restoreOverrideCursor();
}

} // namespace

// The notes button's form key, or the window's object name when there is no button or its key is
// empty. Start-up writes the object name into that key, so both ways give the same answer unless
// the key is changed afterwards.
QString TfrmFormaMaestro::CatalogueForm() const
{
    const QString form = NotasTavrin ? NotasTavrin->FForma : QString();
    return form.isEmpty() ? objectName() : form;
}

QString TfrmFormaMaestro::CatalogueTitle() const
{
    // A screen that gave its notes button no title is known by its window's.
    const QString title = NotasTavrin ? NotasTavrin->FTituloForma : QString();
    return title.isEmpty() ? windowTitle() : title;
}

TRemoteServer *TfrmFormaMaestro::MainRemoteServer() const
{
    // The cast gives null both for a missing dataset and for one of another type; in those cases,
    // and for a client dataset with no server, the form's own connection serves.
    auto *data = qobject_cast<SClientDataSet *>(dtsFrm->DataSet());
    return data != nullptr && data->RemoteServer() != nullptr ? data->RemoteServer() : DCOMCnction;
}

void TfrmFormaMaestro::WireDocumentTools()
{
    // Turns a member function into a slot that runs it inside Guarded, because Qt does not support
    // exceptions that leave a slot.
    const auto guarded = [this](void (TfrmFormaMaestro::*step)()) {
        return [this, step] { Guarded([this, step] { (this->*step)(); }); };
    };
    connect(SpdBttnGraph, &QToolButton::clicked, this, guarded(&TfrmFormaMaestro::SpdBttnGraphClick));
    connect(SpBAyuda, &QToolButton::clicked, this, guarded(&TfrmFormaMaestro::SpBAyudaClick));
    connect(ImgTavrin, &QToolButton::clicked, this, guarded(&TfrmFormaMaestro::ImgTavrinClick));
    connect(AcercaDe1, &QAction::triggered, this, guarded(&TfrmFormaMaestro::ImgTavrinClick));
    // Without this option the submenus are first filled by the toolbar buttons: the cubes one
    // after a click, the merge one once a merge has been created.
    if (!Options().catalogueEntriesAtStart)
        return;
    AsignarGraficasDinamicas();
    AsignarCombinacionWord();
}

// The cubes submenu copies the state of its toolbar button, so the button must be set before this
// runs. The merge submenu follows its library's flag alone.
void TfrmFormaMaestro::UpdateCatalogueMenus()
{
    if (QMenu *cubes = Submenu(*MnuHerramientas, CubesCaption))
        cubes->setEnabled(SpdBttnGraph->isEnabled());
    if (QMenu *merges = Submenu(*MnuHerramientas, MergeCaption))
        merges->setEnabled(mergeWired_);
}

void TfrmFormaMaestro::SpdBttnGraphClick()
{
    const Texts texts(Session());
    FGenerarGrafica(this, MainRemoteServer(), qobject_cast<SClientDataSet *>(dtsFrm->DataSet()), texts.program.Get(),
                    texts.user.Get());
    // The call's outcome is not looked at, unlike the merge's created flag, so the list is read
    // again even when the user cancelled.
    AsignarGraficasDinamicas();
    // The rebuild returns early when there is no submenu or no connection and then leaves the
    // cursor alone, so it is restored here as well.
    RestoreCursor();
}

void TfrmFormaMaestro::SpBAyudaClick()
{
    const Texts texts(Session());
    const ScreenKeys keys(CatalogueForm(), CatalogueTitle());
    QStringList empty;
    // Starts as false, so a call that ends without setting it counts as nothing created and the
    // menu is not read again.
    bool created = false;
    // The tag goes over as a 16-bit number taken from its low 16 bits; values from 0 to 32767
    // arrive unchanged.
    CrearCombinacionWord(this, MainRemoteServer(), int16_t(Session().applicationTag & 0xFFFF), texts.program.Get(),
                         texts.user.Get(), texts.password.Get(), keys.form.Get(), keys.title.Get(), &empty,
                         Session().gBoUsuaAudi, qobject_cast<SClientDataSet *>(dtsFrm->DataSet()), &created);
    if (created)
        AsignarCombinacionWord();
    RestoreCursor();
}

void TfrmFormaMaestro::ImgTavrinClick()
{
    // These strings own the characters whose addresses go to the library; the addresses hold only
    // until this function returns.
    const std::u16string caption = windowTitle().toStdU16String();
    const std::u16string program = Session().gStNombProg.toStdU16String();
    const std::u16string clientDate = Session().gStFechaCliente.toStdU16String();
    const std::u16string clientVersion = Session().gStVersionCliente.toStdU16String();
    const std::u16string serverDate = Session().gStSvrDate.toStdU16String();
    const std::u16string serverVersion = Session().gStSvrVersion.toStdU16String();
    PGn_Acercade(this, caption.c_str(), program.c_str(), clientDate.c_str(), clientVersion.c_str(), serverDate.c_str(),
                 serverVersion.c_str());
}

// Rebuilds the whole submenu: three fixed entries, then one for each chart stored for this
// program. It runs again after each insert, delete or edit, so the menu follows the table.
void TfrmFormaMaestro::AsignarGraficasDinamicas()
{
    QMenu *menu = Submenu(*MnuHerramientas, CubesCaption);
    if (menu == nullptr)
        return;
    // This deletes the menu's own entries together with their connections, so a rebuild neither
    // doubles entries nor leaves old handlers behind.
    menu->clear();
    QAction *insert =
        menu->addAction(QStringLiteral("&Insertar"), this, [this] { Guarded([this] { SpdBttnGraphClick(); }); });
    // The shortcut belongs to the entry that clear() has just deleted, so it has to be given again
    // at each rebuild.
    if (Options().catalogueShortcuts)
        insert->setShortcut(QKeySequence(Qt::ALT | Qt::Key_G));
    menu->addAction(QStringLiteral("&Eliminar"), this, [this] {
        Guarded([this] {
            const Texts texts(Session());
            FEliminarGraficaDinamica(this, MainRemoteServer(), texts.program.Get());
            // The rebuild stays the last step of the handler: it deletes the very entry whose
            // click is being handled.
            AsignarGraficasDinamicas();
        });
    });
    menu->addAction(QStringLiteral("E&ditar"), this, [this] {
        Guarded([this] {
            const Texts texts(Session());
            FEditarGraficaDinamica(this, MainRemoteServer(), texts.program.Get());
            AsignarGraficasDinamicas();
        });
    });
    // Without a connection the menu keeps its three fixed entries and no query is tried.
    if (!DCOMCnction->Connected())
        return;
    // This scratch dataset also serves the merge list, so it is closed before its statement
    // changes and once more when the rows are read.
    CdsTemporal->Close();
    CdsTemporal->SetCommandText(QStringLiteral(" SELECT * FROM GN_DGRAF  WHERE FOR_DGRA = :P_FOR_DGRA "));
    CdsTemporal->ParamByName(QStringLiteral("P_FOR_DGRA")).SetAsString(Session().gStNombProg);
    CdsTemporal->Open();
    if (!CdsTemporal->IsEmpty())
        menu->addSeparator();
    for (CdsTemporal->First(); !CdsTemporal->Eof(); CdsTemporal->Next()) {
        // A row with number 3 and name Ventas becomes "&3 Ventas", which makes 3 the mnemonic. The
        // click handler gets the number back from this text, so the format and
        // BuscarRmtHerramienta have to change together.
        const QString caption = u'&' + CdsTemporal->FieldByName(QStringLiteral("RMT_DGRA")).AsString() + u' '
                                + CdsTemporal->FieldByName(QStringLiteral("NOM_DGRA")).AsString();
        QAction *item = menu->addAction(caption);
        // Capturing the bare pointer works because the entry is itself the sender: when the
        // handler starts, the entry still exists.
        connect(item, &QAction::triggered, this, [this, item] {
            Guarded([this, item] {
                const Texts texts(Session());
                FAbrirGraficaDinamica(this, MainRemoteServer(), int16_t(BuscarRmtHerramienta(item->text())),
                                      texts.program.Get(), qobject_cast<SClientDataSet *>(dtsFrm->DataSet()));
            });
        });
    }
    CdsTemporal->Close();
    RestoreCursor();
}

void TfrmFormaMaestro::AsignarCombinacionWord()
{
    QMenu *menu = Submenu(*MnuHerramientas, MergeCaption);
    if (menu == nullptr)
        return;
    menu->clear();
    // Wraps a library step for the delete and edit entries: it takes fresh session texts and
    // catalogue keys at each click, runs the step and rebuilds the menu. A step that throws skips
    // the rebuild. The insert entry does without it, since SpBAyudaClick does the same work and
    // rebuilds only after a creation.
    const auto call = [this](auto export_) {
        return [this, export_] {
            Guarded([this, export_] {
                const Texts texts(Session());
                const ScreenKeys keys(CatalogueForm(), CatalogueTitle());
                QStringList empty;
                export_(texts, keys.form, keys.title, empty);
                AsignarCombinacionWord();
            });
        };
    };
    QAction *insert =
        menu->addAction(QStringLiteral("&Insertar"), this, [this] { Guarded([this] { SpBAyudaClick(); }); });
    if (Options().catalogueShortcuts)
        insert->setShortcut(QKeySequence(Qt::ALT | Qt::Key_W));
    menu->addAction(QStringLiteral("&Eliminar"), this,
                    call([this](const Texts &texts, const WideText &form, const WideText &title, QStringList &empty) {
                        // The call needs somewhere to put its answer; the wrapper reads the list
                        // again whatever the answer is.
                        bool deleted = false;
                        EliminarCombinacionWord(this, MainRemoteServer(), int16_t(Session().applicationTag & 0xFFFF),
                                                texts.program.Get(), texts.user.Get(), texts.password.Get(), form.Get(),
                                                title.Get(), &empty, &deleted);
                    }));
    menu->addAction(QStringLiteral("E&ditar"), this,
                    call([this](const Texts &texts, const WideText &form, const WideText &title, QStringList &empty) {
                        EditarCombinacionWord(this, MainRemoteServer(), int16_t(Session().applicationTag & 0xFFFF),
                                              texts.program.Get(), texts.user.Get(), texts.password.Get(), form.Get(),
                                              title.Get(), &empty);
                    }));
    if (!DCOMCnction->Connected())
        return;
    CdsTemporal->Close();
    CdsTemporal->SetCommandText(QStringLiteral(" SELECT * FROM GN_CWORD  WHERE FOR_CWOR = :P_FOR_CWOR "));
    CdsTemporal->ParamByName(QStringLiteral("P_FOR_CWOR")).SetAsString(Session().gStNombProg);
    CdsTemporal->Open();
    if (!CdsTemporal->IsEmpty())
        menu->addSeparator();
    for (CdsTemporal->First(); !CdsTemporal->Eof(); CdsTemporal->Next()) {
        // Same shape as the chart entries, such as "&5 Carta". The number found in it on a click
        // goes to the library as it comes, without the 16-bit conversion of the chart call.
        const QString caption = u'&' + CdsTemporal->FieldByName(QStringLiteral("RMT_CWOR")).AsString() + u' '
                                + CdsTemporal->FieldByName(QStringLiteral("NOM_CWOR")).AsString();
        QAction *item = menu->addAction(caption);
        connect(item, &QAction::triggered, this, [this, item] {
            Guarded([this, item] {
                const Texts texts(Session());
                const ScreenKeys keys(CatalogueForm(), CatalogueTitle());
                QStringList empty;
                AbrirCombinacionWord(this, MainRemoteServer(), int16_t(Session().applicationTag & 0xFFFF),
                                     texts.program.Get(), texts.user.Get(), texts.password.Get(), keys.form.Get(),
                                     BuscarRmtHerramienta(item->text()), &empty,
                                     qobject_cast<SClientDataSet *>(dtsFrm->DataSet()));
            });
        });
    }
    CdsTemporal->Close();
    RestoreCursor();
}

} // namespace tavrin
