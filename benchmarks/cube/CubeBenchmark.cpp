// A sum over two dimensions with its subtotals and totals, from an open dataset of 100,000 rows of 20 columns,
// against the same grouping by an in-memory SQLite database that already holds the rows.
#include "benchmarks/support/Ratio.h"
#include "platform/core/Errors.h"
#include "platform/cube/Pivot.h"
#include "platform/data/ClientDataSet.h"

#include <sqlite3.h>

namespace tavrin {
namespace {

constexpr int Rows = 100'000;
constexpr int Columns = 20;

// Builds the same rows on every run: even columns hold text, odd ones numbers. Row 7, for example,
// gets "Grupo 21" in CAM_0 (7 * 3 % 40), 4.5 in CAM_1 and "Grupo 11" in CAM_2 (7 * 5 % 12). CAM_0
// takes 40 values and CAM_2 takes 12, but both follow from the row number, so only 120 pairs
// occur, not 480.
RowSet Payroll()
{
    FieldDefList fields;
    for (int c = 0; c < Columns; ++c)
        fields.push_back({QStringLiteral("CAM_%1").arg(c), c % 2 == 0 ? FieldType::String : FieldType::Float, 20});
    RowSet rows(fields);
    for (int r = 0; r < Rows; ++r) {
        for (int c = 0; c < Columns; ++c) {
            if (c % 2 == 0)
                rows.ColumnAt(c).AppendBytes(QByteArray("Grupo ")
                                             + QByteArray::number((r * (c + 3)) % (c == 0 ? 40 : 12)));
            else
                rows.ColumnAt(c).AppendFloat(r * 0.5 + c);
        }
    }
    return rows;
}

// A step reports a row or its end with codes other than SQLITE_OK, so these count as success too.
// The message is the connection's latest, so call this before anything else uses the connection.
void Check(int result, sqlite3 *database)
{
    if (result != SQLITE_OK && result != SQLITE_DONE && result != SQLITE_ROW)
        throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(database)));
}

} // namespace

void RunBenchmark(const QString &name)
{
    if (name != u"cube")
        throw Error(QStringLiteral("No hay medición «%1»").arg(name));
    const RowSet rows = Payroll();
    TClientDataSet data;
    data.OpenRows(rows);
    CubeDefinition definition;
    definition.rows = {QStringLiteral("CAM_0")};
    definition.columns = {QStringLiteral("CAM_2")};
    definition.measures = {{QStringLiteral("CAM_1"), Aggregate::Sum, QStringLiteral("Suma")}};

    sqlite3 *database = nullptr;
    sqlite3_open(":memory:", &database);
    QString create = QStringLiteral("CREATE TABLE T (");
    QString insert = QStringLiteral("INSERT INTO T VALUES (");
    for (int c = 0; c < Columns; ++c) {
        create += QStringLiteral("%1CAM_%2 %3")
                      .arg(c ? QStringLiteral(", ") : QString())
                      .arg(c)
                      .arg(c % 2 == 0 ? "TEXT" : "REAL");
        insert += c ? QStringLiteral(", ?") : QStringLiteral("?");
    }
    Check(sqlite3_exec(database, (create + u')').toUtf8().constData(), nullptr, nullptr, nullptr), database);
    // One transaction holds all the inserts; without it SQLite would commit after each row.
    Check(sqlite3_exec(database, "BEGIN", nullptr, nullptr, nullptr), database);
    sqlite3_stmt *statement = nullptr;
    Check(sqlite3_prepare_v2(database, (insert + u')').toUtf8().constData(), -1, &statement, nullptr), database);
    for (int r = 0; r < Rows; ++r) {
        for (int c = 0; c < Columns; ++c) {
            if (c % 2 == 0) {
                const QByteArrayView bytes = rows.ColumnAt(c).BytesAt(r);
                // SQLite numbers parameters from 1, the columns here from 0. SQLITE_TRANSIENT
                // makes SQLite copy the bytes, so the view need not outlive the call.
                sqlite3_bind_text(statement, c + 1, bytes.data(), int(bytes.size()), SQLITE_TRANSIENT);
            } else {
                sqlite3_bind_double(statement, c + 1, rows.ColumnAt(c).FloatAt(r));
            }
        }
        Check(sqlite3_step(statement), database);
        // A statement that has been stepped must be reset before it takes new values; the next
        // row's binds would otherwise be refused.
        sqlite3_reset(statement);
    }
    sqlite3_finalize(statement);
    Check(sqlite3_exec(database, "COMMIT", nullptr, nullptr, nullptr), database);

    double checksum = 0;
    PrintRatio(
        name,
        [&] {
            return SecondsOf([&] {
                // The pivot is built inside the timed block, so every run pays for the grouping,
                // while filling the dataset stays outside.
                const PivotTable pivot(data, definition);
                checksum += ToFloat(pivot.Value({}, {}, 0));
            });
        },
        [&] {
            return SecondsOf([&] {
                sqlite3_stmt *group = nullptr;
                // Preparing the statement is timed as well. The query returns one row for each
                // pair that occurs, without totals.
                Check(sqlite3_prepare_v2(database, "SELECT CAM_0, CAM_2, SUM(CAM_1) FROM T GROUP BY CAM_0, CAM_2", -1,
                                         &group, nullptr),
                      database);
                while (sqlite3_step(group) == SQLITE_ROW)
                    checksum += sqlite3_column_double(group, 2);
                sqlite3_finalize(group);
            });
        },
        7, [] { return QStringLiteral("suma en dos dimensiones con totales contra GROUP BY de SQLite en memoria"); });
    // Both statements are finalized by now; sqlite3_close refuses to close a connection that still
    // has one open.
    sqlite3_close(database);
}

} // namespace tavrin
