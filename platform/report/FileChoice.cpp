/*
 * Builds a TFileDialog from a FileChoice and runs it once; an empty folder, filter, history or
 * file name is skipped, which leaves the dialog as it was.
 */
#include "platform/report/FileChoice.h"

#include "platform/widgets/FileDialog.h"

namespace tavrin {

QString ChooseFile(QWidget *parent, const FileChoice &choice)
{
    TFileDialog dialog(parent, choice.title, choice.saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen, {},
                       choice.defaultSuffix);
    if (!choice.folder.isEmpty())
        dialog.setDirectory(choice.folder);
    if (!choice.filter.isEmpty())
        dialog.setNameFilter(choice.filter);
    // An open dialog does not get this option, whatever the flag says.
    if (choice.saving && choice.replaceWithoutAsking)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!choice.history.isEmpty())
        dialog.setHistory(choice.history);
    if (!choice.fileName.isEmpty())
        dialog.selectFile(choice.fileName);
    return dialog.Run();
}

} // namespace tavrin
