/*
 * Writes one log row for each logged delete or saved edit, through a log dataset of the same kind
 * as the watched one. SetDataSet picks the kind and creates the log before the base class hooks
 * the events. On each operation Verify gives the log the watched dataset's server or connection
 * and gathers the table name, key fields and machine data. CreateLog then appends and posts the
 * row from that state, so Verify has to run first.
 */
#include "components/audit/KDatasetLog.h"

#include "components/audit/AuditLines.h"

#include "framework/controls/SClientDataSet.h"
#include "framework/dataaccess/SQuery.h"
#include "platform/core/Errors.h"
#include "platform/core/Text.h"
#include "platform/core/Value.h"
#include "platform/desktop/Machine.h"
#include "utilities/update/Jendral.h"

namespace tavrin {
namespace {

// The condition matches no record: opening gives the columns only, and the dataset serves just for
// appending.
const QString LogStatement = QStringLiteral("SELECT * FROM GN_LOGBO WHERE 1 = 0");
const QString NotUpdatable =
    QStringLiteral("La consulta para las pistas de Auditoría debe ser modificable y de una sola tabla");

} // namespace

TKDatasetLog::TKDatasetLog(QObject *parent) : AuditTrail(parent) {}

TKDatasetLog::~TKDatasetLog() = default;

void TKDatasetLog::SetDataSet(TDataSet *dataSet)
{
    // kind_ and log_ must change together, because later code picks its static_cast on both
    // datasets by kind_ alone.
    log_.reset();
    kind_ = Kind::Other;
    if (auto *client = qobject_cast<SClientDataSet *>(dataSet)) {
        kind_ = Kind::Client;
        auto log = std::make_unique<SClientDataSet>();
        log->setObjectName(QStringLiteral("CdsLogBorrado"));
        log->SetCommandText(LogStatement);
        log->SetAutoApply(true);
        // The log is no screen data: nothing of it is stamped.
        log->SetSAuditFields(false);
        log_ = std::move(log);
        (void)client;
    } else if (qobject_cast<SQuery *>(dataSet)) {
        kind_ = Kind::Query;
        auto log = std::make_unique<SQuery>(nullptr, Edition::Reduced);
        log->setObjectName(QStringLiteral("QryLogBorrado"));
        log->SetSQLText(LogStatement);
        log_ = std::move(log);
    }
    // Comes last, so that the log is ready before an event of the new dataset can arrive.
    AuditTrail::SetDataSet(dataSet);
}

void TKDatasetLog::Verify(bool edit)
{
    // Has to be first: it throws for Kind::Other, while VerifyTableName treats whatever is not a
    // client dataset as an SQuery.
    VerifyDatabase();
    VerifyTableName();
    VerifyUserName();
    // Only an edit needs the key, to keep the unchanged key fields in its text; a delete lists the
    // stored fields anyway.
    if (edit)
        VerifyFieldsPrimaryKey();
    VerifyDatMachine();
}

bool TKDatasetLog::AlwaysWritten(const QString &fieldName) const
{
    return FieldIsPrimaryKey(fieldName) || FieldHasToBeReportOnEdit(fieldName);
}

void TKDatasetLog::CreateLog(QChar operation, const QString &text)
{
    if (kind_ == Kind::Other || !log_ || !dataSet_)
        return;
    // Reopening starts from an empty result, so rows posted earlier do not pile up in the log
    // dataset.
    log_->Close();
    log_->Open();
    log_->Append();
    // Positions 0 to 7 are filled below, which takes at least eight columns.
    if (log_->FieldCount() < 8)
        throw DatabaseError(QStringLiteral("La tabla GN_LOGBO no tiene las columnas de las pistas de Auditoría"));
    log_->FieldAt(0).SetAsString(QString(operation));
    log_->FieldAt(1).SetAsString(Usuario);
    if (kind_ == Kind::Client) {
        TRemoteServer *server = static_cast<SClientDataSet &>(*dataSet_).RemoteServer();
        if (!server)
            throw DatabaseError(QStringLiteral("La consulta para las pistas de Auditoría no tiene servidor remoto"));
        // A client dataset's row takes its moment from the application server, so it does not
        // depend on the clock of the user's computer; a query's row uses the local clock.
        log_->FieldAt(2).SetAsDateTime(ToDateTime(server->AppServer().Call(QStringLiteral("BuscarFechaServidor"))));
    } else {
        log_->FieldAt(2).SetAsDateTime(DateTime::Now());
    }
    log_->FieldAt(3).SetAsString(tableName_);
    log_->FieldAt(4).SetAsString(text);
    log_->FieldAt(5).SetAsString(dipMachine_);
    log_->FieldAt(6).SetAsString(nmbMachine_);
    log_->FieldAt(7).SetAsFloat(empleado_);
    log_->Post();
}

void TKDatasetLog::VerifyDatabase()
{
    // Repeated at every operation, so the log follows a server or connection that was assigned to
    // the watched dataset after binding.
    switch (kind_) {
    case Kind::Client: {
        auto &log = static_cast<SClientDataSet &>(*log_);
        log.SetProviderName(QStringLiteral("DtsPTemporal"));
        log.SetRemoteServer(static_cast<SClientDataSet &>(*dataSet_).RemoteServer());
        break;
    }
    case Kind::Query:
        static_cast<SQuery &>(*log_).SetConnection(static_cast<SQuery &>(*dataSet_).Connection());
        break;
    case Kind::Other:
        throw Error(
            QStringLiteral("El componente %1 no tiene programación")
                .arg(QString::fromLatin1(dataSet_->metaObject()->className()).section(QStringLiteral("::"), -1)));
    }
}

void TKDatasetLog::VerifyTableName()
{
    // Found once; the name stays for the trail's lifetime, as the screens bind one dataset.
    if (!tableName_.isEmpty())
        return;
    if (kind_ == Kind::Client) {
        auto &client = static_cast<SClientDataSet &>(*dataSet_);
        if (client.ReadOnly())
            throw DatabaseError(NotUpdatable);
        tableName_ = Trim(client.SMainTable());
        if (tableName_.isEmpty())
            throw DatabaseError(QStringLiteral("La consulta no tiene asignada la tabla principal"));
    } else {
        auto &query = static_cast<SQuery &>(*dataSet_);
        if (query.ReadOnly())
            throw DatabaseError(NotUpdatable);
        tableName_ = Trim(query.SMainTable());
        if (tableName_.isEmpty())
            throw DatabaseError(QStringLiteral("KDataSetLog: La consulta no tiene asignada la tabla principal"));
    }
}

void TKDatasetLog::VerifyFieldsPrimaryKey()
{
    if (fieldsPrimaryKeyVerified_)
        return;
    // Looked up once, also when the lookup fails, so that a dataset without an index costs nothing later.
    fieldsPrimaryKeyVerified_ = true;
    try {
        // The first index that is primary or unique wins, in list order. If there is none, or the
        // lookup throws, the key text stays empty and FieldIsPrimaryKey answers false for every
        // name.
        for (const IndexDef &index : dataSet_->IndexDefs()) {
            if (index.primary || index.unique) {
                fieldsPrimaryKey_ = UpperAscii(index.fields);
                break;
            }
        }
    } catch (const Error &) {
    }
}

void TKDatasetLog::VerifyDatMachine()
{
    char16_t buffer[250] = {};
    getnmbmachine(buffer);
    nmbMachine_ = QString::fromUtf16(buffer);
    QString addresses;
    // Each address is followed by a line break and the final Trim removes the last one: A and B
    // become A, break, B. Without addresses the text is empty.
    for (const QString &address : LocalIPv4Addresses())
        addresses += address + QStringLiteral("\r\n");
    dipMachine_ = Trim(addresses);
}

bool TKDatasetLog::FieldIsPrimaryKey(const QString &fieldName) const
{
    // The name is searched as a piece of the text: a key on COD_EMPR matches the field COD_EMPR
    // and also one called COD.
    return !fieldName.isEmpty() && fieldsPrimaryKey_.contains(UpperAscii(fieldName));
}

} // namespace tavrin
