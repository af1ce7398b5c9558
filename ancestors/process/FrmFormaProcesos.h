#pragma once

#include "ancestors/process/DocumentNumbering.h"
#include "ancestors/process/ProcessAccess.h"
#include "ancestors/session/SessionForm.h"
#include "ancestors/session/SessionStartUp.h"
#include "ancestors/session/SessionVariables.h"
#include "components/instance/PBJustOne.h"
#include "components/lists/KsCodigos.h"
#include "components/notes/KNotas.h"
#include "components/query/KDBQbe.h"
#include "framework/controls/SClientDataSet.h"
#include "framework/controls/SDataSource.h"
#include "framework/dataaccess/SDCOMConnection.h"
#include "platform/core/Export.h"
#include "platform/data/DataSet.h"

#include <QMainWindow>
#include <QPointer>

#include <memory>
#include <vector>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace tavrin {

/// The session of the process screens: the master forms' variables, with the five permission letters under the
/// names that process screens know.
struct ProcessSessionVariables : SessionVariables {
    QString gStParPerMod;
    QString gStParPerIns;
    QString gStParPerBor;
    QString gStParPerCon;
    QString gStParPerRep;
};

namespace UGnProce {

/// A dataset whose own BeforePost handler a derived form keeps, to call it from its shared handler.
struct TAVRIN_API TBeforePost {
    QPointer<TDataSet> FDataset;
    TDataSet::DataSetEvent::Handler FEvent;

    /// The dataset and the handler that it has now, or none.
    [[nodiscard]] static TBeforePost Crear(TDataSet &pDataset);
};

TAVRIN_API extern ProcessSessionVariables Session;
/// The codes of the process variables that the screen's process reads; the derived screen fills it.
TAVRIN_API extern QStringList gArStSarnFlag;

class TFrmFormaProcesos;

/// The process form's start-up: the shared one, with the steps where a process screen differs.
class TAVRIN_API ProcessStartUp : public SessionStartUp {
public:
    ProcessStartUp(ProcessSessionVariables &session, TFrmFormaProcesos &form);

    /// The user picked a company; an empty code is one the user may not enter, which ends the application.
    void ChangeProcessCompany(const QString &code);

protected:
    void ReadLocalAddress() override {}
    void BindComponents() override;
    void SetUpForm() override;
    [[nodiscard]] QString TaskNumber() const override;
    /// The process screens send nothing to the menu after a link.
    void LinkStarted() override {}
    void ApplyPermissions() override;
    void SetUpQuery() override;
    void SetQueryDateFormat() override;
    void SetUpTools() override;
    void ShowDatabaseInformation() override;
    [[nodiscard]] bool KeepsLaunchLibrary() const override { return true; }

    /// Appends the hyperlink filter, after it passed the checker, to the selection's statement and opens it.
    void ApplyHyperlinkFilter(const QString &head);
    [[nodiscard]] ProcessSessionVariables &ProcessSession() const { return session_; }
    [[nodiscard]] TFrmFormaProcesos &ProcessForm() const { return form_; }

private:
    ProcessSessionVariables &session_;
    TFrmFormaProcesos &form_;
};

/// The ancestor of the process screens: a selection of data, and one process of the product that runs when the user
/// presses "Aceptar". A screen derives from it, puts its controls on `ScBFrm`, its selection into `KSDBQbe1` and the
/// data it exports into `DtsFrm`, and runs its process in its own handler of `BitBtnAcepta`, driving `ProgressBar1`.
///
/// When the screen is first shown it starts its session as every screen does; a user who may not run the process
/// sees the screen with Accept and the selection disabled. A third copy of the same program does not start.
class TAVRIN_API TFrmFormaProcesos : public QMainWindow, public SessionForm {
    Q_OBJECT

public:
    /// Where the editions differ.
    struct Edition {
        bool company = true;
        bool xmlExport = true;
        bool processVariables = true;
        /// The task window item "Administrador de Tareas" under "E&xportar Datos".
        bool taskWindowItem = false;
    };

    explicit TFrmFormaProcesos(QWidget *parent = nullptr);
    ~TFrmFormaProcesos() override;

    // The session's view of the form.
    [[nodiscard]] qint64 WindowHandle() const override;
    [[nodiscard]] QString ApplicationTitle() const override;
    [[nodiscard]] QStringList QueryFieldNames() const override;
    void ShowError(const QString &text) override;
    void Terminate() override;
    void ShowUser(const QString &text) override;
    void LoadCompanies(const QStringList &codes, const QStringList &names) override;
    void SelectCompany(qsizetype index) override;
    void SetQueryDateFormat(const QString &format) override;
    [[nodiscard]] QString NotesFormKey() const override;
    void ShowNotesPicture(bool notes) override;
    void ShowDatabaseInformation(const QString &caption, const QColor &colour) override;

