#include "platform/database/DataSetProvider.h"

#include <QScopeGuard>

namespace tavrin {

TDataSetProvider::TDataSetProvider(QObject *parent) : QObject(parent) {}

TDataSet &TDataSetProvider::RequireDataSet() const
{
    if (!dataSet_)
        throw DatabaseError(QStringLiteral("El proveedor %1 no tiene un conjunto de datos").arg(objectName()));
    return *dataSet_;
}

TDbQuery &TDataSetProvider::Query() const
{
    auto *query = qobject_cast<TDbQuery *>(&RequireDataSet());
    if (!query)
        throw DatabaseError(
            QStringLiteral("El conjunto de datos del proveedor %1 no es una consulta").arg(objectName()));
    return *query;
}

void TDataSetProvider::SetCommandText(TDataSet &, const QString &text)
{
    Query().SetSQLText(text);
}

void TDataSetProvider::Prepare(const DataCommand &command)
{
    TDataSet &dataSet = RequireDataSet();
    dataSet.Close();
    if (!command.text.trimmed().isEmpty())
        SetCommandText(dataSet, command.text);
    for (const TParam &given : command.params) {
        if (TParam *param = dataSet.Params().FindParam(given.Name())) {
            param->SetDataType(given.DataType());
            param->SetValue(given.Value());
        }
    }
}

void TDataSetProvider::GetRecords(const DataCommand &command, const RowSink &sink)
{
    DataCommand asked = command;
    DoBeforeGetRecords(asked);
    Prepare(asked);
    TDataSet &dataSet = RequireDataSet();
    // Rows that go out as they were read, with nobody to change them once the dataset is open, go out while they are
    // read, so that the wire and the client work while the database still sends the rest.
    auto *query = qobject_cast<TDbQuery *>(&dataSet);
    const bool asRead = query && !dataSet.Filtered() && dataSet.IndexFieldNames().trimmed().isEmpty()
                        && dataSet.IndexName().isEmpty() && !dataSet.MasterSource() && !dataSet.AfterOpen
                        && !dataSet.AfterScroll;
    if (asRead) {
        query->readTap_ = sink;
        query->readTapBytes_ = batchBytes_;
    }
    const auto untap = qScopeGuard([&] {
        if (asRead)
            query->readTap_ = nullptr;
    });
    dataSet.Open();
    if (asRead) {
        dataSet.Close();
        return;
    }
    try {
        SendInBatches(dataSet.Store(), dataSet.StoreRows(), batchBytes_, sink);
    } catch (...) {
        dataSet.Close();
        throw;
    }
    dataSet.Close();
}

int TDataSetProvider::Execute(const DataCommand &command)
{
    Prepare(command);
    return Query().ExecSQL();
}

QString TDataSetProvider::GetTableName(TDataSet &dataSet, const Delta &delta)
{
    QString table;
    if (auto *query = qobject_cast<TDbQuery *>(&dataSet)) {
        table = query->Updates().tableName;
        if (table.isEmpty()) {
            // Every apply asks again; the statement seldom changes.
            const QString text = delta.commandText.isEmpty() ? query->SQLText() : delta.commandText;
            if (text != firstTableText_) {
                firstTable_ = FirstTableOf(text);
                firstTableText_ = text;
            }
            table = firstTable_;
        }
    }
    for (const FieldDef &field : delta.fields) {
        if (table.isEmpty() && !field.table.isEmpty())
            table = field.table;
    }
    OnGetTableName(*this, dataSet, table);
    return table;
}

std::vector<ChangeResult> TDataSetProvider::ApplyUpdates(const Delta &delta, int maxErrors)
{
    Delta changes = delta;
    DoBeforeApplyUpdates(changes);
    TDbQuery &query = Query();
    UpdateOptions options = query.Updates();
    options.tableName = GetTableName(query, changes);
    if (!query.Connection())
        throw DatabaseError(
            QStringLiteral("El conjunto de datos del proveedor %1 no tiene conexión").arg(objectName()));
    TDbConnection &connection = *query.Connection();
    if (!connection.Connected())
        connection.Open();
    // Only the events that somebody listens to become hooks: a change without hooks may be written more cheaply.
    ResolveHooks hooks;
    if (BeforeUpdateRecord)
        hooks.beforeUpdate = [&](DeltaRecord &record) { BeforeUpdateRecord(*this, query, record, record.Kind()); };
    if (AfterUpdateRecord)
        hooks.afterUpdate = [&](const DeltaRecord &record) { AfterUpdateRecord(*this, query, record, record.Kind()); };
    std::vector<ChangeResult> results = ResolveDelta(connection, changes, options, maxErrors, hooks);
    DoAfterApplyUpdates(changes, results);
    return results;
}

QVariant TDataSetProvider::DataRequest(const QVariant &input)
{
    QVariant answer;
    OnDataRequest(*this, input, answer);
    return answer;
}

void SendInBatches(const RowSet &store, const std::vector<int> &rows, qint64 bytes, const RowSink &sink)
{
    const FieldDefList &fields = store.Fields();
    const auto fresh = [&] {
        std::vector<Column> columns;
        for (const FieldDef &field : fields)
            columns.emplace_back(field.type);
        return columns;
    };
    std::vector<Column> columns = fresh();
    qint64 size = 0;
    int count = 0;
    bool sent = false;
    const auto flush = [&] {
        sink(RowSet(fields, std::move(columns)));
        columns = fresh();
        size = 0;
        count = 0;
        sent = true;
    };
    for (const int row : rows) {
        qint64 rowSize = 0;
        for (int index = 0; index < store.ColumnCount(); ++index) {
            const Column &from = store.ColumnAt(index);
            Column &to = columns[index];
            rowSize += 9;
            if (from.IsNull(row)) {
                to.AppendNull();
            } else if (IsTextType(from.Type()) || IsBinaryType(from.Type())) {
                const QByteArrayView value = from.BytesAt(row);
                rowSize += value.size();
                to.AppendBytes(value);
            } else if (IsFloatType(from.Type())) {
                to.AppendFloat(from.FloatAt(row));
            } else {
                to.AppendInteger(from.IntegerAt(row));
            }
        }
        ++count;
        size += rowSize;
        if (size >= bytes)
            flush();
    }
    if (count > 0 || !sent)
        flush();
}

} // namespace tavrin
