#pragma once

#include "platform/core/Export.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace tavrin {

/// The saved queries of one screen: files "<name>.kqb" in the folder "c:\Tavrin\Consultas\<class of the screen>\",
/// in the INI format that the screens' filter menus read too. Section [SQL] maps each field, as the criteria grid
/// names it, to its expression; section [ORDER] holds the sort entries under the keys "0", "1", ...
class TAVRIN_API SavedQueries {
public:
    using Expressions = QList<QPair<QString, QString>>;

    static constexpr int maxQueries = 255;
    static constexpr int maxExpressions = 254;
    static constexpr int maxSortEntries = 255;

    struct Query {
        Expressions expressions;
        QStringList sortEntries;

        /// The expression saved for that field, found without regard to case; empty when there is none.
        [[nodiscard]] QString Expression(const QString &field) const;
    };

    /// `screenClass` is the class name of the form that owns the dialog. Raises a file error for a name that is not
    /// a plain folder name.
    explicit SavedQueries(const QString &screenClass);

    /// The local folder; it may not exist.
    [[nodiscard]] const QString &Folder() const { return folder_; }
    [[nodiscard]] QString FilePath(const QString &name) const;

    /// The names of the saved queries, without ".kqb", in alphabetical order; at most `maxQueries`.
    [[nodiscard]] QStringList List() const;
    /// Raises a file error naming the file when it is too large or damaged. A missing file reads as empty.
    [[nodiscard]] Query Load(const QString &name) const;
    /// Writes the expressions and the sort entries, creating the folder; keys of an existing file that are not
    /// written again stay as they were.
    void Save(const QString &name, const Expressions &expressions, const QStringList &sortEntries);
    /// Answers whether the file was deleted.
    bool Remove(const QString &name);
    /// Gives the query the new name, trimmed. Raises a file error when the name is not allowed, a query of that name
    /// exists or the file cannot be renamed; the file then keeps its name.
    void Rename(const QString &name, const QString &newName);

    /// "SQL" and the counter in three digits, or the first such name after it that no file has.
    [[nodiscard]] QString FreeName(int counter) const;

    /// Refuses, with a file error, a name that is empty or could leave the folder: separators, "..", a drive.
    static void CheckName(const QString &name);

private:
    QString folder_;
};

} // namespace tavrin
