/*
 * Tests the helpers of the report form and its ancestor by calling them directly and looking at
 * widgets, session fields and files afterwards. Most forms here are never shown, so no sign-on
 * takes place. The session, the process's format settings and the ini files outlive a form, so a
 * test sets or deletes what it depends on first and puts back what could disturb a later one. A
 * dialog is answered by an ExpectDialog that has to exist before the call that opens the dialog. A
 * second form is used where a test must prove that settings came from the file.
 */
#include "ancestors/report/KDatasetLogList.h"
#include "ancestors/report/UPARAREP.h"
#include "ancestors/session/MenuHandOver.h"
#include "components/buttons/KsFecha.h"
#include "components/grid/DesktopColor.h"
#include "components/lookups/KPField.h"
#include "components/lookups/KPQuery.h"
#include "components/navigation/KNavegador.h"
#include "components/pickers/KsDivPol.h"
#include "components/trees/KsNivel.h"
#include "platform/core/Format.h"
#include "platform/core/Paths.h"
#include "platform/core/Profile.h"
#include "platform/core/Text.h"
#include "platform/data/ClientDataSet.h"
#include "platform/desktop/TaskWindow.h"
#include "platform/report/ReportComponent.h"
#include "platform/widgets/MessageBox.h"

#include "tests/support/core/Sandbox.h"
#include "tests/support/widgets/WindowTest.h"

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTranslator>
#include <gmock/gmock.h>

