/*
 * Exercises the helpers of the report's client form, first through a running server and then on
 * their own. The parameterised tests follow a language from the company's row to the service
 * address in GN_WEBSE, on to the loopback translation service and finally onto the form's
 * controls. They share the state that SetUp builds, where the translation service must listen
 * first because its address is stored in the database the server reads. The plain tests need
 * neither server nor database and cover the component list, pending edits, text cutting, array
 * access and the global list of detail datasets.
 */
#include "ancestors/report/UPARAREP.h"
#include "companions/orvadel/LanguageService.h"
#include "platform/core/Value.h"
#include "platform/data/ClientDataSet.h"

#include "tests/support/server/TestServer.h"

#include <QPushButton>
#include <gmock/gmock.h>

namespace tavrin {
namespace {

using testing::HasSubstr;

/// The server over a database of the test's own, with a translation service on loopback that knows language 2 of
/// program "KBiRepem".
class ClientBaseForm : public testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(service_.Listen());
        database_ = std::make_unique<ServerTestDatabase>(GetParam());
        ServerDatabase &sql = database_->Sql();
        AddServerUsers(sql);
        sql.Execute(QStringLiteral("INSERT INTO GN_MONED (COD_MONE, NOM_MONE, SIM_MONE) VALUES (1, 'Peso', ' $ ')"));
        sql.Execute(QStringLiteral("UPDATE GN_EMPRE SET COD_LANG = 2, COD_MONE = 1 WHERE COD_EMPR = 2"));
        // The first address of the kind is blank: the next one counts.
        sql.Execute(QStringLiteral("INSERT INTO GN_WEBSE (TIP_SERV, NUM_SERV, WES_URLU) VALUES ('EML', 1, '   ')"));
        // The two rows spell the kind 'EML' and 'eml' and still count as one kind, so the lookup
        // must not depend on case.
        TParams address;
        address.Add(QStringLiteral("URL"), service_.Address(QStringLiteral("/SKWsOrvadel.svc/soap")));
        sql.Execute(QStringLiteral("INSERT INTO GN_WEBSE (TIP_SERV, NUM_SERV, WES_URLU) VALUES ('eml', 2, :URL)"),
                    address);
        // The rows are written before the server starts, and the connection is signed on before
        // temporal_ is pointed at it.
        server_ = std::make_unique<ServerProcess>(database_->Target());
        server_->Start();
        connection_ = server_->SignedOn();
        temporal_.SetRemoteServer(connection_.get());
        temporal_.SetProviderName(QStringLiteral("DtsPTemporal"));
    }

    // Answers the JSON text held by the form's language component. The name is written with other
    // case and a trailing space because the lookup ignores both. A missing component gives a
    // visible text rather than an empty one, so a test expecting "no language" cannot pass by its
    // absence.
    [[nodiscard]] QString Loaded() const
    {
        const auto *language =
            qobject_cast<TKLngDefi *>(form_.RuntimeComponents()->ItemByName(QStringLiteral("kLngDefiTavrin ")));
        return language ? language->JsonText() : QStringLiteral("(sin componente)");
    }

    LanguageService languages_{QJsonObject{
        {QStringLiteral("2"),
         QJsonObject{{QStringLiteral("KBiRepem"),
                      QJsonObject{{QStringLiteral("textos"),
                                   QJsonObject{{QStringLiteral("BitBtnPrelimin"), QStringLiteral("&Preview")}}}}}}}}};
    HttpService service_{[this](const HttpRequest &request) { return languages_.Answer(request); }};
    // Members are destroyed in reverse order: the form and dataset go before the connection, the
    // connection before the server, and the server before its database. Keep that order when
    // adding one.
    std::unique_ptr<ServerTestDatabase> database_;
    std::unique_ptr<ServerProcess> server_;
    std::unique_ptr<TSocketConnection> connection_;
    SClientDataSet temporal_;
    TfrmFormaReporte form_;
};

