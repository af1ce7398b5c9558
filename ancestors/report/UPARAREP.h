#pragma once

#include "ancestors/report/UCliAncestro.h"
#include "ancestors/session/SessionForm.h"
#include "ancestors/session/SessionVariables.h"
#include "components/grid/TavrinDBgrid.h"
#include "components/lists/KsCodigos.h"
#include "components/navigation/KNavegador.h"
#include "components/notes/KNotas.h"
#include "components/query/KDBQbe.h"
#include "framework/controls/SDataSource.h"
#include "framework/dataaccess/SDCOMConnection.h"

#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollArea;
class QToolButton;

namespace tavrin {

class SDBText;
class SessionStartUp;
class ReportStartUp;

namespace Upararep {
/// The session of the report screens: the host fills the launch parameters before it shows the screen.
TAVRIN_API extern SessionVariables Session;
} // namespace Upararep

/// The navigator that report screens place, the package's own name for it.
class TAVRIN_API THabKNavegador : public TKNavegador {
    Q_OBJECT

public:
    using TKNavegador::TKNavegador;
};

/// The ancestor of the report-parameter screens. A screen places its parameter controls on `ScBFrm`'s area, binds
/// its report dataset to `DtsFrm` and wires "Preliminar" and "Imprimir" to its report. When first shown the form signs
/// on to the application server, checks that the user may report in the program, loads the companies and puts the
/// screen in the language of the selected company; each company change does so again.
class TAVRIN_API TfrmFormaReporte : public TFrmCliAncestro, public SessionForm {
    Q_OBJECT

public:
    explicit TfrmFormaReporte(QWidget *parent = nullptr) : TfrmFormaReporte(Upararep::Session, parent) {}
    ~TfrmFormaReporte() override;

    // The session's view of the form.
    [[nodiscard]] qint64 WindowHandle() const override;
    [[nodiscard]] QString ApplicationTitle() const override;
    void ShowError(const QString &text) override;
    void Terminate() override;
    void ShowUser(const QString &text) override;
    void ApplyAccess(const ScreenAccess &) override {}
    void LoadCompanies(const QStringList &codes, const QStringList &names) override;
    void SelectCompany(qsizetype index) override;
    void SetQueryDateFormat(const QString &format) override;
    [[nodiscard]] QString NotesFormKey() const override;
    void ShowNotesPicture(bool notes) override;
    void ShowDatabaseInformation(const QString &caption, const QColor &colour) override;

    /// The start-up, as the first showing runs it. Answers false when it stopped.
    bool FormCreate();
    [[nodiscard]] bool Started() const { return started_; }
    [[nodiscard]] bool Terminated() const { return terminated_; }
    [[nodiscard]] SessionVariables &Session() const { return session_; }
    [[nodiscard]] bool TrazaActiva() const { return gBoTraza; }

    /// The user picked another company: the server hears of it, the company record is read again and the screen
    /// takes the company's language.
    void cmbEmpresaChange();
    void IniciarIdioma();
    /// Runs a server function on the form's connection.
    int ExecRemoteFunction(const QString &FunctionName, const QVariant &pDataIn, QVariant &pDataOut, QString &pStError);

    /// The date format of the sign-on becomes the process's short date format and that of every search of the
    /// application; the client's file date is written again in it.
    void FormatoFechaQBE(const QString &format);
    /// The database line of the menu bar and the engine's colour (yellow while tracing); the newer build names the
    /// protocol too.
    void InformacionBDE(const QString &driver, const QString &database, const QString &server);
    /// Fills the company selector, each code with the name at its position.
    void CargarEmpresa(const QStringList &codes, const QStringList &names) { LoadCompanies(codes, names); }
    /// The IPv4 addresses of this computer, in the resolver's order.
    [[nodiscard]] static QStringList GetLocalIP();
    /// The selection and sorting dialog, as "Selección" opens it.
    void QBE1Click();
    void ActivarQBE() { QBE1Click(); }
    /// The save dialog, then the text export.
    void Texto1Click();
    /// The status line tells what the control does, or the product's line when it is left.
    void MostrarHint(const QObject *control);
    void KillHint();
    void CambiarAltura(int Alto);
    void CambiarTamano(int Alto, int Ancho);
    void DibujarPanels(const QColor &colour);

