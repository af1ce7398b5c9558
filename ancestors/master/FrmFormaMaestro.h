#pragma once

#include "ancestors/session/SessionForm.h"
#include "ancestors/session/SessionVariables.h"
#include "components/audit/KDatasetLog.h"
#include "components/grid/TavrinDBgrid.h"
#include "components/lists/KsCodigos.h"
#include "components/navigation/KNavegador.h"
#include "components/notes/KNotas.h"
#include "components/query/KDBQbe.h"
#include "framework/controls/SClientDataSet.h"
#include "framework/controls/SDataSource.h"
#include "framework/dataaccess/SDCOMConnection.h"

#include "platform/core/Export.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QLineEdit;
class QFrame;
class QLabel;
class QMenu;
class QScrollArea;
class QStackedWidget;
class QToolButton;

namespace tavrin {

class SDBEdit;
class TField;
class TParams;
struct TLsEstructura;
class SDBRadioGroup;
class SDBText;
class MasterStartUp;

namespace Ugnnorma {
/// The session of the master screens: the host fills the launch parameters before it shows the screen; the start-up
/// fills the rest.
TAVRIN_API extern SessionVariables Session;
} // namespace Ugnnorma

class TfrmFormaMaestro;

/// What sets the master form without a company selector apart from the one with it; everything else is one form.
struct MasterOptions {
    /// The session variables of the form's package.
    SessionVariables *session = nullptr;
    /// The company selector, the company list and the company change; without it the company is the application's
    /// tag as the host set it, and the filters of the screen carry no company condition of their own.
    bool companySelector = true;
    /// The Edit menu's "Copiar Registro" copies the record; otherwise it copies the focused control's selected text.
    bool menuCopiesRecord = true;
    /// Every delete of the main dataset asks "Eliminar Registro ?"; otherwise only the navigator and the grid ask.
    bool confirmDeletes = true;
    /// The menu's task number is read from the program's third argument rather than from the permission text that
    /// the host handed over.
    bool taskNumberFromCommandLine = false;
    /// A permission text is admitted only with all nine letters after the type, or with a type other than "C"; any
    /// other ends the program.
    bool wholePermissionsOnly = false;
    /// "Ayuda" opens the help file of the program's module, as help.ini names it, rather than the program's page.
    bool helpPerModule = false;
    /// The grid's popup offers the colour entries.
    bool gridColourMenu = true;
    /// A click of the query-by-example button brings the grid forward and runs the form's `OnClick`.
    bool qbeShowsGrid = true;
    /// The Edit menu's "Tabla" (F4) switches between the grid and the record view.
    bool tableMenuSwitchesView = true;
    /// Every opening of the query but the first plays the open sound.
    bool soundAfterOpen = true;
    /// "&Insertar" of the reports, cubes and mail merges carries Alt+R, Alt+G and Alt+W.
    bool catalogueShortcuts = false;
    /// The reports, cubes and mail merges menus offer their entries from the start; otherwise they stay empty, and
    /// their keys reach nothing, until the first search builds them.
    bool catalogueEntriesAtStart = true;
    /// A link that finds no record starts a new one filled with the link's values; otherwise the grid stays empty.
    bool linkAddsRecord = true;
};

/// A dataset whose ACT_HORA the master form stamps with the server's time on every post, and the handler that the
/// dataset had before.
struct TBeforePost {
    QPointer<TDataSet> dataSet;
    EventHook hook;
};

/// The ancestor of the master-data screens: one table browsed in a grid and edited in a record view, with the common
/// toolbar, menus, status bar, company selector and grid colours. A screen derives from it, puts its main dataset
/// into `dtsFrm` and `DBQbe1`, and its edit controls on `RecordView()`.
///
/// When the screen is first shown it starts its session: it signs on to the application server named by
/// `Ugnnorma::Session`, makes sure the menu started it, applies the user's permissions and company, and sets up the
/// query. What the user may not do is neither shown nor reachable, by button, menu, grid or key.
class TAVRIN_API TfrmFormaMaestro : public QMainWindow, public SessionForm {
    Q_OBJECT

public:
    explicit TfrmFormaMaestro(QWidget *parent = nullptr);
    ~TfrmFormaMaestro() override;

    /// The session variables of the form's package.
    [[nodiscard]] SessionVariables &Session() const { return *options_.session; }
    [[nodiscard]] const MasterOptions &Options() const { return options_; }

