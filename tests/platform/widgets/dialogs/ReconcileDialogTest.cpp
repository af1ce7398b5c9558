#include "platform/widgets/ReconcileDialog.h"
#include "tests/support/core/Sandbox.h"
#include "tests/support/widgets/WindowTest.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <gmock/gmock.h>

namespace tavrin {
namespace {

using testing::HasSubstr;

/// One employee row held in memory; the dialog only reads its fields' labels.
class EmployeeTable : public TDataSet {
public:
    EmployeeTable() : TDataSet(nullptr)
    {
        setObjectName("cdsEmpleados");
        Open();
        FieldByName("EMP_NOMB").SetDisplayLabel("Nombre");
    }

    static FieldDefList Fields()
    {
        return {{"EMP_CODI", FieldType::Integer}, {"EMP_NOMB", FieldType::String, 40}, {"EMP_SALA", FieldType::Float}};
    }

protected:
    RowSet LoadRows() override
    {
        RowSet rows(Fields());
        rows.AppendRow({1020, "Ana Gómez", 2500000.0});
        return rows;
    }
    std::vector<ChangeResult> SendChanges(const Delta &delta, int) override
    {
        return std::vector<ChangeResult>(delta.changes.size());
    }
};

/// The name was changed here while another user raised the salary.
Refusal SalaryConflict(UpdateKind kind = UpdateKind::Modify)
{
    Refusal refusal;
    refusal.fields = EmployeeTable::Fields();
    refusal.change.kind = kind;
    refusal.change.oldValues = {1020, "Ana Gómez", 2500000.0};
    if (kind == UpdateKind::Modify)
        refusal.change.newValues = {QVariant(), "Ana María Gómez", QVariant()};
    refusal.currentValues = {1020, "Ana Gómez", 2700000.0};
    refusal.message = "El registro fue modificado por otro usuario.";
    refusal.cause = DatabaseError::Cause::Conflict;
    return refusal;
}

QTableWidget &Table(QWidget &dialog)
{
    return *dialog.findChild<QTableWidget *>("Campos");
}

void TypeInto(QWidget &dialog, int row, const QString &text)
{
    QTableWidget &table = Table(dialog);
    QLineEdit *editor = OpenCellEditor(table, row, 1);
    ASSERT_TRUE(editor) << "the cell did not open for editing";
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // The view takes what was typed on its next turn of the event loop.
    QCoreApplication::processEvents();
    EXPECT_EQ(table.item(row, 1)->text(), text);
}

TEST(ReconcileDialog, AnswersTheActionChosen)
{
    const struct {
        const char *caption;
        ReconcileAction action;
    } cases[] = {
        {"Omitir", ReconcileAction::Skip},     {"Abortar", ReconcileAction::Abort},
        {"Combinar", ReconcileAction::Merge},  {"Corregir", ReconcileAction::Correct},
        {"Cancelar", ReconcileAction::Cancel}, {"Refrescar", ReconcileAction::Refresh},
    };
    EmployeeTable employees;
    for (const auto &[caption, action] : cases) {
        Refusal refusal = SalaryConflict();
        ExpectDialog choose([&](QWidget &dialog) {
            Press(dialog, caption);
            Press(dialog, "Aceptar");
        });
        EXPECT_EQ(ShowReconcileDialog(employees, refusal), action) << caption;
        EXPECT_EQ(refusal.change.newValues, SalaryConflict().change.newValues) << caption;
    }
}

TEST(ReconcileDialog, ShowsTheMessageTheKindAndTheThreeValuesOfEachField)
{
    EmployeeTable employees;
    Refusal refusal = SalaryConflict();
    ExpectDialog look([](QWidget &dialog) {
        const std::string text = WindowText(dialog).toStdString();
        EXPECT_THAT(text, HasSubstr("El registro fue modificado por otro usuario."));
        EXPECT_THAT(text, HasSubstr("Tipo de actualización: Modificación"));
        QTableWidget &table = Table(dialog);
        const auto row = [&](int at) {
            QStringList cells;
            for (int column = 0; column < table.columnCount(); ++column)
                cells.append(table.item(at, column)->text());
            return cells;
        };
        EXPECT_EQ(row(0), QStringList({"EMP_CODI", "<Sin cambios>", "1020", "1020"}));
        EXPECT_EQ(row(1), QStringList({"Nombre", "Ana María Gómez", "Ana Gómez", "Ana Gómez"}));
        EXPECT_EQ(row(2).mid(0, 2), QStringList({"EMP_SALA", "<Sin cambios>"}));
        EXPECT_NE(row(2)[2], row(2)[3]);
        EXPECT_TRUE(dialog.findChild<QRadioButton *>("Omitir")->isChecked());
        Screenshot(dialog, "reconcile");
        Press(dialog, "Aceptar");
    });
    EXPECT_EQ(ShowReconcileDialog(employees, refusal), ReconcileAction::Skip);
}

TEST(ReconcileDialog, ACorrectionComesBackInTheRefusal)
{
    EmployeeTable employees;
    Refusal refusal = SalaryConflict();
    ExpectDialog correct([](QWidget &dialog) {
        TypeInto(dialog, 2, "2800000");
        EXPECT_TRUE(dialog.findChild<QRadioButton *>("Corregir")->isChecked());
        Press(dialog, "Aceptar");
    });
    EXPECT_EQ(ShowReconcileDialog(employees, refusal), ReconcileAction::Correct);
    ASSERT_EQ(refusal.change.newValues.size(), 3);
    EXPECT_FALSE(refusal.change.newValues[0].isValid());
    EXPECT_EQ(refusal.change.newValues[1].toString(), "Ana María Gómez");
    EXPECT_EQ(refusal.change.newValues[2].toDouble(), 2800000.0);
}

TEST(ReconcileDialog, AnInvalidCorrectionIsRefusedAndCanBeMended)
{
    EmployeeTable employees;
    Refusal refusal = SalaryConflict();
    // The dialogs are answered in the order in which they appear.
    ExpectDialog correct([](QWidget &dialog) {
        TypeInto(dialog, 2, "mucho");
        Press(dialog, "Aceptar");
        ASSERT_TRUE(dialog.isVisible());
        TypeInto(dialog, 2, "2800000");
        Press(dialog, "Aceptar");
    });
    ExpectDialog refused([](QWidget &box) {
        EXPECT_THAT(WindowText(box).toStdString(), HasSubstr("EMP_SALA"));
        Press(box, "Aceptar");
    });
    EXPECT_EQ(ShowReconcileDialog(employees, refusal), ReconcileAction::Correct);
    EXPECT_EQ(refusal.change.newValues[2].toDouble(), 2800000.0);
}

TEST(ReconcileDialog, ClosingTheWindowAbortsAndChangesNothing)
{
    EmployeeTable employees;
    Refusal refusal = SalaryConflict();
    ExpectDialog close([](QWidget &dialog) {
        TypeInto(dialog, 1, "Otra");
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(ShowReconcileDialog(employees, refusal), ReconcileAction::Abort);
    EXPECT_EQ(refusal.change.newValues, SalaryConflict().change.newValues);
}

TEST(ReconcileDialog, ADeletedRowCannotBeCorrected)
{
    EmployeeTable employees;
    Refusal refusal = SalaryConflict(UpdateKind::Delete);
    ExpectDialog look([](QWidget &dialog) {
        EXPECT_THAT(WindowText(dialog).toStdString(), HasSubstr("Tipo de actualización: Eliminación"));
        EXPECT_FALSE(dialog.findChild<QRadioButton *>("Corregir")->isEnabled());
        EXPECT_FALSE(Table(dialog).item(1, 1)->flags() & Qt::ItemIsEditable);
        Press(dialog, "Refrescar");
        Press(dialog, "Aceptar");
    });
    EXPECT_EQ(ShowReconcileDialog(employees, refusal), ReconcileAction::Refresh);
}

} // namespace
} // namespace tavrin
