#pragma once

#include "platform/core/Export.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace tavrin {

/// An INI file, read when the profile is made. Section and key names are found without regard to case, values are
/// in the Windows code page, and lines starting with ";" are comments. Writing changes or adds one line and keeps
/// the order and the bytes of every other line. A missing file reads as empty.
class TAVRIN_API Profile {
public:
    using Entries = QList<QPair<QString, QString>>;

    /// `path` is a local path. Raises a file error for a file that exists but cannot be read or is too large.
    explicit Profile(QString path);

    [[nodiscard]] const QString &Path() const { return path_; }

    /// The value without the blanks around it, and without the quotes around it when it has them.
    [[nodiscard]] QString ReadString(QStringView section, QStringView key, const QString &byDefault = {}) const;
    /// A value that is no whole number, in decimal or as "0x" or "$" hexadecimal, gives the default.
    [[nodiscard]] int ReadInteger(QStringView section, QStringView key, int byDefault) const;
    /// The keys of the section in file order, each with its value.
    [[nodiscard]] Entries ReadSection(QStringView section) const;
    [[nodiscard]] bool SectionExists(QStringView section) const;
    [[nodiscard]] bool ValueExists(QStringView section, QStringView key) const;

    /// Writes the file again at once, beside and then renamed. Raises a file error when it cannot, or when a name or
    /// the value would break the line into others.
    void WriteString(const QString &section, const QString &key, const QString &value);

private:
    struct Line {
        QByteArray bytes;
        enum class Kind { Other, Section, Entry } kind = Kind::Other;
        QString name;
        QString value;
    };

    void Parse(const QByteArray &content);
    [[nodiscard]] qsizetype FindSection(QStringView section) const;
    [[nodiscard]] qsizetype FindKey(QStringView section, QStringView key) const;

    QString path_;
    QList<Line> lines_;
    QByteArray lineBreak_ = "\r\n";
    bool endsWithBreak_ = true;
};

} // namespace tavrin
