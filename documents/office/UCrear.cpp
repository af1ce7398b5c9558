/*
 * Lets the user pick fields of an open dataset, writes their values to a tab-separated file for a
 * Word mail merge, and records the definition in the GN_CWORD catalogue. CrearCombinacionWord
 * fills the window's members, loads the field lists and shows it; saving stays disabled until the
 * data file step has run. AbrirCombinacionWord uses the same class without showing it: it finds a
 * saved definition, writes the data file again and starts Word with the template. TFrmArchivoWord
 * asks for Word's path when Textos.ini has none. Visible names and field codes run in parallel
 * lists that must change together.
 */
#include "documents/office/UCrear.h"

#include "components/lists/KsCodigos.h"
#include "documents/office/Brenlak.h"
#include "documents/office/MergeLayout.h"
#include "documents/office/UINFOP50.h"
#include "documents/office/UgnExpor.h"
#include "platform/core/Files.h"
#include "platform/core/Paths.h"
#include "platform/core/Profile.h"
#include "platform/core/Text.h"
#include "platform/core/Value.h"
#include "platform/desktop/Programs.h"
#include "platform/widgets/FileDialog.h"
#include "platform/widgets/MessageBox.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace tavrin {

namespace {

// The number follows the closing blank, as in "Combinación Word 3".
const QString ProposedName = QStringLiteral("Combinación Word ");

// The catalogue's column widths: a longer value is refused rather than cut, since a cut path names another file.
constexpr int NameWidth = 50;
constexpr int PathWidth = 150;
constexpr int CodesWidth = 255;

// Moves the selected rows to the other list. The index stays put after a row leaves, because the
// next one slides into its place: with rows 1 and 2 of four selected, both are handled at index 1.
// The loop relies on both branches taking the row out. With returning set, the two fixed codes and
// those starting with "&" are deleted rather than moved.
void MoveMarked(TKsListCodigo &from, TKsListCodigo &to, bool returning)
{
    int index = 0;
    while (index < from.count()) {
        if (!from.item(index)->isSelected()) {
            ++index;
            continue;
        }
        // If there are fewer codes than rows, the code is empty and the row takes the ordinary way
        // of a move.
        const QString code = index < from.Codigos().size() ? from.Codigos().at(index) : QString();
        if (returning && (code == u"DtfNmbEmpleado" || code == u"DtfApeEmpleado" || code.startsWith(u'&'))) {
            delete from.takeItem(index);
            // Row and code leave together, or the codes after them would belong to the wrong
            // names.
            from.Codigos().removeAt(index);
        } else {
            MoveCodeItem(from, index, to);
        }
    }
}

// Selecting first lets the buttons that move a whole list share MoveMarked and its rule for
// returned codes.
void SelectAll(TKsListCodigo &list)
{
    for (int i = 0; i < list.count(); ++i)
        list.item(i)->setSelected(true);
}

// Joins with a backslash whatever the platform, since the catalogue stores paths in this form;
// they go through LocalPath whenever a file is touched.
QString DrivePath(const QString &folder, const QString &name)
{
    return folder + u'\\' + name;
}

} // namespace

// The settings file that keeps Word's path, in section RUTA under WINWORD.
QString TextosIniPath()
{
    return LocalPath(QStringLiteral("C:\\tavrin\\version\\Textos.ini"));
}

