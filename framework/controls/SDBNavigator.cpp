/*
 * Gives each button a picture from one of two name tables. The constructor applies 0, which
 * matches neither table, so a new bar keeps its own pictures.
 */
#include "framework/controls/SDBNavigator.h"

#include <QToolButton>

namespace tavrin {

SDBNavigator::SDBNavigator(QWidget *parent) : TDBNavigator(parent)
{
    SetSTipoInterfase(tipoInterfase_);
}

SDBNavigator::~SDBNavigator() = default;

void SDBNavigator::SetSTipoInterfase(int tipo)
{
    tipoInterfase_ = tipo;
    if (tipo != 1 && tipo != 2)
        return;
    const auto &names = tipo == 1 ? BtnNombreOpcionNuevo : BtnNombreOpcionDefault;
    for (int index = 0; index < ButtonCount; ++index) {
        QToolButton &button = ButtonAt(Button(index));
        // In set 2, "PRIMERO_1" becomes "dbn_primero_1", loaded from
        // ":/pictures/dbn_primero_1.svg".
        pictures_[index] = QStringLiteral("dbn_") + QString::fromLatin1(names[index]).toLower();
        button.setEnabled(true);
        button.setFixedSize(26, 25);
        // The set's disabled look comes from the same picture, greyed.
        button.setIcon(QIcon(QStringLiteral(":/pictures/%1.svg").arg(pictures_[index])));
    }
}

} // namespace tavrin
