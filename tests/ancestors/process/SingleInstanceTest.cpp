#include "components/instance/PBJustOne.h"
#include "platform/desktop/TaskWindow.h"
#include "tests/support/core/Sandbox.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace tavrin {
namespace {

const QString Title = QStringLiteral("Aplazamiento de Vacaciones");

/// How many application windows of the user carry the screen's title.
int Copies()
{
    int count = 0;
    for (const qint64 handle : TaskWindows(QStringLiteral("TApplication"))) {
        if (TaskWindowTitle(handle) == Title)
            ++count;
    }
    return count;
}

/// Waits, processing events, until `done` holds or a generous deadline passes; answers whether it held.
template <typename Condition>
bool Eventually(Condition done)
{
    QDeadlineTimer deadline(30'000);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(20);
    }
    return true;
}

/// One copy of the vacation postponement screen, started as a person would, without a server to reach.
std::unique_ptr<QProcess> StartCopy()
{
    auto copy = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    copy->setProcessEnvironment(environment);
    copy->start(BuiltPath(QStringLiteral("KNmAplVa")), {});
    EXPECT_TRUE(copy->waitForStarted(10'000));
    return copy;
}

void Stop(QProcess &copy)
{
    copy.kill();
    copy.waitForFinished(10'000);
}

TEST(SingleInstance, TheThirdCopyEndsAndACrashedCopyDoesNotCount)
{
    ASSERT_EQ(Copies(), 0) << "another copy of the screen is running";
    const auto first = StartCopy();
    ASSERT_TRUE(Eventually([] { return Copies() == 1; }));
    const auto second = StartCopy();
    ASSERT_TRUE(Eventually([] { return Copies() == 2; }));

    const auto third = StartCopy();
    ASSERT_TRUE(third->waitForFinished(30'000));
    EXPECT_EQ(third->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(third->exitCode(), 0) << third->readAllStandardError().toStdString();
    EXPECT_EQ(Copies(), 2);

    // A copy that crashed leaves its window behind, but nobody answers there.
    second->kill();
    ASSERT_TRUE(second->waitForFinished(10'000));
    const auto replacement = StartCopy();
    ASSERT_TRUE(Eventually([] { return Copies() == 2; }));
    EXPECT_EQ(replacement->state(), QProcess::Running);

    const auto another = StartCopy();
    ASSERT_TRUE(another->waitForFinished(30'000));
    EXPECT_EQ(another->exitCode(), 0);

    Stop(*first);
    Stop(*replacement);
}

TEST(SingleInstance, TheCopyTooManyBringsTheOldestCopyForwardRestored)
{
    ASSERT_EQ(Copies(), 0) << "another copy of the screen is running";
    // This process is the copy that has run the longest: its window is minimised.
    ApplicationWindow().SetTitle(Title);
    QWidget window;
    window.setWindowTitle(Title);
    window.showMinimized();
    ASSERT_TRUE(window.isMinimized());
    ASSERT_EQ(Copies(), 1);

    const auto second = StartCopy();
    ASSERT_TRUE(Eventually([] { return Copies() == 2; }));
    const auto third = StartCopy();
    EXPECT_TRUE(Eventually([&] { return third->state() == QProcess::NotRunning; }));
    EXPECT_EQ(third->exitCode(), 0);
    EXPECT_TRUE(Eventually([&] { return !window.isMinimized(); }));
    EXPECT_TRUE(window.isVisible());
    Stop(*second);
}

TEST(SingleInstance, AProgramWithAnotherTitleNeverCounts)
{
    ApplicationWindow().SetTitle(QStringLiteral("Otra pantalla"));
    const auto first = StartCopy();
    const auto second = StartCopy();
    ASSERT_TRUE(Eventually([] { return Copies() == 2; }));
    // Two copies of the screen and this program: this program may run.
    EXPECT_EQ(TPBJustOne::OtherCopy(), 0);
    Stop(*first);
    Stop(*second);
}

} // namespace
} // namespace tavrin
