/*
 * Runs a modal dialog over three linked datasets: a header found by company, program and key text,
 * the attachments listed under its RAD_CONT, and the bytes of one attachment under RAD_CONT and
 * ADJ_CONT. They open in that order, as each takes its key from the one before. The current row of
 * the list is the shared state: the grid moves it, and download, open and delete act on it. Adding
 * writes header, list row and content in turn, and only then does InsertarDet let the list take a
 * new row. Closing records whether attachments remain before the datasets are closed.
 */
#include "components/attachments/Adjuntar.h"

#include "framework/controls/SClientDataSet.h"
#include "platform/core/DateTime.h"
#include "platform/core/Errors.h"
#include "platform/core/Files.h"
#include "platform/core/Paths.h"
#include "platform/core/Text.h"
#include "platform/data/DataSource.h"
#include "platform/data/Field.h"
#include "platform/data/QuietWalk.h"
#include "platform/desktop/Programs.h"
#include "platform/widgets/DBGrid.h"
#include "platform/widgets/FileDialog.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/WaitCursor.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace tavrin {
namespace {

/// The most bytes of one attachment: what one message of the wire carries, with room for the rest of the row.
constexpr qint64 MaximumBytes = qint64(200) << 20;

const QString SelectFile = QStringLiteral("Debe seleccionar un Archivo.");

// Runs the query afresh with just these parameters. The same dataset is reopened for one key after
// another, so without the clearing the values of the last opening would stay beside the new ones.
void Reopen(SClientDataSet &dataSet, std::initializer_list<std::pair<const char *, QVariant>> values)
{
    dataSet.Close();
    dataSet.Params().Clear();
    for (const auto &[name, value] : values)
        dataSet.Params().Add(QString::fromLatin1(name), value);
    dataSet.Open();
}

// The owner becomes the parent of the dataset and so frees it: the form's three live as long as
// the form, those of TieneAdjuntos until its local owner object goes out of scope.
SClientDataSet *Table(QObject *owner, const char *name, const char *provider, TRemoteServer *server)
{
    auto *dataSet = new SClientDataSet(owner);
    dataSet->setObjectName(QString::fromLatin1(name));
    dataSet->SetProviderName(QString::fromLatin1(provider));
    dataSet->SetRemoteServer(server);
    dataSet->SetCompany(0);
    // The form stamps its own audit columns, as its rows want them.
    dataSet->SetSAuditFields(false);
    return dataSet;
}

/// Whether the apply of the latest post or delete was refused; the dataset has told the user why.
bool Refused(SClientDataSet &dataSet)
{
    // A change still counted after a post or delete was not applied. It is dropped here, so a
    // refused row does not stay behind as a pending change.
    if (dataSet.ChangeCount() == 0)
        return false;
    dataSet.CancelUpdates();
    return true;
}

QString Quoted(const QString &text)
{
    return u'"' + text + u'"';
}

} // namespace

