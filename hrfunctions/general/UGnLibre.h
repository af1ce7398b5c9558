#pragma once

#include "framework/controls/SClientDataSet.h"
#include "framework/dataaccess/SDatabase.h"
#include "framework/dataaccess/SQuery.h"
#include "hrfunctions/general/CalendarArithmetic.h"
#include "hrfunctions/general/ErrorReport.h"
#include "hrfunctions/general/NumberText.h"

#include <QFile>
#include <QPointer>

#include <memory>
#include <vector>

namespace tavrin {

class TDBGrid;
class TDtmGnLibre;

/// The general library's own connection: once a caller connects it, it gets the session settings of its driver.
class TAVRIN_API GnLibreDatabase : public SDatabase {
public:
    explicit GnLibreDatabase(TDtmGnLibre &library) : library_(library) {}
    void SetConnected(bool connected) override;

private:
    TDtmGnLibre &library_;
};

/// The general library of process programs: the error log and the flags of a run, per-table sequence counters,
/// numbered file names, real and commercial calendar arithmetic, payroll rounding and formatting, re-querying and the
/// error report. Its fields are public, as process programs set them directly.
class TAVRIN_API TDtmGnLibre : public QObject {
    Q_OBJECT

public:
    explicit TDtmGnLibre(QObject *parent = nullptr);
    ~TDtmGnLibre() override;

    // The run that the log belongs to.
    bool gBoCacheLogErrores = false;
    qint16 gSmCodigoEmpresa = 0;
    QString gStCodUsua;
    QString gStCodProg;
    DateTime gDtFecProc;
    qint32 gInRmtLogP = 0;
    qint32 gInRmtThrd = 0;
    /// Set by every message written; `InicLog` clears it.
    bool gBoIndErro = false;
    /// Opened and closed by the caller.
    QFile gTxArcErro;
    QString gStRptDefinicion;
    QString gStTituloRpt;

    // The flags of a run.
    /// Opened and closed by the caller, who keeps `gBoBanderasAbierto` true while it is open.
    QFile gTxArcBand;
    bool gBoBanderasAbierto = false;
    std::unique_ptr<SQuery> gQrTemporalB;
    QVariantList gDataIB;

    /// The module's own connection, used by the flags and the counters once the caller connects it (or attaches it).
    GnLibreDatabase DBGnLibre{*this};
    /// The session settings that SQL Server and Oracle need for the product's statements, given to `DBGnLibre` when
    /// it connects. Other drivers need none; a session it is attached to has the host's own.
    void DBGnLibreAfterConnect();

    // The error log.
    void InicLog(const QString &pStNomProg, qint16 pSmCodigoEmpresa, qint32 pInSessionID, TDbConnection &pDataBase,
                 const QString &pStCodUsua, DateTime pDtFecProc, const QString &pStSqlQbe, qint32 pInThreadID);
    /// A log without a database: only the client list.
    void InicLog();
    void InicLogCache(const QString &pStNomProg, qint16 pSmCodigoEmpresa, qint32 pInSessionID, TDbConnection &pDataBase,
                      const QString &pStCodUsua, DateTime pDtFecProc, const QString &pStSqlQbe, qint32 pInThreadID);
    void GrabarLog(const QVariant &pVaCodigo, const QString &pStMenErro);
    void GrabarLogQ2(const QString &pStMenErro);
    void GrabarLogCli(const QVariant &pVaCodigo, const QString &pStMenErro);
    void GrabarLogQ2Cli(const QString &pStMenErro);
    void GrabarTitulo(const QString &pStMenErro);
    void CerrarLog(DateTime pDtHorInic, DateTime &pDtHorFina);
    /// Stores the cached messages in one transaction, or in a savepoint of the caller's; what fails stays cached.
    void AplicarLogCache();
    /// The number of cached messages not yet stored.
    [[nodiscard]] int PendingLogRows() const { return int(cache_.size()); }
    void CopiarErrores(const QString &pStErrores);
    void LimpiarLogErrores(TRemoteServer &pDcomCnction, qint16 pSmCodEmpr, qint32 pInSessionID,
                           const QString &pStCodUsua, const QString &pStCodProg);
    void LimpiarRegistroProc(TRemoteServer &pDcomCnction, qint16 pSmCodEmpr, qint32 pInSessionID,
                             const QString &pStCodUsua, const QString &pStCodProg);
    /// The messages gathered in memory, created at the first use.
    [[nodiscard]] SClientDataSet &CdsRptErrores();

    /// The message as the log stores it: without the bracketed driver prefixes.
    [[nodiscard]] static QString CleanMessage(QString message);