TEST_P(ClientBaseForm, TheCompanysLanguageComesFromTheServiceOfItsAddress)
{
    // The qint16 selects the overload that takes a company; the call at the end of this test
    // passes a user's code instead. Company 2 has COD_LANG 2, the one language the service knows.
    form_.InicLanguage(&temporal_, qint16(2), QStringLiteral("KBiRepem"));
    EXPECT_THAT(Loaded().toStdString(), HasSubstr("&Preview"));
    form_.Traducir(form_);
    EXPECT_EQ(form_.BitBtnPrelimin->text(), "&Preview");

    // A company without a language, and one that is not there, work in the design's.
    for (const qint16 company : {qint16(1), qint16(9)}) {
        // The form still shows "&Preview" from the step before, so finding "&Preliminar" proves
        // that the design's text is put back and not merely left alone.
        form_.InicLanguage(&temporal_, company, QStringLiteral("KBiRepem"));
        EXPECT_TRUE(Loaded().isEmpty()) << company;
        form_.Traducir(form_);
        EXPECT_EQ(form_.BitBtnPrelimin->text(), "&Preliminar") << company;
    }
    // The dataset is lent for the lookups and has to come back closed.
    EXPECT_FALSE(temporal_.Active());

    form_.InicLanguage(&temporal_, QStringLiteral("CLERK"), QStringLiteral("KBiRepem"));
    EXPECT_TRUE(Loaded().isEmpty()) << "the user has no language";
}

TEST_P(ClientBaseForm, TheCurrencySymbolIsTheCompanysTrimmed)
{
    // SetUp stores ' $ ' and gives that currency to company 2 alone, so the other two answer an
    // empty text instead of failing.
    EXPECT_EQ(TFrmCliAncestro::ObtenerSimboloMoneda(temporal_, 2), "$");
    EXPECT_EQ(TFrmCliAncestro::ObtenerSimboloMoneda(temporal_, 1), "");
    EXPECT_EQ(TFrmCliAncestro::ObtenerSimboloMoneda(temporal_, 9), "");
}

TEST_P(ClientBaseForm, AServerFunctionAnswersItsOutputOrItsError)
{
    QVariant output;
    // Starts with a text so that the check below shows a successful call clearing it.
    QString error = QStringLiteral("antes");
    EXPECT_EQ(TFrmCliAncestro::ExecRemoteFunctionTS(*connection_, QStringLiteral("VersionServidor"), {}, output, error),
              0);
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(output.toList().size(), 2);

    EXPECT_EQ(TFrmCliAncestro::ExecRemoteFunctionTS(*connection_, QStringLiteral("NoExiste"), QVariantList{1, 2, 3},
                                                    output, error),
              1);
    EXPECT_THAT(error.toStdString(), HasSubstr("no tiene la función remota"));
    // The two values left by the previous call must not survive a failed one.
    EXPECT_EQ(output.toList(), QVariantList());

    // A connection that fails names the function, its quotes doubled.
    connection_->SetConnected(false);
    server_->Stop();
    EXPECT_EQ(TFrmCliAncestro::ExecRemoteFunctionTS(*connection_, QStringLiteral("Fecha'Servidor"), {}, output, error),
              1);
    EXPECT_THAT(error.toStdString(),
                testing::StartsWith("Error al llamar la función remota 'Fecha''Servidor'\r\nError: "));
    EXPECT_FALSE(output.isValid());
}

// Runs each TEST_P above once per engine; GetParam() hands the engine to the test database.
INSTANTIATE_TEST_SUITE_P(Engines, ClientBaseForm, BothEngines(), EngineName);

TEST(ClientBaseFormHelpers, TheRunTimeListFindsItsComponentsByNameAndDestroysThem)
{
    // QPointer turns null when its object is destroyed, which lets the last line see that the list
    // deleted the component at the end of the inner block.
    QPointer<QObject> language = new TKLngDefi;
    language->setObjectName(QStringLiteral("KLngDefiTavrin"));
    QPointer<QObject> plain = new QObject;
    {
        TKListComponents list;
        EXPECT_EQ(list.Add(plain), 0);
        EXPECT_EQ(list.Add(language), 1);
        EXPECT_EQ(list.ItemByName(QStringLiteral("  klngdefitavrin ")), language.data());
        EXPECT_EQ(list.ItemByName(QStringLiteral("Otro")), nullptr);
        EXPECT_TRUE(list.ItemIs<TKLngDefi>(QStringLiteral("KLNGDEFITAVRIN")));
        EXPECT_FALSE(list.ItemIs<TKLngDefi>(QString()));
        // An item that is gone already is passed over.
        delete plain.data();
        // This object had no name, so an empty name could have found it. The list must also not
        // delete it a second time when it goes out of scope.
        EXPECT_EQ(list.ItemByName(QString()), nullptr);
    }
    EXPECT_TRUE(language.isNull());
}

