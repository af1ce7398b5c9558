/*
 * Runs the analytics dialog, from choosing fields of a data set to showing the cube as grid and
 * chart and keeping it in the catalogue. UseData fills the field list, the user builds rows,
 * columns and measures from it, and GenerarGrafica copies these into shown_, from which Recompute
 * makes the one pivot that both views share. A stored cube is a GN_DGRAF row plus two files,
 * written by SalvarDinamico and joined again by AbrirDinamico. Bind and gStNombProg must be set
 * before any catalogue step, since the statements run on that connection and select by that name.
 */
#include "documents/cubes/UGraficaBpl.h"

#include "components/lists/KsCodigos.h"
#include "platform/core/Paths.h"
#include "platform/core/Text.h"
#include "platform/core/Value.h"
#include "platform/cube/CubeChart.h"
#include "platform/cube/SliceGrid.h"
#include "platform/widgets/FileDialog.h"
#include "platform/widgets/MessageBox.h"

#include <QComboBox>
#include <QCursor>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavrin {

namespace {

// Greatest length of the catalogue's name, field list and function list, each on its own.
// SalvarDinamico checks all three before it writes anything, and Actualizar checks the name again.
constexpr int TextWidth = 50;
// Greatest length of the stored path, checked when a cube is saved and when its path is edited.
constexpr int PathWidth = 150;

const QString CubeFilter = QStringLiteral("Ficheros de Cubos (*.mdc)|*.mdc");

// What the dialog needs to know of one aggregate. The menu, the stored text and the captions all
// take it from here, so a new aggregate needs one row in the table below.
struct FunctionRow {
    const char *menu;
    // Stored in FUN_DGRA with its point and compared whole by ParseStoredCube; changing one makes
    // the cubes already stored with it fail to open.
    const char *prefix;
    Aggregate function;
    // Ends in a space because the field's own caption is put straight after it, as in "Sumar
    // Salario".
    const char *caption;
    // True where AddMeasure refuses a field that is not numeric. Counting takes a field of any
    // type.
    bool numeric;
};

const FunctionRow Functions[] = {
    {"Sumar", "SUM.", Aggregate::Sum, "Sumar ", true},
    {"Contar", "COUNT.", Aggregate::Count, "Contar ", false},
    {"Promedio", "AVG.", Aggregate::Average, "Promediar ", true},
    {"Mínimo", "MIN.", Aggregate::Min, "Valor Mínimo ", true},
    {"Máximo", "MAX.", Aggregate::Max, "Valor Máximo ", true},
};

// Gives the first row, the sum, for a function that the table lacks. The reference is to the
// static table, so it never expires.
const FunctionRow &RowOf(Aggregate function)
{
    for (const FunctionRow &row : Functions) {
        if (row.function == function)
            return row;
    }
    return Functions[0];
}

/// The screen's fields that a cube may use: its data fields, visible, without the company, the audit columns, the
/// contract counter, attachments and the screen's own helper fields.
bool Offered(const TField &field)
{
    // The name is raised to upper case before the lookup, so names added to the excluded list must
    // be in upper case as well.
    const QString name = field.FieldName().toUpper();
    static const QStringList excluded = {QStringLiteral("COD_EMPR"), QStringLiteral("ACT_ESTA"),
                                         QStringLiteral("ACT_USUA"), QStringLiteral("ACT_HORA"),
                                         QStringLiteral("CAS_CONT"), QStringLiteral("ADJ_GUID")};
    // All the conditions must hold. The "Dtf" test matches anywhere in the name and in any case,
    // so a field named "xdtfCodigo" is left out too.
    return field.Kind() == FieldKind::Data && field.Visible() && !excluded.contains(name)
           && !field.FieldName().contains(QStringLiteral("Dtf"), Qt::CaseInsensitive)
           && !IsBinaryType(field.DataType());
}

// In a dialog Qt makes push buttons auto-default, and Enter in a text box would then press one of
// them. Turning that off keeps Enter in the name box from starting an action.
QPushButton *Button(QWidget *parent, const QString &text)
{
    auto *button = new QPushButton(text, parent);
    button->setAutoDefault(false);
    return button;
}

// One item at a time, because the handlers act on a single row.
TKsListCodigo *List(QWidget *parent)
{
    auto *list = new TKsListCodigo(parent);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

// Keeps the rule that all the list code relies on: the code at position i of Codigos() belongs to
// the item at row i. Items must be added and removed through these helpers, or a row would name
// another field.
void Append(TKsListCodigo &list, const QString &text, const QString &code)
{
    list.addItem(text);
    list.Codigos().append(code);
}

// An index of -1, which currentRow gives when there is no current item, does nothing.
void RemoveAt(TKsListCodigo &list, int index)
{
    if (index < 0 || index >= list.count())
        return;
    // takeItem hands the item over to the caller, so it must be deleted here.
    delete list.takeItem(index);
    list.Codigos().removeAt(index);
}

// Both halves are emptied together; codes left behind would shift against the items added next.
void Clear(TKsListCodigo &list)
{
    list.clear();
    list.Codigos().clear();
}

// Any message that contains "empty", in whatever case, is replaced by the text about too little
// data; other messages pass unchanged.
QString ProblemMessage(const std::exception &error)
{
    const QString message = MessageOf(error);
    return message.toUpper().contains(u"EMPTY") ? QStringLiteral("Conjunto de Datos es muy pequeño para Generar "
                                                                 "Grafica!!!")
                                                : message;
}

} // namespace

// Reads the two texts that SalvarDinamico stores. "a, b;c" gives rows A and B and column C, "A,B;"
// gives two rows and no columns, and a text without a semicolon is all rows. Empty parts are
// skipped, so "A,,B" gives A and B. A measure without a point or with an unknown prefix throws, so
// no cube is opened with a measure missing.
StoredCube ParseStoredCube(const QString &fields, const QString &functions)
{
    StoredCube cube;
    const QString trimmed = Trim(fields);
    const qsizetype semicolon = trimmed.indexOf(u';');
    const auto codes = [](const QString &list) {
        QStringList out;
        for (const QString &code : list.split(u',', Qt::SkipEmptyParts))
            out << Trim(code).toUpper();
        return out;
    };
    cube.rows = codes(semicolon < 0 ? trimmed : trimmed.left(semicolon));
    if (semicolon >= 0)
        cube.columns = codes(trimmed.mid(semicolon + 1));
    for (const QString &code : Trim(functions).split(u',', Qt::SkipEmptyParts)) {
        const QString measure = Trim(code);
        const qsizetype point = measure.indexOf(u'.');
        if (point < 0)
            throw Error(QStringLiteral("La operación %1 no tiene función.").arg(measure));
        // The point stays in the prefix, as in the table: "sum.salario" splits into "SUM." and
        // "SALARIO".
        const QString prefix = measure.left(point + 1).toUpper();
        const FunctionRow *row = nullptr;
        for (const FunctionRow &candidate : Functions) {
            if (prefix == QLatin1String(candidate.prefix))
                row = &candidate;
        }
        if (row == nullptr)
            throw Error(QStringLiteral("La operación %1 no es conocida.").arg(measure));
        // The field is everything after the first point, whatever its length.
        cube.measures.emplace_back(row->function, measure.mid(point + 1).toUpper());
    }
    return cube;
}

// Names the layout file that sits beside a cube file: "cubos/ventas.mdc" gives "cubos/ventas.mds".
// A point counts as the start of an extension only after the last slash of either kind, so
// "datos.v1/ventas" gives "datos.v1/ventas.mds" and the folder name is not cut.
QString SliceFileOf(const QString &cubeFile)
{
    const qsizetype dot = cubeFile.lastIndexOf(u'.');
    const qsizetype slash = std::max(cubeFile.lastIndexOf(u'/'), cubeFile.lastIndexOf(u'\\'));
    return (dot > slash ? cubeFile.left(dot) : cubeFile) + QStringLiteral(".mds");
}

// Builds all five pages, whichever task the form is opened for. The other methods can therefore
// fill lists and boxes on pages that are not shown, as AbrirDinamico does with the row and column
// lists.
TFrmGraficaBpl::TFrmGraficaBpl(QWidget *owner) : QDialog(owner)
{
    setWindowTitle(QStringLiteral("Tavrin - Analítica"));
    // Each data set is a child of the form and is destroyed with it. No connection is set here;
    // Bind does that later.
    const auto dataSet = [this](const char *name, const char *provider, const char *sql) {
        auto *data = new SClientDataSet(this, DataSetEdition::Library());
        data->setObjectName(QString::fromLatin1(name));
        data->SetProviderName(QString::fromLatin1(provider));
        if (sql != nullptr)
            data->SetCommandText(QString::fromLatin1(sql));
        return data;
    };
    CdsGnDgraf = dataSet("CdsGnDgraf", "DtsPGnDgraf", "SELECT * FROM GN_DGRAF WHERE FOR_DGRA = :FORDGRA");
    CdsGnDdgra = dataSet("CdsGnDdgra", "DtsPGnDdgra",
                         "SELECT * FROM GN_DDGRA WHERE FOR_DGRA = :FORDGRA AND RMT_DGRA = :RMTDGRA");
    // These two start without a statement, so every use must set one before it opens or executes
    // them. CdsTemporal is shared by the short catalogue statements, while CdsLocal keeps the rows
    // of AbrirSQL open for the cube.
    CdsTemporal = dataSet("CdsTemporal", "DtsPTemporal", nullptr);
    CdsLocal = dataSet("CdsLocal", "DtsPTemporal", nullptr);

    auto *layout = new QVBoxLayout(this);
    auto *heading = new QLabel(QStringLiteral("TAVRIN HCM Analítica"), this);
    heading->setStyleSheet(QStringLiteral("font-size: 16pt; font-weight: bold; color: #1f4e8c;"));
    layout->addWidget(heading);
    PageControl = new QTabWidget(this);
    layout->addWidget(PageControl, 1);

    // The pages are made without a parent; addTab gives them one, and the tab widget then owns
    // them.
    TbSDatos = new QWidget;
    auto *datosPage = new QVBoxLayout(TbSDatos);
    auto *datos = new QHBoxLayout;
    datosPage->addLayout(datos, 1);
    auto *available = new QVBoxLayout;
    LblRegistros = new QLabel(TbSDatos);
    available->addWidget(LblRegistros);
    auto *availableLabel = new QLabel(QStringLiteral("Lista de Campos Disponibles"), TbSDatos);
    available->addWidget(availableLabel);
    LstCampos = List(TbSDatos);
    availableLabel->setBuddy(LstCampos);
    available->addWidget(LstCampos, 1);
    datos->addLayout(available, 1);
    // Builds one box with a list and two buttons. The list and buttons are taken as references to
    // pointers, so the call itself sets the form's members.
    const auto side = [&](const QString &caption, TKsListCodigo *&list, QPushButton *&add, QPushButton *&remove) {
        auto *box = new QGroupBox(caption, TbSDatos);
        auto *inner = new QVBoxLayout(box);
        list = List(box);
        inner->addWidget(list, 1);
        auto *buttons = new QHBoxLayout;
        add = Button(box, QStringLiteral("Agregar"));
        remove = Button(box, QStringLiteral("Quitar"));
        buttons->addWidget(add);
        buttons->addWidget(remove);
        inner->addLayout(buttons);
        datos->addWidget(box, 1);
    };
    side(QStringLiteral("Filtros Fila"), LstFilas, BtnFilaAgregar, BtnFilaQuitar);
    side(QStringLiteral("Filtros Columna"), LstColumnas, BtnColumnaAgregar, BtnColumnaQuitar);
    side(QStringLiteral("Operaciones"), LstOperaciones, BtnFuncion, BtnOperacionQuitar);
    // The add button of this box opens the function menu, so its text is replaced after the shared
    // builder has named it.
    BtnFuncion->setText(QStringLiteral("Función"));
    PopFunciones = new QMenu(this);
    for (const FunctionRow &row : Functions) {
        // Copied so that each menu entry keeps its own function after the loop and the constructor
        // have ended.
        const Aggregate function = row.function;
        PopFunciones->addAction(QString::fromUtf8(row.menu), this,
                                [this, function] { Guarded([&] { AddMeasure(function); }); });
    }
    auto *generate = new QHBoxLayout;
    generate->addStretch();
    BtnGenerar = Button(TbSDatos, QStringLiteral("Generar Grafica"));
    generate->addWidget(BtnGenerar);
    datosPage->addLayout(generate);
    PageControl->addTab(TbSDatos, QStringLiteral("Selección de Datos"));

    TbSGrafica = new QWidget;
    auto *grafica = new QVBoxLayout(TbSGrafica);
    auto *kind = new QHBoxLayout;
    kind->addWidget(new QLabel(QStringLiteral("Tipo de gráfica:"), TbSGrafica));
    CmbTipoGrafica = new QComboBox(TbSGrafica);
    CmbTipoGrafica->addItems({QStringLiteral("Barras"), QStringLiteral("Líneas"), QStringLiteral("Torta")});
    kind->addWidget(CmbTipoGrafica);
    kind->addStretch();
    grafica->addLayout(kind);
    Grafica = new TCubeChart(TbSGrafica);
    // Nothing is computed yet; Recompute turns the chart on once it has a pivot to show.
    Grafica->SetActive(false);
    grafica->addWidget(Grafica, 1);
    auto *imageBox = new QGroupBox(QStringLiteral("Exportar Gráfico a Imagen"), TbSGrafica);
    auto *image = new QHBoxLayout(imageBox);
    BtnImagen = Button(imageBox, QStringLiteral("Guardar Imagen"));
    EdtImagen = new QLineEdit(imageBox);
    EdtImagen->setReadOnly(true);
    image->addWidget(BtnImagen);
    image->addWidget(EdtImagen, 1);
    grafica->addWidget(imageBox);
    PageControl->addTab(TbSGrafica, QStringLiteral("Grafica"));

    TbsAnalisis = new QWidget;
    auto *analisis = new QVBoxLayout(TbsAnalisis);
    auto *toolbar = new QHBoxLayout;
    BtnCsv = Button(TbsAnalisis, QStringLiteral("Exportar CSV"));
    BtnOds = Button(TbsAnalisis, QStringLiteral("Exportar ODS"));
    BtnXls = Button(TbsAnalisis, QStringLiteral("Exportar XLS"));
    for (QPushButton *button : {BtnCsv, BtnOds, BtnXls})
        toolbar->addWidget(button);
    toolbar->addStretch();
    analisis->addLayout(toolbar);
    Grilla = new TSliceGrid(TbsAnalisis);
    analisis->addWidget(Grilla, 1);
    auto *saveBox = new QGroupBox(QStringLiteral("Guardar Cubo Dinámico"), TbsAnalisis);
    auto *save = new QHBoxLayout(saveBox);
    auto *nameLabel = new QLabel(QStringLiteral("&Nombre:"), saveBox);
    save->addWidget(nameLabel);
    EdtTitulo = new QLineEdit(saveBox);
    nameLabel->setBuddy(EdtTitulo);
    // Stops the typing at the catalogue width. SalvarDinamico still checks the length, which also
    // covers a text set from code.
    EdtTitulo->setMaxLength(TextWidth);
    SpdBttnSalvarDinamico = Button(saveBox, QStringLiteral("Guardar"));
    save->addWidget(EdtTitulo, 1);
    save->addWidget(SpdBttnSalvarDinamico);
    analisis->addWidget(saveBox);
    PageControl->addTab(TbsAnalisis, QStringLiteral("Análisis de Resultados"));

    TbSEliminar = new QWidget;
    auto *eliminar = new QVBoxLayout(TbSEliminar);
    eliminar->addWidget(new QLabel(QStringLiteral("Seleccione Graficas Dinamicas "), TbSEliminar));
    LstEliminar = List(TbSEliminar);
    eliminar->addWidget(LstEliminar, 1);
    auto *deleteButtons = new QHBoxLayout;
    deleteButtons->addStretch();
    BtnEliminar = Button(TbSEliminar, QStringLiteral("Eliminar"));
    BtnCancelar = Button(TbSEliminar, QStringLiteral("Cancelar"));
    deleteButtons->addWidget(BtnEliminar);
    deleteButtons->addWidget(BtnCancelar);
    eliminar->addLayout(deleteButtons);
    PageControl->addTab(TbSEliminar, QStringLiteral("Eliminar Graficas"));

    TbSEditar = new QWidget;
    auto *editar = new QGridLayout(TbSEditar);
    LstEditar = List(TbSEditar);
    editar->addWidget(LstEditar, 0, 0, 1, 3);
    auto *nombre = new QLabel(QStringLiteral("Nombre Grafica Dinamica"), TbSEditar);
    editar->addWidget(nombre, 1, 0);
    EdtNombre = new QLineEdit(TbSEditar);
    nombre->setBuddy(EdtNombre);
    editar->addWidget(EdtNombre, 1, 1, 1, 2);
    auto *ruta = new QLabel(QStringLiteral("Path Grafica Dinamica"), TbSEditar);
    editar->addWidget(ruta, 2, 0);
    EdtPath = new QLineEdit(TbSEditar);
    ruta->setBuddy(EdtPath);
    editar->addWidget(EdtPath, 2, 1);
    BtnBuscar = new QToolButton(TbSEditar);
    BtnBuscar->setText(QStringLiteral("..."));
    BtnBuscar->setToolTip(QStringLiteral("Buscar archivo"));
    editar->addWidget(BtnBuscar, 2, 2);
    BtnActualizar = Button(TbSEditar, QStringLiteral("Actualizar"));
    editar->addWidget(BtnActualizar, 3, 2);
    PageControl->addTab(TbSEditar, QStringLiteral("Editar Graficas Dinamicas"));

    // Wraps a step for use as a slot. The step is captured by value because the slot outlives this
    // constructor, and it runs inside Guarded because Qt does not support exceptions that leave a
    // slot.
    const auto guarded = [](auto step) { return [step] { Guarded(step); }; };
    connect(BtnFilaAgregar, &QPushButton::clicked, this, guarded([this] { AddDimension(true); }));
    connect(BtnFilaQuitar, &QPushButton::clicked, this, guarded([this] { RemoveDimension(true); }));
    connect(BtnColumnaAgregar, &QPushButton::clicked, this, guarded([this] { AddDimension(false); }));
    connect(BtnColumnaQuitar, &QPushButton::clicked, this, guarded([this] { RemoveDimension(false); }));
    connect(BtnFuncion, &QPushButton::clicked, this, [this] { PopFunciones->popup(QCursor::pos()); });
    connect(BtnOperacionQuitar, &QPushButton::clicked, this, guarded([this] { RemoveMeasure(); }));
    connect(BtnGenerar, &QPushButton::clicked, this, guarded([this] { GenerarGrafica(); }));
    // The entries of the box must stay in the order of SliceLayout::Chart, since the index is cast
    // to it here and AbrirDinamico casts it back. The clamp turns -1, the index of a box with no
    // choice, into 0.
    connect(CmbTipoGrafica, &QComboBox::currentIndexChanged, this,
            [this](int index) { Guarded([&] { Grafica->SetKind(SliceLayout::Chart(std::clamp(index, 0, 2))); }); });
    connect(BtnImagen, &QPushButton::clicked, this, guarded([this] { ExportarImagen(); }));
    connect(BtnCsv, &QPushButton::clicked, this, guarded([this] { ExportGrid(QStringLiteral("csv")); }));
    connect(BtnOds, &QPushButton::clicked, this, guarded([this] { ExportGrid(QStringLiteral("ods")); }));
    connect(BtnXls, &QPushButton::clicked, this, guarded([this] { ExportGrid(QStringLiteral("xls")); }));
    connect(SpdBttnSalvarDinamico, &QPushButton::clicked, this, guarded([this] { SalvarDinamico(); }));
    connect(BtnEliminar, &QPushButton::clicked, this, guarded([this] { Eliminar(); }));
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // Chosen with the keys or the mouse alike.
    connect(LstEditar, &QListWidget::itemSelectionChanged, this, guarded([this] {
                // The chosen item, not the current one: a key moves the selection before the current row.
                const QList<QListWidgetItem *> chosen = LstEditar->selectedItems();
                // With no selection, or a number that the catalogue rows lack, the two boxes keep
                // their text. Locate works on the rows that LeerCatalogo left open in CdsGnDgraf.
                const int index = chosen.isEmpty() ? -1 : LstEditar->row(chosen.front());
                if (index < 0
                    || !CdsGnDgraf->Locate(QStringLiteral("RMT_DGRA"), LstEditar->Codigos().value(index).toInt()))
                    return;
                EdtNombre->setText(CdsGnDgraf->FieldByName(QStringLiteral("NOM_DGRA")).AsString());
                EdtPath->setText(CdsGnDgraf->FieldByName(QStringLiteral("RUT_DGRA")).AsString());
            }));
    connect(BtnBuscar, &QToolButton::clicked, this, guarded([this] {
                TFileDialog dialog(this, QStringLiteral("Archivo del cubo"), QFileDialog::AcceptSave, CubeFilter,
                                   QStringLiteral("mdc"));
                // Starts in the folder of the path now in the box. The chosen path only goes into
                // the box; the catalogue changes when Actualizar runs.
                dialog.setDirectory(QFileInfo(LocalPath(EdtPath->text())).absolutePath());
                const QString chosen = dialog.Run();
                if (!chosen.isEmpty())
                    EdtPath->setText(chosen);
            }));
    connect(BtnActualizar, &QPushButton::clicked, this, guarded([this] { Actualizar(); }));
    resize(1055, 662);
}

TFrmGraficaBpl::~TFrmGraficaBpl() = default;

// Has to run before any step that opens or executes one of the four data sets. The connection is
// kept as a plain pointer and is not owned.
void TFrmGraficaBpl::Bind(TRemoteServer *server)
{
    server_ = server;
    for (SClientDataSet *data : {CdsGnDgraf, CdsGnDdgra, CdsTemporal, CdsLocal})
        data->SetRemoteServer(server);
}

// Takes every page out and puts back the requested ones in the order of the argument. removeTab
// does not delete the page, so its widgets and their contents survive and it can be added again.
void TFrmGraficaBpl::ShowTabs(const QList<QWidget *> &tabs)
{
    for (QWidget *tab : {TbSDatos, TbSGrafica, TbsAnalisis, TbSEliminar, TbSEditar}) {
        const int index = PageControl->indexOf(tab);
        if (index >= 0)
            PageControl->removeTab(index);
    }
    for (QWidget *tab : tabs) {
        // Captions and pages are matched by position, so both arrays must keep the same order. The
        // texts are needed again because a removed tab loses its caption.
        const QString captions[] = {QStringLiteral("Selección de Datos"), QStringLiteral("Grafica"),
                                    QStringLiteral("Análisis de Resultados"), QStringLiteral("Eliminar Graficas"),
                                    QStringLiteral("Editar Graficas Dinamicas")};
        const QWidget *all[] = {TbSDatos, TbSGrafica, TbsAnalisis, TbSEliminar, TbSEditar};
        for (int i = 0; i < 5; ++i) {
            if (all[i] == tab)
                PageControl->addTab(tab, captions[i]);
        }
    }
}

// Makes the data set the source of the field list and of the next Recompute. It is borrowed and
// must outlive the form's use of it. Passing null empties the list and leaves Recompute with
// nothing to do.
void TFrmGraficaBpl::UseData(TDataSet *data)
{
    data_ = data;
    Clear(*LstCampos);
    if (data == nullptr)
        return;
    LblRegistros->setText(QStringLiteral("Registros Seleccionados: %1").arg(data->RecordCount()));
    for (const TField *field : data->Fields()) {
        // Codes are kept in upper case, which the lookups in CaptionOf and the stored texts rely
        // on.
        if (Offered(*field))
            Append(*LstCampos, field->DisplayLabel(), field->FieldName().toUpper());
    }
    // Only a client data set has a statement to remember; with another kind gStSQL keeps its
    // earlier value.
    if (auto *client = qobject_cast<TClientDataSet *>(data))
        gStSQL = client->CommandText();
}

// Also serves as the check that a field is still offered: AbrirDinamico calls it for each stored
// field and relies on the throw. The code may come in any case, since it is raised before the
// search.
QString TFrmGraficaBpl::CaptionOf(const QString &code) const
{
    const qsizetype index = LstCampos->Codigos().indexOf(code.toUpper());
    if (index < 0)
        throw Error(QStringLiteral("El campo %1 ya no está entre los datos de la pantalla.").arg(code));
    return LstCampos->item(int(index))->text();
}

// A missing data set or field counts as not numeric. Only the three types below pass, so a date
// cannot be averaged or given a minimum.
bool TFrmGraficaBpl::IsNumeric(const QString &code) const
{
    const TField *field = data_ != nullptr ? data_->FindField(code) : nullptr;
    if (field == nullptr)
        return false;
    const FieldType type = field->DataType();
    return type == FieldType::SmallInt || type == FieldType::Integer || type == FieldType::Float;
}

// Puts the current field on the row side or the column side.
void TFrmGraficaBpl::AddDimension(bool rows)
{
    const int index = LstCampos->currentRow();
    if (index < 0)
        return;
    const QString code = LstCampos->Codigos().value(index);
    // A field may stand on one side only and once; a second attempt, on either side, is ignored
    // without a message.
    if (LstFilas->Codigos().contains(code) || LstColumnas->Codigos().contains(code))
        return;
    Append(rows ? *LstFilas : *LstColumnas, LstCampos->item(index)->text(), code);
}

void TFrmGraficaBpl::RemoveDimension(bool rows)
{
    TKsListCodigo &list = rows ? *LstFilas : *LstColumnas;
    RemoveAt(list, list.currentRow());
}

// Adds the current field under one function and records it both in gDcMedidas and in the list,
// under the same code.
void TFrmGraficaBpl::AddMeasure(Aggregate function)
{
    const int index = LstCampos->currentRow();
    if (index < 0)
        return;
    const FunctionRow &row = RowOf(function);
    const QString field = LstCampos->Codigos().value(index);
    // The code joins prefix and field, as in "SUM.SALARIO". It is the map key and also the form in
    // which the measure is stored, so one field can be used under several functions but only once
    // under each.
    const QString code = QString::fromLatin1(row.prefix) + field;
    if (gDcMedidas.count(code) != 0)
        return;
    // Checked before the map and the list are touched, so a refused field leaves both unchanged.
    if (row.numeric && !IsNumeric(field))
        throw Error(QStringLiteral("Tipo de Dato No Permite Usar esta Función!!"));
    const QString caption = LstCampos->item(index)->text();
    gDcMedidas[code] = {field, caption, function};
    Append(*LstOperaciones, QString::fromUtf8(row.caption) + caption, code);
}

void TFrmGraficaBpl::RemoveMeasure()
{
    const int index = LstOperaciones->currentRow();
    if (index < 0)
        return;
    // The map entry goes first: its key is read from the list, and once the row is removed the
    // same index would name the next measure.
    gDcMedidas.erase(LstOperaciones->Codigos().value(index));
    RemoveAt(*LstOperaciones, index);
}

// Takes the cube from the three lists as they are now. Their order is kept, so the order in which
// the fields were added is the order in the cube.
CubeDefinition TFrmGraficaBpl::Definition() const
{
    CubeDefinition definition;
    definition.rows = LstFilas->Codigos();
    definition.columns = LstColumnas->Codigos();
    for (int i = 0; i < LstFilas->count(); ++i)
        definition.captions[LstFilas->Codigos().value(i)] = LstFilas->item(i)->text();
    for (int i = 0; i < LstColumnas->count(); ++i)
        definition.captions[LstColumnas->Codigos().value(i)] = LstColumnas->item(i)->text();
    for (int i = 0; i < LstOperaciones->count(); ++i) {
        // The list gives the order and the caption, the map gives the field and the function.
        const auto found = gDcMedidas.find(LstOperaciones->Codigos().value(i));
        if (found != gDcMedidas.end())
            definition.measures.push_back(
                {found->second.NOM_CAMP, found->second.COD_FUNC, LstOperaciones->item(i)->text()});
    }
    return definition;
}

// Computes the cube from data_ and shown_, so both must be set before the call. Without a data set
// the views stay as they were.
void TFrmGraficaBpl::Recompute()
{
    if (data_ == nullptr)
        return;
    // Grid and chart hold the same read-only pivot, so they cannot show different figures.
    pivot_ = std::make_shared<const PivotTable>(*data_, shown_);
    Grilla->Show(pivot_);
    Grafica->Show(pivot_);
    Grafica->SetActive(true);
}

// Copies the lists into shown_. Later changes to the lists do not reach the views, or a saved
// cube, until this runs again.
void TFrmGraficaBpl::GenerarGrafica()
{
    shown_ = Definition();
    Recompute();
    PageControl->setCurrentWidget(TbSGrafica);
}

// Stores the cube last computed, shown_, and not the present state of the lists. The order is:
// check the texts, ask for the path, write the two files, find a number, then post the two
// catalogue rows.
void TFrmGraficaBpl::SalvarDinamico()
{
    const QString name = EdtTitulo->text();
    if (Trim(name).isEmpty())
        throw Error(QStringLiteral("No Existe Nombre Para Forma Dinamica!!"));
    // No cube has been computed yet, so there is nothing to store.
    if (!pivot_)
        return;
    QStringList measures;
    for (const CubeMeasure &measure : shown_.measures)
        measures << QString::fromLatin1(RowOf(measure.function).prefix) + measure.field;
    // The format that ParseStoredCube reads: rows A and B with column C give "A,B;C". The
    // semicolon is written even when a side is empty, so "A,B;" keeps its rows apart from its
    // missing columns.
    const QString fields = shown_.rows.join(u',') + u';' + shown_.columns.join(u',');
    const QString functions = measures.join(u',');
    // Longer texts do not fit their catalogue columns; cutting them would store another cube.
    if (name.size() > TextWidth)
        throw Error(QStringLiteral("El nombre del cubo pasa de %1 caracteres.").arg(TextWidth));
    // The limit covers the separators too. Five codes of eight letters split over both sides take
    // 5 * 8 + 4 = 44 characters and fit; six take 53 and are refused.
    if (fields.size() > TextWidth)
        throw Error(
            QStringLiteral("Los campos de filas y columnas pasan de %1 caracteres: elija menos.").arg(TextWidth));
    // With eight-letter fields, three sums take 3 * 12 + 2 = 38 characters and fit; a fourth makes
    // 51 and is refused.
    if (functions.size() > TextWidth)
        throw Error(QStringLiteral("Las operaciones pasan de %1 caracteres: elija menos.").arg(TextWidth));
    TFileDialog dialog(this, QStringLiteral("Guardar Cubo"), QFileDialog::AcceptSave, CubeFilter,
                       QStringLiteral("mdc"));
    dialog.selectFile(QStringLiteral("Grafica"));
    const QString path = dialog.Run();
    if (path.isEmpty())
        return;
    if (path.size() > PathWidth)
        throw Error(QStringLiteral("La ruta del cubo pasa de %1 caracteres.").arg(PathWidth));

    // The files first: a catalogue row never names a cube that was not written.
    SaveCubeFile(path, shown_);
    // The chart type is the one on screen at this moment, which may have been changed since the
    // cube was generated.
    SaveSliceFile(SliceFileOf(path), {Grafica->ChartKind(), shown_});

    CdsTemporal->Close();
    CdsTemporal->SetCommandText(
        QStringLiteral("SELECT MAX(RMT_DGRA) AS MAXIMO FROM GN_DGRAF WHERE FOR_DGRA = :FORDGRA"));
    CdsTemporal->ParamByName(QStringLiteral("FORDGRA")).SetAsString(gStNombProg);
    CdsTemporal->Open();
    const QVariant maximum = CdsTemporal->FieldAt(0).Value();
    CdsTemporal->Close();
    // Numbers run separately for each program. MAX over no rows is null, so the first cube gets 1;
    // with 7 as the highest number the new one gets 8.
    const int number = HasValue(maximum) ? ToInteger(maximum) + 1 : 1;
    // Read once, so that both catalogue rows carry the same time.
    const DateTime now = DateTime::Now();

    CdsGnDgraf->Close();
    CdsGnDgraf->ParamByName(QStringLiteral("FORDGRA")).SetAsString(gStNombProg);
    CdsGnDgraf->Open();
    CdsGnDgraf->Append();
    CdsGnDgraf->FieldByName(QStringLiteral("ACT_USUA")).SetAsString(gStCodiUsua);
    CdsGnDgraf->FieldByName(QStringLiteral("ACT_HORA")).SetAsDateTime(now);
    CdsGnDgraf->FieldByName(QStringLiteral("ACT_ESTA")).SetAsString(QStringLiteral("A"));
    CdsGnDgraf->FieldByName(QStringLiteral("FOR_DGRA")).SetAsString(gStNombProg);
    CdsGnDgraf->FieldByName(QStringLiteral("RMT_DGRA")).SetAsInteger(number);
    CdsGnDgraf->FieldByName(QStringLiteral("NOM_DGRA")).SetAsString(name);
    CdsGnDgraf->FieldByName(QStringLiteral("CAM_DGRA")).SetAsString(fields);
    CdsGnDgraf->FieldByName(QStringLiteral("FUN_DGRA")).SetAsString(functions);
    CdsGnDgraf->FieldByName(QStringLiteral("RUT_DGRA")).SetAsString(path);
    try {
        CdsGnDgraf->Post();
    } catch (...) {
        // The new row is still pending when the post failed in editing state. Cancelling drops it,
        // so that it is not left in the data set, and the error then goes on to the caller.
        if (CdsGnDgraf->Editing())
            CdsGnDgraf->Cancel();
        throw;
    }
    // The second row holds the statement behind the data and is tied to the first by program and
    // number.
    CdsGnDdgra->Close();
    CdsGnDdgra->ParamByName(QStringLiteral("FORDGRA")).SetAsString(gStNombProg);
    CdsGnDdgra->ParamByName(QStringLiteral("RMTDGRA")).SetAsInteger(number);
    CdsGnDdgra->Open();
    CdsGnDdgra->Append();
    CdsGnDdgra->FieldByName(QStringLiteral("ACT_USUA")).SetAsString(gStCodiUsua);
    CdsGnDdgra->FieldByName(QStringLiteral("ACT_HORA")).SetAsDateTime(now);
    CdsGnDdgra->FieldByName(QStringLiteral("ACT_ESTA")).SetAsString(QStringLiteral("A"));
    CdsGnDdgra->FieldByName(QStringLiteral("FOR_DGRA")).SetAsString(gStNombProg);
    CdsGnDdgra->FieldByName(QStringLiteral("RMT_DGRA")).SetAsInteger(number);
    CdsGnDdgra->FieldByName(QStringLiteral("SQL_DGRA")).SetAsString(gStSQL);
    try {
        CdsGnDdgra->Post();
    } catch (...) {
        if (CdsGnDdgra->Editing())
            CdsGnDdgra->Cancel();
        throw;
    }
}

// Opens a stored cube on the data given to UseData, which must have run before. Any failure but an
// Abort comes out as one Error that carries the cube's name.
void TFrmGraficaBpl::AbrirDinamico(int number)
{
    // Declared outside the try so that the handler can use it; it is still empty if the failure
    // came before the row was read.
    QString name;
    try {
        CdsTemporal->Close();
        CdsTemporal->SetCommandText(
            QStringLiteral("SELECT * FROM GN_DGRAF WHERE FOR_DGRA = :FORDGRA AND RMT_DGRA = :RMTDGRA"));
        CdsTemporal->ParamByName(QStringLiteral("FORDGRA")).SetAsString(gStNombProg);
        CdsTemporal->ParamByName(QStringLiteral("RMTDGRA")).SetAsInteger(number);
        CdsTemporal->Open();
        // The search includes the program, so a number that exists only under another program is
        // reported as not stored.
        if (CdsTemporal->IsEmpty())
            throw Error(QStringLiteral("El cubo %1 no está guardado para este programa.").arg(number));
        name = CdsTemporal->FieldByName(QStringLiteral("NOM_DGRA")).AsString();
        const QString path = CdsTemporal->FieldByName(QStringLiteral("RUT_DGRA")).AsString();
        const StoredCube stored = ParseStoredCube(CdsTemporal->FieldByName(QStringLiteral("CAM_DGRA")).AsString(),
                                                  CdsTemporal->FieldByName(QStringLiteral("FUN_DGRA")).AsString());
        CdsTemporal->Close();
        // Everything needed from the row has been copied by now, so CdsTemporal can be closed
        // before the files are read.
        const SliceLayout slice = LoadSliceFile(LocalPath(SliceFileOf(path)));
        // The catalogue says which fields and measures; the files keep the layout: filters and the chart.
        CubeDefinition definition = LoadCubeFile(LocalPath(path));
        // Rows, columns and measures read from the file are replaced, while its filters stay in
        // the definition.
        definition.rows = stored.rows;
        definition.columns = stored.columns;
        definition.measures.clear();
        // The lists and the map are rebuilt along with the definition, so they describe the same
        // cube as shown_.
        Clear(*LstFilas);
        Clear(*LstColumnas);
        Clear(*LstOperaciones);
        gDcMedidas.clear();
        // Every stored field must still be offered by the screen, with the caption it has now.
        for (const QString &code : definition.rows) {
            Append(*LstFilas, CaptionOf(code), code);
            definition.captions[code] = CaptionOf(code);
        }
        for (const QString &code : definition.columns) {
            Append(*LstColumnas, CaptionOf(code), code);
            definition.captions[code] = CaptionOf(code);
        }
        for (const auto &[function, field] : stored.measures) {
            const FunctionRow &row = RowOf(function);
            const QString caption = QString::fromUtf8(row.caption) + CaptionOf(field);
            // Built as AddMeasure builds it, so RemoveMeasure finds the entry by the code in the
            // list.
            const QString code = QString::fromLatin1(row.prefix) + field;
            gDcMedidas[code] = {field, CaptionOf(field), function};
            Append(*LstOperaciones, caption, code);
            definition.measures.push_back({field, function, caption});
        }
        // Called only for its throw: a filter on a field that the screen no longer offers stops
        // the opening.
        for (const ValueFilter &filter : definition.filters)
            (void)CaptionOf(filter.field);
        shown_ = definition;
        // A change of index fires the handler set in the constructor, which passes the type on to
        // the chart.
        CmbTipoGrafica->setCurrentIndex(int(slice.chart));
        Recompute();
    } catch (const Abort &) {
        // Abort leaves as it is, without the text that the next handler puts before other errors.
        throw;
    } catch (const std::exception &error) {
        throw Error(QStringLiteral("Problemas Generando Gráfica Dinámica ") + name + u'\r' + ProblemMessage(error));
    }
}

// Runs the screen's statement again in the form's own data set, so the cube reads CdsLocal and not
// the rows that the screen holds.
void TFrmGraficaBpl::AbrirSQL(const SClientDataSet &screen)
{
    try {
        // The cast only meets the parameter type; UseData reads the data set and does not change
        // it.
        UseData(const_cast<SClientDataSet *>(&screen));
        gStSQL = screen.CommandText();
        CdsLocal->Close();
        CdsLocal->SetCommandText(gStSQL);
        const TParams &params = screen.Params();
        // The values are copied by name, after the statement is set and before the open that uses
        // them.
        for (int i = 0; i < params.Count(); ++i)
            CdsLocal->ParamByName(params[i].Name()).SetValue(params[i].Value());
        CdsLocal->Open();
        // From here the field list and the cube's data both come from CdsLocal, which lives as
        // long as the form.
        UseData(CdsLocal);
        // With nothing chosen yet, the cube counts the rows that the statement gives.
        CubeDefinition count;
        // If no field is offered the definition stays without measures.
        if (LstCampos->count() > 0)
            count.measures.push_back({LstCampos->Codigos().front(), Aggregate::Count, QStringLiteral("Registros")});
        shown_ = count;
        Recompute();
    } catch (const Abort &) {
        throw;
    } catch (const std::exception &error) {
        throw Error(QStringLiteral("Problemas Generando Grafica Dinamica!!\r") + ProblemMessage(error));
    }
}

void TFrmGraficaBpl::ExportarImagen()
{
    TFileDialog dialog(this, QStringLiteral("Guardar Imagen"), QFileDialog::AcceptSave,
                       QStringLiteral("Archivo Imagen BMP (*.bmp)|*.bmp"), QStringLiteral("bmp"));
    const QString path = dialog.Run();
    // Emptied before the cancel test, so the box shows a path only when this run has saved an
    // image. It is filled after SaveImage returns, not before.
    EdtImagen->clear();
    if (path.isEmpty())
        return;
    Grafica->SaveImage(path);
    EdtImagen->setText(path);
}

// The kind is both the format and the dialog's file extension. Anything other than "csv" or "ods"
// is handled as xls.
void TFrmGraficaBpl::ExportGrid(const QString &kind)
{
    const QString filters = kind == u"csv"   ? QStringLiteral("Archivo CSV (*.csv)|*.csv")
                            : kind == u"ods" ? QStringLiteral("Hoja de cálculo ODS (*.ods)|*.ods")
                                             : QStringLiteral("Libro de Excel 97 (*.xls)|*.xls");
    TFileDialog dialog(this, QStringLiteral("Exportar"), QFileDialog::AcceptSave, filters, kind);
    const QString path = dialog.Run();
    if (path.isEmpty())
        return;
    if (kind == u"csv")
        Grilla->ExportCsv(path);
    else
        Grilla->ExportWorkbook(path, kind == u"ods");
}

// Fills the delete and edit lists with this program's cubes, keeping each cube's number as the
// item's code.
void TFrmGraficaBpl::LeerCatalogo()
{
    CdsGnDgraf->Close();
    CdsGnDgraf->ParamByName(QStringLiteral("FORDGRA")).SetAsString(gStNombProg);
    // Left open on purpose for the edit page, whose selection handler finds the chosen cube in
    // these rows.
    CdsGnDgraf->Open();
    Clear(*LstEliminar);
    Clear(*LstEditar);
    TField &name = CdsGnDgraf->FieldByName(QStringLiteral("NOM_DGRA"));
    TField &number = CdsGnDgraf->FieldByName(QStringLiteral("RMT_DGRA"));
    for (int row = 0; row < CdsGnDgraf->RowCount(); ++row) {
        const QString text = ToText(CdsGnDgraf->ValueAt(row, name));
        const QString code = QString::number(ToInteger(CdsGnDgraf->ValueAt(row, number)));
        Append(*LstEliminar, text, code);
        Append(*LstEditar, text, code);
    }
}

// Stores the edited name and path of the chosen cube. Only the catalogue row is updated; no file
// is moved or renamed here.
void TFrmGraficaBpl::Actualizar()
{
    const int index = LstEditar->currentRow();
    if (index < 0)
        return;
    // Trim serves only for the test for blanks; the text is stored as it was typed.
    if (Trim(EdtNombre->text()).isEmpty())
        throw Error(QStringLiteral("No Existe Nombre Para Forma Dinamica!!"));
    if (Trim(EdtPath->text()).isEmpty())
        throw Error(QStringLiteral("No Existe Path Para Archivo de Forma Dinamica!!"));
    if (EdtNombre->text().size() > TextWidth)
        throw Error(QStringLiteral("El nombre del cubo pasa de %1 caracteres.").arg(TextWidth));
    if (EdtPath->text().size() > PathWidth)
        throw Error(QStringLiteral("La ruta del cubo pasa de %1 caracteres.").arg(PathWidth));
    CdsTemporal->Close();
    CdsTemporal->SetCommandText(QStringLiteral("UPDATE GN_DGRAF SET NOM_DGRA = :NOMDGRA, RUT_DGRA = :RUTDGRA "
                                               "WHERE FOR_DGRA = :FORDGRA AND RMT_DGRA = :RMTDGRA"));
    CdsTemporal->ParamByName(QStringLiteral("NOMDGRA")).SetAsString(EdtNombre->text());
    CdsTemporal->ParamByName(QStringLiteral("RUTDGRA")).SetAsString(EdtPath->text());
    CdsTemporal->ParamByName(QStringLiteral("FORDGRA")).SetAsString(gStNombProg);
    // Codes are held as text, so the number is turned back for the parameter.
    CdsTemporal->ParamByName(QStringLiteral("RMTDGRA")).SetAsInteger(LstEditar->Codigos().value(index).toInt());
    try {
        (void)CdsTemporal->Execute();
    } catch (const std::exception &) {
        // Whatever the cause, the user gets this one message.
        throw Error(QStringLiteral("Problemas Actualizando Base de Datos!!!"));
    }
    // Reads the rows again so that the lists, and the open rows behind the edit boxes, show the
    // new values.
    LeerCatalogo();
}

void TFrmGraficaBpl::Eliminar()
{
    const int index = LstEliminar->currentRow();
    if (index < 0)
        return;
    CdsTemporal->Close();
    CdsTemporal->SetCommandText(
        QStringLiteral("DELETE FROM GN_DGRAF WHERE FOR_DGRA = :FORDGRA AND RMT_DGRA = :RMTDGRA"));
    CdsTemporal->ParamByName(QStringLiteral("FORDGRA")).SetAsString(gStNombProg);
    CdsTemporal->ParamByName(QStringLiteral("RMTDGRA")).SetAsInteger(LstEliminar->Codigos().value(index).toInt());
    try {
        (void)CdsTemporal->Execute();
    } catch (const std::exception &) {
        throw Error(QStringLiteral("Problemas Actualizando Base de Datos!!!"));
    }
    // Reached only when the statement has succeeded, so after a failure the cube is still in the
    // list.
    RemoveAt(*LstEliminar, index);
}

} // namespace tavrin
