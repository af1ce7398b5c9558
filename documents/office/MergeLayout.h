#pragma once

#include <QString>

class QBoxLayout;
class QLabel;
class QLayout;
class QLineEdit;
class QToolButton;
class QWidget;

namespace tavrin {

// The parts that the mail-merge windows (creating, editing and deleting a definition) arrange alike.

/// The title in large bold letters over its second line, with the product's name at the right.
[[nodiscard]] QLayout *MergeHeading(QWidget *parent, const QString &title, const QString &subtitle);

/// A small button with a text and a hint.
[[nodiscard]] QToolButton *MergeToolButton(QWidget *parent, const QString &text, const QString &hint);

/// A file of the definition: its heading, the folder it is kept in with a button to choose it, and its name.
struct MergeFileRow {
    QLabel *folder = nullptr;
    QToolButton *browse = nullptr;
    QLineEdit *file = nullptr;
};
/// Adds the row to the layout. Each window keeps its own caption of the folder.
MergeFileRow AddMergeFileRow(QWidget *parent, QBoxLayout &layout, const QString &heading, const QString &folderCaption);

} // namespace tavrin
