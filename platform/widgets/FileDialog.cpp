#include "platform/widgets/FileDialog.h"

#include "platform/widgets/MessageBox.h"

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

QString TFileDialog::Run()
{
    if (ShowModal(*this) != QDialog::Accepted || selectedFiles().isEmpty())
        return {};
    return selectedFiles().constFirst();
}

QString ChooseFolder(QWidget *parent, const QString &folder, const QString &title)
{
    QFileDialog dialog(parent, title.isEmpty() ? QStringLiteral("Seleccionar carpeta") : title, folder);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    Spanish(dialog);
    if (ShowModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace tavrin
