#pragma once

#include "platform/core/Dispatch.h"
#include "platform/core/Errors.h"
#include "platform/data/Params.h"
#include "platform/data/RowSet.h"

#include <QObject>

#include <functional>

namespace tavrin {

enum class UpdateKind : quint8 { Modify, Insert, Delete };

/// What happened to one row since it was read. Both lists hold one value per field of the delta.
struct RowChange {
    UpdateKind kind = UpdateKind::Modify;
    /// The row as it was read; all null for an insert.
    QVariantList oldValues;
    /// Empty where a modify left the field alone, and throughout a delete; an insert has every value.
    QVariantList newValues;
};

/// The changes that a dataset asks to have written, in the order in which they were first made.
struct Delta {
    /// The statement that the rows were read with, since several datasets may share one provider.
    QString commandText;
    FieldDefList fields;
    std::vector<RowChange> changes;
};

/// The answer to one change.
struct ChangeResult {
    /// Skipped: not written, through no fault of its own, because too many others were refused.
    enum class Outcome : quint8 { Applied, Refused, Skipped };

    Outcome outcome = Outcome::Applied;
    /// Applied: what the server assigned, empty elsewhere. Refused: the row as it stands now. May be an empty list.
    QVariantList values;
    QString message;
    DatabaseError::Cause cause = DatabaseError::Cause::Other;
};

/// An empty text means the provider's own statement.
struct DataCommand {
    QString text;
    TParams params;
};

/// Receives a result batch by batch. Every batch has the same fields; there is at least one, maybe without rows.
using RowSink = std::function<void(RowSet batch)>;

/// Where a client dataset gets its rows and sends its changes, in this process or across the wire.
class TAVRIN_API DataProvider {
public:
    virtual ~DataProvider() = default;

    virtual void GetRecords(const DataCommand &command, const RowSink &sink) = 0;
    /// Runs a statement that returns no rows and answers how many it touched.
    virtual int Execute(const DataCommand &command) = 0;
    /// One result per change. More than `maxErrors` refusals write nothing; -1 is no limit.
    virtual std::vector<ChangeResult> ApplyUpdates(const Delta &delta, int maxErrors) = 0;
    virtual QVariant DataRequest(const QVariant &input) = 0;
};

/// A client's connection to an application server.
class TAVRIN_API TRemoteServer : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool Connected READ Connected WRITE SetConnected STORED false)

public:
    using QObject::QObject;

    [[nodiscard]] virtual bool Connected() const = 0;
    virtual void SetConnected(bool connected) = 0;

    // Both connect first when needed. Use the reference at once; do not keep it.
    [[nodiscard]] virtual Dispatch &AppServer() = 0;
    [[nodiscard]] virtual DataProvider &Provider(const QString &name) = 0;
};

} // namespace tavrin