// Builds the widgets and wires the handlers but opens no data: the datasets get their server from
// Bind, and the field lists are filled by CargarCampos.
TFrmCrear::TFrmCrear(QWidget *owner) : QDialog(owner)
{
    setWindowTitle(QStringLiteral("Tavrin - Combinación con Word"));
    CdsCWord = new SClientDataSet(this, DataSetEdition::Library());
    CdsCWord->setObjectName(QStringLiteral("CdsCWord"));
    CdsCWord->SetProviderName(QStringLiteral("DtsPCWord"));
    // AbrirCatalogo fills in FORCWOR, so the dataset holds the definitions of one program.
    CdsCWord->SetCommandText(QStringLiteral("SELECT * FROM GN_CWORD WHERE FOR_CWOR = :FORCWOR"));
    CdsTemporal = new SClientDataSet(this, DataSetEdition::Library());
    CdsTemporal->setObjectName(QStringLiteral("CdsTemporal"));
    CdsTemporal->SetProviderName(QStringLiteral("DtsPTemporal"));

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(
        MergeHeading(this, QStringLiteral("Generación de Datos"), QStringLiteral("para Combinación con Word")));

    auto *name = new QHBoxLayout;
    name->addWidget(new QLabel(QStringLiteral("Nombre :"), this));
    EdtNomRepo = new QLineEdit(this);
    name->addWidget(EdtNomRepo, 1);
    layout->addLayout(name);

    auto *lists = new QGridLayout;
    lists->addWidget(new QLabel(QStringLiteral("Campos Disponibles"), this), 0, 0);
    lists->addWidget(new QLabel(QStringLiteral("Campos Seleccionados"), this), 0, 2);
    KLCDisp = new TKsListCodigo(this);
    KLCSele = new TKsListCodigo(this);
    for (TKsListCodigo *list : {KLCDisp, KLCSele}) {
        // Several rows can be marked for one move, which is what MoveMarked expects.
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        list->setMinimumSize(200, 180);
    }
    lists->addWidget(KLCDisp, 1, 0);
    lists->addWidget(KLCSele, 1, 2);
    auto *moves = new QVBoxLayout;
    SpeedButton1 = MergeToolButton(this, QStringLiteral(">"), QStringLiteral("Seleccionar Algunos"));
    SpeedButton2 = MergeToolButton(this, QStringLiteral(">>"), QStringLiteral("Seleccionar Todos"));
    SpeedButton3 = MergeToolButton(this, QStringLiteral("<"), QStringLiteral("Disponer Algunos"));
    SpeedButton4 = MergeToolButton(this, QStringLiteral("<<"), QStringLiteral("Disponer Todos"));
    SBCalculados = MergeToolButton(this, QStringLiteral("f(x)"), QStringLiteral("Campos Calculados"));
    // The data file has no source for calculated values, so they are not offered.
    SBCalculados->setVisible(false);
    moves->addStretch();
    for (QToolButton *button : {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4})
        moves->addWidget(button);
    moves->addStretch();
    lists->addLayout(moves, 1, 1);
    layout->addLayout(lists);

    const MergeFileRow data =
        AddMergeFileRow(this, *layout, QStringLiteral("Archivo de Datos"), QStringLiteral("Ubicación:"));
    LblDireDatos = data.folder;
    SBFileData = data.browse;
    EdtFileDatos = data.file;
    const MergeFileRow plantilla =
        AddMergeFileRow(this, *layout, QStringLiteral("Archivo Plantilla"), QStringLiteral("Ubicación:"));
    LblDirePlantilla = plantilla.folder;
    SBFilePlantilla = plantilla.browse;
    EdtFilePlantilla = plantilla.file;

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    BitBtn5 = new QPushButton(QStringLiteral("&Generar"), this);
    BitBtnCrearP = new QPushButton(QStringLiteral("&Plantilla"), this);
    BitBtnCrearP->setDefault(true);
    // This button and the save button wait for BitBtn5Click, which enables them after its checks
    // and the data file step.
    BitBtnCrearP->setEnabled(false);
    BitBtnGuardar = new QPushButton(QStringLiteral("&Guardar"), this);
    BitBtnGuardar->setToolTip(QStringLiteral("Guardar en el Menú"));
    BitBtnGuardar->setEnabled(false);
    BitBtnSalir = new QPushButton(QStringLiteral("&Salir"), this);
    for (QPushButton *button : {BitBtn5, BitBtnCrearP, BitBtnGuardar, BitBtnSalir})
        buttons->addWidget(button);
    layout->addLayout(buttons);

    // The handlers refuse by throwing, and an exception must not pass through Qt's event loop, so
    // each one runs inside Guarded.
    const auto guarded = [](auto step) { return [step] { Guarded(step); }; };
    connect(SpeedButton1, &QToolButton::clicked, this, guarded([this] { SpeedButton1Click(); }));
    connect(SpeedButton2, &QToolButton::clicked, this, guarded([this] { SpeedButton2Click(); }));
    connect(SpeedButton3, &QToolButton::clicked, this, guarded([this] { SpeedButton3Click(); }));
    connect(SpeedButton4, &QToolButton::clicked, this, guarded([this] { SpeedButton4Click(); }));
    // A double click also selects the row, so the handler that moves the marked rows serves here
    // too.
    connect(KLCDisp, &QListWidget::itemDoubleClicked, this, guarded([this] { SpeedButton1Click(); }));
    connect(KLCSele, &QListWidget::itemDoubleClicked, this, guarded([this] { SpeedButton3Click(); }));
    connect(BitBtn5, &QPushButton::clicked, this, guarded([this] { BitBtn5Click(); }));
    connect(BitBtnCrearP, &QPushButton::clicked, this, guarded([this] { BitBtnCrearPClick(); }));
    connect(BitBtnGuardar, &QPushButton::clicked, this, guarded([this] { BitBtnGuardarClick(); }));
    connect(SBFileData, &QToolButton::clicked, this, guarded([this] { SBFileDataClick(); }));
    connect(SBFilePlantilla, &QToolButton::clicked, this, guarded([this] { SBFilePlantillaClick(); }));
    // reject leads to done, which may remove a data file that was not saved in the catalogue.
    connect(BitBtnSalir, &QPushButton::clicked, this, &QDialog::reject);
}

