#include "documents/office/UEditar.h"

#include "components/lists/KsCodigos.h"
#include "documents/office/Brenlak.h"
#include "documents/office/MergeLayout.h"
#include "platform/core/Paths.h"
#include "platform/core/Text.h"
#include "platform/core/Value.h"
#include "platform/widgets/FileDialog.h"
#include "platform/widgets/MessageBox.h"

#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavrin {

namespace {

void FillList(TKsListCodigo &list, SClientDataSet &catalogue)
{
    list.clear();
    list.Codigos().clear();
    TField &name = catalogue.FieldByName(QStringLiteral("NOM_CWOR"));
    TField &number = catalogue.FieldByName(QStringLiteral("RMT_CWOR"));
    for (int row = 0; row < catalogue.RowCount(); ++row) {
        list.addItem(ToText(catalogue.ValueAt(row, name)));
        list.Codigos().append(QString::number(ToInteger(catalogue.ValueAt(row, number))));
    }
}

/// The folder of a stored path, without its last separator, and its file name.
std::pair<QString, QString> SplitPath(const QString &path)
{
    const qsizetype cut = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
    if (cut < 0)
        return {QString(), path};
    return {path.left(cut), path.mid(cut + 1)};
}

} // namespace

UElimina::TFrmEliminar::TFrmEliminar(TFrmCrear &catalogue, QWidget *owner) : QDialog(owner), catalogue_(catalogue)
{
    setWindowTitle(QStringLiteral("Eliminar Reportes Dinámicos"));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(MergeHeading(this, QStringLiteral("Eliminar"), QStringLiteral("Combinación con Word")));
    layout->addWidget(new QLabel(QStringLiteral("Seleccione los documentos a Eliminar :"), this));
    KLC = new TKsListCodigo(this);
    KLC->setSelectionMode(QAbstractItemView::ExtendedSelection);
    layout->addWidget(KLC);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    BitBtn1 = new QPushButton(QStringLiteral("&Aceptar"), this);
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("&Cancelar"), this);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    layout->addLayout(buttons);
    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        if (Guarded([this] { BitBtn1Click(); }))
            accept();
    });
    connect(KLC, &QListWidget::itemDoubleClicked, this, [this] { Guarded([this] { BitBtn1Click(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void UElimina::TFrmEliminar::Fill()
{
    FillList(*KLC, *catalogue_.CdsCWord);
}

void UElimina::TFrmEliminar::BitBtn1Click()
{
    if (ShowMessageBox(QStringLiteral("Esta Seguro Desea Eliminar los Reportes Dinámicos Seleccionados?"),
                       MessageKind::Confirmation, MessageButton::Yes | MessageButton::No, QString(), this)
        != MessageButton::Yes)
        return;
    SClientDataSet &data = *catalogue_.CdsCWord;
    for (int i = 0; i < KLC->count(); ++i) {
        if (!KLC->item(i)->isSelected())
            continue;
        if (!data.Locate(QStringLiteral("RMT_CWOR"), KLC->Codigos().value(i).toInt()))
            continue;
        // A file that cannot be removed is passed over; the definition goes all the same.
        QFile::remove(LocalPath(data.FieldByName(QStringLiteral("RUT_PLAN")).AsString()));
        QFile::remove(LocalPath(data.FieldByName(QStringLiteral("RUT_DATA")).AsString()));
        data.Delete();
        deleted = true;
    }
}

UEditar::TFrmEditar::TFrmEditar(TFrmCrear &catalogue, QWidget *owner) : QDialog(owner), catalogue_(catalogue)
{
    setWindowTitle(QStringLiteral("Editar Reportes Dinámicos"));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(MergeHeading(this, QStringLiteral("Editar"), QStringLiteral("Combinación con Word")));
    layout->addWidget(new QLabel(QStringLiteral("Seleccione el Documento a Editar :"), this));
    KLC = new TKsListCodigo(this);
    KLC->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(KLC);
    layout->addWidget(new QLabel(QStringLiteral("Nuevo Nombre Reporte"), this));
    EdtNomRepo = new QLineEdit(this);
    layout->addWidget(EdtNomRepo);
    const MergeFileRow data =
        AddMergeFileRow(this, *layout, QStringLiteral("Archivo de Datos"), QStringLiteral("Ubicacion:"));
    LblDireDatos = data.folder;
    SBFileData = data.browse;
    EdtFileDatos = data.file;
    const MergeFileRow plantilla =
        AddMergeFileRow(this, *layout, QStringLiteral("Archivo Plantilla"), QStringLiteral("Ubicacion:"));
    LblDirePlantilla = plantilla.folder;
    SBFilePlantilla = plantilla.browse;
    EdtFilePlantilla = plantilla.file;
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    BitBtnAceptar = new QPushButton(QStringLiteral("&Actualizar"), this);
    BitBtnAceptar->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("&Cancelar"), this);
    buttons->addWidget(BitBtnAceptar);
    buttons->addWidget(BitBtn2);
    layout->addLayout(buttons);
    const auto enable = [this] {
        if (gBoEnabled)
            BitBtnAceptar->setEnabled(true);
    };
    connect(EdtNomRepo, &QLineEdit::textChanged, this, enable);
    connect(EdtFileDatos, &QLineEdit::textChanged, this, enable);
    connect(EdtFilePlantilla, &QLineEdit::textChanged, this, enable);
    connect(SBFileData, &QToolButton::clicked, this, [this, enable] {
        const QString folder = ChooseFolder(this, LocalPath(LblDireDatos->text()));
        if (!folder.isEmpty())
            LblDireDatos->setText(folder);
        enable();
    });
    connect(SBFilePlantilla, &QToolButton::clicked, this, [this, enable] {
        const QString folder = ChooseFolder(this, LocalPath(LblDirePlantilla->text()));
        if (!folder.isEmpty())
            LblDirePlantilla->setText(folder);
        enable();
    });
    // A choice made with the keys fills the boxes as one made with the mouse.
    connect(KLC, &QListWidget::itemSelectionChanged, this, [this] { Guarded([this] { KLCClick(); }); });
    connect(BitBtnAceptar, &QPushButton::clicked, this, [this] { Guarded([this] { BitBtnAceptarClick(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void UEditar::TFrmEditar::Fill()
{
    gBoEnabled = false;
    EdtNomRepo->clear();
    EdtFileDatos->clear();
    EdtFilePlantilla->clear();
    LblDireDatos->clear();
    LblDirePlantilla->clear();
    FillList(*KLC, *catalogue_.CdsCWord);
    gBoEnabled = true;
}

void UEditar::TFrmEditar::KLCClick()
{
    // The chosen item, not the current one: a key moves the selection before the current row follows.
    const QList<QListWidgetItem *> chosen = KLC->selectedItems();
    if (chosen.isEmpty())
        return;
    const int index = KLC->row(chosen.front());
    gBoEnabled = false;
    EdtNomRepo->setText(KLC->item(index)->text());
    SClientDataSet &data = *catalogue_.CdsCWord;
    if (data.Locate(QStringLiteral("RMT_CWOR"), KLC->Codigos().value(index).toInt())) {
        const auto [dataFolder, dataName] = SplitPath(data.FieldByName(QStringLiteral("RUT_DATA")).AsString());
        const auto [planFolder, planName] = SplitPath(data.FieldByName(QStringLiteral("RUT_PLAN")).AsString());
        LblDireDatos->setText(dataFolder);
        EdtFileDatos->setText(dataName);
        LblDirePlantilla->setText(planFolder);
        EdtFilePlantilla->setText(planName);
    }
    gBoEnabled = true;
}

void UEditar::TFrmEditar::BitBtnAceptarClick()
{
    const int index = KLC->currentRow();
    if (index < 0 || KLC->selectedItems().isEmpty())
        return;
    if (ShowMessageBox(QStringLiteral("Esta Seguro Desea Cambiar la Información de la Combinación con Word ?"),
                       MessageKind::Confirmation, MessageButton::Yes | MessageButton::No, QString(), this)
        == MessageButton::Yes) {
        if (Trim(EdtNomRepo->text()).isEmpty())
            throw Error(QStringLiteral("Nuevo Nombre del Reporte Inválido."));
        if (Trim(EdtFileDatos->text()).isEmpty())
            throw Error(QStringLiteral("Nombre Archivo de Datos Inválido."));
        if (Trim(EdtFilePlantilla->text()).isEmpty())
            throw Error(QStringLiteral("Nombre Archivo de Plantilla de Word Inválido."));
        const QString data = LblDireDatos->text() + u'\\' + EdtFileDatos->text();
        const QString plantilla = LblDirePlantilla->text() + u'\\' + EdtFilePlantilla->text();
        if (EdtNomRepo->text().size() > 50)
            throw Error(QStringLiteral("El nombre de la combinación pasa de 50 caracteres."));
        if (data.size() > 150 || plantilla.size() > 150)
            throw Error(QStringLiteral("La ruta de un archivo pasa de 150 caracteres."));
        SClientDataSet &catalogue = *catalogue_.CdsCWord;
        if (catalogue.Locate(QStringLiteral("RMT_CWOR"), KLC->Codigos().value(index).toInt())) {
            catalogue.Edit();
            catalogue.FieldByName(QStringLiteral("NOM_CWOR")).SetAsString(EdtNomRepo->text());
            catalogue.FieldByName(QStringLiteral("RUT_DATA")).SetAsString(data);
            catalogue.FieldByName(QStringLiteral("RUT_PLAN")).SetAsString(plantilla);
            try {
                catalogue.Post();
            } catch (...) {
                if (catalogue.Editing())
                    catalogue.Cancel();
                throw;
            }
            KLC->item(index)->setText(EdtNomRepo->text());
        }
    }
    BitBtnAceptar->setEnabled(false);
}

} // namespace tavrin

using namespace tavrin;

namespace {

/// The hidden catalogue window of an edit or a delete, bound and open on the program's rows.
struct Catalogue {
    Catalogue(QWidget *window, TRemoteServer *server, TavrinWideString program) : crear(window)
    {
        crear.Bind(server);
        crear.gStNombProg = FromWide(program);
        crear.AbrirCatalogo();
    }
    TFrmCrear crear;
};

} // namespace

void EliminarCombinacionWord(QWidget *window, TRemoteServer *server, int16_t, TavrinWideString program,
                             TavrinWideString, TavrinWideString, TavrinWideString, TavrinWideString title,
                             QStringList *, bool *deleted)
{
    if (deleted != nullptr)
        *deleted = false;
    Catalogue catalogue(window, server, program);
    UElimina::TFrmEliminar dialog(catalogue.crear, window);
    dialog.setWindowTitle(QStringLiteral("Tavrin - ") + FromWide(title));
    dialog.Fill();
    ShowModal(dialog);
    if (deleted != nullptr)
        *deleted = dialog.deleted;
}

void EditarCombinacionWord(QWidget *window, TRemoteServer *server, int16_t, TavrinWideString program, TavrinWideString,
                           TavrinWideString, TavrinWideString, TavrinWideString title, QStringList *)
{
    Catalogue catalogue(window, server, program);
    UEditar::TFrmEditar dialog(catalogue.crear, window);
    dialog.setWindowTitle(QStringLiteral("Tavrin - ") + FromWide(title));
    dialog.Fill();
    ShowModal(dialog);
}
