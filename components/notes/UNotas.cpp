/*
 * Builds the notes window and runs it modally over its own `TNoteModel`. The entry points that
 * show it share one path: `Start` hands the model its connection and keys, a `GenerarSql...` call
 * selects the notes, and `Show` blocks until the window closes and then ends the session.
 * `PExistenNotas` only counts and shows nothing. The navigator, the list and the pages bind to the
 * model's data sources and so follow the same current note. The edition decides who asks before a
 * delete and whether a posted note can be mailed.
 */
#include "components/notes/UNotas.h"

#include "components/buttons/KsFecha.h"
#include "components/notes/NoteEditor.h"
#include "components/notes/NotesMail.h"
#include "framework/controls/SDBNavigator.h"
#include "platform/core/Format.h"
#include "platform/core/Library.h"
#include "platform/widgets/DBGrid.h"
#include "platform/widgets/MessageBox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavrin {

// A `QPointer` turns null by itself when the window is destroyed, so test it before use.
QPointer<TFrmNotas> FrmNotas;

// The model is made in the initialiser list because the controls below bind to its data sources
// while they are being built. It has the window as its parent and therefore does not outlive it.
TFrmNotas::TFrmNotas(NotesEdition edition, QWidget *parent) : QDialog(parent), model_(new TNoteModel(edition, this))
{
    setObjectName(QStringLiteral("FrmNotas"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSize(8);
    setFont(arial);
    resize(375, 466);

    auto *layout = new QVBoxLayout(this);
    auto *header = new QHBoxLayout;
    auto *picture = new QLabel(this);
    picture->setPixmap(QIcon(QStringLiteral(":/pictures/NOTAS.svg")).pixmap(25, 25));
    header->addWidget(picture);
    title = new QLabel(QStringLiteral("Notas"), this);
    QFont big(QStringLiteral("Arial"));
    big.setPixelSize(19);
    big.setBold(true);
    title->setFont(big);
    title->setStyleSheet(QStringLiteral("color: rgb(0, 16, 72);"));
    header->addWidget(title);
    header->addStretch();
    layout->addLayout(header);
    // The navigator and the two buttons stand under the title: side by side they would not fit the window's width.
    auto *tools = new QHBoxLayout;
    DBNvgNotas = new SDBNavigator(this);
    DBNvgNotas->SetDataSource(&model_->DtsGnNotas);
    for (const auto button :
         {TDBNavigator::Button::Refresh, TDBNavigator::Button::ApplyUpdates, TDBNavigator::Button::CancelUpdates})
        DBNvgNotas->SetButtonVisible(button, false);
    // The package asks its own question before a delete; the library keeps the navigator's.
    DBNvgNotas->SetConfirmDelete(edition.IsLibrary());
    tools->addWidget(DBNvgNotas);
    tools->addStretch();
    SpdBttnGrilla = new QToolButton(this);
    SpdBttnGrilla->setText(QStringLiteral("Lista"));
    SpdBttnGrilla->setToolTip(QStringLiteral("Ver la lista de notas"));
    SpdBttnGrilla->setAutoRaise(true);
    tools->addWidget(SpdBttnGrilla);
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setText(QStringLiteral("Imprimir"));
    SpeedButton1->setToolTip(QStringLiteral("Imprimir las notas"));
    SpeedButton1->setAutoRaise(true);
    tools->addWidget(SpeedButton1);
    layout->addLayout(tools);

    auto *subject = new QHBoxLayout;
    auto *subjectLabel = new QLabel(QStringLiteral("Tema"), this);
    tema = new SDBEdit(this);
    tema->SetDataSource(&model_->DtsGnNotas);
    tema->SetDataField(QStringLiteral("TEM_NOTA"));
    TooltipBackground(*tema);
    subjectLabel->setBuddy(tema);
    subject->addWidget(subjectLabel);
    subject->addWidget(tema, 1);
    layout->addLayout(subject);

    DBGrid1 = new TDBGrid(this);
    DBGrid1->SetDataSource(&model_->DtsGnNotas);
    std::vector<GridColumn> columns;
    // The column captions come from the fields' display labels, so the model must have its fields
    // declared by now, although no query has been opened yet.
    for (const char *name : {"TEM_NOTA", "ALE_NOTA", "FEC_ALER", "CUM_ALER", "PRI_ALER", "COR_ALER", "FEC_NOTA",
                             "DES_NOT1", "DES_NOT2", "DES_NOT3", "DES_NOT4", "DES_NOT5"}) {
        const QString field = QString::fromLatin1(name);
        columns.push_back({field,
                           model_->QryGnNotas.FieldByName(field).DisplayLabel(),
                           {},
                           field == u"PRI_ALER"   ? 77
                           : field == u"COR_ALER" ? 87
                                                  : 0});
    }
    DBGrid1->SetColumns(std::move(columns));
    TooltipBackground(*DBGrid1);
    layout->addWidget(DBGrid1, 1);

    PageControl1 = new QTabWidget(this);
    NoteCaptions captions;
    notePage = new NotePage(model_->DtsGnNotas, &model_->DtsUsuarios, captions, PageControl1);
    if (edition.IsLibrary())
        notePage->fechaBoton->SetEdition(DateButtonEdition::NotesLibrary());
    mailTabs = new QTabWidget(notePage);
    mailTabs->addTab(new QWidget(mailTabs), QStringLiteral("Alertas              "));
    mailTabs->setVisible(false);
    // Relies on `NotePage` having set its own layout in its constructor; `layout()` is null for a
    // widget without one.
    notePage->layout()->addWidget(mailTabs);
    textPage = new NoteTextPage(model_->DtsGnNotas, PageControl1);
    filesPage = new NoteFilesPage(*model_, PageControl1);
    PageControl1->addTab(notePage, QStringLiteral("Notas"));
    PageControl1->addTab(textPage, QStringLiteral("Texto"));
    PageControl1->addTab(filesPage, QStringLiteral("Archivos"));
    PageControl1->setStyleSheet(QStringLiteral("QTabBar::tab { background: rgb(203, 219, 234); padding: 4px 6px; }"));
    PageControl1->setCurrentIndex(0);
    layout->addWidget(PageControl1, 1);

    auto *bar = new QStatusBar(this);
    bar->setSizeGripEnabled(false);
    const int widths[] = {80, 170, 90};
    for (int index = 0; index < 3; ++index) {
        status[index] = new QLabel(bar);
        status[index]->setAlignment(Qt::AlignCenter);
        status[index]->setMinimumWidth(widths[index]);
        // Only the middle label stretches; the outer two keep to their minimum widths when there
        // is room to spare.
        bar->addWidget(status[index], index == 1 ? 1 : 0);
    }
    status[1]->setText(QStringLiteral("Tessaryn S.A."));
    // The moment the window opened needs more than its stated width in this font.
    status[2]->setMinimumWidth(
        std::max(widths[2], status[2]->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000 00:00:00")) + 12));
    layout->addWidget(bar);

    connect(SpdBttnGrilla, &QToolButton::clicked, this, [this] { SwitchView(); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { Guarded([this] { Print(); }); });
    // In the library edition both callbacks stay empty, so the model asks no question of its own
    // and no mail leaves from here.
    if (!edition.IsLibrary()) {
        // Any answer other than Yes raises `Abort`. The title is read from the model when the
        // question is asked, not when the callback is set, so a title assigned later by an entry
        // point is the one shown.
        model_->OnConfirmDelete = [this] {
            if (ShowMessageBox(QStringLiteral("Desea Eliminar el Registro?"), MessageKind::Confirmation,
                               MessageButton::Yes | MessageButton::No, model_->FTituloForma, this)
                != MessageButton::Yes)
                throw Abort();
        };
        // Only a note whose `COR_ALER` is exactly "S" is mailed. The priority is taken from the
        // page because the mail carries the text the user sees there.
        model_->OnNotePosted = [this] {
            if (model_->QryGnNotas[QStringLiteral("COR_ALER")].AsString() == u"S")
                EnviarMail(*model_, notePage->PriorityShown(), model_->FTituloForma);
        };
    }
}

TFrmNotas::~TFrmNotas() = default;

// Must run before any `GenerarSql...` call, since the datasets need their connection first. It
// leaves `FTituloForma` alone; callers that have a screen title set it themselves.
void TFrmNotas::Start(TRemoteServer *server, const QString &user, const QString &form, const QString &field,
                      const QString &value)
{
    model_->AsignarRSvr(server);
    status[0]->setText(user);
    // Taken once from this machine's clock and not refreshed while the window is open.
    status[2]->setText(DateTimeToText(DateTime::Now()));
    model_->FUsuario = user;
    model_->FNombreForma = form;
    model_->FNombreCampo = field;
    model_->FTemaCampo = value;
    // Hides the last tab; with the single tab added in the constructor that is index 1 - 1 = 0.
    if (model_->Edition().IsLibrary())
        mailTabs->setTabVisible(mailTabs->count() - 1, false);
}

void TFrmNotas::Show()
{
    // The guard ends the session on every way out, including an exception from `ShowModal`.
    // Whatever a caller reads after `Show` must therefore survive `CerrarSesion`, as `PVerNota`
    // expects of `gBoModificado`.
    const auto close = qScopeGuard([this] { model_->CerrarSesion(); });
    ShowModal(*this);
}

void TFrmNotas::PGenerarNotas(QObject *, TRemoteServer *server, const QString &user, const QString &form,
                              const QString &screenTitle, const QString &field, const QString &label,
                              const QString &value)
{
    Start(server, user, form, field, value);
    model_->FTituloForma = screenTitle;
    model_->GenerarSqlForma(user, form, field, value);
    // The caption names the field only when there is one: title "Clientes", label "Zona" and value
    // "12" give "Clientes-Zona-12", while an empty field gives just "Clientes".
    setWindowTitle(field.isEmpty() ? screenTitle : screenTitle + u'-' + label + u'-' + value);
    Show();
}

void TFrmNotas::PGenerarNotaUnica(QObject *, TRemoteServer *server, const QString &user, const QString &form,
                                  const QString &screenTitle, const QString &field, const QString &label,
                                  const QString &value, int number)
{
    Start(server, user, form, field, value);
    if (!model_->Edition().IsLibrary())
        model_->FTituloForma = screenTitle;
    // The query below selects a single note, so there is nothing to move to, and hiding Insert
    // keeps the user on that note. The other buttons keep their state.
    for (const auto button : {TDBNavigator::Button::First, TDBNavigator::Button::Prior, TDBNavigator::Button::Next,
                              TDBNavigator::Button::Last, TDBNavigator::Button::Insert})
        DBNvgNotas->SetButtonVisible(button, false);
    model_->GenerarSqlUnico(user, form, number);
    // The caption starts with the form key here, not with the screen title that `PGenerarNotas`
    // shows.
    setWindowTitle(field.isEmpty() ? form : form + u'-' + label + u'-' + value);
    Show();
}

bool TFrmNotas::PExistenNotas(QObject *, TRemoteServer *server, const QString &user, const QString &form,
                              const QString &field, const QString &value, const QString &alias)
{
    model_->AsignarRSvr(server);
    model_->FUsuario = user;
    model_->FNombreForma = form;
    model_->FNombreCampo = field;
    model_->FTemaCampo = value;
    model_->FAliasName = alias;
    model_->GenerarSqlBusqueda(user, form, field, value);
    // The count is read into a local before the session and `QryExiste` are closed, because the
    // closed dataset could no longer answer.
    const bool exist = model_->ExistenNotas();
    model_->CerrarSesion();
    model_->QryExiste.Close();
    return exist;
}

// Answers "S" when the note was modified during this showing and "N" otherwise. The note is found
// by form and number alone, so it may belong to another writer; field and value stay empty.
QString TFrmNotas::PVerNota(QObject *, TRemoteServer *server, const QString &user, const QString &form, int number)
{
    QString result = QStringLiteral("N");
    Start(server, user, form, QString(), QString());
    model_->GenerarSqlUnico2(form, number);
    setWindowTitle(QStringLiteral("Nota"));
    Show();
    // `showEvent` cleared the flag as the window opened, so a change from an earlier showing does
    // not count.
    if (model_->gBoModificado)
        result = QStringLiteral("S");
    return result;
}

void TFrmNotas::SwitchView()
{
    DBGrid1->setVisible(!DBGrid1->isVisible());
    // Reads the list's state after the line above has changed it, so exactly one of the two is
    // visible. `isVisible` is also false while the window itself is hidden, so this toggle works
    // only with the window on screen.
    PageControl1->setVisible(!DBGrid1->isVisible());
}

void TFrmNotas::Print()
{
    // A handler set in `OnPrint` replaces the printing library completely.
    if (OnPrint) {
        OnPrint();
        return;
    }
    SharedLibrary library;
    // A library that cannot be loaded, or one without the entry point, ends the print quietly with
    // no message.
    if (!library.Load(QStringLiteral("Delmire.dll")))
        return;
    const auto entry = library.Resolve<PImprimirNotaFunction>("PImprimirNota");
    if (!entry)
        return;
    // These named locals hold the converted texts until the call below has returned, so the
    // pointers from `Get` stay valid throughout it.
    const WideText user(model_->FUsuario);
    const WideText form(model_->FNombreForma);
    const WideText field(model_->FNombreCampo);
    const WideText value(model_->FTemaCampo);
    const WideText alias(model_->FAliasName);
    // Passing the window's own query text and connection lets the library print the same selection
    // that is on screen.
    const WideText command(model_->QryGnNotas.CommandText());
    entry(this, model_->QryGnNotas.RemoteServer(), user.Get(), form.Get(), field.Get(), value.Get(), alias.Get(),
          command.Get());
}

void TFrmNotas::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Guarded([this] {
        // The list stands where the pages are; the window opens on the pages.
        DBGrid1->setVisible(false);
        PageControl1->setVisible(true);
        // Closing before opening fetches the users anew at each showing; by now `Start` has
        // already assigned the connection.
        model_->QryUsuarios.Close();
        model_->QryUsuarios.Open();
        model_->gBoModificado = false;
    });
}

void TFrmNotas::closeEvent(QCloseEvent *event)
{
    // The notes close before the base class handles the event; the session itself ends later, once
    // `ShowModal` returns in `Show`.
    Guarded([this] { model_->QryGnNotas.Close(); });
    QDialog::closeEvent(event);
}

} // namespace tavrin
