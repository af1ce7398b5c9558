/*
 * Runs actprogserv() against a server folder and a local program folder, both in the scratch area,
 * and judges it by what the local file holds afterwards. The fixture writes the settings file,
 * puts files with chosen contents and times in place, and reads them back. Where a window is
 * expected, its handler is set up before Update(), since it has to answer while that call runs.
 * The cases cover a missing, a current and an older local copy, then a missing server file, a copy
 * that breaks off and a local file in use.
 */
#include "utilities/update/Jendral.h"

#include "platform/core/Files.h"
#include "platform/core/Paths.h"
#include "tests/support/core/Sandbox.h"
#include "tests/support/widgets/WindowTest.h"

#include <QAbstractButton>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QTest>

#include <gmock/gmock.h>

#include <csignal>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

namespace tavrin {
namespace {

// The two times lie far more than two seconds apart, so the comparison of a copy with its server
// file is never in doubt. Both also appear in the labels of the update window, where the seconds
// of Newer show that none are dropped.
const QDateTime Older(QDate(2024, 1, 10), QTime(8, 30));
const QDateTime Newer(QDate(2024, 3, 15), QTime(17, 45, 10));

/// A workstation whose settings ask for updates from a server folder in the scratch area.
class ProgramUpdate : public testing::Test {
protected:
    // Each test starts with updates switched on; a test that needs other settings calls Settings()
    // again, which replaces the file.
    void SetUp() override { Settings("S", ServerRoot()); }

    static QString ServerRoot() { return ScratchPath("srv/TAVRIN"); }
    // ServerFile() and LocalFile() are the two places that belong to the default path of Update();
    // all three must change together.
    static QString ServerFile() { return ServerRoot() + "/NOM/BIN/PROG.EXE"; }
    static QString LocalFile() { return TavrinHome() + "/Tavrin/NOM/BIN/PROG.EXE"; }

    static void Settings(const char *update, const QString &folder)
    {
        const QString path = LocalPath("C:\\Tavrin\\Version\\Actualizacion.ini");
        MakeFolder(QFileInfo(path).absolutePath());
        ReplaceFile(path,
                    "[Actualizacion]\r\nEfectuar=" + QByteArray(update) + "\r\nDirectorio=" + folder.toUtf8() + "\r\n");
    }

    // Writes the content first and sets the time last, because writing would move the modification
    // time to now. The ASSERT leaves only this function, so the calling test goes on after a
    // failure here.
    static void Put(const QString &path, const QByteArray &content, const QDateTime &modified)
    {
        MakeFolder(QFileInfo(path).absolutePath());
        ReplaceFile(path, content);
        // ReadWrite keeps the content just written, where WriteOnly alone would empty the file;
        // setFileTime() needs the file open.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite) && file.setFileTime(modified, QFileDevice::FileModificationTime));
    }

    /// A program file of the build that carries a version section.
    static QByteArray Build(const char *name)
    {
        return Content(BuiltPath(QStringLiteral("libPrograma%1.so").arg(name)));
    }

    // A file that cannot be opened answers "(no file)", so a failed comparison tells a missing
    // file from an empty one.
    static QByteArray Content(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(no file)");
    }

