#pragma once

#include <QString>

namespace tavrin {

/// The two copies of a program file that an update compares, as the user reads them in the messages.
struct UpdateFiles {
    QString server;
    QString local;
};

/// Joins the program's folder below the installation root "C:\TAVRIN\" to the server's update folder and to the
/// local root. A program outside the root keeps its whole folder, drive letter included, below both.
[[nodiscard]] UpdateFiles FilesOfUpdate(const QString &programPath, const QString &serverFolder);

/// The user's text of a failure code of a copy.
[[nodiscard]] QString CopyErrorText(int code);

/// Copies `from` over `to`, keeping its modification time and permissions: written beside `to` and renamed, so
/// that a failure leaves the earlier file whole. Refuses while another process has `to` in use. Answers 0, or the
/// failure code for `CopyErrorText`.
[[nodiscard]] int CopyWholeFile(const QString &from, const QString &to);

/// The whole update of one program file; messages go to the user and nothing is raised but a version reader's error.
void UpdateProgramFile(const QString &first, const QString &second, const QString &programPath);

} // namespace tavrin
