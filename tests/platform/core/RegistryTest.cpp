/*
 * Checks the Registry store, mostly by writing through one object and reading through another, so
 * that values must travel through the file on disk. A key has to be opened before its values are
 * used; paths and names match in any case but keep the spelling they were created with. The last
 * tests look at the file itself: its permissions, what concurrent writers leave in it, and how
 * damaged content is refused.
 */
#include "platform/core/Registry.h"

#include "platform/core/Errors.h"
#include "platform/core/Files.h"
#include "platform/core/Paths.h"
#include "tests/support/core/Sandbox.h"

#include <QFileInfo>
#include <gmock/gmock.h>

#include <sys/stat.h>

#include <thread>

namespace tavrin {
namespace {

TEST(Registry, KeepsKeysAndValuesAcrossInstances)
{
    Registry writer;
    // The second argument tells whether a missing key is created. With false it is only reported,
    // so this also checks that the key does not exist yet.
    EXPECT_FALSE(writer.OpenKey("\\SOFTWARE\\TAVRIN\\KNmCnoav", false));
    ASSERT_TRUE(writer.OpenKey("\\SOFTWARE\\TAVRIN\\KNmCnoav", true));
    // The store separates fields with tabs and entries with line breaks, so a value holding both,
    // and a backslash, survives only if it is escaped on writing and restored on reading.
    writer.WriteString("CusVerK", "texto\tcon\nsaltos\\ y ñ");
    writer.WriteInteger("HANDLE", -42);
    // The empty name is a value of its own and is listed by ValueNames() like the others.
    writer.WriteString("", "por omisión");

    Registry reader;
    ASSERT_TRUE(reader.OpenKey("\\software\\tavrin\\KNMCNOAV", false));
    EXPECT_EQ(reader.CurrentPath(), "SOFTWARE\\TAVRIN\\KNmCnoav");
    EXPECT_EQ(reader.ReadString("cusverk"), "texto\tcon\nsaltos\\ y ñ");
    EXPECT_EQ(reader.ReadInteger("handle"), -42);
    EXPECT_EQ(reader.ReadString(""), "por omisión");
    // A missing text reads as empty, but a missing integer throws, as the last check on this
    // reader shows.
    EXPECT_EQ(reader.ReadString("falta"), "");
    EXPECT_EQ(reader.ValueNames(), QStringList({"CusVerK", "HANDLE", ""}));
    EXPECT_EQ(ErrorOf<ResourceError>([&] { return reader.ReadInteger("CusVerK"); }),
              "Tipo de dato no válido para 'CusVerK'");
    // Types are not converted in either direction: the stored integer is not handed out as text.
    EXPECT_NE(ErrorOf<ResourceError>([&] { return reader.ReadString("HANDLE"); }), "(no error)");
    EXPECT_NE(ErrorOf<ResourceError>([&] { return reader.ReadInteger("falta"); }), "(no error)");

    // Each root holds its own tree, so what was written under the default root is not seen here.
    Registry machine(Registry::Root::LocalMachine);
    EXPECT_FALSE(machine.KeyExists("\\SOFTWARE\\TAVRIN"));
}

TEST(Registry, OpensKeysBelowTheCurrentOneAndListsThem)
{
    Registry registry;
    // Creates the missing parents as well; the result is true only when the key is new.
    EXPECT_TRUE(registry.CreateKey("\\Software\\Tavrin\\Programas\\NMLIQ"));
    EXPECT_FALSE(registry.CreateKey("\\SOFTWARE\\tavrin"));
    ASSERT_TRUE(registry.OpenKey("\\Software\\Tavrin", false));
    // Without a leading backslash the path starts at the current key, here Software\Tavrin.
    EXPECT_TRUE(registry.OpenKey("Programas\\GNEMP", true));
    EXPECT_EQ(registry.CurrentPath(), "Software\\Tavrin\\Programas\\GNEMP");
    registry.WriteString("ADMON", "1");
    ASSERT_TRUE(registry.OpenKey("\\SOFTWARE\\TAVRIN\\PROGRAMAS", false));
    // Subkeys are listed in the order of creation, not by name.
    EXPECT_EQ(registry.SubKeyNames(), QStringList({"NMLIQ", "GNEMP"}));
    EXPECT_TRUE(registry.DeleteValue("falta") == false);

    EXPECT_TRUE(registry.DeleteKey("gnemp"));
    EXPECT_FALSE(registry.KeyExists("\\Software\\Tavrin\\Programas\\GNEMP"));
    // Deleting a key takes its subkeys along but leaves its parent.
    EXPECT_TRUE(registry.DeleteKey("\\software\\TAVRIN"));
    EXPECT_FALSE(registry.KeyExists("\\Software\\Tavrin\\Programas\\NMLIQ"));
    EXPECT_TRUE(registry.KeyExists("\\Software"));
    // The current key, Programas, went with its parent, so no key is open any more.
    EXPECT_EQ(registry.CurrentPath(), "");
}

TEST(Registry, IsReadableByItsOwnerOnly)
{
    Registry registry;
    registry.OpenKey("\\Software", true);
    registry.WriteInteger("x", 1);
    auto mode = [](const QString &path) {
        struct stat status {};
        EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0) << path;
        // The mask drops the file type bits and leaves the permissions.
        return status.st_mode & 0777;
    };
    EXPECT_EQ(mode(registry.FilePath()), 0600u);
    EXPECT_EQ(mode(TavrinHome() + "/registry"), 0700u);
}

TEST(Registry, LosesNoWriteOfConcurrentWriters)
{
    // Every thread uses its own names, so 4 * 40 = 160 values must remain. A writer that saved
    // over another's update would leave fewer.
    constexpr int writers = 4;
    constexpr int writes = 40;
    std::vector<std::thread> threads;
    threads.reserve(writers);
    for (int w = 0; w < writers; ++w) {
        threads.emplace_back([w] {
            Registry registry; // Each has its own descriptors, as another process would.
            registry.OpenKey("\\Software\\Carrera", true);
            for (int i = 0; i < writes; ++i)
                registry.WriteInteger(QStringLiteral("w%1_%2").arg(w).arg(i), i);
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    Registry registry;
    ASSERT_TRUE(registry.OpenKey("\\Software\\Carrera", false));
    EXPECT_EQ(registry.ValueNames().size(), writers * writes);
}

TEST(Registry, RefusesADamagedStore)
{
    Registry registry;
    registry.OpenKey("\\Software", true);
    // The third line declares an integer whose text is no number. The file is replaced after the
    // key was opened, so the next call has to read it again to notice.
    ReplaceFile(registry.FilePath(), QByteArray("TAVRIN REGISTRY 1\nK\tSoftware\nI\tx\tuno\n"));
    EXPECT_THAT(ErrorOf<FileError>([&] { return registry.ReadInteger("x"); }).toStdString(),
                testing::HasSubstr("dañado"));
    // A write must fail too, rather than replace the damaged file with a new one.
    EXPECT_NE(ErrorOf<FileError>([&] { registry.WriteInteger("y", 1); }), "(no error)");
}

} // namespace
} // namespace tavrin