TFrmCrear::~TFrmCrear() = default;

// Has to come before AbrirCatalogo and MaximoForma, which query through these datasets.
// GuardarReporte also calls the server directly.
void TFrmCrear::Bind(TRemoteServer *remote)
{
    server = remote;
    CdsCWord->SetRemoteServer(remote);
    CdsTemporal->SetRemoteServer(remote);
}

// Fills entries 1 to 8 and leaves 0 blank, so that the number in a code is the index itself: "&3"
// is Nombre Concepto. LeerCampos takes its titles from here and checks for the same range, so a
// new row means a change in both.
void TFrmCrear::CargarCamposCalculados()
{
    FieldCalc = {};
    // Titles can hold accented letters and are read as UTF-8; the field and table names are plain
    // ASCII.
    const auto row = [&](int n, const char *title, const char *field, QStringList keys, const char *table) {
        FieldCalc[size_t(n)] = {QString::fromUtf8(title), QString::fromLatin1(field), std::move(keys),
                                QString::fromLatin1(table)};
    };
    row(1, "Nombre Empleado", "NOM_EMPL", {QStringLiteral("COD_EMPL")}, "BI_EMPLE");
    row(2, "Apellido Empleado", "APE_EMPL", {QStringLiteral("COD_EMPL")}, "BI_EMPLE");
    row(3, "Nombre Concepto", "NOM_CONC", {QStringLiteral("COD_CONC")}, "NM_CONCE");
    row(4, "Nombre Cargo", "NOM_CARG", {QStringLiteral("COD_CARG")}, "BI_CARGO");
    row(5, "Nombre Prototipo", "NOM_PROT", {QStringLiteral("COD_PROT")}, "NM_TPROT");
    row(6, "Nombre Centro de Costo", "NOM_CCOS", {QStringLiteral("COD_CCOS")}, "GN_CCOST");
    row(7, "Nombre Clase de Nómina", "NOM_TNOM", {QStringLiteral("COD_TNOM")}, "NM_TNOMI");
    row(8, "Nombre Dependencia", "NOM_NIVE",
        {QStringLiteral("COD_ARBO"), QStringLiteral("IDE_ARBO"), QStringLiteral("RMT_NIVE")}, "GN_NIVEL");
}

// Joins the lines of the dataset's command, each after a blank, so that words at line ends do not
// run together: "SELECT *" and "FROM X" give " SELECT * FROM X". A dataset that is no
// TClientDataSet leaves the text empty, and BitBtn5Click then refuses to generate.
void TFrmCrear::AsignarSQL()
{
    gStSQL.clear();
    auto *client = qobject_cast<TClientDataSet *>(gQrPrinc.data());
    if (client == nullptr)
        return;
    for (const QString &line : SplitLines(client->CommandText()))
        gStSQL += u' ' + line;
}

// Refills the available list from the dataset and empties the chosen one. gQrPrinc and gBoUsuaAudi
// must be set before: the latter decides whether COD_EMPR and the three ACT_ columns are offered.
// CAS_CONT is left out in either case.
void TFrmCrear::CargarCampos()
{
    KLCDisp->clear();
    KLCDisp->Codigos().clear();
    KLCSele->clear();
    KLCSele->Codigos().clear();
    if (gQrPrinc == nullptr)
        return;
    for (const TField *field : gQrPrinc->Fields()) {
        const QString name = Trim(field->FieldName()).toUpper();
        if (name == u"CAS_CONT")
            continue;
        if (!gBoUsuaAudi && (name == u"COD_EMPR" || name == u"ACT_USUA" || name == u"ACT_HORA" || name == u"ACT_ESTA"))
            continue;
        KLCDisp->addItem(field->DisplayLabel());
        // The tests above use a trimmed upper-case copy, but the code kept is the field's name as
        // it stands, since the field is looked up by it later.
        KLCDisp->Codigos().append(field->FieldName());
    }
}

void TFrmCrear::SeleccionarCampo(int index)
{
    MoveCodeItem(*KLCDisp, index, *KLCSele);
}

