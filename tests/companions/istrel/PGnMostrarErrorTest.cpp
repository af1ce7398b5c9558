/*
 * Shows the error window once for each kind letter and checks its title, heading and message.
 * PGnMostrarError holds the caller until the window is closed, so the dialog's checks and the
 * press on "Aceptar" are set up before the call.
 */
#include "companions/istrel/PGnMostrarError.h"

#include "platform/core/Errors.h"
#include "tests/support/core/Sandbox.h"
#include "tests/support/widgets/WindowTest.h"

#include <QWidget>

#include <gmock/gmock.h>

namespace tavrin {
namespace {

void ShowError(QWidget *window, const QString &title, const QString &kind, const std::exception *error)
{
    // The temporary wide strings live until the call returns, which is after the window has
    // closed.
    PGnMostrarError(window, WideText(title).Get(), WideText(kind).Get(), 0, error);
}

TEST(ErrorDisplay, ShowsTheErrorOfEachKindAndReturnsOnceClosed)
{
    // The table below holds only the addresses of these errors, so they have to outlive the loop.
    const DatabaseError database("ORA-00942: la tabla o vista no existe");
    const ConversionError conversion("\"abc\" no es una fecha válida");
    const ResourceError resources("No hay memoria para la ventana");
    const std::runtime_error other("fallo inesperado");
    const struct {
        const char *kind;
        const std::exception *error;
        const char *heading;
        const char *message;
    } cases[] = {
        {"D", &database, "error en la base de datos", "ORA-00942"},
        {"C", &conversion, "no se pudo convertir", "no es una fecha válida"},
        {"R", &resources, "recursos suficientes", "No hay memoria"},
        {"X", &other, "Se produjo un error.", "fallo inesperado"},
        {"G", nullptr, "Se produjo un error.", ""},
    };
    QWidget screen;
    screen.setWindowTitle("Nómina");
    screen.show();
    for (const auto &[kind, error, heading, message] : cases) {
        ExpectDialog dialog([&](QWidget &box) {
            const std::string text = WindowText(box).toStdString();
            EXPECT_THAT(text, testing::HasSubstr("Reportes Dinámicos"));
            EXPECT_THAT(text, testing::HasSubstr(heading));
            EXPECT_THAT(text, testing::HasSubstr(message));
            EXPECT_TRUE(box.isModal());
            // The picture has one fixed name, so a single kind takes it.
            if (std::string_view(kind) == "D")
                Screenshot(box, "istrel-error");
            Press(box, "Aceptar");
        });
        ShowError(&screen, "Reportes Dinámicos", kind, error);
        // Checked after the call has returned, which shows that the window did appear and that
        // closing it released the caller.
        EXPECT_TRUE(dialog.Seen()) << kind;
    }
}

} // namespace
} // namespace tavrin