    // The WideText temporaries last until the end of the full expression, which covers the whole
    // call.
    static void Update(const QString &programPath = "C:\\TAVRIN\\NOM\\BIN\\PROG.EXE")
    {
        actprogserv(WideText("KNmCnoav").Get(), WideText("N").Get(), WideText(programPath).Get());
    }
};

TEST_F(ProgramUpdate, CopiesAMissingLocalFileIntoNewFoldersWithoutAsking)
{
    // Only the server's file is put in place, so the local folders have to be made by the update
    // itself.
    Put(ServerFile(), "programa del servidor", Newer);
    Update();
    EXPECT_EQ(Content(LocalFile()), "programa del servidor");
    EXPECT_EQ(QFileInfo(LocalFile()).lastModified(), Newer) << "the copy keeps the server's time";
}

TEST_F(ProgramUpdate, FindsTheProgramsFolderBelowTheServerFolder)
{
    // The path below C:\Tavrin, in whatever case it is written, is looked up below the server
    // folder. A program elsewhere keeps its drive letter as a folder: D:\Programas\PROG.EXE
    // becomes /D/Programas/PROG.EXE on the server and the same below the local Tavrin folder.
    const struct {
        QString program;
        QString server;
        QString local;
    } cases[] = {
        {"C:\\TAVRIN\\NOM\\BIN\\PROG.EXE", "/NOM/BIN/PROG.EXE", "/Tavrin/NOM/BIN/PROG.EXE"},
        {"c:\\tavrin\\Ggen\\bin\\Otro.exe", "/Ggen/bin/Otro.exe", "/Tavrin/Ggen/bin/Otro.exe"},
        {"D:\\Programas\\PROG.EXE", "/D/Programas/PROG.EXE", "/Tavrin/D/Programas/PROG.EXE"},
        {"C:\\Tavrin\\PROG.EXE", "/PROG.EXE", "/Tavrin/PROG.EXE"},
    };
    for (const auto &[program, server, local] : cases) {
        // GoogleTest calls SetUp() once for the whole test, so each round calls it again to write
        // the settings into the fresh sandbox.
        ResetSandbox();
        SetUp();
        Put(ServerRoot() + server, "copia", Newer);
        Update(program);
        EXPECT_EQ(Content(TavrinHome() + local), "copia") << program;
    }
}

TEST_F(ProgramUpdate, LeavesACopyAloneThatIsNotOlder)
{
    const struct {
        QDateTime local;
        QDateTime server;
    } cases[] = {
        {Newer, Newer},
        // Times are compared two seconds apart, as copies between old file systems keep them.
        {Newer, Newer.addSecs(1)},
        {Newer, Older},
    };
    // Both files are written anew in each round, so no case depends on what the one before it
    // left.
    for (const auto &[local, server] : cases) {
        Put(LocalFile(), "copia local", local);
        Put(ServerFile(), "copia del servidor", server);
        Update();
        EXPECT_EQ(Content(LocalFile()), "copia local") << server.toString().toStdString();
    }
}

TEST_F(ProgramUpdate, DoesNothingUnlessTheWorkstationAsksForUpdates)
{
    // The server's file is there and the local one is missing, which would lead to a copy with
    // "S"; only the setting keeps it away.
    Settings("N", ServerRoot());
    Put(ServerFile(), "programa del servidor", Newer);
    Update();
    EXPECT_FALSE(QFileInfo::exists(LocalFile()));
}

TEST_F(ProgramUpdate, TellsWhenTheServerFileCannotBeFound)
{
    Put(LocalFile(), "copia local", Older);
    const ExpectDialog message([](QWidget &box) {
        const std::string text = WindowText(box).toStdString();
        EXPECT_THAT(text,
                    testing::HasSubstr("No fue posible encontrar el archivo " + ServerFile().toStdString() + "."));
        EXPECT_THAT(text, testing::HasSubstr("comparte el directorio especificado"));
        EXPECT_THAT(text, testing::HasSubstr(".\nVerifique que su computador")) << "the message's CR breaks its line";
        Press(box, "Aceptar");
    });
    Update();
    EXPECT_EQ(Content(LocalFile()), "copia local");
}

TEST_F(ProgramUpdate, KeepsTheOldFileWhenTheCopyBreaksOff)
{
    Put(LocalFile(), "copia local", Older);
    // The server's file is eight times the later limit of 64 KiB and has to be written before that
    // limit applies, or Put() itself would fail.
    Put(ServerFile(), QByteArray(512 * 1024, 'p'), Newer);
    const ExpectDialog form("Aceptar");
    const ExpectDialog failure([](QWidget &box) {
        EXPECT_THAT(WindowText(box).toStdString(), testing::HasSubstr("Error al Copiar"));
        Press(box, "Aceptar");
    });
    {
        // Files may grow no larger than 64 KiB while the copy runs, so it fails half-way, also for root.
        const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
        // With SIGXFSZ ignored, a write beyond the limit fails with an error instead of ending the
        // test program.
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit small = old;
        // Only the soft limit is lowered. The hard limit stays, so the old value can be set again
        // without special rights.
        small.rlim_cur = 64 * 1024;
        setrlimit(RLIMIT_FSIZE, &small);
        Update();
        // The limit is lifted before the signal's old handling returns, so no write can meet the
        // small limit with the signal active.
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldSignal);
    }
    EXPECT_EQ(Content(LocalFile()), "copia local");
    // Hidden files are listed too, so a partial copy under a name with a leading dot would also be
    // noticed.
    EXPECT_EQ(QDir(QFileInfo(LocalFile()).absolutePath()).entryList(QDir::Files | QDir::Hidden),
              QStringList{"PROG.EXE"})
        << "no piece of the copy is left behind";
}

QString LabelText(const QWidget &window, const char *name)
{
    // A missing label gives a text that names it, so the comparison fails readably instead of
    // following a null pointer.
    const auto *label = window.findChild<QLabel *>(name);
    return label ? label->text() : QStringLiteral("(no label %1)").arg(name);
}

TEST_F(ProgramUpdate, ReplacesAnOlderCopyAfterShowingBothVersions)
{
    Put(LocalFile(), Build("Antiguo"), Older);
    Put(ServerFile(), Build("Nuevo"), Newer);
    ExpectDialog form([](QWidget &window) {
        Screenshot(window, "jendral-actualizacion");
        EXPECT_EQ(window.windowTitle(), "Actualización Versión");
        EXPECT_EQ(LabelText(window, "LblPrograma"), "1.0.0.0");
        EXPECT_EQ(LabelText(window, "LblOldVersion"), "1.0.0.0");
        EXPECT_EQ(LabelText(window, "LblNewVersion"), "2.1.0.5");
        EXPECT_EQ(LabelText(window, "LblOldVersionDate"), "10/01/2024 08:30:00");
        EXPECT_EQ(LabelText(window, "LblNewVersionDate"), "15/03/2024 17:45:10");
        EXPECT_THAT(WindowText(window).toStdString(), testing::HasSubstr("Se actualizara automaticamente !"));
        // The button shows its edge: a flat button drawn as its caption alone reads as a line of text.
        QAbstractButton *accept = FindButton(window, "Aceptar");
        ASSERT_TRUE(accept);
        // Counts the pixels in the leftmost column that differ from the window's background. More
        // than half must differ: a button 30 pixels high needs at least 16.
        const QImage face = accept->grab().toImage();
        const QColor ground = window.palette().color(QPalette::Window);
        int edge = 0;
        for (int y = 0; y < face.height(); ++y)
            edge += QColor(face.pixel(0, y)) != ground ? 1 : 0;
        EXPECT_GT(edge, face.height() / 2) << "the left edge of \"Aceptar\" is the window's background";
        Press(window, "Aceptar");
    });
    Update();
    EXPECT_TRUE(form.Seen());
    EXPECT_EQ(Content(LocalFile()), Build("Nuevo"));
}

TEST_F(ProgramUpdate, UpdatesHoweverTheWindowIsClosed)
{
    // Escape, a letter key and closing the window all count as consent: the window announces the
    // update and offers no way to refuse it.
    const std::function<void(QWidget &)> closings[] = {
        [](QWidget &window) { QTest::keyClick(&window, Qt::Key_Escape); },
        [](QWidget &window) { QTest::keyClick(&window, Qt::Key_X); },
        [](QWidget &window) { window.close(); },
    };
    for (const auto &closing : closings) {
        // The round before has already replaced the local file, so it is made old again; otherwise
        // no window would open.
        Put(LocalFile(), "copia local", Older);
        Put(ServerFile(), "copia del servidor", Newer);
        const ExpectDialog form(closing);
        Update();
        EXPECT_EQ(Content(LocalFile()), "copia del servidor");
    }
}

TEST_F(ProgramUpdate, RefusesToReplaceAFileInUse)
{
    Put(LocalFile(), "copia local", Older);
    Put(ServerFile(), "copia del servidor", Newer);
    // A program that has the file loaded holds this lock on it.
    const int user = open(QFile::encodeName(LocalFile()).constData(), O_RDONLY | O_CLOEXEC);
    // A flock lock belongs to the open file description, so it also stands against an exclusive
    // lock asked for through another open() in this same process. The check covers a failed open()
    // too, as flock() answers -1 for a bad descriptor.
    ASSERT_EQ(flock(user, LOCK_SH), 0);
    const ExpectDialog form("Aceptar");
    const ExpectDialog failure([](QWidget &box) {
        EXPECT_THAT(WindowText(box).toStdString(), testing::HasSubstr("Violación al compartir o archivo en uso"));
        Press(box, "Aceptar");
    });
    Update();
    // Closing the descriptor gives up the lock, so it has to wait until Update() has returned.
    close(user);
    EXPECT_EQ(Content(LocalFile()), "copia local");
}

} // namespace
} // namespace tavrin