// Follows the same rule as MoveMarked with returning set, for one row given by its index. An index
// outside the list is ignored.
void TFrmCrear::DisponerCampo(int index)
{
    if (index < 0 || index >= KLCSele->count())
        return;
    const QString code = KLCSele->Codigos().value(index);
    if (code == u"DtfNmbEmpleado" || code == u"DtfApeEmpleado" || code.startsWith(u'&')) {
        delete KLCSele->takeItem(index);
        KLCSele->Codigos().removeAt(index);
        return;
    }
    MoveCodeItem(*KLCSele, index, *KLCDisp);
}

void TFrmCrear::SpeedButton1Click()
{
    MoveMarked(*KLCDisp, *KLCSele, false);
}
void TFrmCrear::SpeedButton2Click()
{
    SelectAll(*KLCDisp);
    MoveMarked(*KLCDisp, *KLCSele, false);
}
void TFrmCrear::SpeedButton3Click()
{
    MoveMarked(*KLCSele, *KLCDisp, true);
}
void TFrmCrear::SpeedButton4Click()
{
    SelectAll(*KLCSele);
    MoveMarked(*KLCSele, *KLCDisp, true);
}

// Closing first makes Open query again with the current program, so definitions added since the
// last call are seen. The filter is switched off so that it hides no rows from the name search or
// from Locate.
void TFrmCrear::AbrirCatalogo()
{
    CdsCWord->Close();
    CdsCWord->ParamByName(QStringLiteral("FORCWOR")).SetAsString(gStNombProg);
    CdsCWord->SetFiltered(false);
    CdsCWord->Open();
}

// The preparation hangs on showing, so a window used without being shown, as in
// AbrirCombinacionWord, skips it.
void TFrmCrear::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Guarded([this] { FormShow(); });
}

// Proposes a name and two file names with the first free number, and the base folder for both
// files.
void TFrmCrear::FormShow()
{
    AbrirCatalogo();
    QStringList names;
    TField &nameField = CdsCWord->FieldByName(QStringLiteral("NOM_CWOR"));
    for (int row = 0; row < CdsCWord->RowCount(); ++row)
        names << ToText(CdsCWord->ValueAt(row, nameField));
    int n = 1;
    // A number is taken when a name contains the proposal anywhere, so "Combinación Word 12" also
    // blocks 1. With names ending in 1 and 3, the search stops at 2.
    const auto taken = [&](int number) {
        const QString text = ProposedName + QString::number(number);
        return std::any_of(names.begin(), names.end(), [&](const QString &name) { return name.contains(text); });
    };
    while (taken(n))
        ++n;
    // Padded to two digits: 7 gives "07" and 12 stays "12". The file names carry this form, as in
    // "CW_Data07_" followed by gStForma, while the visible name has the bare number.
    const QString padded = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
    EdtNomRepo->setText(ProposedName + QString::number(n));
    EdtFileDatos->setText(QStringLiteral("CW_Data") + padded + u'_' + gStForma + QStringLiteral(".doc"));
    EdtFilePlantilla->setText(QStringLiteral("CW_Plan") + padded + u'_' + gStForma + QStringLiteral(".doc"));
    const Profile drivers(LocalPath(QStringLiteral("C:\\tavrin\\version\\drivers.ini")));
    // "Error" is the default that marks a missing entry; the folder labels then stay as they were.
    gStDirectorio = drivers.ReadString(u"Actualizacion", u"PathBase", QStringLiteral("Error"));
    if (gStDirectorio != u"Error") {
        LblDireDatos->setText(gStDirectorio);
        LblDirePlantilla->setText(gStDirectorio);
    }
}

// Read from the widgets at each call, so a folder or name changed after generating also applies to
// saving, and the file must then exist under the new path.
QString TFrmCrear::DataPath() const
{
    return DrivePath(LblDireDatos->text(), EdtFileDatos->text());
}
QString TFrmCrear::TemplatePath() const
{
    return DrivePath(LblDirePlantilla->text(), EdtFilePlantilla->text());
}

// Each check throws at the first failure, so the later ones can rely on it: the query is asked for
// records once it is known to be open. The guard gives the cursor back on those exits too.
void TFrmCrear::BitBtn5Click()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    if (KLCSele->count() == 0)
        throw Error(QStringLiteral("No Ha Seleccionado ningun Campo."));
    if (gStSQL.isEmpty())
        throw Error(QStringLiteral("Sentencia SQL No Definida."));
    if (gQrPrinc == nullptr || !gQrPrinc->Active())
        throw Error(QStringLiteral("No Hay Datos Abiertos. Por Favor Abra el Query Haciendo QBE"));
    if (gQrPrinc->IsEmpty())
        throw Error(QStringLiteral("El Query QBE no Tiene Registros. Sin Registros Word no Permite Crear un "
                                   "Combinación."));
    if (Trim(EdtFileDatos->text()).isEmpty())
        throw Error(QStringLiteral("No Hay Definido Archivo de Datos."));
    // Titles are taken in the order of the rows, so that title i belongs to code i.
    QStringList titles;
    for (int i = 0; i < KLCSele->count(); ++i)
        titles << KLCSele->item(i)->text();
    GenerarArchivoPlano(DataPath(), KLCSele->Codigos(), titles);
    BitBtnCrearP->setEnabled(true);
    BitBtnGuardar->setEnabled(true);
}

