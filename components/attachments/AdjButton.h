#pragma once

#include "platform/core/Event.h"
#include "platform/data/DataSet.h"
#include "platform/data/DataSource.h"

#include <QPointer>
#include <QStringList>
#include <QToolButton>

namespace tavrin {

class TRemoteServer;

/// The toolbar button of a screen's attachments. Its picture tells whether the record in view has attachments; a
/// click opens the attachments form for that record. A record is named by the values of its key fields joined by
/// "_" ("1_1020" for company 1, employee 1020).
///
/// It chains onto the dataset's after-scroll and after-close events; the picture is asked of the server without
/// building a form.
class TAVRIN_API TAdjButton : public QToolButton {
    Q_OBJECT
    Q_PROPERTY(QString Table MEMBER Table)
    Q_PROPERTY(QString Programa MEMBER Programa)
    Q_PROPERTY(QStringList FieldsPrimary READ FieldsPrimary WRITE SetFFieldsPrimary)
    Q_PROPERTY(int Empresa MEMBER Empresa)
    Q_PROPERTY(QString Usuario MEMBER Usuario)
    Q_PROPERTY(QString TipoUsuario MEMBER TipoUsuario)
    Q_PROPERTY(int Insert MEMBER Insert)
    Q_PROPERTY(int Update MEMBER Update)
    Q_PROPERTY(int Delete MEMBER Delete)
    Q_PROPERTY(bool ModAdjuntos MEMBER ModAdjuntos)
    Q_PROPERTY(QString FormatoFechaCR MEMBER FormatoFechaCR)
    Q_PROPERTY(QString FormatoFechaBD MEMBER FormatoFechaBD)
    Q_PROPERTY(QString MotorBD MEMBER MotorBD)
    Q_PROPERTY(int TipoAlmacenamiento MEMBER TipoAlmacenamiento)
    Q_PROPERTY(QString Sistema MEMBER Sistema)
    Q_PROPERTY(QString DataBaseOrigen MEMBER DataBaseOrigen)
    Q_PROPERTY(int MaximoArchivos MEMBER MaximoArchivos)
    Q_PROPERTY(QString Filter MEMBER Filter)

public:
    explicit TAdjButton(QWidget *parent = nullptr);
    ~TAdjButton() override;

    /// What a screen's ancestor gives every attachment button in one call: the connection, the screen's dataset, the
    /// record's table, the program, the signed-on user and its type, and the current company. A change of company
    /// later is `Empresa` alone.
    void Bind(TRemoteServer *server, TDataSet *dataSet, const QString &table, const QString &program,
              const QString &user, const QString &userType, int company);

    [[nodiscard]] TDataSet *Dataset() const { return FDataSet; }
    void SetDataset(TDataSet *dataSet);
    [[nodiscard]] TRemoteServer *RemoteServer() const { return FRemoteServer; }
    void SetRemoteServer(TRemoteServer *server) { FRemoteServer = server; }
    [[nodiscard]] const QStringList &FieldsPrimary() const { return FFieldsPrimary; }
    void SetFFieldsPrimary(const QStringList &lines) { FFieldsPrimary = lines; }

    QString Table;
    QString Programa;
    int Empresa = 0;
    QString Usuario;
    /// "A", an auditor, may neither add nor delete attachments.
    QString TipoUsuario;
    int Insert = 0;
    int Update = 0;
    int Delete = 0;
    bool ModAdjuntos = true;
    QString FormatoFechaCR;
    QString FormatoFechaBD;
    QString MotorBD;
    QString Sistema;
    int TipoAlmacenamiento = 0;
    QString DataBaseOrigen;
    /// The most attachments of a record; 0 is no limit.
    int MaximoArchivos = 0;
    QString Filter = QStringLiteral("Todos los archivos|*.*");

    /// The values of the dataset's key fields joined by "_".
    [[nodiscard]] QString RecordKey() const;
    /// Opens the attachments of the record in view, after the screen's own click handler.
    void Click();
    /// Whether the picture is the one of existing attachments.
    [[nodiscard]] bool ShowsAttachments() const { return showsAttachments_; }
    void SetGlyph(bool attachments);

    /// Runs before the form opens, as a click handler of the screen.
    Event<> OnClick;

private:
    void AfterScrollDts();

    QStringList FFieldsPrimary;
    QPointer<TRemoteServer> FRemoteServer;
    QPointer<TDataSet> FDataSet;
    EventHook afterScroll_;
    EventHook afterClose_;
    bool showsAttachments_ = false;
};

/// The module codes of the product, whose two letters `cArStModulos` holds in the same order.
enum class TModulo : quint8 {
    GN,
    PE,
    FA,
    ME,
    PO,
    CN,
    CZ,
    CA,
    TS,
    NM,
    GE,
    CO,
    AF,
    SG,
    GD,
    RD,
    PS,
    GR,
    GW,
    RL,
    SL,
    AC,
    ED,
    EC,
    SO,
    BP,
    FD,
    CR,
    BI,
    CT,
    IG,
    PR,
    PN,
    PG,
    DA,
    NE,
    FT,
    CM,
    IK,
    WF,
};
[[nodiscard]] TAVRIN_API QString ModuloText(TModulo modulo);

/// The documents button of employee records: its picture tells whether the employee record in view has documents
/// in `GN_ARCHI`, it refuses the delete of a record that has them, and a click checks its settings before the
/// screen's own click handler runs.
class TAVRIN_API TAdjPakac : public QToolButton {
    Q_OBJECT
    Q_PROPERTY(QString CampoCodEmpl MEMBER CampoCodEmpl)
    Q_PROPERTY(QString CampoSecRegistro MEMBER CampoSecRegistro)

public:
    explicit TAdjPakac(QWidget *parent = nullptr);
    ~TAdjPakac() override;

    [[nodiscard]] TRemoteServer *RemoteServer() const { return FRemoteServer; }
    void SetServidor(TRemoteServer *server) { FRemoteServer = server; }
    [[nodiscard]] TDataSource *DataSource() const { return FDataSource; }
    /// Hooks the after-scroll, after-post and before-delete events of the dataset that the source has now.
    void SetDataSource(TDataSource *source);
    [[nodiscard]] TModulo ModuloTavrin() const { return FModulo; }
    void SetModulo(TModulo modulo);

    /// The names of the employee-code and record-number fields of the source's dataset.
    QString CampoCodEmpl;
    QString CampoSecRegistro;
    qint16 CodigoEmpresa = -1;
    QString CodigoPrograma;
    QString CodigoUsuario;

    /// Whether the employee record in view has documents.
    [[nodiscard]] bool VerificarAdjun();
    /// Raises the message of the first setting that is missing.
    void ValidarPropiedades() const;
    /// Checks the settings and runs the screen's click handler; the button opens nothing itself.
    void Click();
    [[nodiscard]] bool ShowsDocuments() const { return showsDocuments_; }

    Event<> OnClick;

private:
    void ShowState();

    QPointer<TRemoteServer> FRemoteServer;
    QPointer<TDataSource> FDataSource;
    TModulo FModulo = TModulo::NM;
    QString FModTavrin = QStringLiteral("NM");
    std::vector<EventHook> hooks_;
    bool showsDocuments_ = false;
};

} // namespace tavrin
