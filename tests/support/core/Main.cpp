/*
 * Starts the test program: it prepares the sandbox and the message filter, creates the application
 * with a fixed font, and runs the tests. The order matters, since Qt reads the environment when
 * the application is created. A listener then gives each test emptied folders, an error handler
 * and a dialog guard.
 */
#include "tests/support/core/Sandbox.h"
#include "tests/support/widgets/WindowTest.h"

#include <QApplication>
#include <QFontDatabase>
#include <gmock/gmock.h>

namespace {

class FreshStart : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo &) override
    {
        tavrin::ResetSandbox();
        tavrin::SetErrorHandler([](const std::exception &error) { ADD_FAILURE() << "Unhandled: " << error.what(); });
        tavrin::StartDialogGuard();
    }
    void OnTestEnd(const testing::TestInfo &) override { tavrin::StopDialogGuard(); }
};

// The offscreen platform warns about every dialog it sizes; that says nothing about the test.
QtMessageHandler standardHandler = nullptr;

void DropPlatformNoise(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.contains(QLatin1String("does not support propagateSizeHints")))
        return;
    // Null until `main` has stored the previous handler; a message arriving before that goes to
    // stderr.
    if (standardHandler)
        standardHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qUtf8Printable(message));
}

} // namespace

int main(int argc, char **argv)
{
    // Also initialises GoogleTest, and takes its flags out of `argv` before Qt sees the arguments.
    testing::InitGoogleMock(&argc, argv);
    tavrin::EnterSandbox();
    standardHandler = qInstallMessageHandler(DropPlatformNoise);
    const QApplication application(argc, argv);
    // Screenshots look the same on every machine: the offscreen platform draws with whatever fontconfig offers first.
    const QString family = QStringLiteral("Liberation Sans");
    if (QFontDatabase::hasFamily(family))
        QApplication::setFont(QFont(family, 9));
    else
        std::fprintf(stderr, "The font %s is missing (fonts-liberation): screenshots use another.\n",
                     qUtf8Printable(family));
    // GoogleTest takes ownership of the listener and deletes it.
    testing::UnitTest::GetInstance()->listeners().Append(new FreshStart);
    return RUN_ALL_TESTS();
}
