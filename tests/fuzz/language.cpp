// The language file that translates a screen: its text is loaded and put over a small form.

#include "companions/mordrel/KLngDefi.h"
#include "tests/fuzz/Harness.h"

#include <QLabel>
#include <QPushButton>
#include <QWidget>

using namespace tavrin;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::NeedApplication();
    fuzz::Read([&] {
        TKLngDefi language;
        language.SetJsonText(fuzz::Text(data, size));
        QWidget form;
        form.setObjectName(QStringLiteral("frmEmpleados"));
        auto *label = new QLabel(QStringLiteral("Nombre"), &form);
        label->setObjectName(QStringLiteral("lblNombre"));
        auto *button = new QPushButton(QStringLiteral("Aceptar"), &form);
        button->setObjectName(QStringLiteral("btnAceptar"));
        language.Translate(form);
    });
    return 0;
}
