/*
 * Rewrites one settings file per case and asks the two update functions what they read from it.
 * Ask gathers both answers and the folder text, so that a case can compare all three at once.
 */
#include "companions/frennick/ProgramUpdates.h"

#include "platform/core/Files.h"
#include "platform/core/Paths.h"
#include "tests/support/core/Sandbox.h"

#include <QFile>
#include <gmock/gmock.h>

namespace tavrin {
namespace {

struct Answer {
    bool update;
    bool hasFolder;
    QString folder;
};

Answer Ask()
{
    const WideText first("KNmCnoav");
    const WideText second("N");
    // Starts with a marker text, so that a case can tell a folder left untouched from one that was
    // written.
    WideText folder("sin cambiar");
    Answer answer;
    answer.update = DBEfectuarActualizacionUsuario(first.Get(), second.Get());
    answer.hasFolder = DBDirectorioActualizacionUsuario(first.Get(), second.Get(), folder.Out());
    answer.folder = folder.Text();
    return answer;
}

TEST(UpdateSettings, ComeFromTheWorkstationsSettingsFile)
{
    // A null content means no file at all. Section, keys and the "S" match in either case, but
    // "Si" does not count as "S". The folder is trimmed and is reported even when Efectuar is "N";
    // an empty Directorio counts as no folder.
    const struct {
        const char *content;
        bool update;
        bool hasFolder;
        const char *folder;
    } cases[] = {
        {nullptr, false, false, "sin cambiar"},
        {"", false, false, "sin cambiar"},
        {"[Actualizacion]\r\nEfectuar=S\r\nDirectorio=/srv/tavrin\r\n", true, true, "/srv/tavrin"},
        {"[actualizacion]\r\nefectuar=s\r\ndirectorio=  /srv/tavrin  \r\n", true, true, "/srv/tavrin"},
        {"[Actualizacion]\r\nEfectuar=N\r\nDirectorio=/srv/tavrin\r\n", false, true, "/srv/tavrin"},
        {"[Actualizacion]\r\nEfectuar=Si\r\n", false, false, "sin cambiar"},
        {"[Actualizacion]\r\nEfectuar=S\r\nDirectorio=\r\n", true, false, "sin cambiar"},
        {"[Otra]\r\nEfectuar=S\r\nDirectorio=/srv/tavrin\r\n", false, false, "sin cambiar"},
    };
    const QString path = LocalPath("C:\\Tavrin\\Version\\Actualizacion.ini");
    MakeFolder(TavrinHome() + "/Tavrin/Version");
    for (const auto &[content, update, hasFolder, folder] : cases) {
        // Removed first, so that the case without content really runs without a file.
        QFile::remove(path);
        if (content)
            ReplaceFile(path, QByteArray(content));
        const Answer answer = Ask();
        EXPECT_EQ(answer.update, update) << (content ? content : "(no file)");
        EXPECT_EQ(answer.hasFolder, hasFolder) << (content ? content : "(no file)");
        EXPECT_EQ(answer.folder, folder) << (content ? content : "(no file)");
    }
}

} // namespace
} // namespace tavrin
