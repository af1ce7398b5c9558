/*
 * Runs the employee screen as a user would, through keys, clicks and menus, against a
 * demonstration server, and checks the behaviour it gets from the master form: company choice,
 * permissions, reports, pickers, tab order and grid colours. Start sets the global session,
 * prepares the launcher and creates the screen; Search then fills the grid, which starts empty.
 * The change log is read back through the screen's CdsTemporal, so a test sees what the server
 * stored and not just what the widgets show. The last test starts this program again at double
 * scale for a second set of screenshots.
 */
#include "ancestors/session/MenuHandOver.h"
#include "components/buttons/KsFecha.h"
#include "components/lookups/KPQuery.h"
#include "components/pickers/KsDivPol.h"
#include "components/trees/KsNivel.h"
#include "framework/controls/SDBControls.h"
#include "hosts/screens/Empleados.h"
#include "platform/core/Errors.h"
#include "platform/core/Paths.h"
#include "platform/core/Profile.h"
#include "platform/data/Field.h"
#include "platform/widgets/DBGrid.h"

#include "tests/support/core/Sandbox.h"
#include "tests/support/server/DemoServer.h"
#include "tests/support/server/MenuLaunch.h"
#include "tests/support/widgets/WindowTest.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QProcess>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <gmock/gmock.h>

namespace tavrin {
namespace {

using Nav = TDBNavigator::Button;

/// The suffix of the screenshots: "-200" when the test runs at double scale.
QString Scale()
{
    // An unset variable reads as 0 and so counts as normal scale.
    return qEnvironmentVariableIntValue("QT_SCALE_FACTOR") == 2 ? QStringLiteral("-200") : QStringLiteral("-100");
}

class MasterForm : public testing::Test {
protected:
    // Port 0 means that the server did not come up. A fatal failure here keeps the test body from
    // running, so the cause is reported once instead of as a string of connection errors.
    void SetUp() override { ASSERT_NE(server_.Port(), 0); }

    /// The employee screen as the menu starts it for that user, on company 2, signed on and shown.
    std::unique_ptr<TFrmEmpleados> Start(const QString &user, const std::function<void(TFrmEmpleados &)> &design = {})
    {
        // The session is global and outlives each screen, so it is replaced as a whole at every
        // start and nothing of the previous user remains in it.
        SessionVariables &session = Ugnnorma::Session;
        session = MenuLaunch(QStringLiteral("KBiEmple"), user, QStringLiteral("2CNNNNNNNNN48213"));
        launcher_.Prepare(session.gStNombProg, 48213, 0, DemoPassword);

        auto screen = std::make_unique<TFrmEmpleados>();
        // The hook runs before FormCreate, so controls that it adds are already on the form when
        // the form sets itself up.
        if (design)
            design(*screen);
        screen->show();
        EXPECT_TRUE(screen->FormCreate()) << user.toStdString();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
        return screen;
    }

    /// Opens the company's employees, as a search without conditions does.
    static void Search(TFrmEmpleados &screen)
    {
        screen.DBQbe1->Kquery(QString());
        QApplication::processEvents();
    }

    /// The rows of the change log, each as "letter|user|table|detail|employee".
    static QStringList ChangeLog(TFrmEmpleados &screen)
    {
        // CdsTemporal is shared with the screen and with the clean-up in the permissions test, so
        // it is closed before its statement is replaced and again after reading.
        SClientDataSet &log = *screen.CdsTemporal;
        log.Close();
        log.SetCommandText(QStringLiteral("SELECT * FROM GN_LOGBO"));
        log.Open();
        QStringList rows;
        // Columns are taken by position out of SELECT *, so the order of the columns in GN_LOGBO
        // matters here. The employee number is a float; format 'f' with 0 decimals writes it in
        // full, without an exponent or a fraction, so that it can be compared with the text of a
        // grid cell.
        for (log.First(); !log.Eof(); log.Next())
            rows.append(QStringList{log.FieldAt(0).AsString(), log.FieldAt(1).AsString(), log.FieldAt(3).AsString(),
                                    log.FieldAt(4).AsString(), QString::number(log.FieldAt(7).AsFloat(), 'f', 0)}
                            .join(u'|'));
        log.Close();
        return rows;
    }

