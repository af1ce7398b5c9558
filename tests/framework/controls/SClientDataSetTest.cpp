/*
 * Checks the conversation between the dataset and its provider: which tagged requests surround
 * opening and closing, when a post sends its change, and how a failed or refused change reaches
 * the user or the caller. RecordingProvider stores the raw requests, and Tagged decodes them for
 * comparison. The fixture covers the default edition with the audit columns present, while the
 * edition tests build their own datasets to show where the library editions differ. Tests that
 * expect a message box install its handler before the call that opens it, because the box is
 * answered while that call is still running.
 */
#include "framework/controls/SClientDataSet.h"

#include "framework/dataaccess/TaggedRequest.h"
#include "platform/core/Component.h"
#include "tests/framework/controls/RecordingProvider.h"
#include "tests/support/core/Sandbox.h"
#include "tests/support/widgets/WindowTest.h"

#include <QDialog>
#include <QRadioButton>
#include <gmock/gmock.h>

namespace tavrin {
namespace {

using testing::HasSubstr;

// COD_EMPR comes first so that the provider uses it as the key. The audit argument adds the four
// columns that the dataset stamps; without them the same dataset has nothing to stamp.
FieldDefList CompanyColumns(bool audit)
{
    FieldDefList fields = {
        {"COD_EMPR", FieldType::Integer, 0, true, ProviderFlag::InUpdate | ProviderFlag::InWhere | ProviderFlag::InKey},
        {"NOM_EMPR", FieldType::String, 40, true},
        {"OBS_EMPR", FieldType::String, 80, false},
    };
    if (audit) {
        fields.push_back({"AUD_ESTA", FieldType::String, 1, false});
        fields.push_back({"AUD_UFAC", FieldType::DateTime, 0, false});
        fields.push_back({"AUD_USUA", FieldType::String, 10, false});
        fields.push_back({"EMP_CODI", FieldType::Integer, 0, false});
    }
    return fields;
}

// Each row has three values even when the layout has seven columns. The remaining audit columns
// are expected to read as null, as the editing tests check.
std::vector<QVariantList> CompanyRows()
{
    return {{1, "Acme Ltda", "Principal"}, {2, "Nómina SAS", NullValue()}};
}

/// The tagged requests that the provider received, decoded.
std::vector<TaggedRequest> Tagged(const RecordingProvider &provider)
{
    std::vector<TaggedRequest> found;
    for (const QVariant &request : provider.requests) {
        std::optional<TaggedRequest> read = TaggedRequest::Read(request);
        EXPECT_TRUE(read) << "a data request that is not tagged";
        // An undecodable request fails the test but is skipped, so the result can be shorter than
        // the recorded list. Tests that index the result assert its size first.
        if (read)
            found.push_back(*read);
    }
    return found;
}

struct DataSetFixture : testing::Test {
    RecordingProvider provider{CompanyColumns(true), CompanyRows()};
    SClientDataSet dataSet;

