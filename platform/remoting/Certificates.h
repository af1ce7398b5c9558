#pragma once

#include "platform/core/Export.h"

#include <QSslCertificate>
#include <QSslKey>

namespace tavrin {

struct ServerIdentity {
    QSslCertificate certificate;
    QSslKey key;
};

/// Reads the server's certificate and key in PEM. When neither file exists, makes a self-signed pair first, for
/// "localhost", the loopback addresses and this computer's name; the key file is readable by its owner only.
/// Raises a resource error when one file exists without the other, or either cannot be read or written.
[[nodiscard]] TAVRIN_API ServerIdentity LoadOrMakeIdentity(const QString &certificatePath, const QString &keyPath);

/// The certificate in a PEM file; raises a resource error when there is none.
[[nodiscard]] TAVRIN_API QSslCertificate ReadCertificate(const QString &path);

} // namespace tavrin
