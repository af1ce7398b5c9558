/*
 * Checks lookups that validate a value typed into a field against a query on the server. A Screen
 * gives its lookup the query, the variable, the destination field and the dataset; a sweep,
 * started by Instalar_Validacion or Conectar_Eventos, then numbers each usable lookup, enters it
 * in gLupas, writes the number to the field's Tag and chains to the field's handlers. From then on
 * a write to the field runs the query: a match fills LookUpValue, a miss shows a dialog and throws
 * Abort. The register and its count are globals and not part of a Screen.
 */
#include "components/lookups/KPField.h"
#include "components/lookups/KPQuery.h"
#include "platform/core/Value.h"

#include "tests/notes/fixture/NotesServer.h"
#include "tests/support/widgets/WindowTest.h"

#include <QCoreApplication>
#include <QWidget>

#include <gtest/gtest.h>

namespace tavrin {
namespace {

/// A screen with the employee code to validate against the employees of the server.
struct Screen {
    explicit Screen(TRemoteServer &server)
    {
        window.setObjectName(QStringLiteral("FrmEmpleados"));
        rows.setObjectName(QStringLiteral("QryEmpleados"));
        rows.CreateDataSet(
            {{QStringLiteral("COD_EMPL"), FieldType::Float}, {QStringLiteral("NOM_EMPL"), FieldType::String, 40}});
        // The window owns the lookup as its parent. Members are destroyed in reverse order, so
        // rows goes first and the lookup, which still refers to it, goes later with the window.
        lookup = new TKPField(&window);
        lookup->setObjectName(QStringLiteral("KPFieldEmpleado"));
        lookup->Validate = true;
        lookup->DataBaseName = QStringLiteral("Tavrin");
        lookup->AliasField = QStringLiteral("E");
        lookup->SetSQL({QStringLiteral("SELECT E.COD_EMPL, E.NOM_EMPL FROM BI_EMPLE E")});
        lookup->SetVariables({QStringLiteral("COD_EMPL")});
        lookup->SetDestino({QStringLiteral("COD_EMPL")});
        lookup->LookUpField = QStringLiteral("NOM_EMPL");
        lookup->SetDataSet(&rows);
        lookup->SetServidor(&server);
        // The screen gives the query again before each validation.
        lookup->AssignSQL = [](TKPField &self) {
            // Validation writes its condition into this same text, as SQL() shows afterwards.
            // Without a fresh query the next validation would start from one that already has the
            // condition.
            self.SetSQL({QStringLiteral("SELECT E.COD_EMPL, E.NOM_EMPL FROM BI_EMPLE E")});
        };
        // Set before the sweep, so that the lookup finds handlers in place and has to pass the
        // events on to them; the counters tell whether it did, and how often.
        rows.FieldByName(QStringLiteral("COD_EMPL")).OnValidate = [this](TField &) { ++ownValidations; };
        rows.FieldByName(QStringLiteral("COD_EMPL")).OnChange = [this](TField &) { ++ownChanges; };
        window.show();
    }

