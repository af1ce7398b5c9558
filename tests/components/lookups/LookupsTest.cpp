#include "components/lookups/KPField.h"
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
            self.SetSQL({QStringLiteral("SELECT E.COD_EMPL, E.NOM_EMPL FROM BI_EMPLE E")});
        };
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

class LookupOnBothEngines : public testing::TestWithParam<Engine> {};
INSTANTIATE_TEST_SUITE_P(Engines, LookupOnBothEngines, BothEngines(), EngineName);

TEST_P(LookupOnBothEngines, ValidatesTypedValuesAndHandsBackTheLookupColumn)
{
    NotesServer server(GetParam());
    const RowSet employee = server.Sql().Select(QStringLiteral("SELECT COD_EMPL, NOM_EMPL FROM BI_EMPLE"));
    ASSERT_GT(employee.RowCount(), 0);
    const double code = ToFloat(employee.Value(0, 0));
    const std::unique_ptr<SDCOMConnection> connection = server.Connect(QStringLiteral("ANALISTA"));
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
    EXPECT_EQ(screen.ownValidations, 1);
    EXPECT_EQ(screen.ownChanges, 1);
    EXPECT_EQ(screen.lookup->SQL().join(u'\n'),
              QStringLiteral("SELECT E.COD_EMPL, E.NOM_EMPL FROM BI_EMPLE E\nWHERE  E.COD_EMPL = :P_VALOR_LUPA "));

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
    ASSERT_EQ(gLupas[1], screen.lookup);
    delete screen.lookup;
    EXPECT_EQ(gLupas[1], nullptr);
    TField &field = screen.rows.FieldByName(QStringLiteral("COD_EMPL"));
    screen.rows.Append();
    field.SetAsFloat(-1);
    EXPECT_EQ(field.AsFloat(), -1);
    EXPECT_EQ(screen.ownValidations, 1);
    EXPECT_EQ(screen.ownChanges, 1);
}

TEST(ValueListLookup, RefusesSettingsThatCannotWork)
{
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

} // namespace
} // namespace tavrin
