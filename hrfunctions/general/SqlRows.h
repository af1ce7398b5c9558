#pragma once

#include "platform/data/RowSet.h"
#include "platform/database/DbConnection.h"

#include <QStringList>

namespace tavrin {

/// The rows of one statement, their columns found by name.
class TAVRIN_API SqlRows {
public:
    SqlRows() = default;
    explicit SqlRows(RowSet rows) : rows_(std::move(rows)) {}

    [[nodiscard]] int Count() const { return rows_.RowCount(); }
    [[nodiscard]] bool Empty() const { return Count() == 0; }
    /// Raises a database error for a column that the statement does not answer.
    [[nodiscard]] QVariant Value(int row, QStringView column) const;
    [[nodiscard]] QString Text(int row, QStringView column) const;
    [[nodiscard]] double Number(int row, QStringView column) const;
    [[nodiscard]] DateTime Date(int row, QStringView column) const;
    [[nodiscard]] bool IsNull(int row, QStringView column) const { return !HasValue(Value(row, column)); }

private:
    RowSet rows_;
};

/// A statement written as lines, run on a connection with its values.
[[nodiscard]] TAVRIN_API SqlRows Select(TDbConnection &connection, const QStringList &lines,
                                        const TParams &params = {});
TAVRIN_API int Execute(TDbConnection &connection, const QStringList &lines, const TParams &params = {});

/// Runs a statement whose failure the caller passes over. Inside the host's transaction it runs within a savepoint,
/// so that on PostgreSQL the failure does not abort the host's work.
class TAVRIN_API Tolerated {
public:
    explicit Tolerated(TDbConnection &connection);
    ~Tolerated();
    Q_DISABLE_COPY_MOVE(Tolerated)
    /// Keeps what the statements did.
    void Done();

private:
    TDbConnection &connection_;
    bool savepoint_ = false;
    bool done_ = false;
};

/// Runs work within a transaction of its own, or within a savepoint of the one already open, so that an error undoes
/// the work and nothing else.
class TAVRIN_API Unit {
public:
    explicit Unit(TDbConnection &connection);
    ~Unit();
    Q_DISABLE_COPY_MOVE(Unit)
    void Commit();

private:
    TDbConnection &connection_;
    bool open_ = true;
};

/// Reserves `count` consecutive numbers of the company's counter for the column of the table and answers the first.
/// The counter never falls below the highest number already in the table. Callers at the same time never get the same
/// number: the counter row is locked until the surrounding transaction ends. Table and column must be plain names.
[[nodiscard]] TAVRIN_API int ReserveNumbers(TDbConnection &connection, int company, const QString &table,
                                            const QString &column, int count = 1);

} // namespace tavrin
