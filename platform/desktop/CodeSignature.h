#pragma once

#include "platform/core/Export.h"

#include <QByteArray>
#include <QString>

namespace tavrin {

// A signed file carries its signature at its end: the signed bytes, the signature (SHA-256 with the signer's key),
// the signature's length as four bytes little-endian, and the eight bytes of `SignatureMark`. A library or a program
// stays loadable with it.

inline constexpr char SignatureMark[] = "TAVRSIG1";

/// The content with its signature block; raises a file error when the key cannot be read or used.
[[nodiscard]] TAVRIN_API QByteArray SignContent(const QByteArray &content, const QByteArray &privateKeyPem);

/// Whether the file ends in a signature that the key of `certificate` (PEM or DER) made over everything before it.
/// A file without one, a damaged one and an unreadable certificate all answer false. The file is read in blocks.
[[nodiscard]] TAVRIN_API bool VerifySignedFile(const QString &path, const QByteArray &certificate);

/// Whether `certificate` (PEM or DER) is one of the certificates of `trusted` (PEM, one or more) or was issued by
/// one of them, within its dates; anything unreadable answers false.
[[nodiscard]] TAVRIN_API bool CertificateTrusted(const QByteArray &certificate, const QByteArray &trusted);

} // namespace tavrin
