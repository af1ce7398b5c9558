#pragma once

#include "framework/controls/SClientDataSet.h"
#include "platform/data/DataSource.h"

#include <QDialog>
#include <QPointer>

class QPushButton;

namespace tavrin {

class NotePage;
class NoteTextPage;
class SDBEdit;

/// A compact dialog on one stored note of a screen, in which it can be changed or deleted. Its answer says what the
/// server stored: "N" nothing, "M" the change, "B" the deletion.
class TAVRIN_API TFrmDesNota : public QDialog {
    Q_OBJECT

public:
    TFrmDesNota(TRemoteServer *server, const QString &user, const QString &form, int number);

    /// Binds the datasets and opens the note and the active users.
    void AsignarConexion();
    /// Deletes the note's files, then its recipients, then the note; a deletion that the server refuses ends the
    /// deleting, and the answer stays as it was.
    void BorrarNota();
    void CerrarConsultas();
    /// The note becomes the server's: "M" once the server holds it.
    void Aplicar();
    void Borrar();

    [[nodiscard]] const QString &Proceso() const { return gStProceso; }

    SClientDataSet &QryGnNotas;
    SClientDataSet &QryGnUsuar;
    SClientDataSet &QryTemporal;
    TDataSource &DtsGnNotas;
    TDataSource &DtsGnUsuar;
    SDBEdit *tema;
    NotePage *notePage;
    NoteTextPage *textPage;
    QPushButton *borrar;
    QPushButton *aplicar;
    QPushButton *cerrar;

private:
    bool DeleteAll(SClientDataSet &rows);

    QPointer<TRemoteServer> gRemoteServer;
    QString gStCodUsua;
    QString gStNmbForma;
    int gInRmtNota;
    QString gStProceso = QStringLiteral("N");
};

} // namespace tavrin
