/*
 * Logs changes field by field through four client datasets of its own: one takes the trail rows,
 * one the alert notes, and two hold the watched fields and the alert recipients. Verify connects
 * them, opens the two lists and collects the table and machine data, so it must run before
 * CreateLog. CreateLog writes one row for a delete, or compares each audited field with the
 * snapshot and writes a row where the text differs. Where Watched finds the change marked,
 * WriteAlerts adds a note for each recipient. The error handling differs by operation: a row that
 * fails is swallowed for a delete and passed on for an edit.
 */
#include "components/audit/KLogCampo.h"

#include "components/audit/AuditLines.h"
#include "framework/controls/SClientDataSet.h"
#include "platform/core/Errors.h"
#include "platform/core/Text.h"
#include "platform/data/Field.h"
#include "platform/desktop/Machine.h"

namespace tavrin {
namespace {

const QString Provider = QStringLiteral("DtsPTemporal");

// The result has neither provider nor server yet and is not open; VerifyDatabase sees to that at
// the first logged operation.
std::unique_ptr<SClientDataSet> TrailDataSet(const char *name, const QString &statement)
{
    auto dataSet = std::make_unique<SClientDataSet>();
    dataSet->setObjectName(QString::fromLatin1(name));
    dataSet->SetCommandText(statement);
    // The trail is no screen data: it stamps its own audit columns, and nothing else stamps it.
    dataSet->SetSAuditFields(false);
    return dataSet;
}

// CreateLog skips these columns, so a save that alters nothing but them writes no row.
bool IsAuditColumn(const QString &fieldName)
{
    const QString name = UpperAscii(fieldName);
    return name == u"ACT_USUA" || name == u"ACT_HORA" || name == u"ACT_ESTA";
}

} // namespace

TKLogCampo::TKLogCampo(QObject *parent) : AuditTrail(parent)
{
    cQuery_ = TrailDataSet("FcQuery", QStringLiteral("SELECT * FROM GN_LOGCA WHERE 1 = 0"));
    cQryca_ = TrailDataSet("FcQryca", QStringLiteral("SELECT COD_USUA,COD_PROG,COD_CAMP FROM GN_PRONC "));
    // The column order is a contract with WriteAlerts, which fills the 23 columns by position.
    // Adding, removing or moving a column here means changing the value list and the special
    // positions there too.
    cQryno_ = TrailDataSet(
        "FcQryno",
        QStringLiteral(
            "SELECT FOR_NOTA,RMT_NOTA,CON_CAMP,ALE_NOTA,TIP_ALER,FEC_ALER,CUM_ALER,TEM_NOTA,PRI_ALER,COR_ALER, ")
            + QStringLiteral(
                "USU_NOTA,USU_ALTE,FEC_NOTA,DES_NOT1,DES_NOT2,DES_NOT3,DES_NOT4,DES_NOT5,MOS_NOTA,LIT_NOTA, ")
            + QStringLiteral("ACT_USUA,ACT_HORA,ACT_ESTA FROM GN_NOTAS WHERE 1 = 0"));
    cQryUs_ = TrailDataSet("FcQryUs",
                           QStringLiteral("SELECT COD_USUA FROM GN_USUAR WHERE TIP_USUA = 'D' AND EST_USUA = 'A'"));
}

TKLogCampo::~TKLogCampo() = default;

void TKLogCampo::Verify(bool)
{
    // Goes first because the others build on it: it refuses a dataset that is not an
    // SClientDataSet before VerifyTableName casts it, and opens the list that Watched reads. The
    // checks are the same for an edit and a delete, so the flag is unused.
    VerifyDatabase();
    VerifyTableName();
    VerifyUserName();
    VerifyDatMachine();
}

// Scans from the first row on every call, since the previous scan may have stopped anywhere. The
// wildcard test is isNull: QString() stands for any field, while an empty but non-null name is
// compared like any other.
bool TKLogCampo::Watched(const QString &fieldName) const
{
    // Exact and case-sensitive, as the watched fields are stored; without a field name any field of the pair counts.
    for (cQryca_->First(); !cQryca_->Eof(); cQryca_->Next()) {
        if ((*cQryca_)[QStringLiteral("COD_USUA")].AsString() == Usuario
            && (*cQryca_)[QStringLiteral("COD_PROG")].AsString() == Programa
            && (fieldName.isNull() || (*cQryca_)[QStringLiteral("COD_CAMP")].AsString() == fieldName))
            return true;
    }
    return false;
}

void TKLogCampo::CreateLog(QChar operation, const QString &text)
{
    if (!dataSet_)
        return;
    if (operation == u'D') {
        // One row stands for the whole deleted record: the first field's name and value go in as
        // field and initial value, with "0" as the final value.
        const TField &first = dataSet_->FieldAt(0);
        const bool important = Watched(QString());
        try {
            WriteTrailRow(u'D', text, important, first.FieldName(), AuditValueText(first), QStringLiteral("0"));
        } catch (const Error &) {
            // A delete goes on without its trail row.
        }
        if (important)
            WriteAlerts(true, text, {});
        return;
    }

    // The index ties each field to its place in the snapshot, so skipped fields must still advance
    // it. Every row carries the same full detail text and is posted at once: if the third changed
    // field fails, the rows of the first two are already written.
    const QList<TField *> &fields = dataSet_->Fields();
    const QStringList *snapshot = ValuesBeforeEdit();
    for (int index = 0; index < fields.size(); ++index) {
        const TField &field = *fields[index];
        if (!IsAuditedField(field) || IsAuditColumn(field.FieldName()))
            continue;
        const QString old = AuditOldValue(field, snapshot, index);
        const QString now = AuditValueText(field);
        // The values are compared as text. A field going from 12 to 15 gives one row with 12 as
        // initial and 15 as final value.
        if (old == now)
            continue;
        const bool important = Watched(field.FieldName());
        WriteTrailRow(u'E', text, important, field.FieldName(), old, now);
        if (important)
            WriteAlerts(false, text, field.FieldName());
    }
}

void TKLogCampo::WriteTrailRow(QChar operation, const QString &text, bool important, const QString &field,
                               const QString &initial, const QString &final)
{
    // Every call opens and closes the dataset itself, so no row or state carries over from one
    // field to the next.
    SClientDataSet &log = *cQuery_;
    log.Close();
    log.Open();
    log.Append();
    const auto set = [&](const char *name, const QString &value) {
        log[QString::fromLatin1(name)].SetAsStringCut(value);
    };
    set("LOG_TIPO", QString(operation));
    set("LOG_USUA", Usuario);
    log[QStringLiteral("LOG_FECH")].SetAsDateTime(DateTime::Now());
    set("LOG_TABL", tableName_);
    log[QStringLiteral("LOG_REGI")].SetAsString(text);
    set("LOG_IPDI", dipMachine_);
    set("LOG_TERM", nmbMachine_);
    log[QStringLiteral("LOG_EMPL")].SetAsFloat(empleado_);
    set("TIP_IMPA", important ? QStringLiteral("S") : QStringLiteral("N"));
    set("LOG_CAMP", field);
    set("VAL_INIC", initial);
    set("VAL_FINA", final);
    try {
        log.Post();
    } catch (...) {
        // Drops the half-made row before passing the error on, so the next call finds a closed
        // dataset. CreateLog then decides: for a delete it swallows an Error, for an edit it lets
        // it out and the save is refused.
        log.Cancel();
        log.Close();
        throw;
    }
    // A refusal that the dataset reported itself leaves nothing pending behind.
    if (log.ChangeCount() > 0)
        log.CancelUpdates();
    log.Close();
}

void TKLogCampo::WriteAlerts(bool deleted, const QString &text, const QString &field)
{
    SClientDataSet &notes = *cQryno_;
    notes.Close();
    notes.Open();
    const DateTime now = DateTime::Now();
    for (cQryUs_->First(); !cQryUs_->Eof(); cQryUs_->Next()) {
        const QString recipient = (*cQryUs_)[QStringLiteral("COD_USUA")].AsString();
        // The order is that of the GN_NOTAS column list in the constructor. The null entries only
        // hold the places of the date columns, which the loop below fills from `now`.
        const QVariantList values{
            FormKey(Programa),
            0,
            deleted ? QStringLiteral("Borrado") : QStringLiteral("Actualización"),
            QStringLiteral("S"),
            QStringLiteral("U"),
            QVariant(),
            QStringLiteral("N"),
            deleted ? QStringLiteral("Borrado de Registro") : QStringLiteral("Actualización de Registro"),
            QStringLiteral("1"),
            QStringLiteral("N"),
            recipient,
            recipient,
            QVariant(),
            deleted ? QStringLiteral("Usuario que borro ") + Usuario
                    : QStringLiteral("Usuario que Actualiza ") + Usuario,
            deleted ? QString() : QStringLiteral("Campo Actualizado ") + field,
            QString(),
            QString(),
            QString(),
            QStringLiteral("S"),
            text,
            Usuario,
            QVariant(),
            QStringLiteral("A"),
        };
        try {
            notes.Append();
            for (int position = 0; position < values.size() && position < notes.FieldCount(); ++position) {
                TField &column = notes.FieldAt(position);
                // Positions 5, 12 and 21 are FEC_ALER, FEC_NOTA and ACT_HORA; they share one
                // moment, so the notes of one change carry the same time. Position 1, RMT_NOTA,
                // takes an integer.
                if (position == 5 || position == 12 || position == 21)
                    column.SetAsDateTime(now);
                else if (position == 1)
                    column.SetAsInteger(0);
                else
                    column.SetAsStringCut(values[position].toString());
            }
            notes.Post();
            if (notes.ChangeCount() > 0)
                notes.CancelUpdates();
        } catch (const Error &) {
            // A failed Post can leave the new row pending. Cancelling it brings the dataset back
            // to browsing, so that after a delete the next recipient can still get a note.
            if (notes.State() != DataSetState::Browse)
                notes.Cancel();
            // A delete goes on without its alerts; a save is refused, with the rows of earlier fields standing.
            if (!deleted) {
                notes.Close();
                throw;
            }
        }
    }
    notes.Close();
}

void TKLogCampo::VerifyDatabase()
{
    // The server is held in a QPointer, so this also catches one that was destroyed after it was
    // assigned.
    if (!remoteServer_)
        throw Error(QStringLiteral("La propiedad RemoteServer no ha sido asignada."));
    auto *client = qobject_cast<SClientDataSet *>(dataSet_.data());
    if (!client)
        throw Error(
            QStringLiteral("El componente %1 no tiene programación")
                .arg(QString::fromLatin1(dataSet_->metaObject()->className()).section(QStringLiteral("::"), -1)));
    if (!client->RemoteServer())
        throw Error(QStringLiteral("El DataSet no tiene asignada la propiedad RemoteServer"));
    for (SClientDataSet *dataSet : {cQuery_.get(), cQryno_.get(), cQryca_.get(), cQryUs_.get()}) {
        dataSet->SetProviderName(Provider);
        dataSet->SetRemoteServer(remoteServer_);
    }
    // Opened only while inactive: the two lists are read once, and later changes in their tables
    // are not seen by this trail.
    if (!cQryca_->Active())
        cQryca_->Open();
    if (!cQryUs_->Active())
        cQryUs_->Open();
}

// Skips five characters from the F, the word and one separator, then reads up to a space, comma or
// control character. For "select * from gn_empre where", FROM is at 9, reading starts at 14 and
// the result is GN_EMPRE. A second blank after FROM, or nothing after it, gives an empty name,
// which VerifyTableName refuses.
QString TKLogCampo::MainTableOf(const QString &statement)
{
    const QString upper = UpperAscii(statement);
    const qsizetype from = upper.indexOf(QLatin1String("FROM"));
    if (from < 0)
        return {};
    QString table;
    for (qsizetype index = from + 5; index < upper.size(); ++index) {
        const QChar character = upper[index];
        if (character.unicode() < 32 || character == u' ' || character == u',')
            break;
        table += character;
    }
    return table;
}

// "SGnEmpre" and "SGnEmpre01" both give "FrmGnEmpre"; a code of one letter or none gives just
// "Frm".
QString TKLogCampo::FormKey(const QString &program)
{
    return QStringLiteral("Frm") + program.mid(1, 7);
}

void TKLogCampo::VerifyTableName()
{
    if (!tableName_.isEmpty())
        return;
    auto &client = static_cast<SClientDataSet &>(*dataSet_);
    if (client.ReadOnly())
        throw DatabaseError(
            QStringLiteral("La consulta para las pistas de Auditoría debe ser modificable y de una sola tabla"));
    // Parsed from the statement text once; the name is then kept, even if the command text changes
    // later.
    tableName_ = MainTableOf(client.CommandText());
    if (tableName_.isEmpty())
        throw DatabaseError(QStringLiteral("No se encontró el nombre de la tabla"));
}

void TKLogCampo::VerifyDatMachine()
{
    nmbMachine_ = ComputerName();
    const QStringList addresses = LocalIPv4Addresses();
    // Only the first address is logged here, or an empty text when there is none.
    dipMachine_ = addresses.isEmpty() ? QString() : Trim(addresses.front());
}

} // namespace tavrin
