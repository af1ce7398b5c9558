/*
 * Hands a message to xdg-email: ComposeArguments turns it into an argument list, and ComposeMail
 * starts the program with that list, waits for it and maps its exit to a ComposeResult. Addresses
 * are checked before anything is started, so a bad one raises an error instead of giving a result.
 */
#include "platform/desktop/MailCompose.h"

#include "platform/core/Text.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace tavrin {

QStringList ComposeArguments(const MailMessage &message)
{
    RequireMailAddresses(message.to);
    RequireMailAddresses(message.cc);
    RequireMailAddresses(message.bcc);
    QStringList arguments{QStringLiteral("--utf8")};
    for (const QString &address : message.cc)
        arguments << QStringLiteral("--cc") << address;
    for (const QString &address : message.bcc)
        arguments << QStringLiteral("--bcc") << address;
    if (!message.subject.isEmpty())
        arguments << QStringLiteral("--subject") << OneLine(message.subject);
    if (!message.body.isEmpty()) {
        arguments << QStringLiteral("--body") << WithLineFeeds(message.body);
    }
    for (const QString &path : message.attachments)
        arguments << QStringLiteral("--attach") << QFileInfo(path).absoluteFilePath();
    // The to addresses come last and without an option name, so one that began with a dash would
    // be read as an option.
    arguments += message.to;
    return arguments;
}

ComposeResult ComposeMail(const MailMessage &message)
{
    const QStringList arguments = ComposeArguments(message);
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (program.isEmpty())
        return ComposeResult::NoMailProgram;
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start();
    if (!process.waitForStarted())
        return ComposeResult::NoMailProgram;
    // The mail program takes the message and returns; the windows keep repainting meanwhile.
    while (!process.waitForFinished(50)) {
        // waitForFinished also returns false for a process that has already ended, which
        // processEvents may have noticed; without this test the loop would then never stop.
        if (process.state() == QProcess::NotRunning)
            break;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    // After a crash the exit code means nothing, so this is asked first.
    if (process.exitStatus() != QProcess::NormalExit)
        return ComposeResult::Failed;
    // xdg-email answers 3 when it finds no mail program of the desktop.
    switch (process.exitCode()) {
    case 0:
        return ComposeResult::Shown;
    case 3:
        return ComposeResult::NoMailProgram;
    default:
        return ComposeResult::Failed;
    }
}

} // namespace tavrin