    /// The start-up, as the first showing runs it. Answers false when it stopped.
    bool FormCreate();
    [[nodiscard]] bool Started() const { return started_; }
    [[nodiscard]] ProcessSessionVariables &Session() const { return session_; }

    /// Enables Accept and the selection as the user's rights say.
    void PEjePerm(bool run);
    /// The number that the document would take now; see `DocumentNumbering`.
    [[nodiscard]] int Leer_Consecutivo(quint16 company, quint16 document, DateTime date) noexcept;
    [[nodiscard]] bool Actualizar_Consecutivo(quint16 company, quint16 document, DateTime date) noexcept;
    /// Writes the data of `DtsFrm` to a file: kind 1 as lines of tab-separated values, kind 2 as the client
    /// dataset's XML. The audit columns go only to an auditor's file; calculated and lookup fields never.
    void ExportarCDS(int kind, const QString &path);
    /// The process variables of `gArStSarnFlag` in their dialog; nothing without codes.
    void MnuIGnSarnfClick();
    /// "Ayuda": the help of the program's module, from help.ini.
    void BitBtnAyudaClick();
    /// Brings the menu's task window back.
    void MostrarAdmonTareas();
    /// Gives the memory that the process freed back to the system.
    static void LiberarMemoria();
    void ImgTavrinClick();
    void cmbEmpresaChange();
    /// Adds to the company selector the companies of the installation's company file that the user may enter, in
    /// the file's order, after what the selector holds. Answers false, after telling so, when the file lists none.
    bool PCargarEmpresa();
    /// For a dataset of `ListaBeforePost`, the handler that was kept for it; other datasets: nothing.
    void BeforePostMaestro(TDataSet &dataSet);
    /// The tallest and the widest the form may grow: 18 less than the height given, 2 less than the width.
    void CambiarAltura(int alto);
    void CambiarTamano(int alto, int ancho);
    /// The default text of the hint panel.
    [[nodiscard]] static QString DefaultHint();

    /// Filled by derived forms only; empty at start-up.
    std::vector<TBeforePost> ListaBeforePost;

    TPBJustOne *PBJustOne1 = nullptr;
    QWidget *ScBFrm = nullptr;
    QWidget *PnlOkCancel = nullptr;
    QPushButton *BitBtnAcepta = nullptr;
    QPushButton *BitBtnCancela = nullptr;
    QPushButton *BitBtnAyuda = nullptr;
    TKSDBQbe *KSDBQbe1 = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QLabel *PD = nullptr;
    QLabel *pnlEmpresa = nullptr;
    QLabel *pnlUsuario = nullptr;
    QLabel *pnlPrograma = nullptr;
    QFrame *ShpMotor = nullptr;
    TKsCmbCodigo *cmbEmpresa = nullptr;
    TKNotas *NotasTavrin = nullptr;
    QToolButton *ImgTavrin = nullptr;
    QMenu *ExportarDatos1 = nullptr;
    QAction *Texto1 = nullptr;
    QAction *XML1 = nullptr;
    QMenu *MnuParametros = nullptr;
    QAction *MnuIGnSarnf = nullptr;
    QAction *Vacio01 = nullptr;
    QAction *AdmonTareas1 = nullptr;
    SDCOMConnection *DCOMCnction = nullptr;
    SClientDataSet *CdsTemporal = nullptr;
    SClientDataSet *QryGnUempr = nullptr;
    SDataSource *DtsFrm = nullptr;

protected:
    /// For the editions: their own session and steps.
    TFrmFormaProcesos(QWidget *parent, ProcessSessionVariables &session, const Edition &edition);
    [[nodiscard]] virtual std::unique_ptr<ProcessStartUp> MakeStartUp();
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class ProcessStartUp;

    void Build();
    void AppException(const std::exception &error);
    void DibujarPanels(const QColor &colour);
    void AskExport(int kind);
    /// The hint panel shows the hint of the control under the mouse, or its default text.
    void ShowHintOf(QWidget *control);
    /// While a modal window is open the screen behind it is greyed, its grids too; what was disabled before stays so.
    void ModalBegin(QWidget &window);
    void ModalEnd(QWidget &window);

    ProcessSessionVariables &session_;
    Edition edition_;
    std::unique_ptr<ProcessStartUp> startUp_;
    std::unique_ptr<DocumentNumbering> numbering_;
    ErrorHandler previousHandler_;
    bool handlerSet_ = false;
    bool started_ = false;
    bool startTried_ = false;
    QList<QPointer<QWidget>> modalWindows_;
    QList<QPointer<QWidget>> greyed_;
};

} // namespace UGnProce

} // namespace tavrin
