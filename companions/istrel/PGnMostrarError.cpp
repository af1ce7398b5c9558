/*
 * Composes a message from a line chosen by the error's kind and, when there is one, the error's
 * own text, then hands it to a message box.
 */
#include "companions/istrel/PGnMostrarError.h"

#include "platform/core/Errors.h"
#include "platform/widgets/MessageBox.h"

namespace {

/// The line above the error's own message that tells the user what kind of failure it was.
QString Heading(const QString &kind)
{
    if (kind == u"R")
        return QStringLiteral("El sistema no tiene recursos suficientes para continuar.");
    if (kind == u"D")
        return QStringLiteral("Se produjo un error en la base de datos.");
    if (kind == u"C")
        return QStringLiteral("Un valor no se pudo convertir.");
    return QStringLiteral("Se produjo un error.");
}

} // namespace

void PGnMostrarError(QWidget *window, TavrinWideString title, TavrinWideString kind, int, const std::exception *error)
{
    // Trimming and upper-casing let " d" pick the database line; an empty or unknown kind falls
    // through to the general one.
    QString text = Heading(tavrin::FromWide(kind).trimmed().toUpper());
    if (error) {
        const QString message = tavrin::MessageOf(*error).trimmed();
        // A blank message leaves the heading alone, without trailing empty lines.
        if (!message.isEmpty())
            text += QStringLiteral("\n\n") + message;
    }
    tavrin::ShowMessageBox(text, tavrin::MessageKind::Error, unsigned(tavrin::MessageButton::Ok),
                           tavrin::FromWide(title), window);
}