    // Flags, counters and numbered files.
    void InicBanderas(const QString &pStArchivoBanderas, TDbConnection &pDataBase, const QString &pStCodUsua,
                      DateTime pDtFecProc);
    void GenerarBandera(const QString &pStMenBand);
    void CerrarBanderas(DateTime pDtHorInic, DateTime pDtHorFina);
    /// [company, table, column]: the next number of the table's counter, on `DBGnLibre`.
    [[nodiscard]] qint32 GenerarRMT(const QVariantList &pDataIn);
    [[nodiscard]] QString GenerarSecuenciaArchivo(const QString &pStFileName, bool pBoUseExist);
    /// A free name with a random number; empty, with the reason in `pStArchivoError`, when every one is in use.
    [[nodiscard]] QString GenerarSecuenciaArchivo(const QString &pStFileName, const QString &pStFileExt,
                                                  QString &pStArchivoError);
    [[nodiscard]] static bool ArchivoenUso(const QString &pStFileName);

    // Calendar arithmetic.
    [[nodiscard]] int DiasEntre(DateTime start, DateTime end, const QString &type) const
    {
        return tavrin::DiasEntre(start, end, type);
    }
    [[nodiscard]] int DiasEntreConsol(DateTime start, DateTime end, const QString &type) const
    {
        return tavrin::DiasEntreConsol(start, end, type);
    }
    [[nodiscard]] DateTime SumaAFecha(int amount, QChar unit, DateTime date, bool adjust) const
    {
        return tavrin::SumaAFecha(amount, unit, date, adjust);
    }
    [[nodiscard]] DateTime SumaAFechaComerc(int amount, QChar unit, DateTime date, bool adjust, QChar type) const
    {
        return tavrin::SumaAFechaComerc(amount, unit, date, adjust, type);
    }

    // Numbers, texts and datasets.
    /// Closes, sets and opens the dataset only when it is closed or its parameters differ from the values given (an
    /// empty or null value is not compared, and not set); then stands on its first row.
    void ReConsultar(TDataSet &dataSet, const QVariantList &values);
    [[nodiscard]] static QString SentenciaWhere(const SClientDataSet &pQry) { return WhereClause(pQry.CommandText()); }
    static void VerOrden(TDbQuery &pQuery, const QString &pStFiltro);
    /// The dataset of the same name on the application's component that the dataset's owner names, when the owner's
    /// name holds "_" (a copy of a form's data module); otherwise the dataset itself.
    [[nodiscard]] static TDataSet &BuscarDataset(TDataSet &pDataset);
    [[nodiscard]] static int NumeroColumna(const TDBGrid &grid, const QString &fieldName);
    /// The SQL Server version that Textos.ini gives; 65 when it gives none.
    [[nodiscard]] static qint16 VersionMSSQL();
    void LocalQuerys(TRemoteServer &connection, const QVariant &pais, const QVariant &dpto, const QVariant &mpio,
                     const QVariant &loca, QString &nomPais, QString &nomDpto, QString &nomMpio, QString &nomLoca);
    static void DiviPol(TRemoteServer &connection, TDataSet &dataSet, const QStringList &fields,
                        const QVariantList &codes);

    /// The report of the run's messages, for the company of `pQryGnEmpre`'s current row.
    [[nodiscard]] ErrorReportData RptErrores(qint32 pInSessionID, TDataSet &pQryGnEmpre, TRemoteServer &connection);
    /// Shows that report in the report engine's preview.
    void GenerarRptError(qint32 pInSessionID, TDataSet &pQryGnEmpre, TRemoteServer &connection, bool pBoCliente);
    /// The values of the report's variables; others keep theirs.
    void RptErroresGetValue(const QString &varName, QVariant &value) const;

private:
    struct PendingRow {
        DateTime stamp;
        QString text;
    };

    [[nodiscard]] TDbConnection &LogConnection() const;
    [[nodiscard]] static QString CodeText(const QVariant &code);
    void WriteDirect(const QString &text, const QString &firstText);
    void Cache(const QString &text);
    void AddClientRow(const QString &text);
    [[nodiscard]] TClientDataSet &PoliticalDivision(TRemoteServer &connection, int level);

    QPointer<TDbConnection> logConnection_;
    QString insertSql_;
    QString appendSql_;
    std::vector<PendingRow> cache_;
    std::unique_ptr<SClientDataSet> cdsRptErrores_;
    std::unique_ptr<SClientDataSet> divisions_[4];
};

/// The name of the running program without its folder, with every ".exe" removed.
[[nodiscard]] TAVRIN_API QString RunningProgramName();

} // namespace tavrin
