/*
 * Checks the calls that write the machine's and the user's name into a caller's buffer, and the
 * call that opens the help. The buffers carry a margin that must stay unwritten; the help program
 * is replaced by a recorder whose arguments show which page was asked for.
 */
#include "utilities/update/Jendral.h"

#include "platform/core/Files.h"
#include "platform/core/Paths.h"
#include "tests/support/core/Sandbox.h"
#include "tests/support/recorder/ProgramRecorder.h"

#include <QSysInfo>

#include <gmock/gmock.h>

#include <pwd.h>
#include <unistd.h>

namespace tavrin {
namespace {

constexpr char16_t Untouched = u'\x2592';

/// A caller's buffer of `size` characters with a margin behind it, to see what is written where.
struct Buffer {
    // Buffer(16) holds 32 characters, all set to Untouched; those from 16 on are the margin.
    explicit Buffer(qsizetype size) : size(size), characters(size + 16, Untouched) {}

    // Reads up to the first zero, which the call under test must have written, as the buffer
    // starts without one.
    [[nodiscard]] QString Text() const { return QString::fromUtf16(characters.data()); }
    [[nodiscard]] bool MarginUntouched() const
    {
        return std::all_of(characters.begin() + size, characters.end(), [](char16_t c) { return c == Untouched; });
    }

    qsizetype size;
    std::vector<char16_t> characters;
};

TEST(WorkstationNames, FitTheCallersBuffers)
{
    // Room for 15 characters and the closing zero: a host "estacion-nomina-01.lan" is expected as
    // "estacion-nomina".
    Buffer machine(16);
    getnmbmachine(machine.characters.data());
    EXPECT_EQ(machine.Text(), QSysInfo::machineHostName().section('.', 0, 0).left(15));
    EXPECT_TRUE(machine.MarginUntouched());

    Buffer user(21);
    getusermachine(user.characters.data());
    EXPECT_EQ(user.Text(), QString::fromLocal8Bit(getpwuid(geteuid())->pw_name));
    EXPECT_TRUE(user.MarginUntouched());
}

/// A workstation with the help program installed, its start recorded.
class HelpDesk {
public:
    HelpDesk() : program_(ProgramRecorder::At(TavrinHome() + "/tavrin/ggen/bin/Quadrell")) {}

    // Writes the line as it stands below [AYUDAS]; without this call the fresh sandbox has no
    // help.ini.
    void SetServer(const char *line)
    {
        MakeFolder(LocalPath("C:\\Tavrin\\Version"));
        ReplaceFile(LocalPath("C:\\Tavrin\\Version\\help.ini"), QByteArray("[AYUDAS]\r\n") + line + "\r\n");
    }

    QStringList Open(const char16_t *topic)
    {
        ejecutarayuda(topic);
        return program_.Arguments();
    }

private:
    ProgramRecorder program_;
};

TEST(Help, OpensTheTopicsPageUnderItsModulesFolder)
{
    const QString local = TavrinHome() + "/tavrin";
    // Without a server, or with the value ERROR, pages lie in the local Ayuda folder; a named
    // server has them in Ayudas. The key is read in any case, and a Windows path as its value is
    // turned into the local one.
    const struct {
        const char *server;
        const char16_t *topic;
        QString page;
    } cases[] = {
        {nullptr, u"KGNX", local + "/Ayuda/Garh/GN/KGNX.htm"},
        {nullptr, u"KgnEmple", local + "/Ayuda/Garh/GN/KgnEmple.htm"},
        {nullptr, u"KNMX", local + "/Ayuda/Ggen/KNMX.htm"},
        {"ServidorWeb=/srv/ayuda", u"KNmCnoav", "/srv/ayuda/Ayudas/Ggen/KNmCnoav.htm"},
        {"servidorweb=C:\\Tavrin", u"KGNX", local + "/Ayudas/Garh/GN/KGNX.htm"},
        {"ServidorWeb=ERROR", u"KNMX", local + "/Ayuda/Ggen/KNMX.htm"},
    };
    for (const auto &[server, topic, page] : cases) {
        ResetSandbox();
        HelpDesk fresh;
        if (server)
            fresh.SetServer(server);
        EXPECT_EQ(fresh.Open(topic), QStringList{page}) << QString::fromUtf16(topic) << " " << (server ? server : "");
    }
}

TEST(Help, StartsTheHelpProgramAloneWithoutATopic)
{
    // The cast gives the list one element type, as a bare nullptr could not be deduced together
    // with the strings.
    for (const char16_t *topic : {static_cast<const char16_t *>(nullptr), u"", u"   "}) {
        ResetSandbox();
        HelpDesk fresh;
        EXPECT_EQ(fresh.Open(topic), QStringList{});
    }
}

} // namespace
} // namespace tavrin