// Builds the whole content in memory before replacing the file: a line of titles, then a line per
// record, with a tab after each value, the last included, and CR LF at the end. The values Ana and
// 100 give Ana, tab, 100, tab, line end. Returns false when the user declines to overwrite;
// failures are thrown.
bool TFrmCrear::GenerarArchivoPlano(const QString &path, const QStringList &codes, const QStringList &titles)
{
    if (gQrPrinc == nullptr)
        throw Error(QStringLiteral("No Ha Sido Asignado SQL Interno."));
    const QString local = LocalPath(path);
    if (QFileInfo::exists(local)
        && ShowMessageBox(QStringLiteral("Desea Sobreescribir el Archivo Existente?"), MessageKind::Confirmation,
                          MessageButton::Yes | MessageButton::No, QString(), this)
               != MessageButton::Yes)
        return false;
    TDataSet &data = *gQrPrinc;
    QByteArray content;
    for (const QString &title : titles)
        content += ToCodePage(title) + '\t';
    content += "\r\n";
    {
        TFrmInfoP50 progress(this);
        progress.Inicializar(data.RecordCount(), true);
        // Declared after the progress window, so it runs before that window is destroyed. Both are
        // done with before the file is written or an error is shown.
        const auto finish = qScopeGuard([&] { progress.Finalizar(); });
        // Fields are looked up once, before the walk. A code without a field gives null but still
        // writes its tab below, which keeps the later values under their titles.
        std::vector<TField *> fields;
        fields.reserve(size_t(titles.size()));
        for (int i = 0; i < titles.size(); ++i)
            fields.push_back(data.FindField(codes.value(i)));
        // The walk moves the dataset's own cursor and does not bring it back.
        data.First();
        while (!data.Eof() && progress.ContinuarProceso()) {
            progress.NombreItemActual(QStringLiteral("Generando Registros..."));
            progress.MensajeDelProceso(QStringLiteral("Combinación con Word"));
            for (const TField *field : fields) {
                if (field != nullptr)
                    content += ToCodePage(field->AsString());
                content += '\t';
            }
            content += "\r\n";
            data.Next();
            progress.ItemActualTerminado();
        }
    }
    try {
        // Written beside and renamed, so that a stopped or failed run never leaves half a file.
        ReplaceFile(local, content);
    } catch (const Abort &) {
        throw;
    } catch (const std::exception &error) {
        throw Error(QStringLiteral("Error Creando el Archivo de Datos. Verifique que el Directorio Exista y que el "
                                   "Nombre del Archivo este Correcto.\r\r")
                    + MessageOf(error));
    }
    // Set after the write has succeeded, since done() may delete the file named here. A declined
    // overwrite or a failed write leaves the earlier value.
    gStArchivoGenerado = path;
    return true;
}

// Gives the form kept in CAM_GENE, such as "COD_EMPL,NOM_EMPL", which LeerCampos splits again.
QString TFrmCrear::ListaCamposGenerados() const
{
    QStringList codes;
    for (const QString &code : KLCSele->Codigos())
        codes << Trim(code);
    return codes.join(u',');
}

// Gives the next number within a program: a maximum of 7 gives 8. With no rows MAX is null, which
// gives 1. The value is copied out before the dataset closes.
int TFrmCrear::MaximoForma(const QString &program)
{
    CdsTemporal->Close();
    CdsTemporal->SetCommandText(
        QStringLiteral(" SELECT MAX(RMT_CWOR) AS MAXIMO  FROM GN_CWORD  WHERE FOR_CWOR = :FORCWOR "));
    CdsTemporal->ParamByName(QStringLiteral("FORCWOR")).SetAsString(program);
    CdsTemporal->Open();
    const QVariant maximum = CdsTemporal->FieldAt(0).Value();
    CdsTemporal->Close();
    return HasValue(maximum) ? ToInteger(maximum) + 1 : 1;
}

