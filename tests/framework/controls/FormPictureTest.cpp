/*
 * Builds a complete employee form, checks the order in which Tab walks its fields, and saves
 * pictures of the form and of the navigator's icons for a person to look at. The form joins two
 * datasets: the employees come from a provider, while the departments live in memory and only feed
 * the lookup list. The second test paints both icon sets on one sheet and needs no data.
 */
#include "framework/controls/SClientDataSet.h"
#include "framework/controls/SDBComboBox.h"
#include "framework/controls/SDBControls.h"
#include "framework/controls/SDBEdit.h"
#include "framework/controls/SDBGrid.h"
#include "framework/controls/SDBNavigator.h"
#include "platform/core/Component.h"
#include "tests/framework/controls/RecordingProvider.h"
#include "tests/support/widgets/WindowTest.h"

#include <QApplication>
#include <QFormLayout>
#include <QLabel>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>
#include <gmock/gmock.h>

namespace tavrin {
namespace {

TEST(ControlsForm, LooksRightAndTabsInReadingOrder)
{
    QWidget form;
    form.setWindowTitle("Empleados");
    MarkAsOwner(form);
    // Values follow the column order. The fourth one is a department code and must exist in the
    // departments below for the lookup to find a name.
    RecordingProvider provider({{"COD_EMPL", FieldType::Integer, 0, true},
                                {"NOM_EMPL", FieldType::String, 40, true},
                                {"TIP_CONT", FieldType::String, 20, false},
                                {"COD_DEPA", FieldType::Integer, 0, false},
                                {"ACT_EMPL", FieldType::String, 1, false},
                                {"OBS_EMPL", FieldType::Memo, 0, false}},
                               {{1001, "María Peña", "Indefinido", 20, "S", "Ingresó en marzo."},
                                {1002, "Luis Gómez", "Fijo", 10, "N", ""},
                                {1003, "Ana Ruiz", "Obra o labor", 30, "S", ""}});
    auto *dataSet = Named<SClientDataSet>("CdsEmpleados", &form);
    provider.Serve(*dataSet);
    auto *source = Named<SDataSource>("DtsEmpleados", &form);
    source->SetDataSet(dataSet);
    auto *departments = Named<SClientDataSet>("CdsDepartamentos", &form);
    // Filled directly through CreateDataSet and AppendRecord, so it needs no provider and no
    // Open().
    departments->CreateDataSet({{"COD_DEPA", FieldType::Integer}, {"NOM_DEPA", FieldType::String, 30}});
    departments->AppendRecord({10, "Contabilidad"});
    departments->AppendRecord({20, "Nómina"});
    departments->AppendRecord({30, "Sistemas"});
    auto *departmentSource = Named<TDataSource>("DtsDepartamentos", &form);
    departmentSource->SetDataSet(departments);

    auto *navigator = Named<SDBNavigator>("NavEmpleados", &form);
    navigator->SetSTipoInterfase(1);
    navigator->SetDataSource(source);
    source->SetSNavigator(navigator);
    auto *code = Named<SDBEdit>("EdtCodigo", &form);
    auto *name = Named<SDBEdit>("EdtNombre", &form);
    auto *contract = Named<SDBComboBox>("CmbContrato", &form);
    contract->SetItems({"Indefinido", "Fijo", "Obra o labor"});
    auto *department = Named<SDBLookupComboBox>("LkpDepartamento", &form);
    department->SetListSource(departmentSource);
    // The employee's code is matched against this field and the list field is shown: the first
    // employee's 20 appears as "Nómina".
    department->SetKeyField("COD_DEPA");
    department->SetListField("NOM_DEPA");
    auto *active = Named<SDBCheckBox>("ChkActivo", &form);
    active->setText("Activo");
    // These are the two texts stored in ACT_EMPL, so "S" shows as checked and "N" as unchecked.
    active->valueChecked = "S";
    active->valueUnchecked = "N";
    auto *remarks = Named<SDBMemo>("MemObservaciones", &form);
    remarks->setFixedHeight(54);
    auto *grid = Named<SDBGrid>("GrdEmpleados", &form);

    auto *fields = new QFormLayout;
    const std::pair<QWidget *, const char *> rows[] = {
        {code, "Código:"}, {name, "Nombre:"},          {contract, "Contrato:"}, {department, "Departamento:"},
        {active, ""},      {remarks, "Observaciones:"}};
    // Runs parallel to the rows above: entry n is the field of control n. A new control needs an
    // entry in both arrays and a higher loop limit.
    const char *names[] = {"COD_EMPL", "NOM_EMPL", "TIP_CONT", "COD_DEPA", "ACT_EMPL", "OBS_EMPL"};
    for (int index = 0; index < 6; ++index) {
        // The array holds plain QWidget pointers, so the cast reaches the data side of each
        // control. It gives null for a widget that is not a TFieldControl, so only such controls
        // belong in the array.
        auto *control = dynamic_cast<TFieldControl *>(rows[index].first);
        control->SetDataSource(source);
        control->SetDataField(names[index]);
        fields->addRow(rows[index].second, rows[index].first);
    }
    grid->SetDataSource(source);
    auto *layout = new QVBoxLayout(&form);
    layout->addWidget(navigator, 0, Qt::AlignLeft);
    layout->addLayout(fields);
    // The stretch of 1 gives the spare height to the grid, while the navigator and the fields keep
    // theirs.
    layout->addWidget(grid, 1);
    form.resize(700, 440);
    form.show();
    QApplication::setActiveWindow(&form);
    // Tab moves the focus only in the active window, so the walk below would mean nothing without
    // this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    dataSet->Open();
    // The pairs are looked up by field name, so their order does not matter; the labels go on
    // after the dataset has been opened.
    const std::pair<const char *, const char *> labels[] = {{"COD_EMPL", "Código"},   {"NOM_EMPL", "Nombre"},
                                                            {"TIP_CONT", "Contrato"}, {"COD_DEPA", "Depto."},
                                                            {"ACT_EMPL", "Activo"},   {"OBS_EMPL", "Observaciones"}};
    for (const auto &[field, label] : labels)
        (*dataSet)[field].SetDisplayLabel(label);

    // Tab walks the fields top to bottom, then the grid; the navigator's buttons never take the focus.
    code->setFocus();
    // The walk starts in the code edit, which is why that is not listed; five presses end in the
    // remarks.
    const QWidget *order[] = {name, contract, department, active, remarks};
    for (const QWidget *next : order) {
        // Each key goes to whatever holds the focus at that moment, so after one wrong step the
        // later presses continue from the wrong control.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
    }
    // Puts the focus on the name edit, so the picture also shows a focused control; the pending
    // events are then handled before it is taken.
    name->setFocus();
    QApplication::processEvents();
    Screenshot(form, "controls-form");
}

TEST(ControlsForm, NavigatorPicturesReadAtBothSizes)
{
    // Both sets, enabled and greyed, at 100 % and at 200 %.
    QImage sheet(12 * 58 + 8, 4 * 44 + 8, QImage::Format_ARGB32);
    // The sheet is 704 by 184 pixels: twelve cells of 58 across and four rows of 44 down, with 8
    // spare each way.
    sheet.fill(QColor(240, 240, 240));
    QPainter painter(&sheet);
    int top = 4;
    for (const auto &names : {SDBNavigator::BtnNombreOpcionNuevo, SDBNavigator::BtnNombreOpcionDefault}) {
        for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled}) {
            // The limit of 12 is the number of names read from each set and also fixes the width
            // of the sheet, so the two must change together.
            for (int index = 0; index < 12; ++index) {
                const QIcon icon(
                    QStringLiteral(":/pictures/dbn_%1.svg").arg(QString::fromLatin1(names[index]).toLower()));
                painter.drawPixmap(4 + index * 58, top + 12, icon.pixmap(16, 16, mode));
                painter.drawPixmap(24 + index * 58, top + 4, icon.pixmap(32, 32, mode));
            }
            top += 44;
        }
    }
    // Painting has to finish before the image is turned into a pixmap.
    painter.end();
    QLabel shown;
    shown.setPixmap(QPixmap::fromImage(sheet));
    shown.setFixedSize(sheet.size());
    EXPECT_FALSE(Screenshot(shown, "navigator-pictures").isEmpty());
}

} // namespace
} // namespace tavrin