TEST(ClientBaseFormHelpers, PendingChangesStopWhatFollows)
{
    TClientDataSet data;
    RowSet rows({{.name = QStringLiteral("NOM_EMPL"), .type = FieldType::String, .size = 20}});
    rows.AppendRow({QStringLiteral("LUCÍA")});
    data.OpenRows(std::move(rows));
    EXPECT_NO_THROW(TFrmCliAncestro::ValidarDtsState(data));
    // Entering edit state is enough to be stopped; no field has been changed.
    data.Edit();
    try {
        TFrmCliAncestro::ValidarDtsState(data);
        ADD_FAILURE() << "an edit in progress was let through";
    } catch (const TavrinException &error) {
        EXPECT_EQ(error.Message(), "Hay cambios pendientes que deben ser aplicados y/o cancelados antes de continuar. "
                                   "Valide por favor.");
    }
}

TEST(ClientBaseFormHelpers, CutsTextBetweenMarkers)
{
    const struct {
        const char *start, *end;
        bool include;
        const char *result;
    } cases[] = {
        {"[BOF]", "[EOF]", false, "abc[x]def"},
        {"[x]", "[EOF]", false, "def"},
        {"[x]", "[EOF]", true, "[x]def"},
        {"[BOF]", "[x]", false, "abc"},
        {"[BOF]", "[x]", true, "abc[x]"},
        {"b", "e", false, "c[x]d"},
        {"[X]", "[EOF]", false, ""},
    };
    // [BOF] and [EOF] are not in the source text: they stand for its beginning and its end, and
    // are never copied, even with include set. From "b" to "e" without markers gives "c[x]d".
    // "[X]" finds nothing because case counts, and a marker not found yields an empty text.
    for (const auto &[start, end, include, result] : cases)
        EXPECT_EQ(TFrmCliAncestro::CopyFromTo(QStringLiteral("abc[x]def"), QString::fromUtf8(start),
                                              QString::fromUtf8(end), include),
                  QString::fromUtf8(result))
            << start << " " << end << " " << include;
}

TEST(ClientBaseFormHelpers, ReadsAnArraysElementOrTheDefault)
{
    const QVariantList array{1, NullValue(), QString()};
    EXPECT_EQ(TFrmCliAncestro::ValOfVarArray(array, 0, 9), 1);
    // A null element, an index past the end and a value that is no array each give the default of
    // 9; without a default the answer is null.
    EXPECT_EQ(TFrmCliAncestro::ValOfVarArray(array, 1, 9), 9);
    EXPECT_EQ(TFrmCliAncestro::ValOfVarArray(array, 5, 9), 9);
    EXPECT_EQ(TFrmCliAncestro::ValOfVarArray(QStringLiteral("no es arreglo"), 0, 9), 9);
    EXPECT_TRUE(IsNull(TFrmCliAncestro::ValOfVarArray(array, 1)));
}

TEST(ClientBaseFormHelpers, ListsEachDetailDatasetOnceAfterTheGivenTitles)
{
    SClientDataSet first;
    SClientDataSet second;
    first.SetCommandText(QStringLiteral("  SELECT * FROM NM_NOVED  "));
    // Removing a dataset that is not listed has to pass quietly.
    TFrmCliAncestro::ExportarConDetalle_Eliminar(&first);
    TFrmCliAncestro::ExportarConDetalle_Agregar(&first, QStringLiteral(" X "));
    TFrmCliAncestro::ExportarConDetalle_Agregar(&second, QStringLiteral("Y"));
    TFrmCliAncestro::ExportarConDetalle_Agregar(&first, QStringLiteral("otra vez"));
    // Given titles come first, trimmed and without the empty one. Adding the first dataset again
    // changes neither its place nor its title, so "otra vez" does not appear.
    EXPECT_EQ(gExportarConDetalle->Titulos({QString(), QStringLiteral(" A ")}), (QStringList{"A", "X", "Y"}));
    EXPECT_EQ(gExportarConDetalle->Items().front().SQLInicial, "SELECT * FROM NM_NOVED");
    TFrmCliAncestro::ExportarConDetalle_Eliminar(&first);
    // Removal closes the gap: the second dataset moves from index 1 to 0.
    EXPECT_EQ(gExportarConDetalle->IndexOf(&second), 0);
    EXPECT_EQ(gExportarConDetalle->IndexOf(&first), -1);
}

} // namespace
} // namespace tavrin