namespace tavrin {
namespace {

using testing::HasSubstr;

// The answer is the index of the option that is checked when the dialog is accepted. Cancelling
// gives -1 even after another option was chosen, as the last row shows.
TEST(OptionDialog, AnswersTheChosenOptionOrMinusOne)
{
    TFrmCliAncestro form;
    // The spaces around the first option, and around the title passed below, must be gone in the
    // dialog, which the handler checks against the trimmed texts.
    const QStringList options{QStringLiteral(" Por empleado "), QStringLiteral("Por centro de costo")};
    // A choose of -1 leaves the options as the dialog opened them. An initial of 5 lies outside
    // the two options, so nothing is checked and accepting answers -1.
    const struct {
        int initial;
        const char *press;
        int choose;
        int answer;
    } cases[] = {
        {1, "Aceptar", -1, 1},
        {0, "Aceptar", 1, 1},
        {5, "Aceptar", -1, -1},
        {0, "Cancelar", 1, -1},
    };
    for (const auto &[initial, press, choose, answer] : cases) {
        // C++17 does not let a lambda capture a structured binding itself, so each one is captured
        // through an initialiser.
        ExpectDialog look([&, initial = initial, press = press, choose = choose](QWidget &dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Orden del reporte");
            ASSERT_NE(dialog.findChild<QGroupBox *>(QStringLiteral("rdgTipSele")), nullptr);
            EXPECT_EQ(dialog.findChild<QGroupBox *>(QStringLiteral("rdgTipSele"))->title(), "Seleccione una opción");
            // Qt's class, not the one a header above declares in this namespace.
            const QList<::QRadioButton *> items = dialog.findChildren<::QRadioButton *>();
            ASSERT_EQ(items.size(), 2);
            EXPECT_EQ(items[0]->text(), "Por empleado");
            if (initial == 1) {
                Screenshot(dialog, QStringLiteral("reporte-opciones"));
                // Tab goes from the chosen option to the two buttons.
                EXPECT_EQ(TabStops(*items[1], 2).mid(1), (QStringList{"btnOk", "btnCancel"}));
            }
            if (choose >= 0)
                items[choose]->setChecked(true);
            Press(dialog, QString::fromUtf8(press));
        });
        EXPECT_EQ(form.InputOptionSelect(QStringLiteral(" Orden del reporte "), options, initial), answer)
            << initial << press;
    }
}

// The dictionary pointer is passed by reference and replaced: a dataset without parameters sets it
// to null, even if it held an empty dictionary, so a caller has to test it before use.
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
    // The date here and the blob below have no value, yet they get the codes 7 and 12. The code
    // comes from the declared field type and not from what the parameter holds.
    data.Params().Add(QStringLiteral("PDT_FECH"), {}, FieldType::Date);
    data.Params().Add(QStringLiteral("PBL_FOTO"), {}, FieldType::Blob);
    TFrmCliAncestro::ObtenerDiccParams(data, dictionary);
    ASSERT_NE(dictionary, nullptr);
    const std::map<QString, int> types{{"PST_COD_USUA", 256}, {"PSM_COD_EMPR", 2}, {"PIN_NUM", 3},  {"PBO_ACTI", 11},
                                       {"PFL_VALO", 5},       {"PDT_FECH", 7},     {"PBL_FOTO", 12}};
    // Comparing the sizes first catches an extra entry, which the loop over the expected names
    // would not see.
    ASSERT_EQ(dictionary->size(), types.size());
    for (const auto &[name, type] : types)
        EXPECT_EQ(dictionary->at(name).TIP_DATO, type) << name.toStdString();
    EXPECT_EQ(dictionary->at(QStringLiteral("PSM_COD_EMPR")).VAL_PARA, 2);
}

// Add returns the place of the dataset's trail and makes a new trail just for a dataset it does
// not know yet. The trails are children of the owner and not of the list, so taking a dataset off
// the list does not delete its trail.
TEST(DatasetLogList, KeepsOneTrailPerDatasetThatStaysWithItsOwner)
{
    QObject owner;
    TClientDataSet first;
    TClientDataSet second;
    TKDatasetLogList logs(&owner, QStringLiteral("ANALISTA"));
    EXPECT_EQ(logs.Add(&first), 0);
    EXPECT_EQ(logs.Add(&second), 1);
    // Adding a known dataset answers its old index, and the count below shows that no third trail
    // was made.
    EXPECT_EQ(logs.Add(&first), 0);
    EXPECT_EQ(owner.findChildren<TKDatasetLog *>().size(), 2);
    // Changes the trails that exist but not the user the list was built with. Adding the first
    // dataset again therefore sets its trail back to ANALISTA.
    logs.SetUsua(QStringLiteral("DIRECTOR"));
    EXPECT_EQ(logs.Item(0)->Usuario, "DIRECTOR");
    EXPECT_EQ(logs.Add(&first), 0);
    EXPECT_EQ(logs.Item(0)->Usuario, "ANALISTA") << "the list's own user again";
    EXPECT_TRUE(logs.Item(0)->Enabled());
    // Remove answers the index the dataset had, or -1 when it is not on the list.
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
    // In Qt a child that was itself disabled stays so when its parent is enabled again, so
    // enabling has to reach down to the button too. This overload takes several roots.
    TFrmCliAncestro::PropagateEnable(std::vector<QWidget *>{panel}, true);
    EXPECT_TRUE(button->isEnabled());

    // The odd sizes show the rounding. Across, (300 - 101) / 2 is 99.5 and gives 100; down, (200 -
    // 51) / 2 is 74.5 and gives 75. Without the last argument the panel moves sideways and its y
    // stays 0.
    TFrmCliAncestro::CenterControl(panel, &parent, false);
    EXPECT_EQ(panel->pos(), QPoint(100, 0));
    TFrmCliAncestro::CenterControl(panel, &parent, true);
    EXPECT_EQ(panel->pos(), QPoint(100, 75));

    QTabWidget pages;
    for (const char *page : {"Uno", "Dos", "Tres"})
        pages.addTab(new QWidget, QString::fromLatin1(page));
    // With both flags set, page 2 becomes the current one and stays visible while page 0 is
    // hidden.
    TFrmCliAncestro::SetPageControlTab(&pages, 2, true, true);
    EXPECT_EQ(pages.currentIndex(), 2);
    EXPECT_FALSE(pages.isTabVisible(0));
    EXPECT_TRUE(pages.isTabVisible(2));
    // There is no page 9. The current index stays at 2, but the call still hides page 2.
    TFrmCliAncestro::SetPageControlTab(&pages, 9, false, false);
    EXPECT_EQ(pages.currentIndex(), 2);
    EXPECT_FALSE(pages.isTabVisible(2));
}

// AsignarIconos gives every picker in the list a picture and the size 28 by 28, and connects the
// hints of some of them to the status line. The form's own buttons in the toolbar are left out of
// this.
TEST(ReportFormTools, GivesTheScreensPickersTheToolbarPicturesAndShowsTheHintsOfItsLookups)
{
    TfrmFormaReporte form;
    QWidget &area = *form.ScBFrm->widget();
    // The scroll area's widget owns the pickers and deletes them with the form. Their order
    // counts, because the end of the test addresses them by number: 0 is the date picker, and 4 to
    // 7 are the lookups, the search and the notes.
    const std::vector<QToolButton *> pickers{new TKsFecha(&area), new TKsHora(&area),  new TKsDivPol(&area),
                                             new TKNivel(&area),  new TKPField(&area), new TKPQuery(&area),
                                             new TKSDBQbe(&area), new TKNotas(&area)};
    for (QToolButton *picker : pickers) {
        // An empty icon and an unusual size make sure that what is found later was set by
        // AsignarIconos. The hint carries the class name, so each picker has a text of its own.
        picker->setIcon(QIcon());
        picker->setFixedSize(60, 15);
        picker->setToolTip(QStringLiteral("Ayuda de ") + QString::fromLatin1(picker->metaObject()->className()));
    }
    // QIcon has no equality operator, so the cache key tells whether the icon is still the same
    // one.
    const QIcon notesGlyph = form.NotasTavrin->icon();
    form.AsignarIconos();
    for (QToolButton *picker : pickers) {
        EXPECT_EQ(picker->size(), QSize(28, 28)) << picker->metaObject()->className();
        EXPECT_FALSE(picker->icon().isNull()) << picker->metaObject()->className();
    }
    // The form's own search and notes buttons keep what they have.
    EXPECT_NE(form.DBQbe1->size(), QSize(28, 28));
    EXPECT_EQ(form.NotasTavrin->icon().cacheKey(), notesGlyph.cacheKey());

    // The lookups, searches and notes tell the status line what they do; the date picker does not.
    const auto hintOf = [&](QToolButton *picker) {
        // Putting the default text back first means that a picker which does not write to the
        // status line leaves exactly that text, and not the hint of the picker before it.
        form.PnlHint->setText(TfrmFormaReporte::DefaultHint());
        // A made-up enter event stands for the mouse, so neither a visible window nor a real
        // pointer is needed.
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(picker, &enter);
        return form.PnlHint->text();
    };
    for (QToolButton *picker : {pickers[4], pickers[5], pickers[6], pickers[7]})
        EXPECT_EQ(hintOf(picker), picker->toolTip());
    EXPECT_EQ(hintOf(pickers[0]), TfrmFormaReporte::DefaultHint());
}

TEST(ReportFormTools, TheScreenIsDisabledWhileAModalWindowIsOpen)
{
    TfrmFormaReporte form;
    {
        // Without a server the start-up says why it cannot sign on; the screen stays.
        ExpectDialog failure([](QWidget &dialog) { dialog.close(); });
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        // The start-up's message appears some time after show(). Waiting for it inside this block
        // makes sure it is closed before the expectation ends and the next one begins.
        EXPECT_TRUE(QTest::qWaitFor([&] { return failure.Seen(); }));
    }
    // These checks run inside the handler because the controls are disabled just as long as the
    // question is open.
    ExpectDialog question([&](QWidget &dialog) {
        EXPECT_FALSE(form.DBGFrm->isEnabled());
        EXPECT_FALSE(form.BitBtnPrelimin->isEnabled());
        EXPECT_FALSE(form.menuBar()->isEnabled());
        Screenshot(form, QStringLiteral("reporte-durante-dialogo"));
        // The dialog that the form owns still answers.
        Press(dialog, QStringLiteral("Sí"));
    });
    // The call returns once the handler has pressed the button, so its result also proves that the
    // owned dialog could be used while the form was disabled.
    EXPECT_EQ(ShowMessageBox(QStringLiteral("¿Continuar?"), MessageKind::Confirmation,
                             MessageButton::Yes | MessageButton::No, {}, &form),
              MessageButton::Yes);
    // Lets events that are still waiting after the dialog closed run, before the controls are
    // expected to be enabled again.
    QApplication::processEvents();
    EXPECT_TRUE(form.DBGFrm->isEnabled());
    EXPECT_TRUE(form.BitBtnPrelimin->isEnabled());
    EXPECT_TRUE(form.menuBar()->isEnabled());
}

// The list names the components that hold reports, not the reports. The report under holder gets
// the form's preview, with the application's title and no maximise button; the one under the form
// was not listed and keeps the standard preview, titled with its own name.
TEST(ReportFormTools, TheReportsOfTheGivenComponentsShowTheirPreviewUnderTheApplicationsTitle)
{
    TfrmFormaReporte form;
    form.NotasTavrin->FTituloForma = QStringLiteral("Tavrin - Reportes - Nómina");
    QObject holder;
    auto *hooked = new TReportComponent(&holder);
    auto *other = new TReportComponent(&form);
    for (TReportComponent *report : {hooked, other}) {
        // Builds the pages when the report is shown. Both reports give the same title and one
        // empty page, so a difference between the previews comes from the hook.
        report->OnPrepare = [] {
            PreparedReport pages;
            pages.title = QStringLiteral("Nómina quincenal");
            pages.pages.emplace_back();
            return pages;
        };
    }
    form.DwAsignarRptPreview({&holder});
    const struct {
        TReportComponent *report;
        const char *title;
        bool sizeButtons;
    } cases[] = {
        {hooked, "Tavrin - Reportes - Nómina", false},
        {other, "Vista preliminar - Nómina quincenal", true},
    };
    for (const auto &[report, title, sizeButtons] : cases) {
        ExpectDialog preview([&, title = title, sizeButtons = sizeButtons](QWidget &dialog) {
            EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8(title));
            EXPECT_EQ(dialog.windowFlags().testFlag(Qt::WindowMaximizeButtonHint), sizeButtons) << title;
            dialog.close();
        });
        report->ShowReport(&form);
        // The checks in the handler run only if a dialog opens, so this line catches a preview
        // that never appeared.
        EXPECT_TRUE(preview.Seen()) << title;
    }
}

