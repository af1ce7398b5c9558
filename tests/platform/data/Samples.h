/*
 * Shared ground for the data tests: five employee rows, a data set that reads them through a
 * memory provider, and helpers to compare texts and visible rows. Tests open the fixture's data
 * set themselves, so that indexes, filters and master links can be set first.
 */
#pragma once

#include "platform/data/ClientDataSet.h"
#include "tests/support/core/Sandbox.h"
#include "tests/support/data/MemoryProvider.h"

#include <QStringList>

#include <gmock/gmock.h>

namespace tavrin {

// The two overloads let the matchers below take a literal, read as UTF-8, or a QString.
inline QString AsText(const char *text)
{
    return QString::fromUtf8(text);
}
inline QString AsText(const QString &text)
{
    return text;
}
MATCHER_P(HasText, part, "contains " + AsText(part).toStdString())
{
    return QString(arg).contains(AsText(part));
}
MATCHER_P(StartsWithText, part, "starts with " + AsText(part).toStdString())
{
    return QString(arg).startsWith(AsText(part));
}

/// Five employees, keyed by ID, in an order that no column sorts.
inline RowSet EmployeeRows()
{
    // Nulls, a tied salary, mixed case and an accented capital are there for the sorting and
    // filtering tests, which spell out the resulting IDs; a changed value changes their
    // expectations.
    RowSet rows({{.name = "ID", .type = FieldType::Integer, .required = true},
                 {.name = "NOMBRE", .type = FieldType::String, .size = 20},
                 {.name = "SALARIO", .type = FieldType::Float},
                 {.name = "INGRESO", .type = FieldType::Date},
                 {.name = "ACTIVO", .type = FieldType::Boolean},
                 {.name = "DEPTO", .type = FieldType::Integer}});
    rows.AppendRow({3, "Carlos", 2500.0, ToValue(DateTime(2020, 5, 1)), true, 10});
    rows.AppendRow({1, "ana", 1800.5, ToValue(DateTime(2019, 1, 15)), true, 20});
    rows.AppendRow({5, "Beatriz", NullValue(), ToValue(DateTime(2021, 7, 30)), false, 10});
    rows.AppendRow({2, "Álvaro", 3200.0, NullValue(), true, 30});
    rows.AppendRow({4, "beto", 1800.5, ToValue(DateTime(2018, 3, 3)), false, 20});
    return rows;
}

/// The values of one field over the rows shown, in order, read without moving the cursor.
inline QStringList Shown(const TDataSet &dataSet, const QString &field = "ID")
{
    QStringList values;
    const TField &column = dataSet.FieldByName(field);
    for (int position = 0; position < dataSet.RowCount(); ++position) {
        // A null becomes the word "null", so it cannot be mistaken for empty text.
        const QVariant value = dataSet.ValueAt(position, column);
        values.append(HasValue(value) ? ToText(value) : "null");
    }
    return values;
}

/// A client dataset over a memory provider of the employees.
struct EmployeesFixture {
    // Declared before the data set, which is given its address, and so destroyed after it.
    MemoryProvider provider{EmployeeRows(), "ID"};
    TClientDataSet dataSet;

    EmployeesFixture()
    {
        dataSet.setObjectName("Empleados");
        dataSet.SetProvider(&provider);
    }
};

} // namespace tavrin