    // The session's view of the form.
    [[nodiscard]] qint64 WindowHandle() const override;
    [[nodiscard]] QString ApplicationTitle() const override;
    [[nodiscard]] QStringList QueryFieldNames() const override;
    void ShowError(const QString &text) override;
    void Terminate() override;
    void ShowUser(const QString &text) override;
    void ApplyAccess(const ScreenAccess &access) override;
    void LoadCompanies(const QStringList &codes, const QStringList &names) override;
    void SelectCompany(qsizetype index) override;
    void SetQueryDateFormat(const QString &format) override;
    void SetToolEnabled(SessionTool tool, bool enabled) override;
    void ShowDatabaseInformation(const QString &caption, const QColor &colour) override;
    [[nodiscard]] QString NotesFormKey() const override;
    void ShowNotesPicture(bool notes) override;

    /// The start-up, as the first showing runs it; a screen may call it itself. Answers false when it stopped.
    bool FormCreate();
    [[nodiscard]] bool Started() const { return started_; }
    /// The panel on which a derived screen places its edit controls.
    [[nodiscard]] QWidget *RecordView() const { return recordView_; }
    /// Whether the record view shows in place of the grid.
    [[nodiscard]] bool RecordViewShown() const;
    /// "Forma / Tabla".
    void SpeedButton1Click();
    /// The grid popup's colour entries, kind 'A', 'B' or 'F'; the colour dialog is asked unless one is given.
    void CustomColor(QChar kind, const QColor &chosen = {});
    /// "Correo Electrónico": the mail library lets the user pick recipients among the screen's rows and opens a
    /// message to them in the desktop's mail program.
    void SpdBttnCorreoClick();
    /// "Ayuda": opens the program's help, or writes the page that says there is none.
    void Ayuda1Click();
    /// The help file of the program's module, named in help.ini under the module's two letters.
    void AyudaModulo();
    [[nodiscard]] bool ColoresCambiados() const { return gBoCambioGrilla_; }
    /// The default text of the hint panel.
    [[nodiscard]] static QString DefaultHint();

    // The dynamic reports of the program, stored in its catalogue.
    /// Rebuilds "&Reportes" under "Herramientas": its three fixed entries, then one per stored report.
    void AsignarReportesDinamicos();
    /// "&Reportes" › "&Insertar" and the reports button: the picker and generator.
    void SpdBttnReportesClick();
    /// A stored report's entry: reopened on the screen's current statement.
    void ClickReporteDinamico(const QString &caption);
    void EliminarReporteDinamicoClick();
    void EditarReporteDinamicoClick();
    /// "Generar Reportes": the viewer of saved prepared reports.
    void GenerarReportes1Click();
    /// The number in front of a catalogue entry's caption, "&12 Nómina" being 12; raises a conversion error.
    [[nodiscard]] static int BuscarRmtHerramienta(const QString &caption);
    QMenu *MnuReportes = nullptr;

    // The record tools: group delete and update, copy and paste, exports and the column sum.
    /// "Borrado en Grupo" > "Log Registro": every record of the selection deleted through the dataset.
    void LogRegistro1Click();
    /// "Borrado en Grupo" > "Log General": one statement deletes the rows of the selection.
    void LogGeneral1Click();
    /// "Actualizacion en Grupo" > "Log Registro": the chosen values posted into every record of the selection.
    void LogRegistro2Click();
    /// "Actualizacion en Grupo" > "Log General": one statement updates the rows of the selection.
    void LogGeneral2Click();
    /// Posts the chosen values, "FIELD=value" items joined by ",", into every record of the main dataset, each post
    /// through the dataset's own hooks and audit trail. Answers how many records were posted.
    int ActualizarRegistros(const QString &cambios);
    /// "Copiar Registro": every value of the current record into the copy buffer.
    void SpeedButton2Click();
    /// "Pegar Registro": a new record with the copied values and the audit columns stamped, left for the user to post.
    void SpeedButton4Click();
    /// "Cortar Registro": the record into the copy buffer and its fields emptied.
    void SpbCortarClick();
    /// The Edit menu's "Copiar Registro" on the form without company: the focused control's selection.
    void spCopiarClick();
    /// The rows of the main dataset into a file: kind 1 text separated by tabs, kind 2 the dataset's XML.
    void ExportarCDS(int kind, const QString &file);
    /// "Texto" and "XML": the file is asked for, then exported.
    void Texto1Click();
    void MnuIExportXMLClick();
    /// "Exportar Excel": the user picks fields and their order, and the rows go to a workbook.
    void SpBExcelClick();
    /// "&Sumatoria Columna": the sum over the selection of the numeric field of the focused control.
    void SumatoriaColumna();
    /// The same for a field that the caller names; answers the message shown, empty when the sum is null.
    QString SumarCampo(const TField &field);
    /// Limits for a host that embeds the form.
    void CambiarAltura(int alto);
    void CambiarTamano(int alto, int ancho);
    /// The menu program's task window, restored and given the focus.
    void MostrarAdmonTareas();
    /// "Calculadora".
    void Calculadora();
    /// The copy buffer: one value per field of the main dataset.
    [[nodiscard]] const QVariantList &ArrCopia() const { return arrCopia_; }