    QWidget window;
    TClientDataSet rows;
    TKPField *lookup;
    int ownValidations = 0;
    int ownChanges = 0;
};

/// The screen's server, an employee it has, and the analyst's connection to it.
class LookupOnBothEngines : public testing::TestWithParam<Engine> {
protected:
    // The order of these members matters: the employee, its code and the connection are all drawn
    // from the server, which is therefore built first and destroyed last.
    NotesServer server{GetParam()};
    const RowSet employee = server.Sql().Select(QStringLiteral("SELECT COD_EMPL, NOM_EMPL FROM BI_EMPLE"));
    // With no employee the code is 0 and the fixture still builds; the tests that use it assert
    // the row count first.
    const double code = employee.RowCount() > 0 ? ToFloat(employee.Value(0, 0)) : 0;
    const std::unique_ptr<SDCOMConnection> connection = server.Connect(QStringLiteral("ANALISTA"));
};
INSTANTIATE_TEST_SUITE_P(Engines, LookupOnBothEngines, BothEngines(), EngineName);

TEST_P(LookupOnBothEngines, ValidatesTypedValuesAndHandsBackTheLookupColumn)
{
    ASSERT_GT(employee.RowCount(), 0);
    Screen screen(*connection);
    Instalar_Validacion();
    ASSERT_TRUE(gCdsValidacion);
    EXPECT_EQ(gSmNumLupas, 1);
    // A second sweep over the same windows chains nothing twice.
    screen.lookup->Conectar_Eventos();
    TField &field = screen.rows.FieldByName(QStringLiteral("COD_EMPL"));
    EXPECT_EQ(field.Tag(), 1);

    screen.rows.Append();
    field.SetAsFloat(code);
    EXPECT_EQ(field.AsFloat(), code);
    EXPECT_EQ(screen.lookup->LookUpValue, ToText(employee.Value(0, 1)));
    // Handlers chained twice by the second sweep would run twice here and give 2.
    EXPECT_EQ(screen.ownValidations, 1);
    EXPECT_EQ(screen.ownChanges, 1);
    // This query has no WHERE, so the condition is added as a line of its own. The column is
    // qualified with AliasField, giving E.COD_EMPL, and the typed value travels as a parameter.
    EXPECT_EQ(screen.lookup->SQL().join(u'\n'),
              QStringLiteral("SELECT E.COD_EMPL, E.NOM_EMPL FROM BI_EMPLE E\nWHERE  E.COD_EMPL = :P_VALOR_LUPA "));

    // The dialog opens inside SetAsFloat, which does not return until it is answered, so the
    // answer has to be waiting before the call.
    ExpectDialog refused([](QWidget &dialog) {
        EXPECT_TRUE(WindowText(dialog).contains(QStringLiteral(" Valor para campo [COD_EMPL] no valido ")));
        Press(dialog, QStringLiteral("Aceptar"));
    });
    EXPECT_THROW(field.SetAsFloat(-1), Abort);
    EXPECT_TRUE(field.IsNull()) << "an unknown value empties the field";
    EXPECT_EQ(screen.lookup->LookUpValue, QString());
    EXPECT_FALSE(gCdsValidacion->Active());

    // A value written by the capture dialog passes unchecked.
    field.SetTag(1001);
    field.SetAsFloat(-2);
    EXPECT_EQ(field.AsFloat(), -2);
}

TEST(ValueListLookup, ADestroyedLookupLeavesNoEntryAndItsFieldWorking)
{
    NotesServer server(Engine::SQLite);
    const std::unique_ptr<SDCOMConnection> connection = server.Connect(QStringLiteral("ANALISTA"));
    Screen screen(*connection);
    Instalar_Validacion();
    // Numbers start at 1, so the first lookup is found at index 1 of the register.
    ASSERT_EQ(gLupas[1], screen.lookup);
    // Deleting the lookup also takes it off its parent window, which will not delete it a second
    // time.
    delete screen.lookup;
    EXPECT_EQ(gLupas[1], nullptr);
    TField &field = screen.rows.FieldByName(QStringLiteral("COD_EMPL"));
    screen.rows.Append();
    // The value -1 is refused while a lookup watches the field. Now it is stored, and the field's
    // own handlers run once each, as if no lookup had been chained.
    field.SetAsFloat(-1);
    EXPECT_EQ(field.AsFloat(), -1);
    EXPECT_EQ(screen.ownValidations, 1);
    EXPECT_EQ(screen.ownChanges, 1);
}

TEST(ValueListLookup, RefusesSettingsThatCannotWork)
{
    // The checks have an order: in the first case X is no field of the dataset either, but the
    // message is about the differing counts, 2 variables against 3 destinations.
    const struct {
        const char *what;
        QStringList variables, destinations;
        const char *alias;
        const char *message;
    } cases[] = {
        {"counts differ",
         {"A", "B"},
         {"COD_EMPL", "NOM_EMPL", "X"},
         "",
         "número de campos en variables y destino deben ser iguales"},
        {"no columns", {}, {}, "", "campos en variables y destino no definidos"},
        {"unknown field", {"A"}, {"NADA"}, "", "el campo [NADA] no fue encontrado en query [QryEmpleados]"},
        {"point in alias", {"A"}, {"COD_EMPL"}, "E.", "caracter [.] no valido en propiedad [AliasName]"},
    };
    for (const auto &[what, variables, destinations, alias, message] : cases) {
        SCOPED_TRACE(what);
        QWidget window;
        TClientDataSet rows;
        rows.setObjectName(QStringLiteral("QryEmpleados"));
        rows.CreateDataSet(
            {{QStringLiteral("COD_EMPL"), FieldType::Float}, {QStringLiteral("NOM_EMPL"), FieldType::String, 40}});
        auto *lookup = new TKPField(&window);
        lookup->setObjectName(QStringLiteral("KPFieldEmpleado"));
        lookup->Validate = true;
        lookup->DataBaseName = QStringLiteral("Tavrin");
        lookup->AliasField = QString::fromLatin1(alias);
        lookup->SetVariables(variables);
        lookup->SetDestino(destinations);
        lookup->SetDataSet(&rows);
        window.show();
        ExpectDialog refusal([&](QWidget &dialog) {
            EXPECT_TRUE(WindowText(dialog).contains(QString::fromUtf8(message))) << WindowText(dialog).toStdString();
            Press(dialog, QStringLiteral("Aceptar"));
        });
        lookup->Conectar_Eventos();
        EXPECT_EQ(rows.FieldByName(QStringLiteral("COD_EMPL")).Tag(), 0) << "not registered";
        // The sweep asked the application to end; the next case goes on in the same one.
        QCoreApplication::removePostedEvents(QCoreApplication::instance(), QEvent::MetaCall);
    }
}

TEST(ValueListLookup, RegistersThirtyLookupsAndRefusesTheThirtyFirst)
{
    QWidget window;
    TClientDataSet rows;
    rows.setObjectName(QStringLiteral("QryMuchos"));
    FieldDefList fields;
    for (int index = 1; index <= 34; ++index)
        fields.push_back({QStringLiteral("F%1").arg(index), FieldType::Integer});
    rows.CreateDataSet(fields);
    std::vector<TKPField *> lookups;
    for (int index = 1; index <= 34; ++index) {
        auto *lookup = new TKPField(&window);
        lookup->setObjectName(QStringLiteral("Lupa%1").arg(index));
        // The second lookup validates nothing, so it gets no number and raises no message.
        lookup->Validate = index != 2;
        // The fifth cannot work: its check fails, it is left out, and the lookups after it are numbered on.
        lookup->DataBaseName = index == 5 ? QString() : QStringLiteral("Tavrin");
        lookup->SetVariables({QStringLiteral("COD")});
        lookup->SetDestino({QStringLiteral("F%1").arg(index)});
        lookup->SetDataSet(&rows);
        lookups.push_back(lookup);
    }
    window.show();
    QStringList messages;
    const auto answer = [&](QWidget &dialog) {
        messages.append(WindowText(dialog));
        Press(dialog, QStringLiteral("Aceptar"));
    };
    {
        // The unusable fifth, then the two beyond thirty (the 33rd and the 34th lookup).
        ExpectDialog fifth(answer);
        ExpectDialog thirtyFirst(answer);
        ExpectDialog thirtySecond(answer);
        // One call sweeps all lookups of the window, not just the first, so the three dialogs come
        // up within it.
        lookups[0]->Conectar_Eventos();
    }
    QCoreApplication::removePostedEvents(QCoreApplication::instance(), QEvent::MetaCall);
    ASSERT_EQ(messages.size(), 3);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("definir nombre de base de datos en [Lupa5]")));
    for (const QString &message : {messages[1], messages[2]})
        EXPECT_TRUE(message.contains(QStringLiteral("de componentes lupa por aplicación [30]")))
            << message.toStdString();
    // Of 34 lookups the second does not validate and the fifth fails its check, which leaves 32.
    // The count includes the two that were refused, so it can exceed the 30 that are registered.
    EXPECT_EQ(gSmNumLupas, 32);
    int number = 0;
    for (int index = 1; index <= 34; ++index) {
        const int tag = rows.FieldByName(QStringLiteral("F%1").arg(index)).Tag();
        SCOPED_TRACE(index);
        // Once 30 numbers are given out, the remaining fields, F33 and F34, must have kept their
        // Tag of 0.
        if (index == 2 || index == 5 || number == TKPField::MaxLookups) {
            EXPECT_EQ(tag, 0) << "not registered";
            continue;
        }
        // Numbers close the gaps of the skipped lookups: the first gets 1, the third 2, the fourth
        // 3, the sixth 4, and the 32nd gets 30.
        EXPECT_EQ(tag, ++number);
        EXPECT_EQ(gLupas[std::size_t(number)], lookups[std::size_t(index - 1)]);
    }
}

