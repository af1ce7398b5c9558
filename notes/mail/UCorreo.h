#pragma once

#include "framework/controls/SClientDataSet.h"
#include "platform/core/WideString.h"

#include <QDialog>

class QButtonGroup;
class QPushButton;

namespace tavrin {

class TKsListCodigo;

/// Where the list of addresses comes from, and which kind of address the user wants.
class TAVRIN_API TFrmSetupMail : public QDialog {
    Q_OBJECT

public:
    explicit TFrmSetupMail(QWidget *parent = nullptr);

    enum Origin { Empleados = 0, Usuarios = 1, Reclutamiento = 2 };
    [[nodiscard]] int Origen() const;
    [[nodiscard]] int Tipo() const;

    QButtonGroup *origen;
    QButtonGroup *tipo;
    QPushButton *aceptar;
};

/// The addresses on offer on the left and those chosen on the right; "Enviar" opens a message to the chosen ones in
/// the desktop's mail program.
class TAVRIN_API TFrmCorreo : public QDialog {
    Q_OBJECT

public:
    explicit TFrmCorreo(QWidget *parent = nullptr);

    QString FUsuario;
    SClientDataSet &QryDatos;
    SClientDataSet &QryUsuarios;
    SClientDataSet &QryBiEmple;
    SClientDataSet &QryRlEmple;
    /// Each entry shows a person and carries, as its code, one mail address.
    TKsListCodigo *KsLstCdgA;
    TKsListCodigo *KsLstCdgB;
    QPushButton *enviar;
    QPushButton *cancelar;

    void SetConnection(TRemoteServer *server);
    /// A user with a mailbox password recorded, or one that is not an active user, may go on.
    void CheckUser();
    /// Fills the addresses on offer; a failure leaves what was found so far.
    void Fill(int origin, const QString &statement);
    /// The caller's statement ordered by employee code, unless it already is.
    [[nodiscard]] static QString OrderedByEmployee(const QString &statement);
    void MoveSelected(TKsListCodigo &from, TKsListCodigo &to);
    void MoveAll(TKsListCodigo &from, TKsListCodigo &to);
    void Enviar();

private:
    void FillPeople(const QString &statement, SClientDataSet &people, bool personal);
    static void Add(TKsListCodigo &list, const QString &text, const QString &address);
    static void Move(TKsListCodigo &from, int row, TKsListCodigo &to);
};

} // namespace tavrin

extern "C" {
/// Lets the user pick mail recipients from the screen's rows, the users or the candidates and opens a message to them.
TAVRIN_EXPORT void FGenerarCorreo(QWidget *window, tavrin::TRemoteServer *server, TavrinWideString program,
                                  TavrinWideString user, TavrinWideString unused, TavrinWideString statement);
}