    // The filters: saved queries of the query by example and the audit dates.
    /// "Ejecutar Filtros": the saved queries of the screen, listed in the button's menu.
    void TBtnFiltroClick();
    /// A saved query of the screen applied to its base statement.
    void AplicarFiltro(const QString &name);
    /// "Seleccionar X Fecha Auditoria": the two dates and their button.
    void SpFiltroFechaClick();
    /// The rows whose audit time lies between the two dates, both days whole.
    void SpFecFiltrClick();
    /// The alias of the main table in the main dataset's statement; empty when it has none.
    [[nodiscard]] QString GetTableAlias() const;
    QMenu *PpFiltro = nullptr;
    QWidget *PnlFecFilt = nullptr;
    QLineEdit *EdtFecIfil = nullptr;
    QLineEdit *EdtFecFfil = nullptr;
    QToolButton *SpFecFiltr = nullptr;

    /// Datasets whose ACT_HORA gets the server's time on every post; see `TBeforePost`.
    void AddBeforePost(TDataSet &dataSet);

    // The components, under the names that the screens know.
    QWidget *PnlMenu = nullptr;
    QToolButton *SpdBttnCorreo = nullptr;
    QToolButton *SpeedButton2 = nullptr;
    QToolButton *SpeedButton4 = nullptr;
    QToolButton *spbReporte = nullptr;
    QToolButton *spbPreview = nullptr;
    TKNavegador *KNvgdrFrm = nullptr;
    TKSDBQbe *DBQbe1 = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QToolButton *SpdBttnGraph = nullptr;
    TKNotas *NotasTavrin = nullptr;
    QToolButton *SpdBttnReportes = nullptr;
    QToolButton *SpBAyuda = nullptr;
    QToolButton *SpExportaExcel = nullptr;
    TKsCmbCodigo *cmbEmpresa = nullptr;
    QToolButton *TBtnFiltro = nullptr;
    QToolButton *SpFiltroFecha = nullptr;
    QToolButton *ImgTavrin = nullptr;
    TTavrinDBgrid *DBGFrm = nullptr;
    QScrollArea *ScBFrm = nullptr;
    SDBEdit *DBEUsuario = nullptr;
    SDBEdit *DBEFecha = nullptr;
    SDBRadioGroup *dbrgAuditor = nullptr;
    QLabel *Panel4 = nullptr;
    QLabel *PD = nullptr;
    SDBText *dbtEmpresa = nullptr;
    QLabel *pnlUsuario = nullptr;
    QLabel *pnlPrograma = nullptr;
    QFrame *ShpMotor = nullptr;
    QMenu *PpMGrilla = nullptr;
    QMenu *MnuHerramientas = nullptr;
    QAction *Correo1 = nullptr;
    QAction *InfoBde = nullptr;

    // Menu items that permissions and later tools reach.
    QAction *PresentacionPreliminar1 = nullptr;
    QAction *PrepararPagina1 = nullptr;
    QAction *Imprimir1 = nullptr;
    QAction *GenerarReportes1 = nullptr;
    QAction *CortarRegistro1 = nullptr;
    QAction *CopiarRegistro1 = nullptr;
    QAction *PegarRegistro1 = nullptr;
    QAction *Qbe1 = nullptr;
    QAction *Tabla1 = nullptr;
    QMenu *BorradoGrupo1 = nullptr;
    QAction *BorradoLogRegistro1 = nullptr;
    QAction *BorradoLogGeneral1 = nullptr;
    QMenu *ActualizacionGrupo1 = nullptr;
    QAction *ActualizacionLogRegistro1 = nullptr;
    QAction *ActualizacionLogGeneral1 = nullptr;
    QAction *ExportarTexto1 = nullptr;
    QAction *ExportarXml1 = nullptr;
    QAction *ExportarExcel1 = nullptr;
    QAction *Ayuda1 = nullptr;
    QAction *Sumatoria1 = nullptr;
    QAction *Calculadora1 = nullptr;
    QAction *AdministradorTareas1 = nullptr;
    QAction *AcercaDe1 = nullptr;

