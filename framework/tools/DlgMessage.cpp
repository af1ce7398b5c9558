#include "framework/tools/DlgMessage.h"

#include "framework/tools/DlgMensaje.h"
#include "platform/widgets/MessageBox.h"

#include <QApplication>

#include <cstdio>

namespace tavrin {
namespace {

bool IsConfirmation(const QString &type)
{
    return type.compare(QLatin1String("Confirmation"), Qt::CaseInsensitive) == 0;
}

int Show(const QString &title, const QStringList &lines, const QString &type, std::optional<QSize> size)
{
    if (!CanShowWindows()) {
        std::fprintf(stderr, "%s: %s\n", qUtf8Printable(title), qUtf8Printable(lines.join(QLatin1Char(' '))));
        std::fflush(stderr);
        return IsConfirmation(type) ? 2 : 1;
    }
    QWidget *parent =
        QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
    TDlgMensaje dialog(parent);
    dialog.SetTitulo(title);
    if (size)
        dialog.SetTamano(size->height(), size->width());
    dialog.SetTipoMensaje(type);
    dialog.SetMensaje(lines);
    const int result = ShowModal(dialog);
    // A window closed by other means has not been accepted.
    return result == 1 ? 1 : 2;
}

} // namespace

TDlgMessage::TDlgMessage(QObject *parent) : QObject(parent) {}

int TDlgMessage::MostrarMensaje(const QString &Titulo, const QString &Mensaje, const QString &TipoMensaje)
{
    return Show(Titulo, {Mensaje}, TipoMensaje, std::nullopt);
}

int TDlgMessage::MostrarMensaje(const QString &Titulo, const QStringList &Mensaje, const QString &TipoMensaje)
{
    return Show(Titulo, Mensaje, TipoMensaje, std::nullopt);
}

int TDlgMessage::MostrarMensaje(const QString &Titulo, const QString &Mensaje, const QString &TipoMensaje, int height,
                                int width)
{
    return Show(Titulo, {Mensaje}, TipoMensaje, QSize(width, height));
}

int TDlgMessage::MostrarMensaje(const QString &Titulo, const QStringList &Mensaje, const QString &TipoMensaje,
                                int height, int width)
{
    return Show(Titulo, Mensaje, TipoMensaje, QSize(width, height));
}

} // namespace tavrin
