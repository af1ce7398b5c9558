// Opens the screen and closes it again once its window has been shown, saying what its record view holds.
#include "Empleados.h"

#include "framework/controls/SDBEdit.h"
#include "platform/widgets/Application.h"

#include <QTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    tavrin::TApplication application(argc, argv);
    TFrmEmpleados screen;
    screen.show();
    QTimer::singleShot(0, &application, &QApplication::quit);
    QApplication::exec();
    const auto edits = screen.RecordView()->findChildren<tavrin::SDBEdit *>();
    std::printf("Empleados: %d campo(s) en la vista del registro\n", int(edits.size()));
    for (const tavrin::SDBEdit *edit : edits) {
        if (edit->DataSource() != screen.dtsFrm)
            return 1;
    }
    return edits.isEmpty() ? 1 : 0;
}
