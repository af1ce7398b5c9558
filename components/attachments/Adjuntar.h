#pragma once

#include "platform/core/Export.h"

#include <QDialog>
#include <QPointer>

class QGroupBox;
class QPushButton;

namespace tavrin {

class SClientDataSet;
class TDBGrid;
class TDataSource;
class TRemoteServer;

/// The documents attached to one record of a screen, in a modal dialog: the user adds a file, downloads one or all
/// of them, opens one with the desktop's program for it, and deletes one.
///
/// The attachments of a record hang from a header (`GN_RADJU`) that names it by company, program and key text; each
/// attachment (`GN_ADJUN`) is a file, whose bytes the server keeps apart, or a URL. All goes through the application
/// server on the connection that the caller hands over, which numbers new headers and attachments.
///
/// A file is read whole before any row is written, and an attachment whose content could not be stored is taken back,
/// so no attachment is left without its content. Only the base name of an attachment becomes a file name, and a
/// download replaces an existing file only once it is written whole.
class TAVRIN_API TFrmAdjuntar : public QDialog {
    Q_OBJECT

public:
    TFrmAdjuntar(QWidget *owner, TRemoteServer *server);
    ~TFrmAdjuntar() override;

    // What the caller sets before showing the form.
    int emp_codi = 0;
    QString rad_tabl;
    /// The user code of the audit columns.
    QString aud_usua;
    QString rad_llav;
    QString pro_codi;
    /// "A", an auditor, may neither add nor delete.
    QString TipoUsuario;
    int FInsert = 0;
    int FUpdate = 0;
    int FDelete = 0;
    /// Whether the user may change attachments.
    bool FModAdjuntos = true;
    /// 0: the content is kept in the database; with any other type only the list is kept.
    int FTipoAlmacen = 0;
    QString DataBaseOrigen;
    /// The most attachments of a record; 0 is no limit.
    int FMaximoArchivos = 0;
    /// The open dialog's filter, "Todos los archivos|*.*" in the product's manner.
    QString Filter = QStringLiteral("Todos los archivos|*.*");

    /// Whether the record had attachments when the form closed.
    bool gBoAdjuntos = false;

    /// Opens the header of the record and its attachments.
    void AbrirAdjuntos();
    /// Deletes every attachment of the record and its header; errors are swallowed.
    void BorrarTodo();
    /// Whether the record has at least one attachment, asked of the server without a form.
    [[nodiscard]] static bool TieneAdjuntos(TRemoteServer *server, int company, const QString &program,
                                            const QString &key);

    /// The file name under which an attachment is written: its base name, without any folder. Raises an error when
    /// nothing usable is left.
    [[nodiscard]] static QString NombreArchivo(const QString &name);
    /// The folder of the user's own into which "Abrir" writes, made when missing and readable by the user alone.
    [[nodiscard]] static QString CarpetaPrivada();

    void btnAdicionarClick();
    void btnDescargarClick();
    void btnDescargarTodoClick();
    void btnAbrirClick();
    void btnEliminarClick();
    void BtnCerrarClick();
    /// Writes the current attachment to that path, replacing a file there only once the new one is whole.
    void DescargarArchivo(const QString &path);

    SClientDataSet *QryGnRadju = nullptr;
    SClientDataSet *QryGnAdjun = nullptr;
    SClientDataSet *QryAdjFile = nullptr;
    TDataSource *DtsGnAdjun = nullptr;
    TDBGrid *DbgDetalle = nullptr;
    QPushButton *btnAdicionar = nullptr;
    QPushButton *btnDescargar = nullptr;
    QPushButton *btnDescargarTodo = nullptr;
    QPushButton *btnAbrir = nullptr;
    QPushButton *btnEliminar = nullptr;
    QPushButton *BtnCerrar = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void FormShow();
    void AbrirContenido();
    void RequireCurrent() const;
    void RefuseAuditor() const;
    [[nodiscard]] bool IsUrlRow() const;
    void FollowRow();
    /// Asks whether to replace the file at the path; true when there is none.
    [[nodiscard]] bool MayReplace(const QString &path);
    void Stamp(SClientDataSet &dataSet);

    bool InsertarDet = false;
    bool shown_ = false;
};

} // namespace tavrin