void TFrmCrear::BitBtnGuardarClick()
{
    // Clears the choice after either answer. Disabling BitBtnGuardar matters beyond the screen:
    // done() deletes the generated file while that button is enabled.
    const auto fresh = [this] {
        KLCSele->clear();
        KLCSele->Codigos().clear();
        BitBtnCrearP->setEnabled(false);
        BitBtnGuardar->setEnabled(false);
    };
    if (ShowMessageBox(QStringLiteral("Desea Guardar Esta Definición de Combinación con Word?"),
                       MessageKind::Confirmation, MessageButton::Yes | MessageButton::No, QString(), this)
        != MessageButton::Yes) {
        fresh();
        return;
    }
    // An exception here skips the reset, so the selection stays and the user can correct the name
    // or the path and try again.
    GuardarReporte();
    fresh();
}

// Files and lengths are checked before the server is called or a record is added, so those
// refusals leave the catalogue untouched.
void TFrmCrear::GuardarReporte()
{
    const QString data = DataPath();
    const QString plantilla = TemplatePath();
    if (!QFileInfo::exists(LocalPath(data)))
        throw Error(QStringLiteral("Archivo de Datos no Existe o no ha sido Generado."));
    if (!QFileInfo::exists(LocalPath(plantilla)))
        throw Error(QStringLiteral("Archivo de Plantilla de Word no Existe o no ha sido Creado."));
    const QString codes = ListaCamposGenerados();
    // The limits are inclusive: a name of 50 characters passes, one of 51 does not.
    if (EdtNomRepo->text().size() > NameWidth)
        throw Error(QStringLiteral("El nombre de la combinación pasa de %1 caracteres.").arg(NameWidth));
    if (data.size() > PathWidth || plantilla.size() > PathWidth)
        throw Error(QStringLiteral("La ruta de un archivo pasa de %1 caracteres.").arg(PathWidth));
    // The commas count as well: 28 codes of eight characters need 28 * 8 + 27 = 251 and fit, while
    // 29 need 260 and are refused.
    if (codes.size() > CodesWidth)
        throw Error(QStringLiteral("La lista de campos pasa de %1 caracteres: elija menos campos.").arg(CodesWidth));
    // The time is asked of the server, so the record does not depend on the workstation's clock.
    const QVariant now = server->AppServer().Call(QStringLiteral("BuscarFechaServidor"));
    const int number = MaximoForma(gStNombProg);
    AbrirCatalogo();
    CdsCWord->Append();
    CdsCWord->FieldByName(QStringLiteral("ACT_USUA")).SetAsString(gStCodiUsua);
    CdsCWord->FieldByName(QStringLiteral("ACT_HORA")).SetAsDateTime(ToDateTime(now));
    CdsCWord->FieldByName(QStringLiteral("ACT_ESTA")).SetAsString(QStringLiteral("A"));
    CdsCWord->FieldByName(QStringLiteral("FOR_CWOR")).SetAsString(gStNombProg);
    CdsCWord->FieldByName(QStringLiteral("RMT_CWOR")).SetAsInteger(number);
    CdsCWord->FieldByName(QStringLiteral("NOM_CWOR")).SetAsString(EdtNomRepo->text());
    CdsCWord->FieldByName(QStringLiteral("RUT_PLAN")).SetAsString(plantilla);
    CdsCWord->FieldByName(QStringLiteral("RUT_DATA")).SetAsString(data);
    CdsCWord->FieldByName(QStringLiteral("CAM_GENE")).SetAsString(codes);
    try {
        CdsCWord->Post();
    } catch (...) {
        // A failed Post can leave the new record in editing; cancelling it lets the next attempt
        // start from a settled dataset. The exception then goes on to the caller.
        if (CdsCWord->Editing())
            CdsCWord->Cancel();
        throw;
    }
    // Reached only after Post has returned normally. CrearCombinacionWord hands this value to its
    // caller.
    gBoCreoReporte = true;
}

