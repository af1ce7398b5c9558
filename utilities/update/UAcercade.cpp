#include "utilities/update/UAcercade.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin {
namespace {

QLabel *ValueLabel(const QString &name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setWordWrap(true);
    return label;
}

} // namespace

TFrmAcercade::TFrmAcercade(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("FrmAcercade"));
    setWindowTitle(QStringLiteral("Acerca de..."));
    setModal(true);

    LblTitulo = ValueLabel(QStringLiteral("LblTitulo"), this);
    LblArchivo = ValueLabel(QStringLiteral("LblArchivo"), this);
    LblFecha = ValueLabel(QStringLiteral("LblFecha"), this);
    LblVersion = ValueLabel(QStringLiteral("LblVersion"), this);
    QFont bold = LblTitulo->font();
    bold.setBold(true);
    LblTitulo->setFont(bold);

    auto *picture = new QLabel(this);
    picture->setPixmap(QIcon(QStringLiteral(":/pictures/acercade.svg")).pixmap(72, 72));
    picture->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    auto *fields = new QFormLayout;
    fields->setLabelAlignment(Qt::AlignRight);
    fields->addRow(QStringLiteral("Titulo:"), LblTitulo);
    fields->addRow(QStringLiteral("Archivo:"), LblArchivo);
    fields->addRow(QStringLiteral("Fecha y Hora:"), LblFecha);
    fields->addRow(QStringLiteral("Versión:"), LblVersion);

    auto *owner = new QLabel(QStringLiteral("Tavrin, sistema de recursos humanos y nómina.\n"
                                            "Derechos reservados de sus autores."),
                             this);
    owner->setObjectName(QStringLiteral("LblPropiedad"));

    MemoAviso = new QPlainTextEdit(this);
    MemoAviso->setObjectName(QStringLiteral("MemoAviso"));
    MemoAviso->setReadOnly(true);
    MemoAviso->setPlainText(QStringLiteral(
        "Advertencia: este programa está protegido por las leyes de derechos de autor y los tratados "
        "internacionales. La reproducción o distribución no autorizada de este programa, o de cualquier parte del "
        "mismo, puede dar lugar a sanciones civiles y penales, y será perseguida con todo el rigor de la ley."));
    MemoAviso->setFixedHeight(90);

    auto *accept = new QPushButton(QStringLiteral("Aceptar"), this);
    accept->setDefault(true);
    connect(accept, &QPushButton::clicked, this, &QDialog::accept);

    auto *top = new QHBoxLayout;
    top->addWidget(picture);
    top->addLayout(fields, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(accept);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addSpacing(6);
    layout->addWidget(owner);
    layout->addWidget(MemoAviso);
    layout->addLayout(buttons);
    resize(480, sizeHint().height());
}

} // namespace tavrin
