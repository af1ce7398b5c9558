#include "ancestors/report/KDatasetLogList.h"
#include "ancestors/report/UPARAREP.h"
#include "components/navigation/KNavegador.h"
#include "platform/core/Paths.h"
#include "platform/core/Profile.h"
#include "platform/core/Text.h"
#include "platform/data/ClientDataSet.h"

#include "tests/support/core/Sandbox.h"
#include "tests/support/widgets/WindowTest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <gmock/gmock.h>

namespace tavrin {
namespace {

using testing::HasSubstr;

TEST(OptionDialog, AnswersTheChosenOptionOrMinusOne)
{
    TFrmCliAncestro form;
    const QStringList options{QStringLiteral(" Por empleado "), QStringLiteral("Por centro de costo")};
    const struct { int initial; const char *press; int choose; int answer; } cases[] = {
        {1, "Aceptar", -1, 1},
        {0, "Aceptar", 1, 1},
        {5, "Aceptar", -1, -1},
        {0, "Cancelar", 1, -1},
    };
    for (const auto &[initial, press, choose, answer] : cases) {
        ExpectDialog look([&, press = press, choose = choose](QWidget &dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Orden del reporte");
            ASSERT_NE(dialog.findChild<QGroupBox *>(QStringLiteral("rdgTipSele")), nullptr);
            EXPECT_EQ(dialog.findChild<QGroupBox *>(QStringLiteral("rdgTipSele"))->title(), "Seleccione una opción");
            const QList<QRadioButton *> items = dialog.findChildren<QRadioButton *>();
            ASSERT_EQ(items.size(), 2);
            EXPECT_EQ(items[0]->text(), "Por empleado");
            if (choose >= 0)
                items[choose]->setChecked(true);
            Press(dialog, QString::fromUtf8(press));
        });
        EXPECT_EQ(form.InputOptionSelect(QStringLiteral(" Orden del reporte "), options, initial), answer) << initial << press;
    }
}

TEST(DatasetParameters, BecomeADictionaryOfValuesAndTypeCodes)
{
    TClientDataSet data;
    std::unique_ptr<TKParamsDictionary> dictionary = std::make_unique<TKParamsDictionary>();
    TFrmCliAncestro::ObtenerDiccParams(data, dictionary);
    EXPECT_EQ(dictionary, nullptr) << "no parameters, no dictionary";

    data.Params().Add(QStringLiteral("PST_COD_USUA"), QStringLiteral("ANALISTA"), FieldType::String);
    data.Params().Add(QStringLiteral("PSM_COD_EMPR"), 2, FieldType::SmallInt);
    data.Params().Add(QStringLiteral("PIN_NUM"), 7, FieldType::Integer);
    data.Params().Add(QStringLiteral("PBO_ACTI"), true, FieldType::Boolean);
    data.Params().Add(QStringLiteral("PFL_VALO"), 2.5, FieldType::Float);
    data.Params().Add(QStringLiteral("PDT_FECH"), {}, FieldType::Date);
    data.Params().Add(QStringLiteral("PBL_FOTO"), {}, FieldType::Blob);
    TFrmCliAncestro::ObtenerDiccParams(data, dictionary);
    ASSERT_NE(dictionary, nullptr);
    const std::map<QString, int> types{{"PST_COD_USUA", 256}, {"PSM_COD_EMPR", 2}, {"PIN_NUM", 3}, {"PBO_ACTI", 11},
                                       {"PFL_VALO", 5}, {"PDT_FECH", 7}, {"PBL_FOTO", 12}};
    ASSERT_EQ(dictionary->size(), types.size());
    for (const auto &[name, type] : types)
        EXPECT_EQ(dictionary->at(name).TIP_DATO, type) << name.toStdString();
    EXPECT_EQ(dictionary->at(QStringLiteral("PSM_COD_EMPR")).VAL_PARA, 2);
}

TEST(DatasetLogList, KeepsOneTrailPerDatasetThatStaysWithItsOwner)
{
    QObject owner;
    TClientDataSet first;
    TClientDataSet second;
    TKDatasetLogList logs(&owner, QStringLiteral("ANALISTA"));
    EXPECT_EQ(logs.Add(&first), 0);
    EXPECT_EQ(logs.Add(&second), 1);
    EXPECT_EQ(logs.Add(&first), 0);
    EXPECT_EQ(owner.findChildren<TKDatasetLog *>().size(), 2);
    logs.SetUsua(QStringLiteral("DIRECTOR"));
    EXPECT_EQ(logs.Item(0)->Usuario, "DIRECTOR");
    EXPECT_EQ(logs.Add(&first), 0);
    EXPECT_EQ(logs.Item(0)->Usuario, "ANALISTA") << "the list's own user again";
    EXPECT_TRUE(logs.Item(0)->Enabled());
    EXPECT_EQ(logs.Remove(&first), 0);
    EXPECT_EQ(logs.Remove(&first), -1);
    EXPECT_FALSE(logs.Contains(&first));
    EXPECT_EQ(owner.findChildren<TKDatasetLog *>().size(), 2) << "the trail stays with its owner";
}

TEST(ControlTrees, AreEnabledTogetherPagedAndCentred)
{
    QWidget parent;
    parent.resize(300, 200);
    auto *panel = new QWidget(&parent);
    panel->resize(101, 51);
    auto *inner = new QWidget(panel);
    auto *button = new QToolButton(inner);
    TFrmCliAncestro::PropagateEnable(panel, false);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(inner->isEnabled());
    TFrmCliAncestro::PropagateEnable(std::vector<QWidget *>{panel}, true);
    EXPECT_TRUE(button->isEnabled());

    TFrmCliAncestro::CenterControl(panel, &parent, false);
    EXPECT_EQ(panel->pos(), QPoint(100, 0));
    TFrmCliAncestro::CenterControl(panel, &parent, true);
    EXPECT_EQ(panel->pos(), QPoint(100, 75));

    QTabWidget pages;
    for (const char *page : {"Uno", "Dos", "Tres"})
        pages.addTab(new QWidget, QString::fromLatin1(page));
    TFrmCliAncestro::SetPageControlTab(&pages, 2, true, true);
    EXPECT_EQ(pages.currentIndex(), 2);
    EXPECT_FALSE(pages.isTabVisible(0));
    EXPECT_TRUE(pages.isTabVisible(2));
    TFrmCliAncestro::SetPageControlTab(&pages, 9, false, false);
    EXPECT_EQ(pages.currentIndex(), 2);
    EXPECT_FALSE(pages.isTabVisible(2));
}

TEST(ReportFormTools, ANavigatorWithoutHintsGetsThePackagesAndOneWithHintsKeepsThem)
{
    TfrmFormaReporte form;
    auto *bare = new TKNavegador(form.ScBFrm->widget());
    for (int button = 0; button < TDBNavigator::ButtonCount; ++button)
        bare->ButtonAt(TDBNavigator::Button(button)).setToolTip(QString());
    auto *hinted = new TKNavegador(form.ScBFrm->widget());
    hinted->ButtonAt(TDBNavigator::Button::First).setToolTip(QStringLiteral("Al principio"));
    const QString last = hinted->ButtonAt(TDBNavigator::Button::Last).toolTip();
    form.AsignarIconos();
    EXPECT_EQ(bare->ButtonAt(TDBNavigator::Button::First).toolTip(), "Primer Registro");
    EXPECT_EQ(bare->ButtonAt(TDBNavigator::Button::CancelUpdates).toolTip(), "Cancelar Actualizaciones");
    EXPECT_EQ(hinted->ButtonAt(TDBNavigator::Button::First).toolTip(), "Al principio");
    EXPECT_EQ(hinted->ButtonAt(TDBNavigator::Button::Last).toolTip(), last);
}

TEST(ReportFormTools, TheTextExportLeavesOutTheAuditColumnsOfAUserWhoIsNoAuditor)
{
    TfrmFormaReporte form;
    TClientDataSet data;
    RowSet rows({{.name = QStringLiteral("NOM_EMPL"), .type = FieldType::String, .size = 20},
                 {.name = QStringLiteral("act_usua"), .type = FieldType::String, .size = 8},
                 {.name = QStringLiteral("ACT_ESTA"), .type = FieldType::String, .size = 1},
                 {.name = QStringLiteral("SAL_BASI"), .type = FieldType::Float}});
    rows.AppendRow({QStringLiteral("LUCÍA"), QStringLiteral("ANALISTA"), QStringLiteral("A"), 1500000.0});
    rows.AppendRow({QString(), QStringLiteral("DIRECTOR"), QStringLiteral("M"), 2000000.0});
    data.OpenRows(std::move(rows));
    data.Last();
    form.DtsFrm->SetDataSet(&data);
    const QString file = ScratchPath(QStringLiteral("exportado.txt"));
    const auto exported = [&] {
        QFile text(file);
        EXPECT_TRUE(text.open(QIODevice::ReadOnly));
        return FromCodePage(text.readAll());
    };
    const struct { bool auditor, upper; const char *text; } cases[] = {
        {false, false, "LUCÍA\tA\t1500000\r\n\tM\t2000000\r\n"},
        {false, true, "LUCÍA\tANALISTA\t1500000\r\n\tDIRECTOR\t2000000\r\n"},
        {true, false, "LUCÍA\tANALISTA\tA\t1500000\r\n\tDIRECTOR\tM\t2000000\r\n"},
    };
    for (const auto &[auditor, upper, text] : cases) {
        Upararep::Session.gBoUsuaAudi = auditor;
        form.DBQbe1->SetSQLUpperCase(upper);
        form.ExportarCDS(1, file);
        EXPECT_EQ(exported(), QString::fromUtf8(text)) << auditor << upper;
        EXPECT_EQ(data.RecNo(), 2) << "the record comes back";
    }
    Upararep::Session.gBoUsuaAudi = false;
}

TEST(ReportFormTools, HelpSaysWhatIsMissing)
{
    TfrmFormaReporte form;
    Upararep::Session.gStNombProg = QStringLiteral("KBiRepem");
    const QString help = LocalPath(QStringLiteral("c:\\Tavrin\\Version\\help.ini"));
    QFile::remove(help);
    {
        ExpectDialog missing([](QWidget &dialog) {
            EXPECT_THAT(WindowText(dialog).toStdString(), HasSubstr("No Existe en el Disco Duro!!"));
            Press(dialog, QStringLiteral("Aceptar"));
        });
        form.BitBtnAyudaClick();
    }
    QDir().mkpath(QFileInfo(help).absolutePath());
    Profile(help).WriteString(QStringLiteral("AYUDAS"), QStringLiteral("NM"), QStringLiteral("nomina.html"));
    ExpectDialog noSection([](QWidget &dialog) {
        EXPECT_THAT(WindowText(dialog).toStdString(), HasSubstr("Para Modulo BI"));
        Press(dialog, QStringLiteral("Aceptar"));
    });
    form.BitBtnAyudaClick();
}

TEST(ReportFormTools, GridColoursGoToTheSettingsFileAndComeBack)
{
    const QString textos = LocalPath(QStringLiteral("c:\\Tavrin\\Version\\textos.ini"));
    QFile::remove(textos);
    TfrmFormaReporte first;
    first.EstablecerColoresGrilla();
    EXPECT_EQ(first.DBGFrm->ColorFoco(), QColor(Qt::blue)) << "without the file nothing changes";
    first.CustomColor(u'A', QColor(0x12, 0x34, 0x56));
    EXPECT_TRUE(first.gBoCambioGrilla);
    first.GuardarColoresGrilla();
    TfrmFormaReporte second;
    second.EstablecerColoresGrilla();
    EXPECT_EQ(second.DBGFrm->ColorFilaA(), QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(second.DBGFrm->ColorFoco(), QColor(Qt::blue));
}

} // namespace
} // namespace tavrin
