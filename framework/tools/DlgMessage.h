#pragma once

#include "platform/core/Export.h"

#include <QObject>

namespace tavrin {

/// Shows the framework's message window, one window a call, and answers 1 for "Aceptar" and 2 for "Cancelar".
/// The type is "Error", "Warning", "Confirmation" (which asks with both buttons) or anything else for information.
/// In a process without windows the message goes to standard error, and the answer is 1, or 2 for a confirmation.
class TAVRIN_API TDlgMessage : public QObject {
    Q_OBJECT

public:
    explicit TDlgMessage(QObject *parent = nullptr);

    int MostrarMensaje(const QString &Titulo, const QString &Mensaje, const QString &TipoMensaje);
    int MostrarMensaje(const QString &Titulo, const QStringList &Mensaje, const QString &TipoMensaje);
    /// The size is bounded to 230..500 high and 305..630 wide.
    int MostrarMensaje(const QString &Titulo, const QString &Mensaje, const QString &TipoMensaje, int height,
                       int width);
    int MostrarMensaje(const QString &Titulo, const QStringList &Mensaje, const QString &TipoMensaje, int height,
                       int width);
};

} // namespace tavrin
