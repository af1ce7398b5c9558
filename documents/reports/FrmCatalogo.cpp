#include "documents/reports/FrmCatalogo.h"

#include "platform/core/Errors.h"
#include "platform/data/DataSource.h"
#include "platform/report/FileChoice.h"
#include "platform/widgets/DBGrid.h"
#include "platform/widgets/FileDialog.h"
#include "platform/widgets/MessageBox.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavrin {

QWidget *CatalogueHeader(QWidget *parent, const QString &first, const QString &second)
{
    auto *header = new QWidget(parent);
    header->setAutoFillBackground(true);
    QPalette palette = header->palette();
    palette.setColor(QPalette::Window, QColor(0x1f, 0x3a, 0x5f));
    palette.setColor(QPalette::WindowText, Qt::white);
    header->setPalette(palette);
    auto *layout = new QHBoxLayout(header);
    auto *logo = new QLabel(QStringLiteral("Tavrin"), header);
    logo->setToolTip(QStringLiteral("Acerca de Tavrin"));
    QFont big = logo->font();
    big.setPointSize(16);
    big.setBold(true);
    logo->setFont(big);
    layout->addWidget(logo);
    layout->addStretch();
    auto *texts = new QVBoxLayout;
    auto *line1 = new QLabel(first, header);
    auto *line2 = new QLabel(second, header);
    QFont bold = line2->font();
    bold.setBold(true);
    bold.setPointSize(12);
    line2->setFont(bold);
    texts->addWidget(line1, 0, Qt::AlignRight);
    texts->addWidget(line2, 0, Qt::AlignRight);
    layout->addLayout(texts);
    return header;
}

namespace {

/// The reports that the user marks, and only those: the grid's following of the catalogue's cursor, the focus and the
/// plain arrow keys move the current row without marking it. A click marks, Ctrl with a click or the space bar adds
/// or removes a mark, Shift extends the marks.
class MarkedRowsGrid : public TDBGrid {
public:
    using TDBGrid::TDBGrid;

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index, const QEvent *event) const override
    {
        if (!event || event->type() == QEvent::FocusIn)
            return QItemSelectionModel::NoUpdate;
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<const QKeyEvent *>(event);
            if (!(key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)))
                return QItemSelectionModel::NoUpdate;
        }
        return TDBGrid::selectionCommand(index, event);
    }
};

} // namespace

TFrmEliminar::TFrmEliminar(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmEliminar"));
    setWindowTitle(QStringLiteral("Eliminar Reportes Dinámicos"));
    setWindowFlag(Qt::Tool);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(CatalogueHeader(this, QStringLiteral("Eliminación de "), QStringLiteral("Reportes Dinámicos")));
    auto *label = new QLabel(QStringLiteral("Seleccione los Reportes a Eliminar :"), this);
    layout->addWidget(label);
    DtsDRepo = std::make_unique<TDataSource>();
    DtsDRepo->SetDataSet(FrmCampos ? &FrmCampos->QrDRepo : nullptr);
    DBGrdDRepo = new MarkedRowsGrid(this);
    DBGrdDRepo->SetColumns(
        {{.fieldName = QStringLiteral("NOM_DREP"), .title = QStringLiteral("Nombre"), .width = 320}});
    DBGrdDRepo->SetDataSource(DtsDRepo.get());
    DBGrdDRepo->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrdDRepo->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DBGrdDRepo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrdDRepo->horizontalHeader()->setStretchLastSection(true);
    label->setBuddy(DBGrdDRepo);
    layout->addWidget(DBGrdDRepo, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    BitBtn1 = new QPushButton(QStringLiteral("&Aceptar"), this);
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("&Salir"), this);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    layout->addLayout(buttons);
    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        Guarded([this] { BitBtn1Click(); });
        accept();
    });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    resize(420, 360);
}

TFrmEliminar::~TFrmEliminar()
{
    DBGrdDRepo->SetDataSource(nullptr);
}

void TFrmEliminar::BitBtn1Click()
{
    if (ShowMessageBox(QStringLiteral("Esta Seguro Desea Eliminar los Reportes Dinámicos Seleccionados?"),
                       MessageKind::Confirmation, MessageButton::Yes | MessageButton::No, FrmCampos->gStTituloForma,
                       this)
        != MessageButton::Yes)
        return;
    SClientDataSet &catalogue = FrmCampos->QrDRepo;
    std::vector<Bookmark> marked;
    for (const QModelIndex &index : DBGrdDRepo->selectionModel()->selectedRows()) {
        catalogue.SetRecNo(index.row() + 1);
        marked.push_back(catalogue.GetBookmark());
    }
    FrmCampos->gBoEliminoReporte = true;
    for (const Bookmark &bookmark : marked)
        if (catalogue.BookmarkValid(bookmark)) {
            catalogue.GotoBookmark(bookmark);
            // After a refusal the rows are the server's again and the marks no longer stand for them.
            if (!FrmCampos->ApplyCatalogueChange(this, [&catalogue] { catalogue.Delete(); }))
                return;
        }
}

