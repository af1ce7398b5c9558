#pragma once

#include "platform/core/Export.h"

#include <QFileDialog>

namespace tavrin {

/// A file dialog of the product's own look, in Spanish whatever Qt's translations say, so that tests and users see
/// the same window on every desktop. The dialog asks its own questions too: a name typed for a file or a folder that
/// is not there, and a file that saving would replace, are told in Spanish before the dialog closes.
class TAVRIN_API TFileDialog : public QFileDialog {
    Q_OBJECT

public:
    /// `filter` in the product's manner, "Ficheros de Cubos (*.mdc)|*.mdc|Todos los Archivos|*.*"; `extension`
    /// without the point is added to a name typed without one.
    TFileDialog(QWidget *parent, const QString &title, AcceptMode mode, const QString &filter = {},
                const QString &extension = {});
    ~TFileDialog() override;

    /// Runs modally and answers the chosen path, or empty when cancelled.
    [[nodiscard]] QString Run();

    void accept() override;
};

/// A folder chosen in a modal dialog that starts at `folder`; empty when cancelled.
[[nodiscard]] TAVRIN_API QString ChooseFolder(QWidget *parent, const QString &folder, const QString &title = {});

} // namespace tavrin
