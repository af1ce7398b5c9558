// The walk over the office tools of the employee screen: the selection exported to a workbook, a mail merge generated
// from it and kept in the screen's catalogue, and a message to the selected employees; the workbook and the merge's
// data file are read back as a spreadsheet program and a word processor read them.

#include "tests/walk/Desktop.h"
#include "tests/walk/Site.h"
#include "tests/walk/Steps.h"

#include "platform/core/Paths.h"
#include "platform/core/Text.h"
#include "platform/core/Value.h"

#include "tests/platform/desktop/WorkbookReader.h"
#include "tests/support/core/Sandbox.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <gmock/gmock.h>

namespace tavrin {
namespace {

using testing::HasSubstr;

const QString Program = QStringLiteral("KBiEmple");
// The mail merge takes its title from the screen's.
const QString MergeTitle = QStringLiteral("Tavrin - Empleados");

/// The programs of the machine, less its spreadsheet programs: the desktop of a workstation without one, where the
/// export asks where to write the workbook instead of showing it in the program.
QProcessEnvironment WithoutSpreadsheetProgram()
{
    const QString folder = ScratchPath(QStringLiteral("programas"));
    QDir().mkpath(folder);
    const QStringList spreadsheets{QStringLiteral("localc"), QStringLiteral("libreoffice"), QStringLiteral("soffice"),
                                   QStringLiteral("gnumeric"), QStringLiteral("onlyoffice-desktopeditors")};
    for (const QString &place : qEnvironmentVariable("PATH").split(u':', Qt::SkipEmptyParts)) {
        for (const QFileInfo &program : QDir(place).entryInfoList(QDir::Files | QDir::Executable)) {
            if (!spreadsheets.contains(program.fileName()))
                QFile::link(program.absoluteFilePath(), QDir(folder).filePath(program.fileName()));
        }
    }
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("PATH"), folder);
    return environment;
}

/// A window of the employee screen's program with that title, for which `also` holds.
std::optional<Window> ScreenWindow(Desktop &desktop, const QString &title,
                                   const std::function<bool(const Window &)> &also = {}, int milliseconds = 30'000)
{
    return desktop.WaitFor(
        [&](const Window &window) {
            return window.program == Program && window.title == title && (!also || also(window));
        },
        milliseconds);
}

/// What the desktop shows, for a failure to say.
std::string Shown(const Desktop &desktop)
{
    QString text;
    for (const Window &window : desktop.Windows())
        text += QStringLiteral("[%1 | %2]\n%3\n").arg(window.program, window.title, window.Text());
    return text.toStdString();
}

/// The employee screen, once it shows records.
std::optional<Window> ScreenWithRecords(Desktop &desktop)
{
    return ScreenWindow(desktop, QStringLiteral("Empleados"), [](const Window &window) {
        return window.role == u"frame" && window.Text().contains(QStringLiteral("Registros: "))
               && !Shows(window, QStringLiteral("label"), QStringLiteral("Registros: 0"));
    });
}

class OfficeWalk : public testing::TestWithParam<Engine> {};

TEST_P(OfficeWalk, TheSelectionGoesToAWorkbookAMailMergeAndAMessage)
{
    Site site(GetParam());
    ASSERT_TRUE(site.Ready());
    Desktop desktop;
    ASSERT_TRUE(desktop.Ready());
    const std::optional<Window> screens = SignOnToMenu(desktop, site, QStringLiteral("director"),
                                                       QStringLiteral("Empleados"), WithoutSpreadsheetProgram());
    ASSERT_TRUE(screens);
    std::optional<Window> screen = OpenEmployeeScreen(desktop, *screens);
    ASSERT_TRUE(screen) << "the employee screen did not open";

    // Every employee of the company.
    desktop.Focus(*screen);
    desktop.Keys({QStringLiteral("F3")});
    const std::optional<Window> query = desktop.WaitFor([](const Window &window) {
        return window.program == Program && window.title.startsWith(QStringLiteral("TAVRIN QBE"));
    });
    ASSERT_TRUE(query);
    ASSERT_TRUE(ClickOn(desktop, *query, QStringLiteral("push button"), QStringLiteral("Aceptar")));
    if (const std::optional<Window> all = desktop.WaitFor(
            [](const Window &window) { return window.program == Program && window.role == u"alert message"; }, 3000))
        ClickOn(desktop, *all, QStringLiteral("push button"), QStringLiteral("Sí"));
    screen = ScreenWithRecords(desktop);
    ASSERT_TRUE(screen) << "the search found no employees";
    const int records = ToInteger(screen->Text().section(QStringLiteral("Registros: "), 1).section(u'\n', 0, 0));
    ASSERT_GT(records, 0);

    // The workbook: every field, written where the save dialog is told.
    ASSERT_TRUE(ClickOn(desktop, *screen, QStringLiteral("push button"), QStringLiteral("Exportar Excel")));
    std::optional<Window> fields = ScreenWindow(desktop, QStringLiteral("Tavrin - Exportar Excel"));
    ASSERT_TRUE(fields) << "the export did not open its fields";
    ASSERT_TRUE(ClickOn(desktop, *fields, QStringLiteral("push button"), QStringLiteral(">>")));
    fields = ScreenWindow(
        desktop, QStringLiteral("Tavrin - Exportar Excel"),
        [](const Window &window) { return window.Text().contains(QStringLiteral("Correo electrónico")); }, 5000);
    ASSERT_TRUE(fields);
    desktop.Capture(*fields, QStringLiteral("exportar-excel-campos"));
    ASSERT_TRUE(ClickOn(desktop, *fields, QStringLiteral("push button"), QStringLiteral("Aceptar")));
    const std::optional<Window> save = ScreenWindow(desktop, QStringLiteral("Guardar Como"));
    ASSERT_TRUE(save) << "no save dialog: " << Shown(desktop);
    const QString workbook = ScratchPath(QStringLiteral("empleados.xlsx"));
    desktop.Focus(*save);
    desktop.Keys({QStringLiteral("ctrl+a")});
    desktop.Type(workbook);
    desktop.Keys({QStringLiteral("Return")});
    ASSERT_TRUE(desktop.WaitUntilGone(QStringLiteral("Guardar Como"), 10'000));
    EXPECT_THAT(AnswerMessage(desktop, Program, QStringLiteral("exportar-excel-terminado")).toStdString(),
                HasSubstr("Se ha generado el archivo Excel correctamente."));
    ASSERT_TRUE(desktop.WaitUntilGone(QStringLiteral("Tavrin - Exportar Excel"), 30'000));
    const std::vector<WorkbookSheet> sheets = ReadWorkbook(workbook);
    ASSERT_EQ(sheets.size(), 1U);
    ASSERT_EQ(int(sheets[0].rows.size()), records + 1) << "a title row and a row for each employee";
    QStringList titles;
    for (const WorkbookCell &cell : sheets[0].rows[0])
        titles << cell.value.toString();
    EXPECT_TRUE(titles.contains(QStringLiteral("Correo electrónico"))) << titles.join(u',').toStdString();

    // The mail merge: its data file generated from the selection, then the definition kept.
    screen = ScreenWithRecords(desktop);
    ASSERT_TRUE(screen);
    ASSERT_TRUE(ClickOn(desktop, *screen, QStringLiteral("push button"), QStringLiteral("Combinación con Word")));
    std::optional<Window> merge = ScreenWindow(desktop, MergeTitle);
    ASSERT_TRUE(merge) << "the mail merge did not open: " << Shown(desktop);
    ASSERT_TRUE(ClickOn(desktop, *merge, QStringLiteral("push button"), QStringLiteral(">>")));
    ASSERT_TRUE(ClickOn(desktop, *merge, QStringLiteral("push button"), QStringLiteral("Generar")));
    merge = ScreenWindow(desktop, MergeTitle, [](const Window &window) {
        const Element *keep = window.Find(QStringLiteral("push button"), QStringLiteral("Guardar"));
        return keep != nullptr && !window.Text().contains(QStringLiteral("Generando Registros"));
    });
    ASSERT_TRUE(merge);
    desktop.Capture(*merge, QStringLiteral("combinacion-generada"));
    // Without a folder chosen, both files go to the root of the product's drive.
    QFile data(LocalPath(QStringLiteral("\\CW_Data01_FrmEmpleados.doc")));
    ASSERT_TRUE(data.open(QIODevice::ReadOnly)) << data.fileName().toStdString();
    const QList<QByteArray> lines = data.readAll().split('\n');
    ASSERT_EQ(lines.size(), records + 2) << "a title line, a line for each employee and the end of the last";
    EXPECT_TRUE(lines[0].startsWith(ToCodePage(u"Código\tNombres\t"))) << "in the code page a word processor reads";
    data.close();
    // The template is written in the word processor, which this desktop does not have; here it is written for it.
    QFile letter(LocalPath(QStringLiteral("\\CW_Plan01_FrmEmpleados.doc")));
    ASSERT_TRUE(letter.open(QIODevice::WriteOnly));
    letter.write("Estimado(a) «Nombres»:\n");
    letter.close();
    ASSERT_TRUE(ClickOn(desktop, *merge, QStringLiteral("push button"), QStringLiteral("Guardar")));
    const std::optional<Window> question = desktop.WaitFor(
        [](const Window &window) { return window.program == Program && window.role == u"alert message"; }, 10'000);
    ASSERT_TRUE(question) << "no question was asked";
    desktop.Capture(*question, QStringLiteral("combinacion-guardar"));
    EXPECT_THAT(question->Text().toStdString(), HasSubstr("Desea Guardar Esta Definición de Combinación con Word?"));
    ASSERT_TRUE(ClickOn(desktop, *question, QStringLiteral("push button"), QStringLiteral("Sí")));
    // The definition is kept once the question is answered; its row is looked for until then.
    RowSet kept;
    for (int attempt = 0; attempt < 50 && kept.RowCount() == 0; ++attempt) {
        if (attempt > 0)
            QThread::msleep(200);
        kept = site.Database().Connection().Select(
            QStringLiteral("SELECT NOM_CWOR, CAM_GENE, RUT_DATA FROM GN_CWORD WHERE FOR_CWOR = 'KBiEmple'"));
    }
    ASSERT_EQ(kept.RowCount(), 1) << "the definition is in the screen's catalogue: " << Shown(desktop);
    EXPECT_THAT(ToText(kept.Value(0, 0)).toStdString(), HasSubstr("Combinación Word 1"));
    EXPECT_THAT(ToText(kept.Value(0, 1)).toStdString(), HasSubstr("COD_EMPL,NOM_EMPL"));
    EXPECT_EQ(ToText(kept.Value(0, 2)), QStringLiteral("\\CW_Data01_FrmEmpleados.doc"));
    merge = ScreenWindow(desktop, MergeTitle);
    ASSERT_TRUE(merge);
    ASSERT_TRUE(ClickOn(desktop, *merge, QStringLiteral("push button"), QStringLiteral("Salir")));
    ASSERT_TRUE(desktop.WaitUntilGone(MergeTitle, 10'000)) << Shown(desktop);
    EXPECT_TRUE(QFileInfo::exists(data.fileName())) << "the data file of a kept definition stays";

    // A message to the selected employees: refused while the user has no mail box password, then written.
    const auto openMail = [&](const QString &picture) {
        screen = ScreenWithRecords(desktop);
        ASSERT_TRUE(screen);
        ASSERT_TRUE(ClickOn(desktop, *screen, QStringLiteral("push button"), QStringLiteral("Correo Electrónico")));
        EXPECT_THAT(AnswerMessage(desktop, Program, QStringLiteral("correo-programa")).toStdString(),
                    HasSubstr("requiere tener un programa de correo"));
        const std::optional<Window> addresses = ScreenWindow(desktop, QStringLiteral("Tavrin - Lista de Correos"));
        ASSERT_TRUE(addresses) << "the mail did not ask for its list: " << Shown(desktop);
        desktop.Capture(*addresses, picture);
        ASSERT_TRUE(ClickOn(desktop, *addresses, QStringLiteral("radio button"), QStringLiteral("E-mail (Personal)")));
        ASSERT_TRUE(ClickOn(desktop, *addresses, QStringLiteral("push button"), QStringLiteral("Aceptar")));
    };
    openMail(QStringLiteral("correo-lista"));
    EXPECT_THAT(AnswerMessage(desktop, Program, QStringLiteral("correo-sin-clave")).toStdString(),
                HasSubstr("Clave de correo para Usuario no esta asignada!!!"));
    site.Database().Connection().ExecSQL(
        QStringLiteral("UPDATE GN_USUAR SET PAS_MBOX = 'buzon' WHERE COD_USUA = 'DIRECTOR'"));
    openMail(QStringLiteral("correo-lista-otra-vez"));
    const std::optional<Window> message = ScreenWindow(desktop, QStringLiteral("TAVRIN HR - Email"));
    ASSERT_TRUE(message) << "no message to write: " << Shown(desktop);
    desktop.Capture(*message, QStringLiteral("correo-mensaje"));
    // The employees of the selection who have a mail box are offered by name, in the order of their codes.
    const RowSet first = site.Database().Connection().Select(
        QStringLiteral("SELECT NOM_EMPL, APE_EMPL FROM BI_EMPLE WHERE COD_EMPR = 1 AND TRIM(BOX_MAIL) <> '' "
                       "ORDER BY COD_EMPL"));
    ASSERT_GT(first.RowCount(), 0);
    const QStringList offered =
        message->Text().section(QStringLiteral("desea enviar el email.\n"), 1).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(offered.isEmpty());
    EXPECT_EQ(offered.first(), Trim(ToText(first.Value(0, 0))) + u' ' + Trim(ToText(first.Value(0, 1))));
    ASSERT_TRUE(ClickOn(desktop, *message, QStringLiteral("push button"), QStringLiteral("Cancelar")));
    EXPECT_TRUE(desktop.WaitUntilGone(QStringLiteral("TAVRIN HR - Email"), 10'000));

    screen = ScreenWindow(desktop, QStringLiteral("Empleados"));
    ASSERT_TRUE(screen);
    desktop.Close(*screen);
}

INSTANTIATE_TEST_SUITE_P(Engines, OfficeWalk, BothEngines(), EngineName);

} // namespace
} // namespace tavrin
