#pragma once

#include "platform/core/Export.h"

#include <QString>
#include <QStringList>

namespace tavrin {

/// A store of keys and values in the manner of the Windows registry, kept under the product folder, one file a root,
/// readable by its owner only. Every call reads the file; every change rewrites it whole under an advisory lock, so
/// that two processes never lose each other's writes.
///
/// Keys are paths such as "\SOFTWARE\TAVRIN\KNmCnoav": one that starts with "\" starts at the root, any other at the
/// current key. Key and value names are found without regard to case and keep the case in which they were first
/// written. A value is a text or a 32-bit integer; the value named "" is the key's default value.
class TAVRIN_API Registry {
public:
    enum class Root { CurrentUser, LocalMachine };

    explicit Registry(Root root = Root::CurrentUser);

    /// Makes the key current. Without `create`, answers false and changes nothing when it is missing.
    bool OpenKey(const QString &key, bool create);
    /// Creates the key and those above it. Answers false when it was there already.
    bool CreateKey(const QString &key);
    void CloseKey() { current_.clear(); }
    /// The current key, as a path from the root without the first "\".
    [[nodiscard]] const QString &CurrentPath() const { return current_; }

    [[nodiscard]] bool KeyExists(const QString &key) const;
    /// Removes the key with everything below it. Answers whether there was one.
    bool DeleteKey(const QString &key);
    /// The keys right below the current key, and the names of its values, in the order in which they were created.
    [[nodiscard]] QStringList SubKeyNames() const;
    [[nodiscard]] QStringList ValueNames() const;

    // The values of the current key.
    [[nodiscard]] bool ValueExists(const QString &name) const;
    /// "" when there is no such value; raises a resource error when it is an integer.
    [[nodiscard]] QString ReadString(const QString &name) const;
    /// Raises a resource error when there is no such value or it is a text.
    [[nodiscard]] int ReadInteger(const QString &name) const;
    /// Raise a file error when the store cannot be written or would grow beyond its bound.
    void WriteString(const QString &name, const QString &value);
    void WriteInteger(const QString &name, int value);
    /// Answers whether there was such a value.
    bool DeleteValue(const QString &name);

    /// The file that holds this root.
    [[nodiscard]] QString FilePath() const;

private:
    [[nodiscard]] QString Resolve(const QString &key) const;

    Root root_;
    QString current_;
};

} // namespace tavrin
