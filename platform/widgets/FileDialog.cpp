#include "platform/widgets/FileDialog.h"

#include "platform/widgets/MessageBox.h"

#include <QDir>
#include <QFileInfo>

namespace tavrin {

namespace {

void Spanish(QFileDialog &dialog)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Buscar en:"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("&Nombre:"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("&Tipo:"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Cancelar"));
    dialog.setLabelText(QFileDialog::Accept,
                        dialog.acceptMode() == QFileDialog::AcceptSave ? QStringLiteral("&Guardar")
                        : dialog.fileMode() == QFileDialog::Directory  ? QStringLiteral("&Elegir")
                                                                       : QStringLiteral("&Abrir"));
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
    if (!filter.isEmpty())
        setNameFilters(Filters(filter));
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
                    + QStringLiteral("\nNo se encontró el archivo.\nVerifique que el nombre del archivo sea correcto."));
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
    TFileDialog dialog(parent, title.isEmpty() ? QStringLiteral("Seleccionar carpeta") : title, QFileDialog::AcceptOpen);
    dialog.setDirectory(folder);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    Spanish(dialog);
    if (ShowModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace tavrin
