/*
 * Drives the two report form classes, the linked-libraries dialog and the version reader, and
 * compares what they show with literal texts. Each about-box test fills the form and the shared
 * Session, sets up ExpectDialog with the checks, and only then clicks the image. That order
 * matters, since the click opens the box the checks wait for. The library tests read packages of
 * this very build, so their names, folder and versions depend on what was built.
 */
#include "ancestors/report/Abernil.h"
#include "ancestors/report/UDlgDependInfo.h"
#include "ancestors/report/UPARAREP.h"
#include "components/about/Gn_acerc.h"
#include "platform/core/Errors.h"
#include "platform/core/Library.h"

#include "tests/support/core/Sandbox.h"
#include "tests/support/widgets/WindowTest.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QTableWidget>
#include <gmock/gmock.h>

namespace tavrin {
namespace {

TEST(ReportAboutBox, ShowsTheProgramAsGivenAndTheTitleOnlyWithIt)
{
    TfrmFormaReporte form;
    form.NotasTavrin->FTituloForma = QStringLiteral("GESTION FINANCIERA - Modulo - programa");
    const struct {
        const char *program, *title, *file;
    } cases[] = {
        {"KBiRepem", "programa", "KBiRepem"},
        {"", "", nullptr},
    };
    // A null file means the box should fall back to the running program's own path in lower case.
    // The title is the last part of FTituloForma, "programa", and goes blank when no program name
    // is given.
    for (const auto &[program, title, file] : cases) {
        Upararep::Session.gStNombProg = QString::fromUtf8(program);
        Upararep::Session.gStVersionCliente = QStringLiteral("1.0.0.0");
        ExpectDialog look([&](QWidget &window) {
            auto &box = static_cast<TAcerca &>(window);
            EXPECT_EQ(box.windowTitle(), "Acerca de TAVRIN HCM");
            EXPECT_EQ(box.LblCaption->text(), QString::fromUtf8(title)) << program;
            EXPECT_EQ(box.lblArchivo->text(),
                      file ? QString::fromUtf8(file) : QCoreApplication::applicationFilePath().toLower());
            EXPECT_EQ(box.nVersionCliente->text(), "1.0.0.0");
            Screenshot(box, QStringLiteral("reporte-acerca-de"));
            Press(box, QStringLiteral("Cerrar"));
        });
        form.ImgTavrinClick();
    }
}

TEST(ReportAboutBox, TheOlderBuildNamesTheScreenByItsCaption)
{
    Abernil::TfrmFormaReporte form;
    // The heading comes from the last part of this caption, "Acumulados"; FTituloForma holds
    // another text to show that it is not used here.
    form.setWindowTitle(QStringLiteral("NOMINA - Reportes - Acumulados"));
    form.NotasTavrin->FTituloForma = QStringLiteral("otro título");
    Abernil::Upararep::Session.gStNombProg = QStringLiteral("KNoAcumu");
    Abernil::Upararep::Session.gStSvrVersion = QStringLiteral("2.1.0.0");
    ExpectDialog look([&](QWidget &window) {
        auto &box = static_cast<TAcerca &>(window);
        EXPECT_EQ(box.windowTitle(), "Acerca de TAVRIN");
        EXPECT_EQ(box.LblCaption->text(), "Acumulados");
        EXPECT_EQ(box.lblArchivo->text(), "knoacumu") << "the common about box writes the file in lower case";
        EXPECT_EQ(box.nVersionServidor->text(), "2.1.0.0");
        Press(box, QStringLiteral("Cerrar"));
    });
    form.ImgTavrinClick();
}

TEST(LinkedLibraries, ListsThePackagesThatLoadWithTheirFolderAndVersion)
{
    TDlgDependInfo dialog;
    QTableWidget &grid = *dialog.DbgMain;
    // The constructor has already filled the grid; show() further down serves only the screenshot.
    ASSERT_EQ(grid.rowCount(), 2) << "of the seven packages this build has two";
    EXPECT_EQ(grid.item(0, 0)->text(), "Mordrel.bpl");
    EXPECT_EQ(grid.item(1, 0)->text(), "Pendrow.bpl");
    const QString folder = QFileInfo(BuiltPath(QStringLiteral("libPendrow.so"))).absolutePath() + u'/';
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(grid.item(row, 1)->text(), folder);
        EXPECT_EQ(grid.item(row, 2)->text(), "1.0.0.0");
        // Milliseconds follow a colon, not a point, so a standard time format would not match.
        EXPECT_THAT(grid.item(row, 3)->text().toStdString(),
                    testing::MatchesRegex("[0-9]{2}/[0-9]{2}/[0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2}:[0-9]{3}"));
    }
    // A package that is not there answers an empty path instead of throwing.
    EXPECT_EQ(TDlgDependInfo::getLibraryInfo(QStringLiteral("Zarnow.bpl")).Ruta, "");
    dialog.show();
    Screenshot(dialog, QStringLiteral("librerias-vinculadas"));
}

TEST(VersionData, AFileWithoutVersionFieldsIsAnError)
{
    const QString plain = BuiltPath(QStringLiteral("libOrvadelServicio.so"));
    EXPECT_THROW((void)GetEXEVersionData(plain), FileError);
    const TEXEVersionData pendrow = GetEXEVersionData(BuiltPath(QStringLiteral("libPendrow.so")));
    EXPECT_EQ(pendrow.FileVersion, "1.0.0.0");
    // An empty field is accepted; only a file lacking the version fields throws.
    EXPECT_EQ(pendrow.Comments, "");
    EXPECT_FALSE(pendrow.FileDescription.isEmpty());
}

} // namespace
} // namespace tavrin
