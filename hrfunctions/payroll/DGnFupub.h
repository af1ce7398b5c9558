#pragma once

#include "framework/dataaccess/SDatabase.h"
#include "hrfunctions/general/SqlRows.h"
#include "hrfunctions/general/UGnLibre.h"
#include "hrfunctions/payroll/VacationPlan.h"

#include <set>

namespace tavrin {

/// The payroll operations that hosts call inside their open database session: moving scheduled vacation days behind
/// an absence, and booking the late payroll novelties of an absence. One module serves one call; it works on the
/// host's session and transaction, and starts, commits or rolls back none of its own.
class TAVRIN_API TDtmGnFupub : public QObject {
    Q_OBJECT

public:
    explicit TDtmGnFupub(QObject *parent = nullptr);
    ~TDtmGnFupub() override;

    qint16 gSmCodigoEmpresa = 0;
    QString gStCodUsua;
    /// The state letter for ACT_ESTA of the novelties; empty means "A".
    QString gStActEsta;
    std::unique_ptr<TDtmGnLibre> FDtmGnLibre;
    /// Attached to the host's session by `VincularConexion`.
    SDatabase Database;

    /// 0 when done; 1 when it failed, with the message in `pStError`.
    int AplazarVacacXAusentismo(QString &pStError, void *ACliHandle, qint32 pInCodEmpr, double pDbCodEmpl,
                                const QString &pStNroCont, const QString &pStTipAuse, DateTime pDtFecInic,
                                DateTime pDtFecFina, qint32 pInDiasNov, const QString &pStSecuencial, qint32 pInCasCont,
                                const QString &pStNumRadi, DateTime pDtFecRadi, double pDbDiasAtra,
                                const QString &pStCodUsua);
    int GenNovedAtrasadas(QString &pStError, void *ACliHandle, qint32 pInCodEmpr, double pDbCodEmpl,
                          const QString &pStNroCont, const QString &pStTipAuse, DateTime pDtFecInic,
                          DateTime pDtFecFina, double pDbDiasNov, const QString &pStBorrarAInsert,
                          DateTime pDtFecObsCont, const QString &pStAbrApli, qint32 pInSecApli,
                          const QString &pStActEsta, qint32 pInCasCont, qint32 pInCodConcAuse,
                          const QString &pStActUsua);

    /// Works on the host's session from now on, with the map rules of its driver: those of the map-rules library
    /// when it can be loaded, the same ones built in otherwise.
    void VincularConexion(void *cliHandle);
    /// The value of a process variable for the call's company, trimmed; "0" when it has none.
    void LeerVariableProceso(const QString &code, QString &value);

private:
    struct Contract;
    struct Postponement;
    struct Novelties;

    [[nodiscard]] int VacationConcept();
    [[nodiscard]] Contract ReadContract(double employee, const QString &contract);
    [[nodiscard]] WorkCalendar ReadCalendar(int type, const QString &initials, DateTime from);
    /// Reads a process variable whose failure the caller passes over, without harm to the host's transaction.
    [[nodiscard]] std::optional<QString> TryVariable(const QString &code);
    [[nodiscard]] int NextNumber(const QString &table, const QString &column);
    void Postpone(Postponement &work);
    void Generate(Novelties &work);
};

} // namespace tavrin
