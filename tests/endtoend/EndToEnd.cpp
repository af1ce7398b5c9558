/*
 * Sets up and tears down the database and the server process that end-to-end cases work on, and
 * gives them sample employees, a screen's dataset and a way to list its rows. SetUp creates the
 * server without starting it, so a case can add its rows first and then call Start.
 */
#include "tests/endtoend/EndToEnd.h"

#include "platform/core/Value.h"

namespace tavrin {

void EndToEnd::SetUp()
{
    try {
        database_ = std::make_unique<ServerTestDatabase>(GetParam());
        AddServerUsers(database_->Sql());
        server_ = std::make_unique<ServerProcess>(database_->Target());
    } catch (const std::exception &error) {
        FAIL() << error.what();
    }
}

void EndToEnd::TearDown()
{
    // The server goes first: it still holds connections to the database that is dropped next.
    server_.reset();
    database_.reset();
}

void AddEmployees(ServerDatabase &sql)
{
    // Employee 2 exists in both companies, so a condition on the employee number alone finds two
    // rows.
    const struct {
        int company, employee;
        const char *name, *surname;
    } employees[] = {{1, 1, "Ana", "Gómez"},
                     {1, 2, "Íñigo", "Muñoz"},
                     {1, 3, "Carlos", "Pérez"},
                     {1, 4, "Beatriz", "Núñez"},
                     {2, 2, "Zoe", "Ruiz"}};
    for (const auto &[company, employee, name, surname] : employees) {
        sql.Execute(QStringLiteral("INSERT INTO BI_EMPLE (COD_EMPR, COD_EMPL, NOM_EMPL, APE_EMPL, TIP_DOCU) "
                                   "VALUES (:EMPR, :EMPL, :NOMBRE, :APELLIDO, 'CC')"),
                    {{"EMPR", company},
                     {"EMPL", employee},
                     {"NOMBRE", QString::fromUtf8(name)},
                     {"APELLIDO", QString::fromUtf8(surname)}});
    }
}

// The dataset comes back closed, so criteria and sort can still be set before Open. The caller
// goes on owning the connection, of which the dataset is given only the address.
std::unique_ptr<SClientDataSet> ScreenDataSet(TRemoteServer &connection, const QString &sql, const QString &mainTable,
                                              const QString &provider)
{
    auto dataSet = std::make_unique<SClientDataSet>();
    dataSet->setObjectName(QStringLiteral("CdsPantalla"));
    dataSet->SetRemoteServer(&connection);
    dataSet->SetProviderName(provider);
    dataSet->SetSMainTable(mainTable);
    dataSet->SUser = QStringLiteral("CLERK");
    dataSet->SetSQLLines({sql});
    return dataSet;
}

// Moves the dataset's cursor and leaves it past the last row. An empty dataset gives an empty
// list; with COD_EMPR and COD_EMPL, Zoe's row reads 2-2.
QStringList Keys(TDataSet &dataSet, const QStringList &fields)
{
    QStringList keys;
    for (dataSet.First(); !dataSet.Eof(); dataSet.Next()) {
        QStringList values;
        for (const QString &field : fields)
            values.append(dataSet.FieldByName(field).AsString());
        keys.append(values.join(u'-'));
    }
    return keys;
}

} // namespace tavrin