// Reads Word's path from Textos.ini, asking until there is one or the user cancels, then starts
// Word with the template. A ResourceError on starting is reported in a message and goes no
// further.
void TFrmCrear::AbrirAplicacionWord(const QString &templatePath)
{
    QString program = Profile(TextosIniPath()).ReadString(u"RUTA", u"WINWORD", QStringLiteral("Error"));
    while (program == u"Error") {
        ShowMessage(QStringLiteral("No Existe Ruta de Word. Por Favor Definirla."));
        TFrmArchivoWord locate(this);
        // Cancelling ends the attempt: asking again forever would leave no way out of the window.
        if (ShowModal(locate) != QDialog::Accepted)
            return;
        Profile textos(TextosIniPath());
        textos.WriteString(QStringLiteral("RUTA"), QStringLiteral("WINWORD"), locate.EdtRuta->text());
        // Read back from the file rather than taken from the dialog, so the question is repeated
        // if the value did not reach it.
        program = Profile(TextosIniPath()).ReadString(u"RUTA", u"WINWORD", QStringLiteral("Error"));
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    // The template is one argument, whatever blanks or signs its path holds.
    QStringList arguments;
    // An empty path starts Word without a document.
    if (!templatePath.isEmpty())
        arguments << LocalPath(templatePath);
    try {
        StartProgram(LocalPath(program), arguments);
    } catch (const ResourceError &) {
        // Qt stacks override cursors: this one is taken off while the message shows and put back
        // afterwards, so that the guard still has one to remove.
        QApplication::restoreOverrideCursor();
        ShowMessageBox(QStringLiteral("No Fue Posible Abrir la Aplicación Word\rPosiblemente No Existe en el Disco "
                                      "Duro o no Esta Configurado el Archivo Textos.Ini!!!"),
                       MessageKind::Information, unsigned(MessageButton::Ok), QString(), this);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
}

void TFrmCrear::SBFileDataClick()
{
    const QString folder = ChooseFolder(this, LocalPath(LblDireDatos->text()));
    // An empty answer keeps the folder already shown.
    if (!folder.isEmpty())
        LblDireDatos->setText(folder);
}

void TFrmCrear::SBFilePlantillaClick()
{
    const QString folder = ChooseFolder(this, LocalPath(LblDirePlantilla->text()));
    if (!folder.isEmpty())
        LblDirePlantilla->setText(folder);
}

// accept, reject and the window's close button all pass through here, which makes it the one place
// for clearing up. A data file written by this window is removed while its definition still waits
// to be saved; saving disables the button, and the file then stays for later use.
void TFrmCrear::done(int result)
{
    if (BitBtnGuardar->isEnabled() && !gStArchivoGenerado.isEmpty())
        QFile::remove(LocalPath(gStArchivoGenerado));
    QDialog::done(result);
}

// Takes codes off the front of the list, comma by comma, and appends to both results in step.
// "COD_EMPL,&3" gives those two codes, with the field's label and "Nombre Concepto" as titles. A
// field that the dataset lacks is left out of both lists, so they stay parallel.
void TFrmCrear::LeerCampos(const QString &list, QStringList &codes, QStringList &titles) const
{
    QString rest = list;
    while (!Trim(rest).isEmpty()) {
        const qsizetype comma = rest.indexOf(u',');
        const QString code = comma < 0 ? rest : rest.left(comma);
        // With no comma left the rest becomes empty, which ends the loop.
        rest = comma < 0 ? QString() : rest.mid(comma + 1);
        if (code.startsWith(u'&')) {
            bool ok = false;
            const int n = code.mid(1).toInt(&ok);
            // Calculated columns have no values in the data file; an unknown number gets no column.
            if (ok && n >= 1 && n <= 8) {
                codes << code;
                titles << FieldCalc[size_t(n)].DisplayName;
            }
        } else if (const TField *field = gQrPrinc != nullptr ? gQrPrinc->FindField(code) : nullptr) {
            codes << code;
            titles << field->DisplayLabel();
        }
    }
}

// Asks for the path of Word's program. Accepting goes through BitBtn1Click, which checks the path,
// while cancelling rejects at once. The dialog does not store the path: AbrirAplicacionWord reads
// EdtRuta and writes it to Textos.ini.
TFrmArchivoWord::TFrmArchivoWord(QWidget *owner) : QDialog(owner)
{
    setWindowTitle(QStringLiteral("Ruta de Acceso A WinWord"));
    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    EdtRuta = new QLineEdit(this);
    EdtRuta->setMinimumWidth(320);
    SpdBtnBuscar = new QToolButton(this);
    SpdBtnBuscar->setText(QStringLiteral("..."));
    SpdBtnBuscar->setToolTip(QStringLiteral("Buscar"));
    row->addWidget(EdtRuta, 1);
    row->addWidget(SpdBtnBuscar);
    layout->addLayout(row);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    BitBtn1 = new QPushButton(QStringLiteral("&Aceptar"), this);
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("&Cancelar"), this);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    layout->addLayout(buttons);
    connect(SpdBtnBuscar, &QToolButton::clicked, this, [this] { Guarded([this] { SpdBtnBuscarClick(); }); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { Guarded([this] { BitBtn1Click(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

TFrmArchivoWord::~TFrmArchivoWord() = default;

void TFrmArchivoWord::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Guarded([this] {
        // The folder is made here so that Textos.ini can be written into it once a path is
        // accepted.
        MakeFolder(LocalPath(QStringLiteral("C:\\Tavrin\\Version")));
        // With no path stored, the field proposes "winword.exe" instead of the "Error" mark that
        // AbrirAplicacionWord tests for.
        EdtRuta->setText(Profile(TextosIniPath()).ReadString(u"RUTA", u"WINWORD", QStringLiteral("winword.exe")));
    });
}

void TFrmArchivoWord::SpdBtnBuscarClick()
{
    TFileDialog dialog(this, QStringLiteral("Abrir"), QFileDialog::AcceptOpen,
                       QStringLiteral("Archivos Ejecutables|*.exe|Todos los Archivos|*.*"), QStringLiteral("exe"));
    const QString chosen = dialog.Run();
    if (!chosen.isEmpty())
        EdtRuta->setText(chosen);
}

void TFrmArchivoWord::BitBtn1Click()
{
    // A folder or a missing file is refused. The exception leaves before accept is reached, so the
    // dialog stays open for another try.
    if (!QFileInfo(LocalPath(EdtRuta->text())).isFile())
        throw Error(QStringLiteral("La ruta seleccionada no es válida.\rRevise por favor."));
    accept();
}

} // namespace tavrin

using namespace tavrin;

// Runs the window for one program and reports through created whether a definition was saved. The
// members are set first because the loading calls read them: AsignarSQL and CargarCampos use
// gQrPrinc, CargarCampos also gBoUsuaAudi, and AbrirCatalogo gStNombProg.
void CrearCombinacionWord(QWidget *window, TRemoteServer *server, int16_t, TavrinWideString program,
                          TavrinWideString user, TavrinWideString, TavrinWideString form, TavrinWideString title,
                          QStringList *, bool auditUser, SClientDataSet *dataSet, bool *created)
{
    // Set before the window is built, so that an exception on the way leaves the caller with
    // false. A null pointer means that the caller does not want the answer.
    if (created != nullptr)
        *created = false;
    TFrmCrear window_(window);
    window_.Bind(server);
    window_.gStCodiUsua = FromWide(user);
    window_.gStNombProg = FromWide(program);
    window_.gBoUsuaAudi = auditUser;
    window_.gStForma = FromWide(form);
    window_.gQrPrinc = dataSet;
    window_.gBoCreoReporte = false;
    window_.CargarCamposCalculados();
    window_.AsignarSQL();
    window_.CargarCampos();
    window_.setWindowTitle(QStringLiteral("Tavrin - ") + FromWide(title));
    // The catalogue is opened before the window shows, so that a failure reaches the caller.
    window_.AbrirCatalogo();
    ShowModal(window_);
    if (created != nullptr)
        *created = window_.gBoCreoReporte;
}

// Runs a saved definition through a window that is not shown. An unknown number ends quietly,
// while a missing template or data file is an error, even though the data file is about to be
// written again.
void AbrirCombinacionWord(QWidget *window, TRemoteServer *server, int16_t, TavrinWideString program, TavrinWideString,
                          TavrinWideString, TavrinWideString form, int32_t number, QStringList *,
                          SClientDataSet *dataSet)
{
    TFrmCrear hidden(window);
    hidden.Bind(server);
    hidden.gStForma = FromWide(form);
    hidden.gQrPrinc = dataSet;
    hidden.gStNombProg = FromWide(program);
    hidden.AbrirCatalogo();
    if (!hidden.CdsCWord->Locate(QStringLiteral("RMT_CWOR"), number))
        return;
    // The paths here and the field list below come from the record where Locate stopped, so
    // nothing may move or reopen CdsCWord in between.
    const QString plantilla = hidden.CdsCWord->FieldByName(QStringLiteral("RUT_PLAN")).AsString();
    const QString data = hidden.CdsCWord->FieldByName(QStringLiteral("RUT_DATA")).AsString();
    if (!QFileInfo::exists(LocalPath(plantilla)))
        throw Error(QStringLiteral("Archivo de Plantilla de Word ") + plantilla + QStringLiteral(" no Encontrato."));
    if (!QFileInfo::exists(LocalPath(data)))
        throw Error(QStringLiteral("Archivo de Datos para Combinación ") + data + QStringLiteral(" no Encontrato."));
    hidden.AsignarSQL();
    // Has to come before LeerCampos, which takes the titles of "&" codes from this table.
    hidden.CargarCamposCalculados();
    QStringList codes;
    QStringList titles;
    hidden.LeerCampos(hidden.CdsCWord->FieldByName(QStringLiteral("CAM_GENE")).AsString(), codes, titles);
    // The file exists at this point, so the user is asked about overwriting it. After a No, Word
    // still opens, with the data file as it was.
    hidden.GenerarArchivoPlano(data, codes, titles);
    hidden.AbrirAplicacionWord(plantilla);
}