TFrmAdjuntar::TFrmAdjuntar(QWidget *owner, TRemoteServer *server) : QDialog(owner)
{
    setObjectName(QStringLiteral("FrmAdjuntar"));
    setWindowTitle(QStringLiteral("Archivos adjuntos"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(794, 234);

    QryGnRadju = Table(this, "QryGnRadju", "DtsPGnRadju", server);
    QryGnAdjun = Table(this, "QryGnAdjun", "DtsPGnAdjun", server);
    QryAdjFile = Table(this, "QryAdjFile", "DtsPGnAdjFile", server);
    DtsGnAdjun = new TDataSource(this);
    DtsGnAdjun->SetDataSet(QryGnAdjun);

    QryGnRadju->BeforePost = [this](TDataSet &) { Stamp(*QryGnRadju); };
    // The list takes a new row only while btnAdicionarClick has InsertarDet raised. An insert
    // begun in any other way, such as from the grid, ends in Abort before a row exists.
    QryGnAdjun->BeforeInsert = [this](TDataSet &) {
        if (!InsertarDet)
            throw Abort();
    };
    // Only a URL row can fail here: its name is the address itself, and one of blanks alone counts
    // as empty. The check comes before Stamp, so a refused row keeps its audit columns as they
    // were.
    QryGnAdjun->BeforePost = [this](TDataSet &dataSet) {
        if (Trim(dataSet[QStringLiteral("ADJ_TIPO")].AsString()) == u"U"
            && Trim(dataSet[QStringLiteral("ADJ_NOMB")].AsString()).isEmpty()) {
            dataSet[QStringLiteral("ADJ_NOMB")].FocusControl();
            throw Error(QStringLiteral("Debe digitar una URL"));
        }
        Stamp(*QryGnAdjun);
    };
    QryGnAdjun->AfterScroll = [this](TDataSet &) { FollowRow(); };
    QryGnAdjun->AfterOpen = [this](TDataSet &dataSet) {
        const struct {
            const char *name, *label;
        } labels[] = {{"COD_EMPR", "Empresa"},        {"RAD_CONT", "Secuencial"}, {"ADJ_CONT", "Adjunto"},
                      {"ADJ_NOMB", "Nombre Adjunto"}, {"ACT_ESTA", "Estado"},     {"ACT_HORA", "Fecha"},
                      {"ADJ_TIPO", "Tipo Adjunto"},   {"ACT_USUA", "Usuario"}};
        for (const auto &[name, label] : labels) {
            // A column that the provider does not deliver is passed over, so the labels never make
            // the opening fail.
            if (TField *field = dataSet.FindField(QString::fromLatin1(name)))
                field->SetDisplayLabel(QString::fromUtf8(label));
        }
        FollowRow();
    };

    auto *group = new QGroupBox(QStringLiteral("Lista de Archivos adjuntos"), this);
    DbgDetalle = new TDBGrid(group);
    DbgDetalle->setObjectName(QStringLiteral("DbgDetalle"));
    DbgDetalle->SetDataSource(DtsGnAdjun);
    // The arrows move in the list; Tab goes on to the buttons.
    DbgDetalle->setTabKeyNavigation(false);
    DbgDetalle->SetColumns({{QStringLiteral("ADJ_CONT"), QStringLiteral("Adjunto"), {}, 70},
                            {QStringLiteral("ADJ_NOMB"), QStringLiteral("Nombre Adjunto"), {}, 480}});
    auto button = [&](const char *name, const char *caption, void (TFrmAdjuntar::*click)()) {
        auto *control = new QPushButton(QString::fromUtf8(caption), group);
        control->setObjectName(QString::fromLatin1(name));
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then
        // press one while the user is working in the list.
        control->setAutoDefault(false);
        // The member pointer is captured by value, as the connection outlives the arguments of
        // this helper. Every click goes through Guarded, so the click methods are free to throw.
        connect(control, &QPushButton::clicked, this, [this, click] { Guarded([&] { (this->*click)(); }); });
        return control;
    };
    btnAdicionar = button("btnAdicionar", "Adicionar", &TFrmAdjuntar::btnAdicionarClick);
    btnDescargar = button("btnDescargar", "Descargar", &TFrmAdjuntar::btnDescargarClick);
    btnDescargarTodo = button("btnDescargarTodo", "Descargar todo", &TFrmAdjuntar::btnDescargarTodoClick);
    btnAbrir = button("btnAbrir", "Abrir", &TFrmAdjuntar::btnAbrirClick);
    btnEliminar = button("btnEliminar", "Eliminar", &TFrmAdjuntar::btnEliminarClick);
    BtnCerrar = button("BtnCerrar", "Cerrar", &TFrmAdjuntar::BtnCerrarClick);

    auto *buttons = new QVBoxLayout;
    for (QPushButton *control : {btnAdicionar, btnDescargar, btnDescargarTodo, btnAbrir, btnEliminar})
        buttons->addWidget(control);
    buttons->addStretch();
    buttons->addSpacing(12);
    buttons->addWidget(BtnCerrar);
    auto *inside = new QHBoxLayout(group);
    inside->addWidget(DbgDetalle, 1);
    inside->addLayout(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    // Centres by the size set above. With an available area of 1920 by 1040 at the origin, the
    // centres are (959, 519) and (396, 116), so the form moves to (563, 403).
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

TFrmAdjuntar::~TFrmAdjuntar() = default;

// Fills the audit columns from BeforePost, so it runs for every post of the header and the list:
// "A" for a new row, "M" for a changed one. The content rows have no such handler, and
// btnAdicionarClick fills theirs itself.
void TFrmAdjuntar::Stamp(SClientDataSet &dataSet)
{
    const bool inserting = dataSet.State() == DataSetState::Insert;
    dataSet[QStringLiteral("ACT_ESTA")].SetAsString(inserting ? QStringLiteral("A") : QStringLiteral("M"));
    dataSet[QStringLiteral("ACT_HORA")].SetAsDateTime(DateTime::Now());
    dataSet[QStringLiteral("ACT_USUA")].SetAsStringCut(aud_usua);
    if (inserting) {
        // The server gives the number; it comes back with the applied row.
        const char *number = &dataSet == QryGnRadju ? "RAD_CONT" : "ADJ_CONT";
        // Only the row's own number is zeroed. In a new attachment RAD_CONT keeps the header's
        // number that btnAdicionarClick put there.
        dataSet[QString::fromLatin1(number)].SetAsInteger(0);
    }
}

void TFrmAdjuntar::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The exchange gives back the old value while it sets the flag, so FormShow runs at the first
    // show alone; hiding and showing the form again does not reload the data.
    if (!std::exchange(shown_, true))
        Guarded([this] { FormShow(); });
}

// Loads the data at the first show, by when the caller has set the public fields. The list must
// open before the content, whose key comes from the list's current row.
void TFrmAdjuntar::FormShow()
{
    const WaitCursor wait;
    InsertarDet = false;
    AbrirAdjuntos();
    AbrirContenido();
    const bool mayChange = TipoUsuario != u"A" && FModAdjuntos;
    btnAdicionar->setEnabled(mayChange);
    btnEliminar->setEnabled(mayChange);
}

void TFrmAdjuntar::AbrirAdjuntos()
{
    Reopen(*QryGnRadju, {{"COD_EMPR", emp_codi}, {"PRO_CODI", pro_codi}, {"RAD_LLAV", rad_llav}});
    // Without a header the list is still opened, under RAD_CONT 0, so that btnAdicionarClick has
    // an open dataset to append to.
    const int header = QryGnRadju->IsEmpty() ? 0 : (*QryGnRadju)[QStringLiteral("RAD_CONT")].AsInteger();
    Reopen(*QryGnAdjun, {{"COD_EMPR", emp_codi}, {"RAD_CONT", header}});
}

// Opens the content of the list's current row: on a row with RAD_CONT 12 and ADJ_CONT 3 it asks
// for exactly that pair. With the list closed or empty it asks for 0 and 0 instead of reading
// fields of a row that is not there.
void TFrmAdjuntar::AbrirContenido()
{
    const bool any = QryGnAdjun->Active() && !QryGnAdjun->IsEmpty();
    Reopen(*QryAdjFile, {{"COD_EMPR", emp_codi},
                         {"RAD_CONT", any ? (*QryGnAdjun)[QStringLiteral("RAD_CONT")].AsInteger() : 0},
                         {"ADJ_CONT", any ? (*QryGnAdjun)[QStringLiteral("ADJ_CONT")].AsInteger() : 0}});
}

// A header alone does not count: btnEliminarClick leaves it in place when the last attachment
// goes, so the list has to be asked as well. Without a header the second query is spared.
bool TFrmAdjuntar::TieneAdjuntos(TRemoteServer *server, int company, const QString &program, const QString &key)
{
    QObject owner;
    SClientDataSet &header = *Table(&owner, "QryGnRadju", "DtsPGnRadju", server);
    Reopen(header, {{"COD_EMPR", company}, {"PRO_CODI", program}, {"RAD_LLAV", key}});
    if (header.IsEmpty())
        return false;
    SClientDataSet &list = *Table(&owner, "QryGnAdjun", "DtsPGnAdjun", server);
    Reopen(list, {{"COD_EMPR", company}, {"RAD_CONT", header[QStringLiteral("RAD_CONT")].AsInteger()}});
    return !list.IsEmpty();
}

// The type is trimmed, so a padded "U " still counts as a URL. A closed or empty list gives false,
// which makes this callable at any time.
bool TFrmAdjuntar::IsUrlRow() const
{
    return QryGnAdjun->Active() && !QryGnAdjun->IsEmpty()
           && Trim((*QryGnAdjun)[QStringLiteral("ADJ_TIPO")].AsString()) == u"U";
}

// Runs after each scroll and after the opening, so the grid and the download buttons match the
// current row. An empty list counts as a file here: no editing, and the buttons stay enabled, with
// their click methods answering that there is nothing to take.
void TFrmAdjuntar::FollowRow()
{
    // A URL is edited in place and has nothing to download; a file is only listed.
    const bool url = IsUrlRow();
    DbgDetalle->setEditTriggers(url ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                          | QAbstractItemView::AnyKeyPressed
                                    : QAbstractItemView::NoEditTriggers);
    btnDescargar->setEnabled(!url);
    btnDescargarTodo->setEnabled(!url);
}

// Called first by the methods that need a row, before they read a field of the list.
void TFrmAdjuntar::RequireCurrent() const
{
    if (!QryGnAdjun->Active() || QryGnAdjun->IsEmpty())
        throw Error(SelectFile);
}

// FormShow already disables the buttons for an auditor, but the click methods are public and can
// be called without them, so they ask again.
void TFrmAdjuntar::RefuseAuditor() const
{
    if (TipoUsuario == u"A")
        throw Error(QStringLiteral("Un Usuario Auditor no puede modificar Archivos Adjuntos."));
}

// Backslashes become slashes first, so one cut at the last slash serves both manners:
// "C:\docs\plan.pdf" gives "plan.pdf". A name such as "docs/" leaves nothing and "docs/.." leaves
// "..", and both raise the error, which quotes the name as stored.
QString TFrmAdjuntar::NombreArchivo(const QString &name)
{
    // Whatever folder the stored name carries, in either manner, stays out of the path.
    QString base = Trim(name);
    base.replace(u'\\', u'/');
    base = Trim(base.section(u'/', -1));
    const bool control =
        std::any_of(base.cbegin(), base.cend(), [](QChar character) { return character.unicode() < 32; });
    if (base.isEmpty() || base == u"." || base == u".." || control)
        throw FileError(
            QStringLiteral("El nombre del archivo adjunto no sirve como nombre de archivo: %1").arg(Quoted(name)));
    return base;
}

QString TFrmAdjuntar::CarpetaPrivada()
{
    const QString folder = TavrinHome() + QStringLiteral("/Temp/Adjuntos");
    MakeFolder(folder);
    // Set at every call, so a folder that was already there is narrowed too. The execute right is
    // what lets the owner enter a folder.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return folder;
}

// Everything that can stop the user's choice comes before the first write: the limit, the auditor
// check, the dialog, the extension and the reading of the file. After that header, list row and
// content are posted in turn, as each needs the number the server gave to the one before.
void TFrmAdjuntar::btnAdicionarClick()
{
    // With a limit of 5, the fifth file still goes in because 4 rows are listed, and the sixth is
    // refused.
    if (FMaximoArchivos != 0 && QryGnAdjun->Active() && QryGnAdjun->RecordCount() >= FMaximoArchivos) {
        ShowMessageBox(QStringLiteral("Máximo número de archivos permitidos: %1").arg(FMaximoArchivos),
                       MessageKind::Warning, unsigned(MessageButton::Ok), {}, this);
        return;
    }
    RefuseAuditor();
    // A URL still being edited in the grid is posted first. If its post raises an error, as for a
    // blank URL, the file dialog does not open.
    if (QryGnAdjun->Editing())
        QryGnAdjun->Post();

    TFileDialog open(this, QStringLiteral("Abrir"), QFileDialog::AcceptOpen, Filter);
    open.setObjectName(QStringLiteral("AbrirArchivo"));
    const QString path = open.Run();
    if (path.isEmpty())
        return;
    // "informe" is refused, while "informe.tar.gz" passes with the suffix "gz".
    if (QFileInfo(path).suffix().isEmpty())
        throw Error(QStringLiteral("El archivo a adjuntar debe tener una extensión."));
    // The whole file first: a file that cannot be read leaves no row behind.
    const QByteArray content = FTipoAlmacen == 0 ? ReadFile(path, MaximumBytes) : QByteArray();

    InsertarDet = true;
    const WaitCursor wait;
    // Lowers the flag on every way out, early returns and exceptions included, so the list is
    // closed to inserts again.
    const auto reset = qScopeGuard([this] { InsertarDet = false; });
    if (QryGnRadju->Editing())
        QryGnRadju->Post();
    // The header is made with the first attachment, not when the form opens, so looking at a
    // record without attachments writes nothing.
    if (QryGnRadju->IsEmpty()) {
        QryGnRadju->Append();
        (*QryGnRadju)[QStringLiteral("COD_EMPR")].SetAsSmallInt(qint16(emp_codi));
        (*QryGnRadju)[QStringLiteral("RAD_TABL")].SetAsStringCut(rad_tabl);
        (*QryGnRadju)[QStringLiteral("PRO_CODI")].SetAsString(pro_codi);
        (*QryGnRadju)[QStringLiteral("RAD_LLAV")].SetAsString(rad_llav);
        QryGnRadju->Post();
        if (Refused(*QryGnRadju))
            return;
    }
    // Read only now: Stamp put 0 into a new header, and the real number is there once the post has
    // been applied.
    const int header = (*QryGnRadju)[QStringLiteral("RAD_CONT")].AsInteger();

    // Type "A" makes this a file row, as only "U" is taken for a URL. The name is stored without
    // its folder.
    QryGnAdjun->Append();
    (*QryGnAdjun)[QStringLiteral("COD_EMPR")].SetAsSmallInt(qint16(emp_codi));
    (*QryGnAdjun)[QStringLiteral("RAD_CONT")].SetAsInteger(header);
    (*QryGnAdjun)[QStringLiteral("ADJ_NOMB")].SetAsString(QFileInfo(path).fileName());
    (*QryGnAdjun)[QStringLiteral("ADJ_TIPO")].SetAsString(QStringLiteral("A"));
    QryGnAdjun->Post();
    if (Refused(*QryGnAdjun)) {
        AbrirAdjuntos();
        return;
    }
    if (FTipoAlmacen != 0)
        return;

    // Like the header's number, this one exists only after the applied post, and the content row
    // is keyed by it.
    const int attachment = (*QryGnAdjun)[QStringLiteral("ADJ_CONT")].AsInteger();
    bool stored = false;
    // Three outcomes follow. When stored is true the work is done; when it is false and failure is
    // empty, the dataset has already told the user of the refusal; a text in failure is an
    // exception that still has to be reported.
    QString failure;
    try {
        Reopen(*QryAdjFile, {{"COD_EMPR", emp_codi}, {"RAD_CONT", header}, {"ADJ_CONT", attachment}});
        QryAdjFile->Append();
        (*QryAdjFile)[QStringLiteral("COD_EMPR")].SetAsSmallInt(qint16(emp_codi));
        (*QryAdjFile)[QStringLiteral("ACT_HORA")].SetAsDateTime(DateTime::Now());
        (*QryAdjFile)[QStringLiteral("ACT_USUA")].SetAsStringCut(aud_usua);
        (*QryAdjFile)[QStringLiteral("ACT_ESTA")].SetAsString(QStringLiteral("A"));
        (*QryAdjFile)[QStringLiteral("RAD_CONT")].SetAsInteger(header);
        (*QryAdjFile)[QStringLiteral("ADJ_CONT")].SetAsInteger(attachment);
        (*QryAdjFile)[QStringLiteral("ADJ_FILE")].SetAsBytes(content);
        QryAdjFile->Post();
        stored = !Refused(*QryAdjFile);
    } catch (const Error &error) {
        // An exception may leave the new content row half entered, and it is abandoned before the
        // list row is taken back.
        if (QryAdjFile->Editing())
            QryAdjFile->Cancel();
        failure = error.Message();
    }
    if (stored)
        return;
    // An attachment without its content is taken back, so the list never offers a file that cannot be downloaded.
    if (QryGnAdjun->Locate(QStringLiteral("ADJ_CONT"), attachment))
        QryGnAdjun->Delete();
    // Thrown only after the list row has been taken back, since the throw leaves the method.
    if (!failure.isEmpty())
        throw Error(QStringLiteral("No se pudo guardar el contenido del archivo %1: %2")
                        .arg(Quoted(QFileInfo(path).fileName()), failure));
}

// Works on the current row of the list, so the caller must have placed it: the buttons through
// RequireCurrent, btnDescargarTodoClick through its walk. With another storage type it returns
// without writing a file.
void TFrmAdjuntar::DescargarArchivo(const QString &path)
{
    if (FTipoAlmacen != 0)
        return;
    AbrirContenido();
    // The content is closed on every way out, also when the row is missing or the writing fails.
    const auto close = qScopeGuard([this] { QryAdjFile->Close(); });
    if (QryAdjFile->IsEmpty())
        throw FileError(QStringLiteral("El archivo adjunto %1 no tiene contenido guardado.")
                            .arg(Quoted((*QryGnAdjun)[QStringLiteral("ADJ_NOMB")].AsString())));
    // Written beside and then renamed: a file that was there survives any failure whole.
    ReplaceFile(path, (*QryAdjFile)[QStringLiteral("ADJ_FILE")].AsBytes());
}

// Any answer other than Yes counts as a refusal, a closed message box included.
bool TFrmAdjuntar::MayReplace(const QString &path)
{
    if (!QFileInfo::exists(path))
        return true;
    return ShowMessageBox(QStringLiteral("Ya existe un Archivo con el nombre ") + Quoted(path)
                              + QStringLiteral(". ¿Desea reemplazar el archivo existente?"),
                          MessageKind::Confirmation, MessageButton::Yes | MessageButton::No, {}, this)
           == MessageButton::Yes;
}

void TFrmAdjuntar::btnDescargarClick()
{
    RequireCurrent();
    // Worked out before the dialog opens, so a stored name that cannot be used raises its error
    // before the user has picked a place.
    const QString name = NombreArchivo((*QryGnAdjun)[QStringLiteral("ADJ_NOMB")].AsString());
    TFileDialog save(this, QStringLiteral("Guardar como"), QFileDialog::AcceptSave,
                     QStringLiteral("Todos los archivos|*.*"));
    save.setObjectName(QStringLiteral("SalvarArchivo"));
    save.selectFile(name);
    // The form asks itself, in its own words.
    save.setOption(QFileDialog::DontConfirmOverwrite);
    const QString path = save.Run();
    if (path.isEmpty())
        return;
    const WaitCursor wait;
    if (!MayReplace(path))
        return;
    DescargarArchivo(path);
}

void TFrmAdjuntar::btnDescargarTodoClick()
{
    if (!QryGnAdjun->Active() || QryGnAdjun->IsEmpty())
        throw Error(QStringLiteral("No existen Archivos para descargar."));
    QString folder = ChooseFolder(this, {}, QStringLiteral("Seleccione directorio destino"));
    if (folder.isEmpty())
        return;
    // "/srv/out" becomes "/srv/out/", while the root "/" already ends in a slash and stays as it
    // is.
    if (!folder.endsWith(u'/'))
        folder += u'/';
    const WaitCursor wait;
    {
        // The block ends the walk before First is called below. Each step moves the list's current
        // row, which is what lets DescargarArchivo fetch the content that belongs to it.
        const QuietWalk walk(*QryGnAdjun);
        for (QryGnAdjun->First(); !QryGnAdjun->Eof(); QryGnAdjun->Next()) {
            if (IsUrlRow())
                continue;
            const QString path = folder + NombreArchivo((*QryGnAdjun)[QStringLiteral("ADJ_NOMB")].AsString());
            // Two attachments of the same name meet here: the first is on disk by the time the
            // second is reached, so the user is asked about it.
            if (!MayReplace(path))
                return;
            DescargarArchivo(path);
        }
    }
    QryGnAdjun->First();
    ShowMessageBox(QStringLiteral("La descarga de los archivos terminó correctamente."), MessageKind::Information,
                   unsigned(MessageButton::Ok), {}, this);
}

void TFrmAdjuntar::btnAbrirClick()
{
    RequireCurrent();
    if (IsUrlRow())
        return;
    const WaitCursor wait;
    // A folder of its own for each opening, inside the user's private one: nobody else reads the file or puts one
    // in its place, and two attachments of the same name never meet.
    QTemporaryDir folder(CarpetaPrivada() + QStringLiteral("/XXXXXX"));
    if (!folder.isValid())
        throw FileError(
            QStringLiteral("No se pudo crear la carpeta para abrir el archivo: %1").arg(folder.errorString()));
    // The started program reads the file after this method has returned, so the folder must
    // outlive the local object.
    folder.setAutoRemove(false);
    const QString path = folder.filePath(NombreArchivo((*QryGnAdjun)[QStringLiteral("ADJ_NOMB")].AsString()));
    DescargarArchivo(path);
    // With any other storage type DescargarArchivo wrote nothing, so there is no file to hand to
    // the desktop.
    if (FTipoAlmacen == 0)
        (void)StartProgram(QStringLiteral("xdg-open"), {path});
}

void TFrmAdjuntar::btnEliminarClick()
{
    RequireCurrent();
    const WaitCursor wait;
    const bool url = IsUrlRow();
    const QString question =
        (url ? QStringLiteral("Esta seguro de borrar la URL ") : QStringLiteral("Esta seguro de borrar el Archivo "))
        + Quoted((*QryGnAdjun)[QStringLiteral("ADJ_NOMB")].AsString()) + u'?';
    if (ShowMessageBox(question, MessageKind::Confirmation, MessageButton::Yes | MessageButton::No,
                       QStringLiteral("Adjuntar Archivos"), this)
        != MessageButton::Yes)
        return;
    RefuseAuditor();
    if (!url) {
        // The content goes before the list row, because its key is read from that row. A file
        // without stored content skips this step, and a URL never has any.
        AbrirContenido();
        if (!QryAdjFile->IsEmpty())
            QryAdjFile->Delete();
        QryAdjFile->Close();
    }
    QryGnAdjun->Delete();
}

// Posts what is still being edited before closing. When a post throws, as for a blank URL, close
// is not reached and the form stays open with the edit.
void TFrmAdjuntar::BtnCerrarClick()
{
    if (QryGnRadju->Editing())
        QryGnRadju->Post();
    if (QryGnAdjun->Editing())
        QryGnAdjun->Post();
    close();
}

// Closing by the button, by Escape or by the window's own control all end here. The flag is taken
// first, as a closed list would always read as having no attachments.
void TFrmAdjuntar::done(int result)
{
    gBoAdjuntos = QryGnAdjun->Active() && !QryGnAdjun->IsEmpty();
    QryGnRadju->Close();
    QryGnAdjun->Close();
    QDialog::done(result);
}

// Needs emp_codi, pro_codi and rad_llav, but no visible form, as it opens the datasets itself.
void TFrmAdjuntar::BorrarTodo()
{
    const WaitCursor wait;
    try {
        AbrirAdjuntos();
        // The server deletes the content of each attachment with it.
        while (!QryGnAdjun->IsEmpty()) {
            QryGnAdjun->First();
            QryGnAdjun->Delete();
            // A refused delete puts the row back, so going on would try the same row for ever.
            if (Refused(*QryGnAdjun))
                break;
        }
        // The header goes last and only once the list is empty, so a stop halfway never leaves
        // attachments without their header.
        if (!QryGnRadju->IsEmpty() && QryGnAdjun->IsEmpty())
            QryGnRadju->Delete();
    } catch (const Error &) {
    }
    QryGnRadju->Close();
    QryGnAdjun->Close();
}

} // namespace tavrin
