/*
 * Drives a button whose dialog offers four lists, from country down to locality, and puts the
 * chosen codes into fields of a dataset row. The fixture seeds the codes and a single row of
 * EM_DIVIP, Open binds a dataset over that row to the button, Answer clicks the button and plays
 * the user, and Stored reads the row back with SQL. A choice reaches the table only when the test
 * posts the dataset, so Stored is checked after a Post.
 */
#include "components/pickers/KsDivPol.h"
#include "framework/controls/SClientDataSet.h"
#include "platform/core/Value.h"
#include "platform/data/Field.h"

#include "tests/components/ServerScreen.h"
#include "tests/support/widgets/WindowTest.h"

#include <QComboBox>
#include <QTest>

namespace tavrin {
namespace {

class DivPol : public ServerScreen {
protected:
    void SetUp() override
    {
        // The base set-up goes first, as the inserts below rely on GN_PAISE and GN_DIVIP, which
        // this class does not create.
        ServerScreen::SetUp();
        Sql().Execute("INSERT INTO GN_PAISE VALUES (169, 'COLOMBIA'), (58, 'VENEZUELA')");
        // A zero marks the level of a row: (11, 0, 0) is a department, (11, 1, 0) its municipality
        // 1 and (11, 1, 5) locality 5 of that municipality.
        const struct {
            int department, municipality, locality;
            const char *name;
        } divisions[] = {{11, 0, 0, "BOGOTÁ D.C."}, {11, 1, 0, "BOGOTÁ"},  {11, 1, 5, "USAQUÉN"},
                         {5, 0, 0, "ANTIOQUIA"},    {5, 1, 0, "MEDELLÍN"}, {5, 88, 0, "BELLO"}};
        for (const auto &[department, municipality, locality, name] : divisions)
            Sql().Execute("INSERT INTO GN_DIVIP VALUES (169, :DPTO, :MPIO, :LOCA, :NOMBRE)",
                          {{"DPTO", department},
                           {"MPIO", municipality},
                           {"LOCA", locality},
                           {"NOMBRE", QString::fromUtf8(name)}});
        // The only row mixes a null, two codes that exist and a negative one, so a test can tell
        // values left alone from values written as 0.
        Sql().Execute("CREATE TABLE EM_DIVIP (COD INTEGER NOT NULL PRIMARY KEY, PAIS INTEGER, DPTO INTEGER, "
                      "MPIO INTEGER, LOCA INTEGER)");
        Sql().Execute("INSERT INTO EM_DIVIP VALUES (1, NULL, 5, 88, -3)");
    }

    void Open()
    {
        data_ = std::make_unique<SClientDataSet>();
        data_->setObjectName("CdsDivision");
        data_->SetRemoteServer(&Connection());
        data_->SetProviderName("DtsPTemporal");
        data_->SetSMainTable("EM_DIVIP");
        data_->SetSQLLines({"SELECT * FROM EM_DIVIP"});
        data_->Open();
        source_.SetDataSet(data_.get());
        button_.SetDataSource(&source_);
    }

    /// The dialog as the user finds it: what each list shows, then the user's choices ("" leaves a list blank).
    void Answer(const QStringList &expected, const QStringList &choices, const char *press = "Aceptar")
    {
        // The handler is set before the click because the dialog is answered while the click is
        // still being handled.
        ExpectDialog capture([=](QWidget &dialog) {
            const char *lists[] = {"CmbPais", "CmbDepartamento", "CmbMunicipio", "CmbLocalidad"};
            QStringList shown;
            for (const char *name : lists)
                shown.append(dialog.findChild<QComboBox *>(name)->currentText());
            EXPECT_EQ(shown, expected);
            // Lists are set from country to locality, so a later one is searched after the earlier
            // choices are made. Choices may be fewer than four, and the lists beyond them stay as
            // they were shown.
            for (qsizetype index = 0; index < choices.size(); ++index) {
                auto *list = dialog.findChild<QComboBox *>(lists[index]);
                // Entry 0 is the blank one; a text that is not in the list gives -1 and fails the
                // assertion below.
                const int found = choices[index].isEmpty() ? 0 : list->findText(choices[index]);
                ASSERT_GE(found, 0) << choices[index].toStdString();
                list->setCurrentIndex(found);
            }
            Screenshot(dialog, "division-politica");
            Press(dialog, press);
        });
        QTest::mouseClick(&button_, Qt::LeftButton);
    }

    // Reads the table rather than the dataset, so an edit not yet posted does not show. A null
    // comes back as "null", distinct from a stored 0.
    QStringList Stored()
    {
        QStringList values;
        const auto rows = Sql().Select("SELECT PAIS, DPTO, MPIO, LOCA FROM EM_DIVIP");
        for (const QVariant &value : rows.front())
            values.append(HasValue(value) ? QString::number(ToInteger(value)) : QStringLiteral("null"));
        return values;
    }

    // Declared before the source and the button, so it is destroyed after both, which still refer
    // to it.
    std::unique_ptr<SClientDataSet> data_;
    TDataSource source_;
    TKsDivPol button_;
};
TAVRIN_SCREEN_ON_BOTH(DivPol);

TEST_P(DivPol, WritesTheChosenDivision)
{
    Open();
    button_.SetCampos({"PAIS", "DPTO", "MPIO", "LOCA"});
    // The null country goes to the dialog as 0, the negative locality too.
    Answer({"", "", "", ""}, {"169 - COLOMBIA", "11 - BOGOTÁ D.C.", "1 - BOGOTÁ", "5 - USAQUÉN"});
    // Accepting fills the fields but does not post.
    EXPECT_EQ(data_->State(), DataSetState::Edit);
    data_->Post();
    EXPECT_EQ(Stored(), QStringList({"169", "11", "1", "5"}));

    // The dialog opens on the codes just posted. Leaving the fourth list blank stores 0 over the
    // earlier 5.
    Answer({"169 - COLOMBIA", "11 - BOGOTÁ D.C.", "1 - BOGOTÁ", "5 - USAQUÉN"},
           {"169 - COLOMBIA", "5 - ANTIOQUIA", "88 - BELLO", ""});
    data_->Post();
    EXPECT_EQ(Stored(), QStringList({"169", "5", "88", "0"})) << "the fourth is written whatever it is";
}

TEST_P(DivPol, AnIncompleteChoiceWritesNothingButEdits)
{
    Open();
    button_.SetCampos({"PAIS", "DPTO", "MPIO", " "});
    // The row holds 5 and 88, yet all lists start blank because its country is null. The
    // municipality is left blank, so the choice is incomplete.
    Answer({"", "", "", ""}, {"169 - COLOMBIA", "5 - ANTIOQUIA", ""});
    EXPECT_EQ(data_->State(), DataSetState::Edit);
    data_->Post();
    EXPECT_EQ(Stored(), QStringList({"null", "5", "88", "-3"})) << "a blank fourth line is as three lines";

    // The Post above ended the edit, so the Edit state checked next comes from this cancelled
    // dialog.
    Answer({"", "", "", ""}, {}, "Cancelar");
    EXPECT_EQ(data_->State(), DataSetState::Edit) << "also a cancelled dialog leaves the row in edit";
    data_->Cancel();
}

TEST_P(DivPol, AButtonWithoutAServerDatasetIsRefused)
{
    TKsDivPol alone;
    // Three field names are enough for the button; what is missing here is the data source.
    alone.SetCampos({"PAIS", "DPTO", "MPIO"});
    EXPECT_THROW(alone.Capture(), Error);
}

} // namespace
} // namespace tavrin
