#pragma once

#include "platform/core/Export.h"

#include <QList>
#include <QString>

#include <optional>

namespace tavrin {

/// What the about box and the program updater read of a library or a program file.
struct VersionInfo {
    /// "1.2.3.4".
    QString fileVersion;
    QString productName;
    QString description;
    QString company;
    QString copyright;

    /// The numbers of the file version, such as {1, 2, 3, 4}; a part that is no number counts as 0.
    [[nodiscard]] TAVRIN_API QList<int> Numbers() const;
};

/// Reads the version fields that a file embeds with TAVRIN_VERSION_INFO, without loading it. Answers nothing for a
/// file that has none, that cannot be read or that is damaged. It reads 64-bit little-endian ELF files.
[[nodiscard]] TAVRIN_API std::optional<VersionInfo> ReadVersionInfo(const QString &path);

} // namespace tavrin

/// The name of the section that holds the fields.
#define TAVRIN_VERSION_SECTION ".tavrin_version"

/// Embeds the version fields of a library or a program into its file. Use it once per file, in any one source file,
/// outside any namespace, with string literals.
#define TAVRIN_VERSION_INFO(fileVersion, productName, description, company, copyright)                                 \
    [[gnu::used, gnu::section(TAVRIN_VERSION_SECTION)]] static const char tavrinVersionInfo[] =                        \
        "TAVRIN-VERSION-1\0FileVersion=" fileVersion "\0ProductName=" productName "\0FileDescription=" description     \
        "\0CompanyName=" company "\0LegalCopyright=" copyright "\0"