TEST_P(LookupOnBothEngines, SplicesIntoTheQuerysOwnWhereAndKeepsOrEmptiesTheFieldAsAsked)
{
    ASSERT_GT(employee.RowCount(), 0);
    Screen screen(*connection);
    // The query's where is in lower case, so this also shows that it is found whatever its case.
    const QString own = QStringLiteral("select E.COD_EMPL, E.NOM_EMPL from BI_EMPLE E where 1 = 1");
    screen.lookup->AssignSQL = [&](TKPField &self) { self.SetSQL({own}); };
    screen.lookup->AbortOnError = true;
    Instalar_Validacion();
    TField &field = screen.rows.FieldByName(QStringLiteral("COD_EMPL"));
    screen.rows.Append();
    field.SetAsFloat(code);
    EXPECT_EQ(screen.lookup->SQL(),
              QStringList{QStringLiteral(
                  "select E.COD_EMPL, E.NOM_EMPL from BI_EMPLE E where E.COD_EMPL = :P_VALOR_LUPA  and  1 = 1")})
        << "the condition goes right after the query's own where, which then follows it";
    EXPECT_EQ(screen.lookup->LookUpValue, ToText(employee.Value(0, 1)));

    {
        ExpectDialog refused("Aceptar");
        EXPECT_THROW(field.SetAsFloat(-1), Abort);
    }
    EXPECT_EQ(field.AsFloat(), code) << "with AbortOnError the field keeps its value";
    EXPECT_EQ(screen.ownChanges, 1) << "a refused value runs none of the field's own handlers";

    // Clearing the field asks nothing of the server: the lookup value goes and the field's handlers run.
    screen.lookup->AssignSQL = [](TKPField &) { ADD_FAILURE() << "no query for a null value"; };
    field.Clear();
    EXPECT_TRUE(field.IsNull());
    EXPECT_EQ(screen.lookup->LookUpValue, QString());
    // Two runs in all: one for the accepted code and one for the clearing. The refused -1 between
    // them adds none.
    EXPECT_EQ(screen.ownValidations, 2);
    EXPECT_EQ(screen.ownChanges, 2);
}

TEST(ValueListLookupQuery, MakesItsDatasetOnlyForAValidatingLookupNotYetRegistered)
{
    QWidget window;
    auto *plain = new TKPQuery(&window);
    auto *registered = new TKPQuery(&window);
    registered->Validate = true;
    registered->Tag = 3;
    window.show();
    // The dataset belongs to the application and outlives a test, so one that was already there
    // would hide whether this sweep makes one.
    delete gCdsValidacionQuery.data();
    Instalar_ValidacionQuery();
    EXPECT_FALSE(gCdsValidacionQuery) << "neither a lookup that validates nothing nor a registered one counts";
    plain->Validate = true;
    Instalar_ValidacionQuery();
    ASSERT_TRUE(gCdsValidacionQuery);
    EXPECT_EQ(gCdsValidacionQuery->parent(), QCoreApplication::instance());
    // Neither the title nor the size was set above; both are what a lookup has from the start.
    EXPECT_EQ(plain->Titulo, " Lista de Valores");
    EXPECT_EQ(plain->size(), QSize(28, 28));
}

} // namespace
} // namespace tavrin
