/*
 * Puts a copy of the recorder program where some outside program is expected, and reads back from
 * the log beside it how it was started. Log and delay file take their names from the copy's path,
 * so recorders at different paths stay apart. The runs happen in other processes, so waiting means
 * polling the log.
 */
#include "tests/support/recorder/ProgramRecorder.h"

#include "tests/support/core/Sandbox.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QThread>

#include <gtest/gtest.h>

namespace tavrin {

ProgramRecorder::ProgramRecorder(const QString &name) : ProgramRecorder(AtPath{}, ScratchPath("recorders/" + name))
{
    oldPath_ = qgetenv("PATH");
    // This changes the whole test process, and the destructor puts back the value saved here, so
    // nested recorders must end in reverse order.
    qputenv("PATH", QFile::encodeName(QFileInfo(path_).absolutePath()) + ':' + oldPath_);
    onPath_ = true;
}

ProgramRecorder::ProgramRecorder(AtPath, QString path) : path_(std::move(path))
{
    QDir().mkpath(QFileInfo(path_).absolutePath());
    // QFile::copy does not overwrite, and an old log would count as runs of this recorder.
    QFile::remove(path_);
    QFile::remove(path_ + ".log");
    if (!QFile::copy(BuiltPath("tavrin-recorder"), path_))
        ADD_FAILURE() << "No recorder could be put at " << path_.toStdString();
    QFile(path_).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

ProgramRecorder ProgramRecorder::At(const QString &path)
{
    return ProgramRecorder(AtPath{}, path);
}

// Clearing the flag in the source leaves one object to restore the PATH.
ProgramRecorder::ProgramRecorder(ProgramRecorder &&other) noexcept
    : path_(std::move(other.path_)), oldPath_(std::move(other.oldPath_)), onPath_(std::exchange(other.onPath_, false))
{}

ProgramRecorder::~ProgramRecorder()
{
    if (onPath_)
        qputenv("PATH", oldPath_);
}

void ProgramRecorder::Delay(int milliseconds) const
{
    // Opening truncates, so a later call replaces the delay. A run logs before it waits, so it
    // shows in `Runs` while still delayed.
    QFile delay(path_ + ".delay");
    if (delay.open(QIODevice::WriteOnly))
        delay.write(QByteArray::number(milliseconds));
}

QList<QStringList> ProgramRecorder::Runs() const
{
    QList<QStringList> runs;
    QFile log(path_ + ".log");
    if (!log.open(QIODevice::ReadOnly))
        return runs;
    for (const QByteArray &line : log.readAll().split('\n')) {
        // Each line ends in a newline, so the split leaves an empty last piece. A run without
        // arguments is "[]" and still counts.
        if (line.isEmpty())
            continue;
        QStringList arguments;
        for (const auto &argument : QJsonDocument::fromJson(line).array())
            arguments.append(argument.toString());
        runs.append(arguments);
    }
    return runs;
}

bool ProgramRecorder::WaitForRuns(qsizetype count, int milliseconds) const
{
    const QDeadlineTimer deadline(milliseconds);
    // The log is read before the deadline is checked, so runs already there are found even with 0
    // milliseconds.
    while (Runs().size() < count) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
    return true;
}

QStringList ProgramRecorder::Arguments(int milliseconds) const
{
    if (!WaitForRuns(1, milliseconds)) {
        ADD_FAILURE() << QFileInfo(path_).fileName().toStdString() << " was never started";
        return {};
    }
    return Runs().first();
}

} // namespace tavrin
