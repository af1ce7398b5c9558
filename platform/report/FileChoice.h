#pragma once

#include "platform/core/Export.h"

#include <QStringList>

class QWidget;

namespace tavrin {

/// What a file dialog of the reports asks for.
struct FileChoice {
    QString title;
    /// As Qt writes it: "Reportes (*.QR2)".
    QString filter;
    QString defaultSuffix;
    bool saving = false;
    /// Saving: whether a file that exists is replaced without asking.
    bool replaceWithoutAsking = true;
    QString folder;
    QString fileName;
    /// Folders or files that the dialog offers as its history.
    QStringList history;
};

/// Runs a modal file dialog of our own (not the desktop's, so that it looks and answers the same everywhere) and
/// answers the chosen path, or an empty text when the user cancelled.
[[nodiscard]] TAVRIN_API QString ChooseFile(QWidget *parent, const FileChoice &choice);

} // namespace tavrin
