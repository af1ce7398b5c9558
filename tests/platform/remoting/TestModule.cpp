/*
 * Gives the tests a module with predictable answers and failures. `Invoke` picks a method by its
 * lower-cased name, and `Provider` hands out one of two objects shared by all sessions in the
 * process; only the call count belongs to a single module. Rows come from `SampleRows`, which the
 * tests also call to work out what should arrive.
 */
#include "tests/platform/remoting/TestModule.h"

#include <QThread>

#include <cstdlib>

namespace tavrin {
namespace {

class RowsProvider : public DataProvider {
public:
    void GetRecords(const DataCommand &command, const RowSink &sink) override
    {
        const TParam *rows = command.params.FindParam(u"P_ROWS");
        const TParam *batch = command.params.FindParam(u"P_BATCH");
        const int total = rows ? rows->AsInteger() : 0;
        // A missing, zero or negative batch size falls back to 1000. With a size of 0 the loop
        // below would send empty batches for ever, as `sent` would not grow.
        const int size = batch && batch->AsInteger() > 0 ? batch->AsInteger() : 1000;
        int sent = 0;
        // The test comes after the body so that a total of 0 still sends one empty batch with its
        // fields. A total of 250 in batches of 100 sends 100, 100 and 50.
        do {
            const int count = std::min(size, total - sent);
            sink(SampleRows(count, sent));
            sent += count;
        } while (sent < total);
    }

    int Execute(const DataCommand &command) override
    {
        if (command.text == u"fail")
            throw DatabaseError(QStringLiteral("Instrucción rechazada"));
        return command.params.Count();
    }

    // Judges the changes one by one, then applies the limit to the whole list, as it needs the
    // final count of refusals. With one refusal, a limit of 0 turns the applied results into
    // skipped ones, while 1 or a negative limit leaves them. Refused results keep their message
    // and values.
    std::vector<ChangeResult> ApplyUpdates(const Delta &delta, int maxErrors) override
    {
        std::vector<ChangeResult> results;
        int refused = 0;
        for (const RowChange &change : delta.changes) {
            if (change.newValues.contains(QVariant(QStringLiteral("crash"))))
                std::_Exit(3);
            ChangeResult result;
            if (!change.newValues.isEmpty() && change.newValues.first() == QVariant(QStringLiteral("refuse"))) {
                result.outcome = ChangeResult::Outcome::Refused;
                result.message = QStringLiteral("Fila rechazada");
                result.cause = DatabaseError::Cause::Conflict;
                result.values = change.oldValues;
                ++refused;
            }
            results.push_back(result);
        }
        if (maxErrors >= 0 && refused > maxErrors) {
            for (ChangeResult &result : results) {
                if (result.outcome == ChangeResult::Outcome::Applied)
                    result = {ChangeResult::Outcome::Skipped, {}, {}, {}};
            }
        }
        return results;
    }

    QVariant DataRequest(const QVariant &input) override { return input; }
};

class CrashProvider : public DataProvider {
public:
    void GetRecords(const DataCommand &, const RowSink &) override { std::_Exit(3); }
    int Execute(const DataCommand &) override { std::_Exit(3); }
    std::vector<ChangeResult> ApplyUpdates(const Delta &, int) override { std::_Exit(3); }
    QVariant DataRequest(const QVariant &) override { std::_Exit(3); }
};

} // namespace

// Created without permits at the first call and shared by the whole process, so a test can release
// a Hold that runs in a server thread of the same process.
QSemaphore &TestModule::Released()
{
    static QSemaphore semaphore;
    return semaphore;
}

QVariant TestModule::Invoke(const QString &method, QVariantList &arguments)
{
    const QString name = method.toLower();
    if (name == u"echo")
        return arguments.value(0);
    if (name == u"swap") {
        arguments.swapItemsAt(0, 1);
        return 2;
    }
    if (name == u"count")
        return ++count_;
    if (name == u"fail")
        throw DatabaseError(arguments.value(0).toString(), DatabaseError::Cause::DuplicateKey);
    if (name == u"convert")
        throw ConversionError(arguments.value(0).toString());
    if (name == u"sleep") {
        QThread::msleep(arguments.value(0).toUInt());
        return true;
    }
    if (name == u"hold") {
        Released().acquire();
        return true;
    }
    if (name == u"exit")
        std::_Exit(3);
    throw DatabaseError(QStringLiteral("Método desconocido: %1").arg(method));
}

DataProvider &TestModule::Provider(const QString &name)
{
    static RowsProvider rows;
    static CrashProvider crash;
    if (name.compare(u"Rows", Qt::CaseInsensitive) == 0)
        return rows;
    if (name.compare(u"Crash", Qt::CaseInsensitive) == 0)
        return crash;
    throw DatabaseError(QStringLiteral("No existe el proveedor %1").arg(name));
}

// A row's content follows from its number alone, so a batch made with `from` equals the same
// stretch of a longer set. Row 0 has neither photo nor note, row 1 has both, row 3 lacks the photo
// and row 5 the note. From row 1 on, the document number is too large for 32 bits.
RowSet SampleRows(int rows, int from)
{
    FieldDefList fields = {
        {QStringLiteral("COD_EMPL"), FieldType::Integer},  {QStringLiteral("NOM_EMPL"), FieldType::String, 40},
        {QStringLiteral("SAL_BASI"), FieldType::Currency}, {QStringLiteral("FEC_INGR"), FieldType::DateTime},
        {QStringLiteral("IND_ACTI"), FieldType::Boolean},  {QStringLiteral("NRO_DOCU"), FieldType::LargeInt},
        {QStringLiteral("FOT_EMPL"), FieldType::Blob},     {QStringLiteral("OBS_EMPL"), FieldType::Memo},
    };
    fields[0].flags |= ProviderFlag::InKey;
    fields[0].required = true;
    fields[1].table = QStringLiteral("BI_EMPLE");
    RowSet set(fields);
    for (int row = from; row < from + rows; ++row) {
        set.AppendRow({row, QStringLiteral("Empleado ñandú %1").arg(row), row * 1000.25,
                       ToValue(DateTime(2024, 3, 15, 8, 30).AddDays(row)), row % 2 == 0, qint64(row) * 10'000'000'000LL,
                       row % 3 == 0 ? NullValue() : QVariant(QByteArray(row % 50, 'x')),
                       row % 5 == 0 ? NullValue() : QVariant(QStringLiteral("línea\r\notra"))});
    }
    return set;
}

} // namespace tavrin
