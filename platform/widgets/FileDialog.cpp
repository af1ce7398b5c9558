#include "platform/widgets/FileDialog.h"

#include "platform/widgets/MessageBox.h"

#include <QComboBox>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QLocale>
#include <QTreeView>

#include <algorithm>

namespace tavrin {

namespace {

/// The kind of each entry as the list shows it; the desktop's own names leave folders in English.
class SpanishKinds : public QFileIconProvider {
public:
    QString type(const QFileInfo &info) const override
    {
        if (info.isRoot())
            return QStringLiteral("Unidad");
        if (info.isDir())
            return QStringLiteral("Carpeta");
        return QFileIconProvider::type(info);
    }
};

/// Headings, sizes and moments of the list in Spanish and the product's regional settings; the list writes them in
/// those of the system.
class SpanishMoments : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (role == Qt::DisplayRole && files && index.column() == 1 && !files->isDir(mapToSource(index)))
            return QLocale().formattedDataSize(files->size(mapToSource(index)));
        if (role == Qt::DisplayRole && files && index.column() == 3)
            return QLocale().toString(files->lastModified(mapToSource(index)), QStringLiteral("dd/MM/yyyy HH:mm"));
        return QIdentityProxyModel::data(index, role);
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        static const char *const headings[] = {"Nombre", "Tamaño", "Tipo", "Última modificación"};
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0
            && section < int(std::size(headings)))
            return QString::fromUtf8(headings[section]);
        return QIdentityProxyModel::headerData(section, orientation, role);
    }
};

void Spanish(QFileDialog &dialog)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The list's loader asks for pictures from a thread of its own, also while a dialog closes: one provider lives as
    // long as the process.
    static auto *const kinds = new SpanishKinds;
    dialog.setIconProvider(kinds);
    if (!dialog.proxyModel())
        dialog.setProxyModel(new SpanishMoments(&dialog));
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Buscar en:"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("&Nombre:"));
    // The type's label is no buddy of its box by itself, and without one its mark would show as it stands.
    auto *typeLabel = dialog.findChild<QLabel *>(QStringLiteral("fileTypeLabel"));
    auto *typeBox = dialog.findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
    if (typeLabel && typeBox)
        typeLabel->setBuddy(typeBox);
    dialog.setLabelText(QFileDialog::FileType,
                        typeLabel && typeBox ? QStringLiteral("&Tipo:") : QStringLiteral("Tipo:"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Cancelar"));
    dialog.setLabelText(QFileDialog::Accept, dialog.acceptMode() == QFileDialog::AcceptSave ? QStringLiteral("&Guardar")
                                             : dialog.fileMode() == QFileDialog::Directory  ? QStringLiteral("&Elegir")
                                                                                            : QStringLiteral("&Abrir"));
    // Wide enough for the size, kind and date of each entry beside its name, each read whole.
    dialog.resize(std::max(dialog.width(), 780), std::max(dialog.height(), 440));
    if (auto *list = dialog.findChild<QTreeView *>(QStringLiteral("treeView"))) {
        const int widths[] = {250, 80, 160, 130};
        for (int column = 0; column < int(std::size(widths)); ++column)
            list->header()->resizeSection(column, widths[column]);
    }
}

/// "Name (*.a)|*.a|Other|*.*" as Qt's "Name (*.a);;Other (*.*)".
QStringList Filters(const QString &filter)
{
    QStringList out;
    const QStringList parts = filter.split(u'|');
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString patterns = QString(parts[i + 1]).replace(u';', u' ');
        out << (parts[i].contains(u'(') ? parts[i] : parts[i] + QStringLiteral(" (") + patterns + u')');
    }
    return out;
}

} // namespace

TFileDialog::TFileDialog(QWidget *parent, const QString &title, AcceptMode mode, const QString &filter,
                         const QString &extension)
    : QFileDialog(parent, title)
{
    setAcceptMode(mode);
    setFileMode(mode == AcceptSave ? AnyFile : ExistingFile);
    setNameFilters(filter.isEmpty() ? QStringList{QStringLiteral("Todos los archivos (*)")} : Filters(filter));
    if (!extension.isEmpty())
        setDefaultSuffix(extension);
    Spanish(*this);
}

TFileDialog::~TFileDialog() = default;

void TFileDialog::accept()
{
    const QStringList files = selectedFiles();
    if (files.isEmpty()) {
        QFileDialog::accept();
        return;
    }
    const auto tell = [this](const QString &text) {
        ShowMessageBox(text, MessageKind::Warning, unsigned(MessageButton::Ok), windowTitle(), this);
    };
    const FileMode mode = fileMode();
    if (mode == Directory) {
        if (!QFileInfo(files.constFirst()).isDir()) {
            tell(QDir::toNativeSeparators(files.constFirst())
                 + QStringLiteral("\nNo se encontró la carpeta.\nVerifique que el nombre de la carpeta sea correcto."));
            return;
        }
    } else if (mode == ExistingFile || mode == ExistingFiles) {
        for (const QString &file : files) {
            const QFileInfo info(file);
            // A folder typed in the name box is entered, as the dialog does itself.
            if (info.isDir())
                break;
            if (!info.exists()) {
                tell(QDir::toNativeSeparators(info.fileName().isEmpty() ? file : info.fileName())
                     + QStringLiteral(
                         "\nNo se encontró el archivo.\nVerifique que el nombre del archivo sea correcto."));
                return;
            }
        }
    } else if (acceptMode() == AcceptSave && !testOption(DontConfirmOverwrite)) {
        const QFileInfo info(files.constFirst());
        if (info.exists() && !info.isDir()) {
            if (ShowMessageBox(QStringLiteral("El archivo %1 ya existe.\n¿Desea reemplazarlo?")
                                   .arg(QDir::toNativeSeparators(info.fileName())),
                               MessageKind::Warning, MessageButton::Yes | MessageButton::No, windowTitle(), this)
                != MessageButton::Yes)
                return;
            // Asked once, in Spanish; the dialog must not ask again in its own words.
            setOption(DontConfirmOverwrite, true);
            QFileDialog::accept();
            setOption(DontConfirmOverwrite, false);
            return;
        }
    }
    QFileDialog::accept();
}

QString TFileDialog::Run()
{
    if (ShowModal(*this) != QDialog::Accepted || selectedFiles().isEmpty())
        return {};
    return selectedFiles().constFirst();
}

QString ChooseFolder(QWidget *parent, const QString &folder, const QString &title)
{
    TFileDialog dialog(parent, title.isEmpty() ? QStringLiteral("Seleccionar carpeta") : title,
                       QFileDialog::AcceptOpen);
    if (!folder.isEmpty())
        dialog.setDirectory(folder);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    Spanish(dialog);
    if (ShowModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace tavrin