    static QString Cell(TFrmEmpleados &screen, int row, const char *field)
    {
        const TDataSet &data = *screen.CdsEmpleados;
        return data.ValueAt(row, data.FieldByName(QString::fromLatin1(field))).toString();
    }

    // The server is declared first and therefore destroyed last, after the launcher; the screens,
    // being locals of the tests, are gone before both.
    DemoServer server_{12, QStringLiteral("127.0.0.1")};
    MenuHandOver::Launcher launcher_;
};

// Follows one screen through its start, a search, a change of company and the switch between grid
// and record view. The order matters: the query must be seen empty before each search, or rows
// left from the earlier company could pass for new ones.
TEST_F(MasterForm, StartsOnTheServerWithTheUsersCompanyAndShowsItsEmployees)
{
    const auto screen = Start(QStringLiteral("DIRECTOR"));
    ASSERT_TRUE(screen->Started());
    EXPECT_EQ(screen->cmbEmpresa->Codigos(), (QStringList{"1", "2"}));
    EXPECT_EQ(screen->cmbEmpresa->SelectedCode(), "2");
    EXPECT_EQ(Ugnnorma::Session.applicationTag, 2);
    EXPECT_EQ(screen->pnlPrograma->text(), "KBiEmple");
    EXPECT_THAT(screen->InfoBde->text().toStdString(), testing::StartsWith("    Motor :"));
    EXPECT_TRUE(screen->CdsEmpleados->Active());
    EXPECT_TRUE(screen->CdsEmpleados->IsEmpty()) << "a company change reopens the query empty";

    // ASSERT_GT guards the loop below it, which would pass without checking anything if the search
    // had found no rows.
    Search(*screen);
    ASSERT_GT(screen->CdsEmpleados->RecordCount(), 0);
    for (int row = 0; row < screen->CdsEmpleados->RowCount(); ++row)
        EXPECT_EQ(Cell(*screen, row, "COD_EMPR"), "2");
    EXPECT_EQ(screen->DBGFrm->Model().rowCount(), screen->CdsEmpleados->RecordCount());
    EXPECT_EQ(screen->Panel4->text(), QStringLiteral("Registros: %1").arg(screen->CdsEmpleados->RecordCount()));
    EXPECT_FALSE(screen->dbtEmpresa->text().isEmpty()) << "the company's initials in the status bar";
    QTest::qWait(50);
    Screenshot(*screen, QStringLiteral("maestro-empleados") + Scale());

    // Another company: the server hears of it and the query starts empty again.
    screen->cmbEmpresa->setCurrentIndex(0);
    // QComboBox emits activated only for a choice made by the user, not for setCurrentIndex, so
    // the test emits it by hand to set off the change of company.
    Q_EMIT screen->cmbEmpresa->activated(0);
    EXPECT_EQ(Ugnnorma::Session.applicationTag, 1);
    EXPECT_TRUE(screen->CdsEmpleados->IsEmpty());
    Search(*screen);
    ASSERT_GT(screen->CdsEmpleados->RecordCount(), 0);
    EXPECT_EQ(Cell(*screen, 0, "COD_EMPR"), "1");

    // The record view takes the grid's place and the focus, and gives it back.
    screen->DBGFrm->setFocus();
    QTest::keyClick(screen.get(), Qt::Key_F4);
    EXPECT_TRUE(screen->RecordViewShown());
    // The focus may be on any control inside the record view, so the test asks for an ancestor and
    // not for one particular field.
    EXPECT_TRUE(screen->RecordView()->isAncestorOf(QApplication::focusWidget()));
    QTest::qWait(50);
    Screenshot(*screen, QStringLiteral("maestro-empleados-ficha") + Scale());
    QTest::keyClick(screen.get(), Qt::Key_F4);
    EXPECT_FALSE(screen->RecordViewShown());
}

TEST_F(MasterForm, BindsTheScreensAttachmentsAndFieldTrailToTheSessionAndFollowsTheCompany)
{
    const auto screen = Start(QStringLiteral("DIRECTOR"));
    ASSERT_TRUE(screen->Started());
    // The reference is taken once and read again after the change of company, which shows that the
    // same button is updated in place, from company 2 to 1.
    const TAdjButton &attachments = *screen->AdjEmpleados;
    EXPECT_EQ(attachments.RemoteServer(), screen->DCOMCnction);
    EXPECT_EQ(attachments.Dataset(), screen->CdsEmpleados);
    EXPECT_EQ(attachments.Table, "BI_EMPLE") << "the table of the screen's statement";
    EXPECT_EQ(attachments.Usuario, "DIRECTOR");
    EXPECT_EQ(attachments.Programa, "KBiEmple");
    EXPECT_EQ(attachments.Empresa, 2);
    EXPECT_EQ(screen->KLogCampoEmpleados->RemoteServer(), screen->DCOMCnction);
    EXPECT_EQ(screen->KLogCampoEmpleados->Usuario, "DIRECTOR");
    EXPECT_EQ(screen->KLogCampoEmpleados->Programa, "KBiEmple");

    screen->cmbEmpresa->setCurrentIndex(0);
    Q_EMIT screen->cmbEmpresa->activated(0);
    EXPECT_EQ(attachments.Empresa, 1);
}

// Starts a new screen for each user type and tries the same actions by every route: button, menu,
// key and typing in the grid. A hidden button alone would not prove a permission, so the test also
// presses the keys and then compares rows and change log. The steps build on each other: the
// deletion comes before the edit, and the expected log has the same order.
TEST_F(MasterForm, EachUserTypeMayDoOnlyWhatItIsAllowedByButtonMenuGridOrKey)
{
    // The first three flags are the rights to edit, insert and delete single records; groupDelete
    // covers both group menus, and auditColumns the act_usua column in the grid. ANALISTA, for
    // example, may edit and insert, but sees neither the delete button nor the group menus.
    const struct {
        const char16_t *user;
        bool edit, insert, remove, groupDelete, auditColumns;
    } cases[] = {
        {u"ANALISTA", true, true, false, false, false},
        {u"DIRECTOR", true, true, true, true, false},
        {u"AUDITOR", false, false, false, false, true},
    };
    for (const auto &[user, edit, insert, remove, groupDelete, auditColumns] : cases) {
        const std::string name = QString::fromUtf16(user).toStdString();
        const auto screen = Start(QString::fromUtf16(user));
        ASSERT_TRUE(screen->Started()) << name;
        Search(*screen);
        TDataSet &data = *screen->CdsEmpleados;
        // Two rows are needed because DIRECTOR deletes one and then edits another.
        ASSERT_GE(data.RecordCount(), 2) << name;

        // Buttons.
        TKNavegador &navigator = *screen->KNvgdrFrm;
        EXPECT_EQ(navigator.ButtonVisible(Nav::Edit), edit) << name;
        EXPECT_EQ(navigator.ButtonVisible(Nav::Insert), insert) << name;
        EXPECT_EQ(navigator.ButtonVisible(Nav::Delete), remove) << name;
        // Post is there as soon as one of the three rights is, so the auditor, who has none, does
        // not see it.
        EXPECT_EQ(navigator.ButtonVisible(Nav::Post), edit || insert || remove) << name;
        EXPECT_TRUE(navigator.ButtonVisible(Nav::Next)) << name;
        EXPECT_TRUE(screen->DBQbe1->isEnabled()) << name;
        EXPECT_EQ(screen->SpdBttnReportes->isEnabled(), screen->spbReporte->isEnabled())
            << name << ": the dynamic reports go with the report permission";
        // Menus.
        EXPECT_EQ(screen->BorradoGrupo1->menuAction()->isVisible(), groupDelete) << name;
        EXPECT_EQ(screen->ActualizacionGrupo1->menuAction()->isVisible(), groupDelete) << name;
        // The grid shows the audit columns to the auditor only.
        const auto &columns = screen->DBGFrm->Model().ShownColumns();
        const bool audit = std::any_of(columns.begin(), columns.end(), [](const GridColumn &column) {
            return column.fieldName.compare(QStringLiteral("act_usua"), Qt::CaseInsensitive) == 0;
        });
        EXPECT_EQ(audit, auditColumns) << name;

        // Keys: Insert and Ctrl+Delete reach the navigator only where its button is there.
        screen->DBGFrm->setFocus();
        data.First();
        // The count is taken before the insertion, which is cancelled below and so must not change
        // it.
        const int before = data.RecordCount();
        QTest::keyClick(screen->DBGFrm, Qt::Key_Insert);
        EXPECT_EQ(data.State() == DataSetState::Insert, insert) << name;
        if (data.State() == DataSetState::Insert)
            data.Cancel();
        // Read before the deletion, since the row is gone afterwards and its number is needed to
        // check the log entry.
        const QString firstEmployee = Cell(*screen, 0, "COD_EMPL");
        {
            // A confirmation is expected only for a user who may delete. For the others nothing is
            // waiting to answer a dialog, and the key must simply have no effect. The block ends
            // the expectation before the editing steps begin.
            std::optional<ExpectDialog> confirm;
            if (remove)
                confirm.emplace("Aceptar");
            QTest::keyClick(screen->DBGFrm, Qt::Key_Delete, Qt::ControlModifier);
        }
        EXPECT_EQ(data.RecordCount(), remove ? before - 1 : before) << name;

        // The grid: typing into a name changes it only for a user who may modify.
        data.First();
        // After a deletion row 0 is another employee, so the name is read now and not together
        // with the number above.
        const QString oldName = Cell(*screen, 0, "NOM_EMPL");
        const QModelIndex cell = screen->DBGFrm->Model().index(0, 1);
        screen->DBGFrm->setCurrentIndex(cell);
        // The first key opens the cell editor and the other two go to the editor itself, which
        // together make "Zoe". Without the right to edit there may be no editor, hence the test of
        // the pointer.
        QTest::keyClicks(screen->DBGFrm, QStringLiteral("Z"));
        if (QWidget *editor = screen->DBGFrm->CellEditor()) {
            QTest::keyClicks(editor, QStringLiteral("oe"));
            QTest::keyClick(editor, Qt::Key_Return);
        }
        // Moving down leaves the edited row before its name and its log entry are checked.
        QTest::keyClick(screen->DBGFrm, Qt::Key_Down);
        QApplication::processEvents();
        EXPECT_EQ(Cell(*screen, 0, "NOM_EMPL") != oldName, edit) << name;

        // What was deleted and changed is in the change log, by the user, through the server.
        const QStringList log = ChangeLog(*screen);
        // DIRECTOR gives two entries, "D|DIRECTOR|BI_EMPLE|" and then "E|DIRECTOR|BI_EMPLE|";
        // ANALISTA gives only the "E" entry and AUDITOR none. These are prefixes; the detail and
        // the employee number follow them.
        QStringList expected;
        if (remove)
            expected.append(QStringLiteral("D|%1|BI_EMPLE|").arg(QString::fromUtf16(user)));
        if (edit)
            expected.append(QStringLiteral("E|%1|BI_EMPLE|").arg(QString::fromUtf16(user)));
        // Has to be fatal: the lines below index both lists and call log.back().
        ASSERT_EQ(log.size(), expected.size()) << name << ": " << log.join(u'\n').toStdString();
        for (qsizetype index = 0; index < log.size(); ++index)
            EXPECT_THAT(log[index].toStdString(), testing::StartsWith(expected[index].toStdString())) << name;
        if (remove) {
            EXPECT_THAT(log[0].toStdString(), testing::EndsWith("|" + firstEmployee.toStdString())) << name;
        }
        if (edit) {
            // The edit was the last action, so its entry is at the end, whether or not a deletion
            // stands before it.
            EXPECT_THAT(
                log.back().toStdString(),
                testing::HasSubstr(QStringLiteral("Nombres: Anterior = %1, Actual = Zoe").arg(oldName).toStdString()))
                << name;
        }

        if (QString::fromUtf16(user) == u"AUDITOR") {
            QTest::qWait(50);
            Screenshot(*screen, QStringLiteral("maestro-auditor") + Scale());
        }
        // Nothing is left for the next user: the session ends with the screen.
        screen->close();
        // Closing the window does not destroy the screen, which lives to the end of this pass, so
        // its dataset can still empty the log. Without that the next user's count would include
        // these entries.
        SClientDataSet &temporal = *screen->CdsTemporal;
        temporal.Close();
        temporal.SetCommandText(QStringLiteral("DELETE FROM GN_LOGBO"));
        temporal.Execute();
    }
}

// The ampersand is skipped wherever it stands, so "1&2 Partido" gives 12, and reading stops after
// the first run of digits, so the last digit of "&1 Reporte Dinámico 1" is left out. A caption
// without a number, such as a fixed entry, throws instead of giving 0. The method is called
// without a form, so this test needs neither server nor fixture.
TEST(MasterFormReports, TheNumberOfACatalogueEntryIsReadFromItsCaption)
{
    const struct {
        const char *caption;
        int number;
    } cases[] = {{"&1 Reporte Dinámico 1", 1}, {"&12 Nómina de julio", 12}, {"1&2 Partido", 12}, {"&7", 7}};
    for (const auto &[caption, number] : cases)
        EXPECT_EQ(TfrmFormaMaestro::BuscarRmtHerramienta(QString::fromUtf8(caption)), number) << caption;
    EXPECT_THROW((void)TfrmFormaMaestro::BuscarRmtHerramienta(QStringLiteral("&Insertar")), ConversionError);
}

// Creates a report in the picker, saves it to a scratch file, and then opens it again from the
// entry that saving added to the menu. The dialogs are nested, so each expectation is set inside
// the handler of the dialog from which the next one opens.
TEST_F(MasterForm, TheReportsMenuStoresAReportAndReopensItOnTheScreensRows)
{
    const auto screen = Start(QStringLiteral("DIRECTOR"));
    ASSERT_TRUE(screen->Started());
    Search(*screen);
    ASSERT_TRUE(screen->SpdBttnReportes->isEnabled());
    // Reads the menu anew at each call, so the same lambda serves for the lists before and after
    // saving.
    const auto captions = [&] {
        QStringList texts;
        for (QAction *action : screen->MnuReportes->actions())
            texts.append(action->isSeparator() ? QStringLiteral("-") : action->text());
        return texts;
    };
    screen->AsignarReportesDinamicos();
    const QStringList fixed = {"&Insertar", "&Eliminar", "E&ditar"};
    const QStringList before = captions();
    const QString path = ScratchPath("maestro.QR2");
    ExpectDialog picker([&](QWidget &dialog) {
        auto *list = dialog.findChildren<QListWidget *>().value(0);
        ASSERT_NE(list, nullptr);
        ASSERT_GT(list->count(), 0);
        list->item(0)->setSelected(true);
        Press(dialog, ">");
        Press(dialog, "Generar");
        // Both expectations must be in place before "Guardar" is pressed, because the question and
        // the file chooser open while the handler of the picker is still running.
        ExpectDialog question("Sí");
        ExpectDialog file([&](QWidget &chooser) {
            auto &files = dynamic_cast<QFileDialog &>(chooser);
            files.setDirectory(QFileInfo(path).absolutePath());
            files.selectFile(path);
            // The path is also written into the name field, since the report file need not exist
            // yet and so may not be there to select.
            if (auto *name = files.findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                name->setText(path);
            // QFileDialog::accept is protected, so it is called by name through the meta-object.
            // The direct connection runs it at once, inside this handler.
            QMetaObject::invokeMethod(&files, "accept", Qt::DirectConnection);
        });
        Press(dialog, "Guardar");
        Press(dialog, "Salir");
    });
    QTest::mouseClick(screen->SpdBttnReportes, Qt::LeftButton);
    EXPECT_TRUE(picker.Seen());
    const QStringList after = captions();
    // One entry is added, plus a separator if this is the first stored report: three fixed entries
    // without a separator become five.
    ASSERT_EQ(after.size(), before.size() + (before.contains("-") ? 1 : 2)) << after.join(u',').toStdString();
    EXPECT_EQ(after.mid(0, 3), fixed);
    // The new report is expected at the end of the menu, after the fixed entries and the
    // separator.
    QAction *stored = screen->MnuReportes->actions().constLast();
    EXPECT_TRUE(stored->text().startsWith(u'&')) << stored->text().toStdString();

    // Triggering the entry first asks what to do and then shows the preview, so both answers are
    // set up beforehand.
    ExpectDialog choose("Preview");
    ExpectDialog preview([&](QWidget &window) {
        EXPECT_THAT(WindowText(window).toStdString(), testing::HasSubstr("Vista preliminar"));
        Press(window, "Cerrar");
    });
    stored->trigger();
    EXPECT_TRUE(preview.Seen());

    ExpectDialog viewer([](QWidget &window) {
        EXPECT_EQ(window.windowTitle(), "GESTION GENERAL - Reportes");
        window.close();
    });
    ASSERT_TRUE(screen->GenerarReportes1->isEnabled());
    screen->GenerarReportes1->trigger();
    EXPECT_TRUE(viewer.Seen());
}

TEST_F(MasterForm, GivesThePickersOfTheScreenTheirPicturesAndTheirHints)
{
    std::vector<QToolButton *> pickers;
    // The pickers are made in the design hook, before FormCreate, with no icon and a size of 60 by
    // 15. Finding them at 28 by 28 with an icon afterwards therefore shows that the form did it.
    // The record view is their parent and deletes them, so these pointers hold only while the
    // screen lives.
    const auto screen = Start(QStringLiteral("DIRECTOR"), [&](TFrmEmpleados &form) {
        pickers = {new TKsFecha(form.RecordView()), new TKsHora(form.RecordView()), new TKsDivPol(form.RecordView()),
                   new TKNivel(form.RecordView()), new TKPQuery(form.RecordView())};
        for (QToolButton *picker : pickers) {
            picker->setIcon(QIcon());
            picker->setFixedSize(60, 15);
        }
        pickers.back()->setToolTip(QStringLiteral("Buscar el cargo"));
    });
    ASSERT_TRUE(screen->Started());
    // The screen's own picker goes in sixth, which leaves the position of the five made above
    // unchanged.
    pickers.push_back(screen->KPFieldNacionalidad);
    for (QToolButton *picker : pickers) {
        EXPECT_EQ(picker->size(), QSize(28, 28)) << picker->metaObject()->className();
        EXPECT_FALSE(picker->icon().isNull()) << picker->metaObject()->className();
    }
    EXPECT_EQ(screen->KPFieldNacionalidad->size(), QSize(28, 28));
    QEvent enter(QEvent::Enter);
    // Index 4 is the TKPQuery, the one that was given the tool tip. Sending the Enter event
    // directly avoids moving the real pointer.
    QApplication::sendEvent(pickers[4], &enter);
    EXPECT_EQ(screen->PD->text(), QStringLiteral("Buscar el cargo"));
}

TEST_F(MasterForm, TabGoesThroughTheScreenInReadingOrder)
{
    const auto screen = Start(QStringLiteral("DIRECTOR"));
    ASSERT_TRUE(screen->Started());
    Search(*screen);
    ASSERT_GT(screen->CdsEmpleados->RecordCount(), 0);

    // On the grid, Tab goes from column to column of the record, as the data grids of every screen do.
    EXPECT_EQ(TabStops(*screen->cmbEmpresa, 1), QStringList({"cmbEmpresa", "DBGFrm"}));
    const int column = screen->DBGFrm->currentIndex().column();
    QTest::keyClick(screen->DBGFrm, Qt::Key_Tab);
    EXPECT_EQ(screen->DBGFrm->currentIndex().column(), column + 1);

    // On the record, Tab goes through its fields top to bottom and back to the company.
    QTest::keyClick(screen.get(), Qt::Key_F4);
    ASSERT_TRUE(screen->RecordViewShown());
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "COD_EMPL");
    // The company combo stands at both ends of the list, which proves that the twelfth Tab closes
    // the circle and that no other control takes the focus on the way.
    EXPECT_EQ(TabStops(*screen->cmbEmpresa, 12),
              QStringList({"cmbEmpresa", "COD_EMPL", "NOM_EMPL", "APE_EMPL", "TIP_DOCU", "COD_INTE", "SEX_EMPL",
                           "NAC_IONA", "FEC_NACI", "EST_CIVI", "BOX_MAIL", "KsDivPolResidencia", "cmbEmpresa"}));
}

TEST_F(MasterForm, GridColoursComeFromTheSettingsAndAreSavedOnRequest)
{
    const QString textos = LocalPath(QStringLiteral("c:\\Tavrin\\Version\\textos.ini"));
    QDir().mkpath(QFileInfo(textos).absolutePath());
    // The settings are written before Start so that the screen finds them when it is created.
    Profile(textos).WriteString(QStringLiteral("GRILLA"), QStringLiteral("colorFoco"), QStringLiteral("clNavy"));
    Profile(textos).WriteString(QStringLiteral("GRILLA"), QStringLiteral("colorFilaA"), QStringLiteral("$00F0FFF0"));
    Profile(textos).WriteString(QStringLiteral("GRILLA"), QStringLiteral("colorFilaB"), QStringLiteral("clWhite"));
    const auto screen = Start(QStringLiteral("ANALISTA"));
    EXPECT_EQ(screen->DBGFrm->ColorFoco(), QColor(0, 0, 0x80));
    EXPECT_EQ(screen->DBGFrm->ColorFilaA(), QColor(0xF0, 0xFF, 0xF0));
    EXPECT_EQ(screen->DBGFrm->ColorFilaB(), QColor(Qt::white));
    EXPECT_FALSE(screen->ColoresCambiados());

    // Only colour B is changed, so the saved file must show a new value for it and the old one for
    // the focus colour.
    screen->CustomColor(u'B', QColor(0x12, 0x34, 0x56));
    EXPECT_TRUE(screen->ColoresCambiados());
    {
        ExpectDialog save("Sí");
        screen->close();
    }
    const Profile saved(textos);
    // The number is written with blue first and red last: red 0x12, green 0x34 and blue 0x56
    // become $00563412. The focus colour, which was not touched, keeps its name and is not turned
    // into a number.
    EXPECT_EQ(saved.ReadString(u"GRILLA", u"ColorFilaB"), "$00563412");
    EXPECT_EQ(saved.ReadString(u"GRILLA", u"ColorFoco"), "clNavy");
}

TEST_F(MasterForm, ScreenshotsAtDoubleScale)
{
    // A run that is already at double scale stops here and does not start another process for the
    // same pictures.
    if (Scale() == u"-200")
        GTEST_SKIP() << "this is the run at double scale";
    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Qt reads the scale factor when the application starts, so changing it takes a new process
    // with its own environment.
    environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
    run.setProcessEnvironment(environment);
    // With both channels merged, readAll below shows everything the child wrote if it fails.
    run.setProcessChannelMode(QProcess::MergedChannels);
    // The filter names the tests by the beginning of their names; if those are renamed, it has to
    // follow, or the child runs nothing.
    run.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=MasterForm.StartsOnTheServer*:MasterForm.EachUserType*")});
    // The limit is 200 seconds, given in milliseconds, because the child starts its own server and
    // screens.
    ASSERT_TRUE(run.waitForFinished(200'000));
    EXPECT_EQ(run.exitCode(), 0) << run.readAll().toStdString();
}

} // namespace
} // namespace tavrin