    SDataSource *dtsFrm = nullptr;
    SDCOMConnection *DCOMCnction = nullptr;
    SClientDataSet *CdsTemporal = nullptr;
    SClientDataSet *CdsGnEmpre = nullptr;
    SDataSource *DtsGnEmpre = nullptr;
    SClientDataSet *CdsGnUempr = nullptr;
    TKDatasetLog *KDtstLgFrm = nullptr;

    /// Runs on every click of the query-by-example button, before its dialog; for derived screens.
    Event<> OnClick;

protected:
    TfrmFormaMaestro(QWidget *parent, const MasterOptions &options);

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class MasterStartUp;

    void BuildToolbar(QWidget &toolbar);
    void BuildMenus();
    void BuildStatus(QWidget &status);
    void BuildShortcuts();
    void SetupEventosForma();
    void AfterOpenMaestro(TDataSet &dataSet);
    void DtsFrmDataChange();
    void BeforeDeleteMaestro(TDataSet &dataSet);
    void BeforePostMaestro(TDataSet &dataSet);
    void AppException(const std::exception &error);
    void DBQbe1Click();
    void CmbEmpresaChange();
    void CompanyChanged(const QString &code);
    void EstablecerColoresGrilla();
    void GuardarColoresGrilla();
    void GenerarListaCamposGrilla();
    void SetupQueryForm();
    void DibujarPanels(const QColor &colour);
    void ShowHint(const QString &hint);
    void KillHint();
    void WatchHints(QWidget &control);
    /// Does what the navigator button does, when the user may: the button is shown and enabled.
    void ClickNavigator(TDBNavigator::Button button);
    void UpdateToolButtons();
    void AppendAuditColumns();

    // The tools of the documents and cubes libraries.
    void WireDocumentTools();
    void AsignarGraficasDinamicas();
    void AsignarCombinacionWord();
    void SpdBttnGraphClick();
    void SpBAyudaClick();
    void ImgTavrinClick();
    void UpdateCatalogueMenus();
    [[nodiscard]] TRemoteServer *MainRemoteServer() const;
    /// The keys of the screen in the catalogues of reports and mail merges: its notes button's form and title.
    [[nodiscard]] QString CatalogueForm() const;
    [[nodiscard]] QString CatalogueTitle() const;

    // Record tools and filters.
    void WireRecordTools();
    void UpdateRecordTools();
    void BuildDateFilter();
    void GenerarLog(const QString &statement, QChar letter);
    void RunStatement(const QString &statement, const QVariantList &values, const QString &refusal);
    [[nodiscard]] QVariantList
    SelectionValues(const QString &statement,
                    const std::function<std::optional<QVariant>(const QString &)> &own = {}) const;
    [[nodiscard]] SClientDataSet &MainClientDataSet() const;
    [[nodiscard]] QString CompanyCode() const;
    void ApplySplicedFilter(const QString &where, const QString &order, const TParams &values);
    [[nodiscard]] bool Allowed(const QString &letter) const { return letter != u"N"; }

    MasterOptions options_;
    std::unique_ptr<MasterStartUp> startUp_;
    QVariantList arrCopia_;
    std::unique_ptr<TLsEstructura> lista_;
    QMenu *toolsExport_ = nullptr;
    QStackedWidget *views_ = nullptr;
    QWidget *recordView_ = nullptr;
    QLabel *pnlEmpresa_ = nullptr;
    ScreenAccess access_;
    bool cubesWired_ = false;
    bool mergeWired_ = false;
    bool reportsListed_ = false;
    bool accessApplied_ = false;
    bool started_ = false;
    bool startTried_ = false;
    bool gBoActivarSound_ = false;
    bool gBoCambioGrilla_ = false;
    bool bandera_ = true;
    bool insertVisibleBeforeAll_ = false;
    std::vector<TBeforePost> listaBeforePost_;
    std::vector<EventHook> hooks_;
    ErrorHandler previousHandler_;
    bool handlerSet_ = false;
};

namespace Ugnnorma {
/// The form that `PFormCreate` made.
TAVRIN_API extern QPointer<TfrmFormaMaestro> frmFormaMaestro;
} // namespace Ugnnorma

} // namespace tavrin

/// Creates the plain master form for a host, owned by `application` when one is given; the host shows it, and the
/// session starts then.
TAVRIN_EXPORT void PFormCreate(QWidget *application);
