#include "tests/endtoend/EndToEnd.h"

#include "platform/core/Value.h"
#include "tests/support/core/Printers.h"
#include "tests/support/widgets/WindowTest.h"

#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include <gmock/gmock.h>

namespace tavrin {
namespace {

class TwoClients : public EndToEnd {
protected:
    void SetUp() override
    {
        EndToEnd::SetUp();
        AddEmployees(Database().Sql());
        Server().Start();
        first_ = Server().SignedOn(QStringLiteral("CLERK"));
        second_ = Server().SignedOn(QStringLiteral("CHIEF"));
    }

    /// Employee 2 of company 1, open on a screen of that connection.
    static std::unique_ptr<SClientDataSet> Employee(TSocketConnection &connection)
    {
        auto dataSet = ScreenDataSet(connection, QStringLiteral("SELECT * FROM BI_EMPLE"), QStringLiteral("BI_EMPLE"));
        dataSet->SetCriteria(QStringLiteral("cod_empr = 1 and cod_empl = 2"));
        dataSet->Open();
        EXPECT_EQ(dataSet->RecordCount(), 1);
        return dataSet;
    }

    QString StoredName()
    {
        return ToText(Database()
                          .Sql()
                          .Select(QStringLiteral("SELECT NOM_EMPL FROM BI_EMPLE WHERE COD_EMPR = 1 AND COD_EMPL = 2"))
                          .front()
                          .at(0));
    }

    std::unique_ptr<TSocketConnection> first_;
    std::unique_ptr<TSocketConnection> second_;
};
TAVRIN_END_TO_END_ON_BOTH(TwoClients);

/// The row of the reconcile dialog's table for that field: name, modified, conflicting and original value.
int RowOf(QTableWidget &table, const QString &field)
{
    for (int row = 0; row < table.rowCount(); ++row) {
        if (table.item(row, 0)->text() == field)
            return row;
    }
    ADD_FAILURE() << "no row for " << field;
    return -1;
}

QStringList CellsOf(QWidget &dialog, const QString &field)
{
    auto &table = *dialog.findChild<QTableWidget *>(QStringLiteral("Campos"));
    const int row = RowOf(table, field);
    QStringList cells;
    for (int column = 0; row >= 0 && column < table.columnCount(); ++column)
        cells.append(table.item(row, column)->text());
    return cells;
}

/// Types into the "modified value" cell of a field of the reconcile dialog, as a person does.
void TypeCorrection(QWidget &dialog, const QString &field, const QString &text)
{
    auto &table = *dialog.findChild<QTableWidget *>(QStringLiteral("Campos"));
    const int row = RowOf(table, field);
    ASSERT_GE(row, 0);
    QLineEdit *editor = OpenCellEditor(table, row, 1);
    ASSERT_TRUE(editor) << "the cell did not open for editing";
    editor->selectAll();
    // Key by key, as a keyboard sends them; Qt Test's own helper knows no letters beyond ASCII.
    for (const QChar letter : text)
        QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QString(letter), Qt::NoModifier);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
}

TEST_P(TwoClients, TheSecondEditOfARowIsRefusedAndKeepsWhatWasTyped)
{
    const struct {
        const char *action;
        /// Typed into the dialog, for a correction.
        const char *correction;
        /// Whether posting the row again writes it.
        bool appliesAfter;
        const char *stored;
    } cases[] = {
        {"Omitir", "", false, "Primero"},
        {"Abortar", "", false, "Primero"},
        {"Combinar", "", true, "Segundo"},
        {"Corregir", "Corregido ñ", true, "Corregido ñ"},
    };
    int round = 0;
    for (const auto &[action, correction, appliesAfter, stored] : cases) {
        SCOPED_TRACE(action);
        // Each round starts from the same row, written by nobody yet.
        Database().Sql().Execute(
            QStringLiteral("UPDATE BI_EMPLE SET NOM_EMPL = 'Íñigo' WHERE COD_EMPR = 1 AND COD_EMPL = 2"));
        const auto mine = Employee(*first_);
        const auto theirs = Employee(*second_);
        theirs->Edit();
        (*theirs)["NOM_EMPL"].SetAsString(QStringLiteral("Segundo"));
        mine->Edit();
        (*mine)["NOM_EMPL"].SetAsString(QStringLiteral("Primero"));
        mine->Post();
        ASSERT_EQ(mine->ChangeCount(), 0);
        ASSERT_EQ(StoredName(), "Primero");

        ExpectDialog reconcile([&](QWidget &dialog) {
            EXPECT_THAT(WindowText(dialog).toStdString(), testing::HasSubstr("Tipo de actualización: Modificación"));
            // What this person typed, what the other one wrote meanwhile, and what both had read.
            EXPECT_EQ(CellsOf(dialog, QStringLiteral("NOM_EMPL")),
                      QStringList({"NOM_EMPL", "Segundo", "Primero", "Íñigo"}));
            if (*correction)
                TypeCorrection(dialog, QStringLiteral("NOM_EMPL"), QString::fromUtf8(correction));
            Press(dialog, QString::fromUtf8(action));
            Press(dialog, QStringLiteral("Aceptar"));
        });
        theirs->Post();
        ASSERT_TRUE(reconcile.Seen());
        // The refused row is open again for correction, with what the person typed.
        EXPECT_EQ(theirs->State(), DataSetState::Edit);
        EXPECT_EQ(theirs->ChangeCount(), 1);
        EXPECT_EQ((*theirs)["NOM_EMPL"].AsString(),
                  *correction ? QString::fromUtf8(correction) : QStringLiteral("Segundo"));
        EXPECT_EQ(StoredName(), "Primero");

        if (appliesAfter) {
            theirs->Post();
            EXPECT_EQ(theirs->ChangeCount(), 0);
        } else {
            // Posted again unchanged, it is refused again: the row on the server has not become what was read.
            ExpectDialog again("Aceptar");
            theirs->Post();
            EXPECT_EQ(theirs->ChangeCount(), 1);
            theirs->Cancel();
            EXPECT_EQ(theirs->ChangeCount(), 1);
            EXPECT_EQ((*theirs)["NOM_EMPL"].AsString(), "Segundo");
        }
        EXPECT_EQ(StoredName(), QString::fromUtf8(stored));
        ++round;
    }
    EXPECT_EQ(round, 4);
}

TEST_P(TwoClients, EditsOfOtherFieldsOfTheSameRowBothReachIt)
{
    const auto mine = Employee(*first_);
    const auto theirs = Employee(*second_);
    mine->Edit();
    (*mine)["NOM_EMPL"].SetAsString(QStringLiteral("Íñigo José"));
    theirs->Edit();
    (*theirs)["BOX_MAIL"].SetAsString(QStringLiteral("inigo@empresa.co"));
    mine->Post();
    theirs->Post();
    EXPECT_EQ(mine->ChangeCount(), 0);
    EXPECT_EQ(theirs->ChangeCount(), 0);
    const ServerDatabase::Rows rows = Database().Sql().Select(
        QStringLiteral("SELECT NOM_EMPL, BOX_MAIL FROM BI_EMPLE WHERE COD_EMPR = 1 AND COD_EMPL = 2"));
    EXPECT_EQ(ToText(rows.at(0).at(0)), "Íñigo José");
    EXPECT_EQ(ToText(rows.at(0).at(1)), "inigo@empresa.co");
}

} // namespace
} // namespace tavrin
