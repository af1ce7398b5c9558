#include "platform/core/Library.h"
#include "platform/core/WideString.h"
#include "tests/support/core/Sandbox.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <gmock/gmock.h>

#include <csignal>

namespace tavrin {
namespace {

/// The launch library as a program of the user's loads it, by name.
class LaunchLibrary {
public:
    LaunchLibrary()
    {
        library_.Load(QStringLiteral("Ostravel.dll"));
        get_ = library_.Resolve<void(TavrinWideString *)>("GetParams");
        set_ = library_.Resolve<void(TavrinWideString)>("SetParams");
    }

    [[nodiscard]] bool Offered() const { return get_ && set_; }

    [[nodiscard]] QString Get() const
    {
        if (!Offered()) {
            ADD_FAILURE() << "Ostravel did not load";
            return "(no library)";
        }
        // What the caller hands in is given up, and replaced.
        WideText text(QStringLiteral("sin leer"));
        get_(text.Out());
        return text.Text();
    }

    void Set(const QString &value) const
    {
        if (!Offered())
            return;
        set_(WideText(value).Get());
    }

private:
    SharedLibrary library_;
    void (*get_)(TavrinWideString *) = nullptr;
    void (*set_)(TavrinWideString) = nullptr;
};

/// Another program of the user's that loads the library.
QString RunPeer(const QStringList &arguments, int exitCode = 0)
{
    QProcess peer;
    peer.start(BuiltPath("launch-peer"), arguments);
    EXPECT_TRUE(peer.waitForFinished(10000));
    EXPECT_EQ(peer.exitCode(), exitCode) << peer.readAllStandardError().toStdString();
    return QString::fromUtf8(peer.readAllStandardOutput());
}

/// A peer that keeps the library loaded until it is released, or killed.
class HoldingPeer {
public:
    explicit HoldingPeer(const QStringList &before)
    {
        peer_.start(BuiltPath("launch-peer"), before + QStringList{"hold"});
        EXPECT_TRUE(peer_.waitForReadyRead(10000) && peer_.readLine() == "listo\n") << "the peer did not start";
    }
    ~HoldingPeer() { Release(); }
    Q_DISABLE_COPY_MOVE(HoldingPeer)

    void Release()
    {
        if (peer_.state() == QProcess::NotRunning)
            return;
        peer_.closeWriteChannel();
        EXPECT_TRUE(peer_.waitForFinished(10000));
    }
    void Kill()
    {
        ::kill(pid_t(peer_.processId()), SIGKILL);
        peer_.waitForFinished(10000);
    }

private:
    QProcess peer_;
};

QString BlockFile()
{
    return QDir(qEnvironmentVariable("XDG_RUNTIME_DIR")).filePath("Ostravel");
}

TEST(LaunchText, PassesBetweenTwoProgramsOfTheUser)
{
    const LaunchLibrary library;
    EXPECT_EQ(library.Get(), "");
    library.Set(QStringLiteral("Empresa 1 — nómina quincenal"));
    EXPECT_EQ(RunPeer({"get"}), "Empresa 1 — nómina quincenal");

    RunPeer({"set", "respuesta del otro programa"});
    EXPECT_EQ(library.Get(), "respuesta del otro programa");

    // This is how a reader consumes the text.
    RunPeer({"set", ""});
    EXPECT_EQ(library.Get(), "");
    EXPECT_EQ(QFileInfo(BlockFile()).permissions() & 0x0077, 0) << "only its owner may read the block";
}

TEST(LaunchText, LivesWhileSomeProgramHoldsTheLibrary)
{
    {
        HoldingPeer menu({"set", "texto del menú"});
        {
            // A later load finds the text that the first one left.
            const LaunchLibrary screen;
            EXPECT_EQ(screen.Get(), "texto del menú");
        }
        EXPECT_EQ(RunPeer({"get"}), "texto del menú");
    }
    // Everyone has unloaded it: the text is gone.
    EXPECT_EQ(QFileInfo(BlockFile()).size(), 0);
    const LaunchLibrary later;
    EXPECT_EQ(later.Get(), "");
}

TEST(LaunchText, StartsEmptyAfterAHolderDiedWithoutUnloading)
{
    HoldingPeer crashed({"set", "texto huérfano"});
    crashed.Kill();
    const LaunchLibrary library;
    EXPECT_EQ(library.Get(), "");
}

TEST(LaunchText, KeepsAtMost2047CharactersAndEndsAtANul)
{
    const QString full(2047, u'a');
    const struct {
        QString stored;
        QString read;
    } cases[] = {
        {full, full},
        {full + u'b', full},
        {QString(5000, u'c'), QString(2047, u'c')},
        {QStringLiteral("antes") + QChar(0) + QStringLiteral("después"), "antes"},
        {"", ""},
    };
    const LaunchLibrary library;
    for (const auto &[stored, read] : cases) {
        library.Set(stored);
        EXPECT_EQ(library.Get(), read) << stored.left(20) << "… of " << stored.size();
        EXPECT_EQ(QFileInfo(BlockFile()).size(), 4096) << "nothing is written beyond the block";
    }
    // What a longer text leaves is seen whole by another program too.
    library.Set(QString(3000, u'd'));
    EXPECT_EQ(RunPeer({"get"}), QString(2047, u'd'));
}

TEST(LaunchText, LibraryRefusesWithoutItsBlock)
{
    // Something that is no file of the user's stands where the block belongs.
    ASSERT_TRUE(QDir().mkpath(BlockFile()));
    const LaunchLibrary library;
    EXPECT_FALSE(library.Offered());
    RunPeer({"set", "perdido"}, 3);
    QDir(BlockFile()).removeRecursively();
}

} // namespace
} // namespace tavrin
