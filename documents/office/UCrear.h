#pragma once

#include "framework/controls/SClientDataSet.h"

#include <QDialog>
#include <QPointer>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace tavrin {

class TKsListCodigo;

/// One of the values that a merge column could take from another table, keyed by the screen's columns.
struct TCamposCalculados {
    QString DisplayName;
    QString FieldName;
    QStringList ValidateFiels;
    QString NomTable;
};

/// The word processor's mail-merge definitions of a program: the window that creates them, the data file that it
/// writes from the screen's dataset, and the catalogue `GN_CWORD` that the edit and delete dialogs share.
class TAVRIN_API TFrmCrear : public QDialog {
    Q_OBJECT

public:
    explicit TFrmCrear(QWidget *owner = nullptr);
    ~TFrmCrear() override;

    /// Binds the catalogue's datasets to the caller's connection.
    void Bind(TRemoteServer *server);

    void CargarCampos();
    void SeleccionarCampo(int index);
    void DisponerCampo(int index);
    void AsignarSQL();
    /// Writes the data file; answers false, writing nothing, when the user keeps an existing file.
    bool GenerarArchivoPlano(const QString &path, const QStringList &codes, const QStringList &titles);
    [[nodiscard]] QString ListaCamposGenerados() const;
    void GuardarReporte();
    [[nodiscard]] int MaximoForma(const QString &program);
    void AbrirAplicacionWord(const QString &templatePath);
    void CargarCamposCalculados();
    /// Opens the catalogue on the program's rows.
    void AbrirCatalogo();
    /// The codes and titles of a stored column list; codes that name nothing are left out.
    void LeerCampos(const QString &list, QStringList &codes, QStringList &titles) const;

    void BitBtn5Click();
    void BitBtnCrearPClick() { AbrirAplicacionWord({}); }
    void BitBtnGuardarClick();
    void SBFileDataClick();
    void SBFilePlantillaClick();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();

    QPointer<TDataSet> gQrPrinc;
    QString gStNombProg;
    QString gStCodiUsua;
    QString gStForma;
    bool gBoUsuaAudi = false;
    QString gStSQL;
    QString gStDirectorio;
    QString gStArchivoGenerado;
    bool gBoCreoReporte = false;
    std::array<TCamposCalculados, 9> FieldCalc;

    SClientDataSet *CdsCWord;
    SClientDataSet *CdsTemporal;
    QPointer<TRemoteServer> server;

    QLineEdit *EdtNomRepo;
    TKsListCodigo *KLCDisp;
    TKsListCodigo *KLCSele;
    QToolButton *SpeedButton1;
    QToolButton *SpeedButton2;
    QToolButton *SpeedButton3;
    QToolButton *SpeedButton4;
    QLabel *LblDireDatos;
    QToolButton *SBFileData;
    QLineEdit *EdtFileDatos;
    QLabel *LblDirePlantilla;
    QToolButton *SBFilePlantilla;
    QLineEdit *EdtFilePlantilla;
    QToolButton *SBCalculados;
    QPushButton *BitBtn5;
    QPushButton *BitBtnCrearP;
    QPushButton *BitBtnGuardar;
    QPushButton *BitBtnSalir;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void FormShow();
    [[nodiscard]] QString DataPath() const;
    [[nodiscard]] QString TemplatePath() const;
};

/// Asks for the word processor's program file.
class TAVRIN_API TFrmArchivoWord : public QDialog {
    Q_OBJECT

public:
    explicit TFrmArchivoWord(QWidget *owner = nullptr);
    ~TFrmArchivoWord() override;

    QLineEdit *EdtRuta;
    QToolButton *SpdBtnBuscar;
    QPushButton *BitBtn1;
    QPushButton *BitBtn2;

    void SpdBtnBuscarClick();
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent *event) override;
};

/// The file of the workstation's settings that names the word processor.
[[nodiscard]] TAVRIN_API QString TextosIniPath();

} // namespace tavrin
