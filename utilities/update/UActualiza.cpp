#include "utilities/update/UActualiza.h"

#include "utilities/update/VersionText.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin {
namespace {

QLabel *ValueLabel(const QString &name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setMinimumWidth(160);
    return label;
}

QGroupBox *VersionPanel(const QString &title, QLabel *version, QLabel *date, QWidget *parent)
{
    auto *panel = new QGroupBox(title, parent);
    auto *grid = new QGridLayout(panel);
    grid->addWidget(version, 0, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Fecha:"), panel), 1, 0);
    grid->addWidget(date, 1, 1);
    grid->setColumnStretch(1, 1);
    return panel;
}

} // namespace

TFrmVersion::TFrmVersion(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("FrmVersion"));
    setWindowTitle(QStringLiteral("Actualización Versión"));
    setModal(true);

    LblPrograma = ValueLabel(QStringLiteral("LblPrograma"), this);
    LblOldVersion = ValueLabel(QStringLiteral("LblOldVersion"), this);
    LblOldVersionDate = ValueLabel(QStringLiteral("LblOldVersionDate"), this);
    LblNewVersion = ValueLabel(QStringLiteral("LblNewVersion"), this);
    LblNewVersionDate = ValueLabel(QStringLiteral("LblNewVersionDate"), this);
    QFont bold = LblPrograma->font();
    bold.setBold(true);
    LblPrograma->setFont(bold);

    auto *picture = new QLabel(this);
    picture->setPixmap(QIcon(QStringLiteral(":/pictures/actualizar.svg")).pixmap(64, 64));
    picture->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    auto *notice = new QLabel(QStringLiteral("Se actualizara automaticamente !"), this);
    notice->setAlignment(Qt::AlignCenter);

    auto *accept = new QPushButton(QStringLiteral("Aceptar"), this);
    accept->setObjectName(QStringLiteral("BtnAceptar"));
    // Flat, as the window asks, yet drawn as a button: a flat button of the style is only its caption.
    accept->setFlat(true);
    accept->setStyleSheet(QStringLiteral(
        "QPushButton#BtnAceptar { border: 1px solid palette(dark); border-radius: 2px; padding: 4px 20px; }"
        "QPushButton#BtnAceptar:hover { background: palette(midlight); }"
        "QPushButton#BtnAceptar:pressed { background: palette(mid); }"
        "QPushButton#BtnAceptar:focus { border-color: palette(highlight); }"));
    accept->setDefault(true);
    connect(accept, &QPushButton::clicked, this, &QDialog::accept);

    auto *details = new QVBoxLayout;
    details->addWidget(LblPrograma);
    details->addWidget(VersionPanel(QStringLiteral("Antigua Versión:"), LblOldVersion, LblOldVersionDate, this));
    details->addWidget(VersionPanel(QStringLiteral("Nueva Versión:"), LblNewVersion, LblNewVersionDate, this));
    details->addWidget(notice);

    auto *body = new QHBoxLayout;
    body->addWidget(picture);
    body->addLayout(details, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(accept);
    buttons->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TFrmVersion::done(int)
{
    // The update goes ahead whichever way the window is closed.
    QDialog::done(Accepted);
}

void TFrmVersion::showEvent(QShowEvent *event)
{
    LblPrograma->setText(FOldVersion);
    LblOldVersion->setText(FixedVersionText(FOldFile));
    LblNewVersion->setText(FixedVersionText(FNewFile));
    LblOldVersionDate->setText(ModificationText(FOldFile));
    LblNewVersionDate->setText(ModificationText(FNewFile));
    QDialog::showEvent(event);
}

void TFrmVersion::keyPressEvent(QKeyEvent *event)
{
    event->accept();
    accept();
}

} // namespace tavrin
