#pragma once

#include "components/query/QbeFields.h"

#include <QStringList>

#include <array>

namespace tavrin {

/// What the criteria grid and the sort list of the query-by-example dialog hold when the user accepts.
struct QbeCriteriaInput {
    /// One per field, in the order of the field list, as typed (not trimmed).
    QStringList expressions;
    /// Entries "NAME - ASC" or "NAME - DESC".
    QStringList sortEntries;
    /// 1: the text opens with " where "; otherwise the first condition is joined with " and ".
    int clauswhere = 0;
    /// The table qualifier of names that have none.
    QString tabla;
    /// The date-format hint that an untouched date row shows.
    QString dateHint;
    /// The documents library's build qualifies every name, even one that has a qualifier already.
    bool qualifyAll = false;
    /// The pattern in which dates are typed ("mm/dd/yyyy", "yyyymmdd" ...); empty for the regional short date.
    QString dateFormat;
};

/// Turns the criteria into the text that follows the company filter: conditions opened by " where " or " and ",
/// then " order by " and the sort terms. Each field's `lStValoCampo` receives its row's expression.
///
/// What the user typed is spliced only after it passed the SQL checker; a text that it refuses, or a number field's
/// value that begins with a digit and is no number, raises a ConversionError naming the field.
[[nodiscard]] TAVRIN_API QString AsignarSQL(TListaCampos &fields, const QbeCriteriaInput &input);

/// The names that conditions and sort terms may use: each field's name and its qualified name.
[[nodiscard]] TAVRIN_API QStringList QbeAllowedColumns(const TListaCampos &fields, const QString &tabla);

/// The company condition that follows a base statement: empty when the company is empty or "0", otherwise " WHERE "
/// or, with `tag` not 0, " AND ", then the company column, qualified when the statement joins or aliases its table.
/// Raises a ConversionError when the company is not a whole number.
[[nodiscard]] TAVRIN_API QString QbeCompanyFilter(const QString &company, int tag, bool qualified,
                                                  const QString &tabEmpr);

/// The additional filters of the dialog's second page.
struct QbeJoinFilters {
    static constexpr int contractCount = 20;
    static constexpr int employeeCount = 8;

    bool contratos = false;
    bool empleados = false;
    std::array<QString, contractCount> contrato;
    std::array<QString, employeeCount> empleado;
    /// Any of A, I, P, J, B.
    QString indicador;

    [[nodiscard]] bool AnyContract() const;
    [[nodiscard]] bool AnyEmployee() const;
};

/// One filter row of the second page: its label, and the column it filters.
struct QbeFilterColumn {
    const char *label;
    const char *column;
};

[[nodiscard]] TAVRIN_API const std::array<QbeFilterColumn, QbeJoinFilters::contractCount> &QbeContractColumns();
[[nodiscard]] TAVRIN_API const std::array<QbeFilterColumn, QbeJoinFilters::employeeCount> &QbeEmployeeColumns();

/// Whether some field name, upper-cased, contains `part` ("COD_EMPL", "NRO_CONT").
[[nodiscard]] TAVRIN_API bool QbeHasField(const TListaCampos &fields, QStringView part);

/// The statement that joins a screen's base statement with the contracts and the employees, built in two steps
/// because the screen's parameters handler runs between them and may change the text.
///
/// A base statement with a WHERE clause of its own gets the added tables in its FROM list and its conditions in
/// parentheses before the added ones; without a company the added conditions open the WHERE clause. A criterion
/// that opens with "where" when the statement already has one is joined with "and" instead.
class TAVRIN_API QbeJoin {
public:
    /// `base` is the screen's base statement and `tabEmpr` the qualifier of its first table; dates are typed in
    /// `dateFormat`. Raises a ConversionError naming the filter row when a value cannot be spliced.
    QbeJoin(const QString &base, const QString &tabEmpr, const QString &company, int tag, bool withContract,
            const QbeJoinFilters &filters, const QString &dateFormat = {});

    /// The joined statement, before the screen's parameters handler.
    [[nodiscard]] const QString &Statement() const { return statement_; }
    /// The text to open: with a contract number among the fields the criterion follows the joined statement;
    /// otherwise the joined statement chooses the employees of the main table.
    [[nodiscard]] QString WithCriterion(const QString &statement, const QString &criterion) const;

    /// One value condition: nothing for an empty value, otherwise " AND " and the condition.
    static void CondicionAdicional(const QString &table, QString &conditions, const QString &column,
                                   const QString &value, const QString &label, const QString &dateFormat = {});

private:
    QString from_;
    QString company_;
    QString qualifier_;
    bool withContract_ = false;
    QString statement_;
};

/// Whether the statement has a WHERE outside parentheses.
[[nodiscard]] TAVRIN_API bool HasOuterWhere(const QString &statement);

} // namespace tavrin