    // The tools of the toolbar and the grid.
    void ImgTavrinClick();
    void BitBtnAyudaClick();
    /// Kind 1 text, one tab-separated line per record; kind 2 the dataset's XML data packet.
    void ExportarCDS(int kind, const QString &fileName);
    [[nodiscard]] bool pGFiltrarCopia(const TField &field) const;
    /// The grid's colour entries, kind 'A', 'B' or 'F'; the colour dialog is asked unless one is given.
    void CustomColor(QChar kind, const QColor &chosen = {});
    // The entries of the grid's colour menu `PpMGrilla`, which a screen attaches to its grid.
    void ColorFoco1Click() { CustomColor(u'F'); }
    void ColorFilaA1Click() { CustomColor(u'A'); }
    void ColorFilaB1Click() { CustomColor(u'B'); }
    void ColoresDefault1Click();
    void DesactivarColores1Click();
    void EstablecerColoresGrilla();
    void GuardarColoresGrilla();
    void ActualizarBitMapNota();
    /// "Administrador de Tareas": brings the menu's task window forward.
    void MostrarAdmonTareas();
    /// The toolbar pictures of the screen's own pickers, lookups, searches and notes, and the hover hints of the
    /// lookups, searches, notes and navigators; a navigator without hints gets the package's.
    void AsignarIconos();
    /// While another window is modal the screen and its grids are shown disabled; they come back when it closes.
    void ApplicationEventsModalBegin();
    void ApplicationEventsModalEnd();
    /// Every report that those components own dresses its preview with `DwRptPreview`.
    void DwAsignarRptPreview(const QList<QObject *> &components);
    /// Dresses a preview of the screen's reports: the application's title, and only the system menu.
    void DwRptPreview(QWidget &preview) const;

    // Filled by the start-up.
    bool gBoTraza = false;
    qint16 gSmCantHilos = 1;
    bool gBoCambioGrilla = false;
    /// Whether the error library has been loaded, at the first unhandled error.
    bool gHIstrel = false;

    // The components, under the names that the screens know.
    QWidget *PnlMenu = nullptr;
    TKsCmbCodigo *cmbEmpresa = nullptr;
    TKNotas *NotasTavrin = nullptr;
    QToolButton *ImgTavrin = nullptr;
    QScrollArea *ScBFrm = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *EdtTitulo = nullptr;
    TTavrinDBgrid *DBGFrm = nullptr;
    QWidget *PnlOkCancel = nullptr;
    QPushButton *BitBtnPrelimin = nullptr;
    QPushButton *BitBtnImprimir = nullptr;
    TKSDBQbe *DBQbe1 = nullptr;
    QPushButton *BitBtnAyuda = nullptr;
    QPushButton *BitBtnCancelar = nullptr;
    QLabel *PnlHint = nullptr;
    QLabel *pnlEmpresa = nullptr;
    SDBText *dbtEmpresa = nullptr;
    QLabel *pnlUsuario = nullptr;
    QLabel *pnlPrograma = nullptr;
    QLabel *pnlMotor = nullptr;
    QMenu *MnArchivo = nullptr;
    QMenu *MnExportar = nullptr;
    QMenu *PpMGrilla = nullptr;
    QAction *Texto1 = nullptr;
    QAction *InfoBde = nullptr;
    SDataSource *DtsFrm = nullptr;
    SDCOMConnection *DCOMCnction = nullptr;
    SClientDataSet *CdsGnEmpre = nullptr;
    SDataSource *DtsGnEmpre = nullptr;
    SClientDataSet *QryGnUempr = nullptr;

    /// The hint panel's text when nothing is pointed at.
    [[nodiscard]] static QString DefaultHint();

protected:
    /// The older build passes its own session, leaves out the translation and starts with its own steps.
    TfrmFormaReporte(SessionVariables &session, QWidget *parent, bool translates = true);
    [[nodiscard]] virtual std::unique_ptr<SessionStartUp> MakeStartUp();

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;

private:
    friend class ReportStartUp;

    void BuildMenus();
    void SetupEventosForma();
    void SetupControlesFoma();
    void AppException(const std::exception &error);

    SessionVariables &session_;
    bool translates_;
    std::unique_ptr<SessionStartUp> startUp_;
    bool started_ = false;
    bool startTried_ = false;
    bool terminated_ = false;
    ErrorHandler previousHandler_;
    bool handlerSet_ = false;
};

} // namespace tavrin
