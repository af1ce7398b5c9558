#include "platform/report/FileChoice.h"

#include "platform/widgets/MessageBox.h"

#include <QFileDialog>

namespace tavrin {

QString ChooseFile(QWidget *parent, const FileChoice &choice)
{
    QFileDialog dialog(parent, choice.title, choice.folder, choice.filter);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(choice.saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(choice.saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (choice.saving && choice.replaceWithoutAsking)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!choice.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(choice.defaultSuffix);
    if (!choice.history.isEmpty())
        dialog.setHistory(choice.history);
    if (!choice.fileName.isEmpty())
        dialog.selectFile(choice.fileName);
    dialog.setLabelText(QFileDialog::Accept, choice.saving ? QStringLiteral("&Guardar") : QStringLiteral("&Abrir"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("&Cancelar"));
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Buscar en:"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Nombre:"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("Tipo:"));
    if (ShowModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace tavrin