TEST(ReportFormTools, ANavigatorWithoutHintsGetsThePackagesAndOneWithHintsKeepsThem)
{
    TfrmFormaReporte form;
    auto *bare = new TKNavegador(form.ScBFrm->widget());
    // With every hint of this navigator cleared, a text found later can only come from
    // AsignarIconos.
    for (int button = 0; button < TDBNavigator::ButtonCount; ++button)
        bare->ButtonAt(TDBNavigator::Button(button)).setToolTip(QString());
    auto *hinted = new THabKNavegador(form.ScBFrm->widget());
    hinted->ButtonAt(TDBNavigator::Button::First).setToolTip(QStringLiteral("Al principio"));
    // Remembered rather than written out, as the point is that the hint does not change, whatever
    // its words are.
    const QString last = hinted->ButtonAt(TDBNavigator::Button::Last).toolTip();
    form.AsignarIconos();
    EXPECT_EQ(bare->ButtonAt(TDBNavigator::Button::First).toolTip(), "Primer Registro");
    EXPECT_EQ(bare->ButtonAt(TDBNavigator::Button::CancelUpdates).toolTip(), "Cancelar Actualizaciones");
    EXPECT_EQ(hinted->ButtonAt(TDBNavigator::Button::First).toolTip(), "Al principio");
    EXPECT_EQ(hinted->ButtonAt(TDBNavigator::Button::Last).toolTip(), last);
}