TFrmEditar::TFrmEditar(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmEditar"));
    setWindowTitle(QStringLiteral("Editar Reportes Dinámicos"));
    setWindowFlag(Qt::Tool);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(CatalogueHeader(this, QStringLiteral("Editar"), QStringLiteral("Reportes Dinámicos")));
    auto *listLabel = new QLabel(QStringLiteral("Seleccione el Reporte a Editar :"), this);
    layout->addWidget(listLabel);
    KLC = new CodeList(this);
    listLabel->setBuddy(KLC);
    layout->addWidget(KLC, 1);
    auto *nameLabel = new QLabel(QStringLiteral("Nuevo Nombre Reporte"), this);
    layout->addWidget(nameLabel);
    EdtNomRepo = new QLineEdit(this);
    nameLabel->setBuddy(EdtNomRepo);
    layout->addWidget(EdtNomRepo);
    auto *pathLabel = new QLabel(QStringLiteral("Ubicación Reporte"), this);
    layout->addWidget(pathLabel);
    auto *pathRow = new QHBoxLayout;
    EdtRutRepo = new QLineEdit(this);
    pathLabel->setBuddy(EdtRutRepo);
    auto *folder = new QToolButton(this);
    folder->setText(QStringLiteral("..."));
    folder->setToolTip(QStringLiteral("Seleccione Directorio"));
    pathRow->addWidget(EdtRutRepo, 1);
    pathRow->addWidget(folder);
    layout->addLayout(pathRow);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    BitBtnAceptar = new QPushButton(QStringLiteral("&Actualizar"), this);
    BitBtnAceptar->setDefault(true);
    BitBtnAceptar->setEnabled(false);
    BitBtn2 = new QPushButton(QStringLiteral("&Salir"), this);
    buttons->addWidget(BitBtnAceptar);
    buttons->addWidget(BitBtn2);
    layout->addLayout(buttons);
    connect(KLC, &QListWidget::itemClicked, this, [this] { Guarded([this] { KLCClick(); }); });
    connect(KLC, &QListWidget::currentRowChanged, this, [this] { Guarded([this] { KLCClick(); }); });
    connect(EdtNomRepo, &QLineEdit::textChanged, this, [this] { EdtNomRepoChange(); });
    connect(EdtRutRepo, &QLineEdit::textChanged, this, [this] { EdtNomRepoChange(); });
    connect(BitBtnAceptar, &QPushButton::clicked, this, [this] { Guarded([this] { BitBtnAceptarClick(); }); });
    connect(folder, &QToolButton::clicked, this, [this] { Guarded([this] { SpeedButton1Click(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    resize(440, 420);
}

void TFrmEditar::KLCClick()
{
    const int row = KLC->currentRow();
    if (row < 0 || row >= KLC->Codigos().size())
        return;
    gBoEnabled = false;
    EdtNomRepo->setText(KLC->item(row)->text());
    SClientDataSet &catalogue = FrmCampos->QrDRepo;
    if (catalogue.Locate(QStringLiteral("RMT_DREP"), KLC->Codigos()[row].toInt()))
        EdtRutRepo->setText(catalogue.FieldByName(QStringLiteral("RUT_DREP")).AsString());
    else
        EdtRutRepo->clear();
    gBoEnabled = true;
}

void TFrmEditar::EdtNomRepoChange()
{
    if (gBoEnabled)
        BitBtnAceptar->setEnabled(true);
}

void TFrmEditar::BitBtnAceptarClick()
{
    const int row = KLC->currentRow();
    if (row < 0 || row >= KLC->Codigos().size())
        return;
    if (ShowMessageBox(QStringLiteral("Esta Seguro Desea Cambiar la Información del Reporte Dinámico."),
                       MessageKind::Confirmation, MessageButton::Yes | MessageButton::No, FrmCampos->gStTituloForma,
                       this)
        == MessageButton::Yes) {
        if (EdtNomRepo->text().trimmed().isEmpty())
            throw Error(QStringLiteral("Nuevo Nombre del Reporte Inválido."));
        if (EdtRutRepo->text().trimmed().isEmpty())
            throw Error(QStringLiteral("Nueva Ruta del Reporte Inválida."));
        SClientDataSet &catalogue = FrmCampos->QrDRepo;
        if (catalogue.Locate(QStringLiteral("RMT_DREP"), KLC->Codigos()[row].toInt())) {
            catalogue.Edit();
            catalogue.FieldByName(QStringLiteral("NOM_DREP")).SetAsString(EdtNomRepo->text());
            catalogue.FieldByName(QStringLiteral("RUT_DREP")).SetAsString(EdtRutRepo->text());
            if (FrmCampos->ApplyCatalogueChange(this, [&catalogue] { catalogue.Post(); }))
                KLC->item(row)->setText(EdtNomRepo->text());
        }
    }
    BitBtnAceptar->setEnabled(false);
}

void TFrmEditar::SpeedButton1Click()
{
    // The dialog starts where the report now lies.
    const QString route = EdtRutRepo->text().trimmed();
    const QString start = route.isEmpty() ? QString() : QFileInfo(route).absolutePath();
    const QString folder = ChooseFolder(this, start, QStringLiteral("Seleccione Directorio"));
    if (!folder.isEmpty())
        EdtRutRepo->setText(folder);
}

TFrmDialog::TFrmDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmDialog"));
    setWindowTitle(QStringLiteral("Abrir Reportes Dinámicos"));
    setWindowFlag(Qt::Tool);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(CatalogueHeader(this, QStringLiteral("Abrir"), QStringLiteral("Reportes Dinámicos")));
    auto *buttons = new QHBoxLayout;
    auto *preview = new QPushButton(QStringLiteral("&Preview"), this);
    preview->setDefault(true);
    auto *design = new QPushButton(QStringLiteral("&Diseño"), this);
    auto *cancel = new QPushButton(QStringLiteral("&Cancelar"), this);
    buttons->addWidget(preview);
    buttons->addWidget(design);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(preview, &QPushButton::clicked, this, &QDialog::accept);
    connect(design, &QPushButton::clicked, this, [this] { done(Design); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

} // namespace tavrin