    DataSetFixture()
    {
        // The name matters because error and debug messages quote it.
        dataSet.setObjectName("CdsEmpresas");
        provider.Serve(dataSet);
    }
};

TEST_F(DataSetFixture, TellsTheProviderItsFiltersBeforeOpeningAndRestoresThemAfterClosing)
{
    dataSet.SetCompany(5);
    // The setters store criteria and sort terms in upper case, including quoted text: 'acme%' is
    // sent as 'ACME%'.
    dataSet.SetCriteria("nom_empr like 'acme%'");
    dataSet.SetSortCriteria("nom_empr desc");
    dataSet.SetSMainTable("GN_EMPRE");
    dataSet.Open();
    dataSet.Close();

    const std::vector<TaggedRequest> sent = Tagged(provider);
    // One request belongs to Open, with apply set, and one to Close, with apply cleared. The
    // setters called while the dataset was closed sent nothing of their own.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].action, TaggedRequest::Action::ApplyFilters);
    EXPECT_TRUE(sent[0].apply);
    EXPECT_EQ(sent[0].company, "5");
    EXPECT_EQ(sent[0].criteria, "NOM_EMPR LIKE 'ACME%'");
    EXPECT_EQ(sent[0].sortCriteria, "NOM_EMPR DESC");
    EXPECT_EQ(sent[0].mainTable, "GN_EMPRE");
    EXPECT_EQ(sent[1].action, TaggedRequest::Action::ApplyFilters);
    EXPECT_FALSE(sent[1].apply);
    // The open request goes out before the rows are asked for.
    EXPECT_EQ(provider.Counted().getRecords, 1u);
}

TEST_F(DataSetFixture, ReopensOnlyForANewFilter)
{
    dataSet.SetCompany(3);
    dataSet.Open();
    // The cases run in order on one dataset and build on each other. The upper-case criteria count
    // as unchanged only because the case before has already stored the same text in upper case.
    const struct {
        const char *what;
        std::function<void()> change;
        bool reopens;
    } cases[] = {
        {"a negative company", [&] { dataSet.SetCompany(-1); }, false},
        {"the same company", [&] { dataSet.SetCompany(3); }, false},
        {"another company", [&] { dataSet.SetCompany(4); }, true},
        {"criteria in lower case", [&] { dataSet.SetCriteria("cod_empr = 1"); }, true},
        {"the same criteria in upper case", [&] { dataSet.SetCriteria("COD_EMPR = 1"); }, false},
        {"sort terms", [&] { dataSet.SetSortCriteria("nom_empr"); }, true},
    };
    for (const auto &[what, change, reopens] : cases) {
        // Emptied before each change so that the count covers that change alone. A reopening gives
        // 2 requests, the restore on closing and the filters on opening; an ignored change gives
        // 0.
        provider.requests.clear();
        change();
        EXPECT_EQ(Tagged(provider).size(), reopens ? 2u : 0u) << what;
        EXPECT_TRUE(dataSet.Active()) << what;
    }
    // The negative value and the repeated 3 were ignored, so 4 is the last accepted company.
    EXPECT_EQ(dataSet.Company(), 4);
    EXPECT_EQ(dataSet.Criteria(), "COD_EMPR = 1");
}

TEST_F(DataSetFixture, ALocalFileOpensAndClosesWithoutTheProvider)
{
    const QString path = ScratchPath("empresas.xml");
    {
        // Written by a separate dataset that is gone before the file is read, so the fixture's
        // dataset can only get the row from disk.
        SClientDataSet local;
        local.CreateDataSet(CompanyColumns(false));
        local.AppendRecord({7, "Local", NullValue()});
        local.SaveToFile(path);
    }
    dataSet.SetFileName(path);
    dataSet.Open();
    // One record proves that the file was read, since the provider would have given two.
    EXPECT_EQ(dataSet.RecordCount(), 1);
    dataSet.Close();
    // Neither the filters on opening nor their restoring on closing may be sent for a local file.
    EXPECT_TRUE(provider.requests.empty());
}

TEST_F(DataSetFixture, AppliesEachPostAtOnceUnlessAutoApplyIsOff)
{
    for (const bool autoApply : {true, false}) {
        // The provider's counter runs on across both passes, so each pass compares against its
        // value at the start. With automatic applying the post sends 1 update and leaves 0
        // pending; without it, 0 are sent and 1 stays pending.
        const int sent = provider.Counted().applyUpdates;
        dataSet.SetAutoApply(autoApply);
        dataSet.Open();
        dataSet.Edit();
        dataSet["OBS_EMPR"].SetAsString(autoApply ? "Aplicada" : "Pendiente");
        dataSet.Post();
        EXPECT_EQ(provider.Counted().applyUpdates - sent, autoApply ? 1 : 0) << autoApply;
        EXPECT_EQ(dataSet.ChangeCount(), autoApply ? 0 : 1) << autoApply;
        dataSet.Close();
    }
}

TEST_F(DataSetFixture, StampsTheAuditColumnsAndTheCompany)
{
    dataSet.SUser = "ADMIN";
    dataSet.Open();
    // Taken before Append, so the stamped time can be equal to it or later but not earlier.
    const DateTime before = DateTime::Now();
    // The stamps are expected as soon as the insertion starts, without a Post. No company was set,
    // so the stamped one is 0, which has to be told apart from a null.
    dataSet.Append();
    EXPECT_EQ(dataSet["AUD_ESTA"].AsString(), "A");
    EXPECT_EQ(dataSet["AUD_USUA"].AsString(), "ADMIN");
    EXPECT_GE(dataSet["AUD_UFAC"].AsDateTime(), before);
    // Company 0 is stamped as well.
    EXPECT_FALSE(dataSet["EMP_CODI"].IsNull());
    EXPECT_EQ(dataSet["EMP_CODI"].AsInteger(), 0);
    dataSet.Cancel();

    dataSet.First();
    // Editing marks the row "M" instead of "A". EMP_CODI was null in the loaded row and must
    // remain so.
    dataSet.Edit();
    EXPECT_EQ(dataSet["AUD_ESTA"].AsString(), "M");
    EXPECT_EQ(dataSet["AUD_USUA"].AsString(), "ADMIN");
    EXPECT_TRUE(dataSet["EMP_CODI"].IsNull()) << "an edit does not stamp the company";
    dataSet.Cancel();
}

// With the audit columns absent, the stamping has to skip them rather than fail on a field lookup.
// The single update shows that the post went through and was applied at once by default.
TEST(SClientDataSetStamps, StampNothingWithoutTheAuditColumns)
{
    RecordingProvider provider(CompanyColumns(false), CompanyRows());
    SClientDataSet dataSet;
    provider.Serve(dataSet);
    dataSet.SetCompany(9);
    dataSet.Open();
    dataSet.Edit();
    dataSet["OBS_EMPR"].SetAsString("x");
    EXPECT_NO_THROW(dataSet.Post());
    EXPECT_EQ(provider.Counted().applyUpdates, 1);
}

TEST_F(DataSetFixture, ShowsAFailedApplyInsteadOfRaisingIt)
{
    // Armed before Open, yet it is the sending of the change in Post that meets the failure.
    provider.FailNextSend("conexión perdida con el servidor");
    dataSet.Open();
    dataSet.Edit();
    dataSet["OBS_EMPR"].SetAsString("Cambiada");
    ExpectDialog box([](QWidget &dialog) {
        EXPECT_THAT(WindowText(dialog).toStdString(), HasSubstr("SClientDataSet.  Unexpected error!"));
        EXPECT_THAT(WindowText(dialog).toStdString(), HasSubstr("conexión perdida con el servidor"));
        EXPECT_EQ(FindButton(dialog, "Aceptar"), nullptr) << "the box has a single Sí button";
        Press(dialog, "Sí");
    });
    EXPECT_NO_THROW(dataSet.Post());
    EXPECT_TRUE(box.Seen());
    // A failed send must not lose the user's work: the change is still pending and the row keeps
    // the new value.
    EXPECT_EQ(dataSet.ChangeCount(), 1) << "the change stays in the log";
    EXPECT_EQ(dataSet["OBS_EMPR"].AsString(), "Cambiada");
}

/// Answers the reconcile dialog with the action of that caption.
ExpectDialog::Handler Choose(const QString &action)
{
    // The caption is captured by value because the handler runs after this function has returned.
    return [action](QWidget &dialog) {
        for (QRadioButton *choice : dialog.findChildren<QRadioButton *>()) {
            // Qt marks keyboard mnemonics with an ampersand in the button text, so it is removed
            // before comparing.
            if (choice->text().remove('&') == action)
                choice->click();
        }
        Press(dialog, "Aceptar");
    };
}

TEST_F(DataSetFixture, OffersARefusedRowForCorrectionUnlessCancelled)
{
    // The refusal applies to the row with key 1 and holds for both passes of the loop.
    provider.RefuseKey(1, "El registro fue modificado por otro usuario");
    dataSet.Open();
    const struct {
        const char *action;
        DataSetState after;
    } cases[] = {{"Omitir", DataSetState::Edit}, {"Cancelar", DataSetState::Browse}};
    for (const auto &[action, after] : cases) {
        // The first pass ends in edit state with a refused change. The edit and then the change
        // log are dropped so that the second pass starts from the provider's row.
        if (dataSet.Editing())
            dataSet.Cancel();
        dataSet.CancelUpdates();
        dataSet.First();
        dataSet.Edit();
        dataSet["OBS_EMPR"].SetAsString("Mía");
        ExpectDialog reconcile(Choose(action));
        dataSet.Post();
        EXPECT_THAT(reconcile.Text().toStdString(), HasSubstr("El registro fue modificado por otro usuario"));
        // Skipping puts the user back into editing the refused row, while cancelling returns the
        // dataset to browsing.
        EXPECT_EQ(dataSet.State(), after) << action;
    }
}

TEST_F(DataSetFixture, KeepsTheLinesEqualToTheCommandText)
{
    // A text with a plain line feed is split into two lines, then read back with a carriage return
    // and line feed after every line, including the last.
    dataSet.SetCommandText("SELECT COD_EMPR,\nNOM_EMPR FROM GN_EMPRE");
    EXPECT_EQ(dataSet.SQL(), QStringList({"SELECT COD_EMPR,", "NOM_EMPR FROM GN_EMPRE"}));
    EXPECT_EQ(dataSet.CommandText(), "SELECT COD_EMPR,\r\nNOM_EMPR FROM GN_EMPRE\r\n");

    dataSet.Open();
    dataSet.SetSQLLines({"SELECT COD_EMPR,", "NOM_EMPR FROM GN_EMPRE"});
    EXPECT_TRUE(dataSet.Active()) << "the same lines change nothing";
    // Setting different lines closes an open dataset. Setting CommandText, checked further down,
    // leaves it open in this edition.
    dataSet.SetSQLLines({"SELECT * FROM GN_EMPRE"});
    EXPECT_FALSE(dataSet.Active());
    EXPECT_EQ(dataSet.CommandText(), "SELECT * FROM GN_EMPRE\r\n");

    dataSet.Open();
    dataSet.SetCommandText("SELECT * FROM GN_EMPRE WHERE 1 = 1");
    EXPECT_TRUE(dataSet.Active()) << "the full edition does not close for a new text";
}

TEST_F(DataSetFixture, AsksAndReplacesTheProvidersStatement)
{
    // The canned answer to a data request. GetSQL returns it as it is, and the dataset need not be
    // open for that.
    provider.requestAnswer = QStringLiteral("SELECT * FROM GN_EMPRE WHERE COD_EMPR = 5");
    EXPECT_EQ(dataSet.GetSQL(), "SELECT * FROM GN_EMPRE WHERE COD_EMPR = 5");

    dataSet.Open();
    provider.requests.clear();
    // Replacing the statement closes the dataset first, and that closing sends its own filter
    // restore. The new statement is therefore the second request, not the first.
    dataSet.SetSQL("SELECT NOM_EMPR FROM GN_EMPRE");
    EXPECT_FALSE(dataSet.Active());
    const std::vector<TaggedRequest> sent = Tagged(provider);
    ASSERT_EQ(sent.size(), 2u) << "the restore of the closing, then the statement";
    EXPECT_EQ(sent[1].action, TaggedRequest::Action::SetSql);
    EXPECT_EQ(sent[1].sql, "SELECT NOM_EMPR FROM GN_EMPRE");

    // A name made only of blanks counts as no provider name.
    dataSet.SetProviderName("  ");
    // Caught by hand rather than with EXPECT_THROW, so that the message can be compared as well as
    // the type.
    try {
        dataSet.SetSQL("SELECT 1");
        ADD_FAILURE() << "no error without a provider name";
    } catch (const DatabaseError &error) {
        EXPECT_EQ(error.Message(), "SClientDataSet CdsEmpresas doesn´t have Provider!");
    }
}

TEST_F(DataSetFixture, OffersTheProvidersMainTableInTheDesignerOnly)
{
    // The table offered is the name that follows "from", in upper case and without its alias:
    // "gn_empre e" gives "GN_EMPRE".
    provider.requestAnswer = QStringLiteral("select a, b from gn_empre e where x = 1");
    SetDesignTime(true);
    ExpectDialog ask([](QWidget &dialog) {
        EXPECT_THAT(WindowText(dialog).toStdString(), HasSubstr("Desea actualizar la Tabla Principal?"));
        Press(dialog, "Sí");
    });
    dataSet.SetSMainTable("  ");
    // Design time is switched by a free function, not on the dataset, so it is turned off before
    // the running-screen case and for whatever runs next.
    SetDesignTime(false);
    EXPECT_EQ(dataSet.SMainTable(), "GN_EMPRE");
    dataSet.SetSMainTable("");
    EXPECT_EQ(dataSet.SMainTable(), "") << "a running screen is asked nothing";
}

TEST_F(DataSetFixture, KnowsTheRequiredFieldsOnlyWhileOpen)
{
    // NOM_EMPR is a required column, but a closed dataset answers false for it.
    EXPECT_FALSE(dataSet.IsRequiredField("NOM_EMPR"));
    dataSet.Open();
    EXPECT_TRUE(dataSet.IsRequiredField("nom_empr"));
    EXPECT_FALSE(dataSet.IsRequiredField("OBS_EMPR"));
    // An unknown name answers false instead of raising an error.
    EXPECT_FALSE(dataSet.IsRequiredField("NO_EXISTE"));
    EXPECT_TRUE(dataSet.ExistField("obs_empr"));
}

TEST_F(DataSetFixture, ShowsItsFiltersInDebugMode)
{
    dataSet.SetCompany(5);
    dataSet.SetDebugMode(true);
    ExpectDialog debug([](QWidget &dialog) {
        const std::string text = WindowText(dialog).toStdString();
        EXPECT_THAT(text, HasSubstr("SClientDataSet CdsEmpresas. Debug mode."));
        EXPECT_THAT(text, HasSubstr("Company: 5"));
        EXPECT_THAT(text, HasSubstr("Criteria: None"));
        // Dismissing the debug window does not cancel the opening, which is why the dataset is
        // active afterwards.
        qobject_cast<QDialog *>(&dialog)->reject();
    });
    dataSet.Open();
    EXPECT_TRUE(debug.Seen());
    EXPECT_TRUE(dataSet.Active());
}

/// What tells the editions apart, seen from a library's form.
TEST(SClientDataSetEditions, LibraryEditionsSendNothingButTheStatement)
{
    // The flag says whether a new CommandText closes an open dataset, which differs between the
    // library editions.
    const struct {
        const char *name;
        DataSetEdition edition;
        bool commandTextCloses;
    } cases[] = {
        {"library", DataSetEdition::Library(), true},
        {"reports library", DataSetEdition::ReportsLibrary(), true},
        {"notes library", DataSetEdition::NotesLibrary(), false},
    };
    for (const auto &[name, edition, closes] : cases) {
        RecordingProvider provider(CompanyColumns(true), CompanyRows());
        SClientDataSet dataSet(nullptr, edition);
        provider.Serve(dataSet);
        // The library editions ignore both setters: the company stays 0 and the criteria stay
        // empty.
        dataSet.SetCompany(5);
        dataSet.SetCriteria("cod_empr = 1");
        EXPECT_EQ(dataSet.Company(), 0) << name;
        EXPECT_EQ(dataSet.Criteria(), "") << name;
        dataSet.Open();
        dataSet.Edit();
        EXPECT_TRUE(dataSet["AUD_ESTA"].IsNull()) << name << ": nothing is stamped";
        dataSet.Cancel();
        dataSet.Close();
        // Covers a whole cycle of opening, editing, cancelling and closing, with no filter request
        // at either end.
        EXPECT_TRUE(provider.requests.empty()) << name;

        dataSet.Open();
        dataSet.SetCommandText("SELECT COD_EMPR FROM GN_EMPRE");
        EXPECT_EQ(dataSet.Active(), !closes) << name;
        // The lines follow the new text whether or not the edition closed the dataset.
        EXPECT_EQ(dataSet.SQL(), QStringList({"SELECT COD_EMPR FROM GN_EMPRE"})) << name;
        EXPECT_EQ(dataSet.OnReconcileError.Assigned() != nullptr, edition.reconcileHandler) << name;
    }
}

TEST(SClientDataSetEditions, ALibraryRaisesAFailedApplyUnderTheDataSetsName)
{
    RecordingProvider provider(CompanyColumns(false), CompanyRows());
    SClientDataSet dataSet(nullptr, DataSetEdition::Library());
    dataSet.setObjectName("CdsNovedades");
    provider.Serve(dataSet);
    provider.FailNextSend("violación de llave primaria");
    dataSet.Open();
    dataSet.Edit();
    dataSet["OBS_EMPR"].SetAsString("x");
    try {
        dataSet.Post();
        ADD_FAILURE() << "the failed apply was not raised";
    } catch (const DatabaseError &error) {
        // The whole message is compared: the object name, a colon and a space, then the provider's
        // text.
        EXPECT_EQ(error.Message(), "CdsNovedades: violación de llave primaria");
    }
}

TEST(SClientDataSetEditions, TheReportsAndNotesLibrariesShowAFailedApplyUnderTheDataSetsName)
{
    // Each edition gets a fresh provider, because the failure is armed for one send only.
    for (const DataSetEdition &edition : {DataSetEdition::ReportsLibrary(), DataSetEdition::NotesLibrary()}) {
        RecordingProvider provider(CompanyColumns(false), CompanyRows());
        SClientDataSet dataSet(nullptr, edition);
        dataSet.setObjectName("CdsReportes");
        provider.Serve(dataSet);
        provider.FailNextSend("tabla bloqueada");
        dataSet.Open();
        dataSet.Edit();
        dataSet["OBS_EMPR"].SetAsString("x");
        ExpectDialog box([](QWidget &dialog) {
            EXPECT_THAT(WindowText(dialog).toStdString(), HasSubstr("CdsReportes: tabla bloqueada"));
            Press(dialog, "Sí");
        });
        EXPECT_NO_THROW(dataSet.Post());
        // Showing the failure instead of raising it leaves the change in the log, as in the
        // default edition.
        EXPECT_EQ(dataSet.ChangeCount(), 1);
    }
}

TEST(SClientDataSetEditions, TheAlternativeHandlerRaisesTheRefusal)
{
    RecordingProvider provider(CompanyColumns(false), CompanyRows());
    SClientDataSet dataSet(nullptr, DataSetEdition::Library());
    dataSet.setObjectName("CdsNovedades");
    provider.Serve(dataSet);
    provider.RefuseKey(1, "llave duplicada");
    // Assigns a handler that forwards to TavrinReconcileError, so the refusal leaves Post as an
    // exception. The lambda refers to the local dataset, which owns the handler and so does not
    // outlive it.
    dataSet.OnReconcileError = [&](TDataSet &refused, Refusal &refusal, ReconcileAction &action) {
        dataSet.TavrinReconcileError(refused, refusal, action);
    };
    dataSet.Open();
    dataSet.Edit();
    dataSet["OBS_EMPR"].SetAsString("x");
    try {
        dataSet.Post();
        ADD_FAILURE() << "the refusal was not raised";
    } catch (const DatabaseError &error) {
        EXPECT_EQ(error.Message(), "CdsNovedades: llave duplicada");
    }
}

} // namespace
} // namespace tavrin