// Which columns are left out depends on two things: whether the user is an auditor, and whether
// the search writes names in capitals. Column names are compared with their case.
TEST(ReportFormTools, TheTextExportLeavesOutTheAuditColumnsOfAUserWhoIsNoAuditor)
{
    TfrmFormaReporte form;
    TClientDataSet data;
    // The two audit columns are spelt in different cases. For a user who is no auditor, act_usua
    // is dropped when the search does not use capitals and ACT_ESTA when it does, and the other
    // one stays. An auditor gets both.
    RowSet rows({{.name = QStringLiteral("NOM_EMPL"), .type = FieldType::String, .size = 20},
                 {.name = QStringLiteral("act_usua"), .type = FieldType::String, .size = 8},
                 {.name = QStringLiteral("ACT_ESTA"), .type = FieldType::String, .size = 1},
                 {.name = QStringLiteral("SAL_BASI"), .type = FieldType::Float}});
    rows.AppendRow({QStringLiteral("LUCÍA"), QStringLiteral("ANALISTA"), QStringLiteral("A"), 1500000.0});
    // The missing name becomes an empty field, so the second line of the file starts with a tab
    // and the columns stay aligned.
    rows.AppendRow({QString(), QStringLiteral("DIRECTOR"), QStringLiteral("M"), 2000000.0});
    data.OpenRows(std::move(rows));
    // Moves to record 2, so that the checks of RecNo() can tell whether an export that passed
    // through all records came back.
    data.Last();
    form.DtsFrm->SetDataSet(&data);
    const QString file = ScratchPath(QStringLiteral("exportado.txt"));
    const auto exported = [&] {
        QFile text(file);
        EXPECT_TRUE(text.open(QIODevice::ReadOnly));
        // The file is written in the code page and not in UTF-8, so the accent in LUCÍA has to be
        // converted before the comparison.
        return FromCodePage(text.readAll());
    };
    const struct {
        bool auditor, upper;
        const char *text;
    } cases[] = {
        {false, false, "LUCÍA\tA\t1500000\r\n\tM\t2000000\r\n"},
        {false, true, "LUCÍA\tANALISTA\t1500000\r\n\tDIRECTOR\t2000000\r\n"},
        {true, false, "LUCÍA\tANALISTA\tA\t1500000\r\n\tDIRECTOR\tM\t2000000\r\n"},
    };
    for (const auto &[auditor, upper, text] : cases) {
        Upararep::Session.gBoUsuaAudi = auditor;
        form.DBQbe1->SetSQLUpperCase(upper);
        // Format 1 is the tab-separated text, with a line break after the last row too; format 2,
        // used below, is the XML packet.
        form.ExportarCDS(1, file);
        EXPECT_EQ(exported(), QString::fromUtf8(text)) << auditor << upper;
        EXPECT_EQ(data.RecNo(), 2) << "the record comes back";
    }
    // The session outlives this test, so the flag is cleared for the tests that run after it.
    Upararep::Session.gBoUsuaAudi = false;

    // The XML export is the dataset's own data packet, every column included, and reads back whole.
    const QString packet = ScratchPath(QStringLiteral("exportado.xml"));
    form.ExportarCDS(2, packet);
    TClientDataSet back;
    back.LoadFromFile(packet);
    ASSERT_EQ(back.RecordCount(), 2);
    back.First();
    EXPECT_EQ(back.FieldByName(QStringLiteral("act_usua")).AsString(), "ANALISTA");
    EXPECT_EQ(back.FieldByName(QStringLiteral("NOM_EMPL")).AsString(), "LUCÍA");

    // A file that cannot be written is an error for the caller; the dataset is left as it was.
    EXPECT_THROW(form.ExportarCDS(1, ScratchPath(QStringLiteral("no-existe/exportado.txt"))), std::exception);
    EXPECT_EQ(data.RecNo(), 2);
    // Neither the disabled controls nor a wait cursor may survive the exception, or the screen
    // would look frozen after a failed export.
    EXPECT_FALSE(data.ControlsDisabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Covers the two ways in which help can be missing: there is no help.ini, or the file has no entry
// for the module of the running program.
TEST(ReportFormTools, HelpSaysWhatIsMissing)
{
    TfrmFormaReporte form;
    Upararep::Session.gStNombProg = QStringLiteral("KBiRepem");
    const QString help = LocalPath(QStringLiteral("c:\\Tavrin\\Version\\help.ini"));
    // An earlier run may have left the file behind, and the first message needs it to be absent.
    QFile::remove(help);
    {
        ExpectDialog missing([](QWidget &dialog) {
            EXPECT_THAT(WindowText(dialog).toStdString(), HasSubstr("No Existe en el Disco Duro!!"));
            Press(dialog, QStringLiteral("Aceptar"));
        });
        form.BitBtnAyudaClick();
    }
    QDir().mkpath(QFileInfo(help).absolutePath());
    // The file gets an entry for NM alone. The program KBiRepem belongs to module BI, so the
    // lookup still fails and the message names BI.
    Profile(help).WriteString(QStringLiteral("AYUDAS"), QStringLiteral("NM"), QStringLiteral("nomina.html"));
    ExpectDialog noSection([](QWidget &dialog) {
        EXPECT_THAT(WindowText(dialog).toStdString(), HasSubstr("Para Modulo BI"));
        Press(dialog, QStringLiteral("Aceptar"));
    });
    form.BitBtnAyudaClick();
}

// Passing a colour to CustomColor sets it without a dialog. The letter picks the target, with A
// for the first row colour, and the change is marked in gBoCambioGrilla.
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
    // A new form has not seen the change, so a match can only come from the file. The focus colour
    // was saved unchanged and returns as blue.
    TfrmFormaReporte second;
    second.EstablecerColoresGrilla();
    EXPECT_EQ(second.DBGFrm->ColorFilaA(), QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(second.DBGFrm->ColorFoco(), QColor(Qt::blue));
}

TEST(ReportFormTools, TheSignOnsDateFormatBecomesTheProcesssAndEverySearchs)
{
    // A copy of the process-wide settings, put back at the end so that other tests read dates as
    // before.
    const FormatSettings before = Formats();
    TfrmFormaReporte form;
    QWidget other;
    // This search lies on a window that has nothing to do with the form, which shows that the
    // format reaches searches outside it as well.
    auto *search = new TKSDBQbe(&other);
    // The date is read and written again in the new order while the time is kept: 15/03/2024
    // 08:30:00 becomes 2024/03/15 08:30:00.
    Upararep::Session.gStFechaCliente = QStringLiteral("15/03/2024 08:30:00");
    form.FormatoFechaQBE(QStringLiteral("yyyy/mm/dd"));
    EXPECT_EQ(Formats().shortDateFormat, "yyyy/mm/dd");
    EXPECT_EQ(form.DBQbe1->FormatoFecha(), "yyyy/mm/dd");
    EXPECT_EQ(search->FormatoFecha(), "yyyy/mm/dd");
    EXPECT_EQ(Upararep::Session.gStFechaCliente, "2024/03/15 08:30:00");
    // A client date that does not read as a date stays as it was.
    Upararep::Session.gStFechaCliente = QStringLiteral("sin fecha");
    form.FormatoFechaQBE(QStringLiteral("dd/mm/yyyy"));
    EXPECT_EQ(Upararep::Session.gStFechaCliente, "sin fecha");
    Formats() = before;
}

// A handle of 0 means that there is no window to call, and nothing is sent. With the handle of a
// real task window exactly one message arrives, the system command to restore.
TEST(ReportFormTools, TheTaskAdministratorAsksTheMenusWindowToComeBack)
{
    TfrmFormaReporte form;
    TaskWindow menu(QStringLiteral("TFrmMenuPrueba"));
    std::vector<std::pair<int, qint64>> heard;
    // Records the message instead of acting on it, so the test can compare both the command and
    // its argument.
    menu.OnMessage = [&](const TaskMessage &message) {
        heard.emplace_back(message.message, message.wParam);
        return qint64(1);
    };
    Upararep::Session.gHandleTareas = 0;
    form.MostrarAdmonTareas();
    EXPECT_TRUE(heard.empty());
    Upararep::Session.gHandleTareas = menu.Handle();
    form.MostrarAdmonTareas();
    EXPECT_EQ(heard,
              (std::vector<std::pair<int, qint64>>{{MenuHandOver::SystemCommand, MenuHandOver::RestoreCommand}}));
}

// For PG and MSSQL the caption shows the database and the server as given. For ORA the database
// name takes the server's place and the base stays blank.
TEST(ReportFormTools, TheDatabaseLineNamesTheEngineAndTheProtocolAndTracingPaintsItYellow)
{
    TfrmFormaReporte form;
    Upararep::Session.gStProtocolo = QStringLiteral("SOAP");
    const struct {
        const char *driver;
        bool trace;
        const char *caption;
        QColor colour;
    } cases[] = {
        {"PG", false, "    Motor :PG  Base : nomina  Servidor : srvdatos     Protocolo: SOAP",
         QColor(0x00, 0x80, 0x00)},
        {"ORA", false, "    Motor :ORA  Base :   Servidor : nomina     Protocolo: SOAP", QColor(0xFF, 0x00, 0x00)},
        {"MSSQL", true, "    Motor :MSSQL  Base : nomina  Servidor : srvdatos     Protocolo: SOAP",
         QColor(0xFF, 0xFF, 0x06)},
    };
    for (const auto &[driver, trace, caption, colour] : cases) {
        // Set before the call, because tracing decides the panel's colour there: yellow takes the
        // place of the engine's own colour.
        form.gBoTraza = trace;
        form.InformacionBDE(QString::fromLatin1(driver), QStringLiteral("nomina"), QStringLiteral("srvdatos"));
        EXPECT_EQ(form.InfoBde->text(), QString::fromLatin1(caption)) << driver;
        EXPECT_EQ(form.pnlMotor->palette().color(QPalette::Window), colour) << driver;
        // The session keeps both arguments as they were passed, for ORA too, although its caption
        // does not show srvdatos.
        EXPECT_EQ(Upararep::Session.gStNomDB, "nomina");
        EXPECT_EQ(Upararep::Session.gStSrvDB, "srvdatos");
    }
}

// Each entry is triggered as a click would do it. The flag gBoCambioGrilla has to follow changes
// to the colours, since it decides whether closing offers to save them.
TEST(ReportFormTools, TheGridsColourMenuTurnsTheColoursOffAndBackToTheDefaults)
{
    TfrmFormaReporte form;
    const auto item = [&](const char *name) { return form.PpMGrilla->findChild<QAction *>(QString::fromLatin1(name)); };
    QStringList captions;
    for (const QAction *entry : form.PpMGrilla->actions())
        captions.append(entry->text());
    EXPECT_EQ(captions,
              (QStringList{"Color Foco", "Desactivar Colores", "Colores Default", "Color Fila A", "Color Fila B"}));
    EXPECT_EQ(form.DBGFrm->ColorFilaB(), QColor(Qt::white));
    // Turning the colours off gives both rows the same tooltip colour, so the stripes disappear.
    item("DesactivarColores1")->trigger();
    EXPECT_TRUE(form.gBoCambioGrilla);
    EXPECT_EQ(form.DBGFrm->ColorFilaA(), QColor::fromRgb(SystemColor::InfoBk));
    EXPECT_EQ(form.DBGFrm->ColorFilaB(), QColor::fromRgb(SystemColor::InfoBk));
    // Cleared by hand so that the next entry has to raise the flag itself.
    form.gBoCambioGrilla = false;
    // The defaults are not the colours of a new form: row B goes from white to the tooltip colour,
    // and the focus gets the system's highlight instead of blue.
    item("ColoresDefault1")->trigger();
    EXPECT_TRUE(form.gBoCambioGrilla);
    EXPECT_EQ(form.DBGFrm->ColorFilaA(), QColor(Qt::white));
    EXPECT_EQ(form.DBGFrm->ColorFilaB(), QColor::fromRgb(SystemColor::InfoBk));
    EXPECT_EQ(form.DBGFrm->ColorFoco(), QColor::fromRgb(SystemColor::Highlight));
    form.gBoCambioGrilla = false;
    // The button has its English caption here because this test loads no Qt translation.
    ExpectDialog cancel(QStringLiteral("Cancel"));
    item("ColorFilaA1")->trigger();
    EXPECT_FALSE(form.gBoCambioGrilla);
}

// Follows the focus colour through a cancelled dialog, a confirmed one, and the question that
// closing asks about unsaved colours, and then reads it back in a second form.
TEST(ReportFormTools, TheColourDialogChangesTheGridOnlyWhenConfirmedAndClosingOffersToSave)
{
    const QString textos = LocalPath(QStringLiteral("c:\\Tavrin\\Version\\textos.ini"));
    QFile::remove(textos);
    // Qt's own dialogs speak Spanish in the product, whose application loads Qt's catalogue.
    QTranslator spanish;
    ASSERT_TRUE(spanish.load(QStringLiteral("qtbase_es"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
    QCoreApplication::installTranslator(&spanish);
    const QColor green(0x20, 0x80, 0x40);
    TfrmFormaReporte form;
    {
        ExpectDialog cancel([](QWidget &dialog) {
            Screenshot(dialog, QStringLiteral("reporte-color-grilla"));
            // The cast relies on CustomColor opening a QColorDialog when it is given no colour.
            // Red is set and then cancelled, so it must not reach the grid.
            static_cast<QColorDialog &>(dialog).setCurrentColor(QColor(Qt::red));
            Press(dialog, QStringLiteral("Cancelar"));
        });
        form.CustomColor(u'F');
    }
    EXPECT_FALSE(form.gBoCambioGrilla);
    EXPECT_EQ(form.DBGFrm->ColorFoco(), QColor(Qt::blue));
    {
        ExpectDialog choose([&](QWidget &dialog) {
            static_cast<QColorDialog &>(dialog).setCurrentColor(green);
            Press(dialog, QStringLiteral("Aceptar"));
        });
        form.CustomColor(u'F');
    }
    EXPECT_TRUE(form.gBoCambioGrilla);
    EXPECT_EQ(form.DBGFrm->ColorFoco(), green);
    {
        ExpectDialog save([](QWidget &dialog) {
            EXPECT_THAT(WindowText(dialog).toStdString(),
                        HasSubstr("Desea Guardar La Nueva Configuración de Colores de La Grilla"));
            Press(dialog, QStringLiteral("Sí"));
        });
        // Closing asks because the confirmed colour raised the flag. Answering Sí writes the file
        // that the second form reads.
        form.close();
    }
    TfrmFormaReporte second;
    second.EstablecerColoresGrilla();
    EXPECT_EQ(second.DBGFrm->ColorFoco(), green);
    // Without changes closing asks nothing.
    second.close();
    // Taken out again because the translator is a local object, and because other tests look for
    // Qt's buttons by their English captions.
    QCoreApplication::removeTranslator(&spanish);
}

} // namespace
} // namespace tavrin
