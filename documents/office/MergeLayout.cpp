/*
 * Builds the parts shared by the mail-merge windows: a heading, small tool buttons, and the block
 * of widgets that describes a file. The widgets belong to the parent passed in, while the layouts
 * are created without one and get theirs when they are put into the window's own layout. Signals
 * are left for the window to connect through the returned pointers.
 */
#include "documents/office/MergeLayout.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace tavrin {

QLayout *MergeHeading(QWidget *parent, const QString &title, const QString &subtitle)
{
    auto *heading = new QHBoxLayout;
    auto *titles = new QVBoxLayout;
    auto *first = new QLabel(title, parent);
    first->setStyleSheet(QStringLiteral("font-size: 14pt; font-weight: bold;"));
    titles->addWidget(first);
    titles->addWidget(new QLabel(subtitle, parent));
    // The stretch gives spare width to the titles, which keeps the logo at the right edge.
    heading->addLayout(titles, 1);
    auto *logo = new QLabel(QStringLiteral("TAVRIN"), parent);
    logo->setToolTip(QStringLiteral("Acerca de Tavrin"));
    logo->setStyleSheet(QStringLiteral("font-weight: bold; color: #1f4e8c;"));
    heading->addWidget(logo);
    return heading;
}

QToolButton *MergeToolButton(QWidget *parent, const QString &text, const QString &hint)
{
    auto *button = new QToolButton(parent);
    button->setText(text);
    button->setToolTip(hint);
    button->setMinimumWidth(36);
    return button;
}

MergeFileRow AddMergeFileRow(QWidget *parent, QBoxLayout &layout, const QString &heading, const QString &folderCaption)
{
    MergeFileRow row;
    auto *box = new QGridLayout;
    auto *title = new QLabel(heading, parent);
    title->setStyleSheet(QStringLiteral("font-weight: bold;"));
    box->addWidget(title, 0, 0, 1, 3);
    box->addWidget(new QLabel(folderCaption, parent), 1, 0);
    row.folder = new QLabel(parent);
    row.folder->setMinimumWidth(300);
    box->addWidget(row.folder, 1, 1);
    row.browse = MergeToolButton(parent, QStringLiteral("..."), QStringLiteral("Seleccionar carpeta"));
    box->addWidget(row.browse, 1, 2);
    row.file = new QLineEdit(parent);
    // The name field spans columns 1 and 2, so it starts under the folder label and ends under the
    // browse button.
    box->addWidget(row.file, 2, 1, 1, 2);
    layout.addLayout(box);
    return row;
}

} // namespace tavrin
