#pragma once

#include "documents/reports/RepFormDB.h"
#include "framework/controls/SClientDataSet.h"

#include <QDialog>
#include <QListWidget>

#include <functional>

class QLineEdit;
class QPushButton;

namespace tavrin {

class TDataSet;

/// A list box whose items each carry a code: line i of `Codigos` is the code of item i.
class CodeList : public QListWidget {
public:
    using QListWidget::QListWidget;
    [[nodiscard]] QStringList &Codigos() { return codigos_; }
    [[nodiscard]] const QStringList &Codigos() const { return codigos_; }

private:
    QStringList codigos_;
};

/// The name of a field that gets a column of the report.
struct TStringK {
    explicit TStringK(QString field) : lStField(std::move(field)) {}
    QString lStField;
};

/// The picker of the dynamic reports: the user chooses the fields of the screen's dataset, names the report,
/// generates it in the designer window, previews, designs and stores it. The same form runs the reopening, deleting
/// and editing of stored reports.
class TAVRIN_API TFrmCampos : public QDialog {
    Q_OBJECT

public:
    explicit TFrmCampos(QWidget *parent = nullptr);
    ~TFrmCampos() override;

    void KDCrearReporteDinamico(TRemoteServer *pDCServidor, int pSmCodiEmpr, const QString &pStNombProg,
                                const QString &pStCodiUsua, const QString &pStPassWord, const QString &pNombreForma,
                                const QString &pStTituloForma, bool pBoUsuaAudi, TDataSet *pQr, const QString &pStSQL,
                                bool &pBoCreoReporte);
    void KDAbrirReporteDinamico(TRemoteServer *pDCServidor, int pSmCodiEmpr, const QString &pStNombProg,
                                const QString &pStCodiUsua, const QString &pStPassWord, const QString &pStTituloForma,
                                int pInRmt, TDataSet *pQr, const QString &pStSQL);
    void KDEliminarReporteDinamico(TRemoteServer *pDCServidor, int pSmCodiEmpr, const QString &pStNombProg,
                                   const QString &pStCodiUsua, const QString &pStPassWord, const QString &pNombreForma,
                                   const QString &pStTituloForma, bool &pBoEliminoReporte);
    void KDEditarReporteDinamico(TRemoteServer *pDCServidor, int pSmCodiEmpr, const QString &pStNombProg,
                                 const QString &pStCodiUsua, const QString &pStPassWord, const QString &pNombreForma,
                                 const QString &pStTituloForma);

    void CargarCampos();
    void SeleccionarCampo(int pSmItem);
    void DisponerCampo(int pSmItem);
    void FormaQuickDesigner();
    void GuardarReporte();
    [[nodiscard]] int MaximoForma(const QString &pStForma);
    void AsignarSQL();

    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void BitBtn5Click();
    void BitBtnPreviewClick();
    void BitBtnDisenoClick();
    void BitBtnGuardarClick();
    /// Runs a post or a delete of the catalogue. A change that the server refuses is told as this edition of the
    /// dataset tells its failures, by its name and the server's message, and the catalogue goes back to what the
    /// server holds. Answers whether the change was applied.
    bool ApplyCatalogueChange(QWidget *owner, const std::function<void()> &change);
    /// Shows an error that nobody caught while a window of the library was open.
    void AppException(const std::exception &error);

    QString gStForma;
    QString gStTituloForma;
    TDataSet *gQrPrinc = nullptr;
    QString gStSQL;
    QString gStPassUsua;
    QString gStCodiUsua;
    int gSmCodiEmpr = 0;
    QString gStNombProg;
    bool gBoCreoReporte = false;
    bool gBoEliminoReporte = false;
    bool gBoUsuaAudi = false;
    bool gBoGeneroReporte = false;
    QString gStCodEmpr;
    QString gStCodEmpl;

    CodeList *KLCDisp = nullptr;
    CodeList *KLCSele = nullptr;
    QLineEdit *EdtNomRepo = nullptr;
    QPushButton *BitBtn5 = nullptr;
    QPushButton *BitBtnPreview = nullptr;
    QPushButton *BitBtnDiseno = nullptr;
    QPushButton *BitBtnGuardar = nullptr;
    QPushButton *BitBtn2 = nullptr;
    SClientDataSet QrDRepo;
    SClientDataSet QrTemporal;
    /// The designer window of the last generation or of the reopened report.
    std::unique_ptr<TRepFormDB> RForm;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Prepare(TRemoteServer *server);
    void OpenCatalogue();
    void ProposeName();
    void SetReportButtons(bool enabled);
    void OpenCompany(SClientDataSet &company);

    /// The placeholder dataset that stands for the caller's until one is given.
    TClientDataSet placeholder_;
    ErrorHandler previousHandler_;
    bool creating_ = false;
};

/// The picker of the running export, which the catalogue dialogs reach.
extern TFrmCampos *FrmCampos;

/// What stands in a stored report file in place of the caller's statement.
inline const QString PlaceholderSql = QStringLiteral("SELECT COD_EMPR, NOM_EMPR, NIT_EMPR, BMP_REPO FROM GN_EMPRE");

} // namespace tavrin
