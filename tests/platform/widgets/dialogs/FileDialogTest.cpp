/*
 * Runs the file dialog as a user would and checks its Spanish messages, its answers and its list
 * of files. Run() blocks while the dialog is open, so Type prepares beforehand a handler that
 * enters the name, accepts, and answers the box that appears on top. The last test shows the
 * dialog without blocking and reads its model, under a Colombian locale set for that test alone.
 */
#include "platform/widgets/FileDialog.h"
#include "platform/core/Files.h"
#include "tests/support/core/Sandbox.h"
#include "tests/support/widgets/WindowTest.h"

#include <QAbstractProxyModel>
#include <QDateTime>
#include <QFile>
#include <QTest>
#include <QTreeView>

#include <gmock/gmock.h>

namespace tavrin {
namespace {

using testing::HasSubstr;

/// Puts the name into the dialog and accepts it, as a person who typed it and pressed the button; `answer` handles
/// the box that the dialog shows meanwhile. A dialog that stays open afterwards is cancelled, and `stayed` says so.
ExpectDialog Type(const QString &name, const std::function<void(QWidget &box)> &answer, bool &stayed)
{
    // The handler runs later, inside Run(), when the temporaries passed as name and answer are
    // gone, so it copies both. stayed is written through a reference and must outlive the returned
    // object.
    return ExpectDialog([name, answer, &stayed](QWidget &dialog) {
        auto &files = static_cast<QFileDialog &>(dialog);
        files.selectFile(name);
        {
            // accept() does not return until the box is answered, so this expectation must exist
            // before the call. The inner block ends it before the outer dialog is handled further.
            const ExpectDialog box([&](QWidget &shown) { answer(shown); });
            // QFileDialog declares accept() protected. The call through QDialog is allowed and,
            // being virtual, still reaches the override.
            static_cast<QDialog &>(files).accept();
        }
        // Read before the dialog is cancelled, which would hide it in any case. Without the
        // cancel, Run() would go on waiting.
        stayed = files.isVisible();
        if (stayed)
            Press(files, QStringLiteral("Cancelar"));
    });
}

TEST(FileDialog, SaysInSpanishThatATypedNameIsNotThereAndStaysOpen)
{
    const QString folder = ScratchPath(QStringLiteral("carpeta"));
    MakeFolder(folder);
    ReplaceFile(folder + QStringLiteral("/existe.txt"), "x");
    const struct {
        const char *name;
        QFileDialog::FileMode mode;
        const char *message;
    } cases[] = {
        {"no existe.txt", QFileDialog::ExistingFile,
         "no existe.txt\nNo se encontró el archivo.\nVerifique que el nombre del archivo sea correcto."},
        {"falta", QFileDialog::Directory,
         "/falta\nNo se encontró la carpeta.\nVerifique que el nombre de la carpeta sea correcto."},
    };
    for (const auto &[name, mode, message] : cases) {
        TFileDialog dialog(nullptr, QStringLiteral("Abrir"), QFileDialog::AcceptOpen,
                           QStringLiteral("Todos los archivos|*.*"));
        dialog.setDirectory(folder);
        dialog.setFileMode(mode);
        QString shown;
        bool stayed = false;
        const ExpectDialog typed = Type(
            folder + u'/' + QString::fromUtf8(name),
            [&](QWidget &box) {
                shown = WindowText(box);
                Screenshot(box, QStringLiteral("archivo-no-encontrado"));
                Press(box, QStringLiteral("Aceptar"));
            },
            stayed);
        // The missing name kept the dialog open and Type cancelled it, so there is no path to
        // return.
        EXPECT_EQ(dialog.Run(), QString()) << name;
        EXPECT_TRUE(stayed) << name;
        EXPECT_THAT(shown.toStdString(), HasSubstr(message)) << name;
        // Qt's own English messages contain "not found", so this catches a text left untranslated.
        EXPECT_THAT(shown.toStdString(), testing::Not(HasSubstr("found"))) << name;
    }
}

TEST(FileDialog, AsksInSpanishOnceBeforeSavingOverAFile)
{
    const QString folder = ScratchPath(QStringLiteral("guardar"));
    MakeFolder(folder);
    const QString path = folder + QStringLiteral("/informe.pdf");
    ReplaceFile(path, "x");
    // The file stays in place between the rounds, since the dialog just chooses a name. After "No"
    // the dialog stays open and Type cancels it, so Run() answers an empty string; after "Sí" it
    // closes and Run() answers the path.
    for (const char *answer : {"No", "Sí"}) {
        TFileDialog dialog(nullptr, QStringLiteral("Guardar como"), QFileDialog::AcceptSave);
        dialog.setDirectory(folder);
        QString shown;
        bool stayed = false;
        const ExpectDialog typed = Type(
            path,
            [&](QWidget &box) {
                shown = WindowText(box);
                Press(box, QString::fromUtf8(answer));
            },
            stayed);
        const bool no = QByteArray(answer) == "No";
        EXPECT_EQ(dialog.Run(), no ? QString() : path) << answer;
        EXPECT_EQ(stayed, no) << answer;
        EXPECT_THAT(shown.toStdString(), HasSubstr("El archivo informe.pdf ya existe.\n¿Desea reemplazarlo?"))
            << answer;
        EXPECT_FALSE(dialog.testOption(QFileDialog::DontConfirmOverwrite)) << "the dialog asks again next time";
    }
}

TEST(FileDialog, ListsKindsSizesAndMomentsInSpanish)
{
    const QString folder = ScratchPath(QStringLiteral("lista"));
    MakeFolder(folder + QStringLiteral("/nóminas"));
    // 1536 bytes are 1.5 times 1024, which the list must show as "1,50 KiB" with a decimal comma.
    ReplaceFile(folder + QStringLiteral("/datos.bin"), QByteArray(1536, 'x'));
    QFile file(folder + QStringLiteral("/datos.bin"));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // The time is local, as is the one the list shows, so the expected 08:30 holds in any time
    // zone.
    ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2024, 3, 15), QTime(8, 30)), QFileDevice::FileModificationTime));
    file.close();

    // The regional settings that the product's application sets, whatever the system's are.
    const QLocale system;
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Colombia));
    // The default locale belongs to the whole process. The guard restores it even when an
    // assertion leaves the test early.
    const auto restore = qScopeGuard([&] { QLocale::setDefault(system); });
    TFileDialog dialog(nullptr, QStringLiteral("Abrir"), QFileDialog::AcceptOpen);
    dialog.setDirectory(folder);
    dialog.show();
    QAbstractItemModel *list = dialog.proxyModel();
    ASSERT_NE(list, nullptr);
    // Finds a row by its name, as the order of the rows is not fixed here, and gives -1 when it is
    // not listed. The root index is fetched on each call because the model may change while it
    // loads.
    const auto rowOf = [&](const QString &name) -> int {
        const QModelIndex shown = dialog.findChild<QTreeView *>(QStringLiteral("treeView"))->rootIndex();
        for (int row = 0; row < list->rowCount(shown); ++row) {
            if (list->index(row, 0, shown).data().toString() == name)
                return row;
        }
        return -1;
    };
    // Qt's file system model reads a folder in the background, so its rows appear only while
    // events are processed.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return rowOf(QStringLiteral("datos.bin")) >= 0 && rowOf(QStringLiteral("nóminas")) >= 0; }));
    const QModelIndex shown = dialog.findChild<QTreeView *>(QStringLiteral("treeView"))->rootIndex();
    // The columns are name 0, size 1, kind 2 and date 3. A name that is not listed gives row -1,
    // hence an invalid index and an empty text.
    const auto cell = [&](const char *name, int column) {
        return list->index(rowOf(QString::fromUtf8(name)), column, shown).data().toString();
    };
    EXPECT_EQ(cell("nóminas", 2), "Carpeta");
    EXPECT_EQ(cell("datos.bin", 1), "1,50 KiB");
    EXPECT_EQ(cell("datos.bin", 3), "15/03/2024 08:30");
    Screenshot(dialog, QStringLiteral("dialogo-archivos"));
}

} // namespace
} // namespace tavrin
