// Shows the framework's windows from a process that has no windows, as the application server does, and prints
// the answers on standard output.
#include "framework/dataaccess/forms/MessageForms.h"
#include "framework/tools/DlgMessage.h"
#include "platform/widgets/MessageBox.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    const QCoreApplication application(argc, argv);
    using namespace tavrin;
    // The password values all contain "s3creta", so the test that runs this program can search its
    // error output for that one word.
    ShowDebugMessage("Componente invocado: qryEmpleados.",
                     {"SELECT * FROM NM_CONTR", "WHERE EMP_CODI = :P_EMPRESA AND CLAVE = :P_CLAVE"},
                     {"P_EMPRESA: 1", "P_CLAVE: s3creta", "P_USER_PASSWORD: otra.s3creta"},
                     {"Company: 1", "Usando servidor: User_Name=nomina;Password=m4s.s3creta"}, "Parámetros");
    ShowErrorMessage("Error de conexión", "No se pudo abrir la base de datos.", QStringList{"Detalle uno"});
    const MessageButton answer =
        ShowMessageBox("¿Cerrar el periodo?", MessageKind::Confirmation, MessageButton::Yes | MessageButton::No);
    // Printed as name and number on a line of its own, since the test looks for the exact text
    // "box=2".
    std::printf("box=%u\n", unsigned(answer));
    // Expected to answer 2, the same as when the dialog is not accepted, so nothing is confirmed
    // without a user. The error below answers 1.
    std::printf("confirmation=%d\n", TDlgMessage().MostrarMensaje("Periodo", "¿Cerrar?", "confirmation"));
    std::printf("error=%d\n", TDlgMessage().MostrarMensaje("Periodo", "Falló.", "Error"));
    return 0;
}
