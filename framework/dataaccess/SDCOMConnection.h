#pragma once

#include "platform/remoting/ServerConnection.h"

#include <QUuid>

namespace tavrin {

/// The screen's connection to the application server. It reports a failed connection with the names of the computer
/// and of the server, and keeps the identity of the locally registered class that the start-up of a screen may use
/// in place of the remote one.
class TAVRIN_API SDCOMConnection : public TServerConnection {
    Q_OBJECT
    Q_PROPERTY(QString ServerGUIDNet READ ServerGUIDNet WRITE SetServerGUIDNet)
    Q_PROPERTY(QString ServerNameNet READ ServerNameNet WRITE SetServerNameNet)
    Q_PROPERTY(QString PublicKeyToken READ PublicKeyToken WRITE SetPublicKeyToken)

public:
    using TServerConnection::TServerConnection;

    /// Empty while the first three groups of the identifier are zero.
    [[nodiscard]] QString ServerGUIDNet() const;
    /// Disconnects first, unless a stored form is loading. An empty text clears the identifier; any other is read as
    /// "{...}" (a conversion error changes nothing), and the program identifier registered for it, if any, replaces
    /// `ServerNameNet`.
    void SetServerGUIDNet(const QString &guid);
    [[nodiscard]] const QString &ServerNameNet() const { return serverNameNet_; }
    /// A new name disconnects, unless a stored form is loading, and takes the identifier registered for it, or none.
    void SetServerNameNet(const QString &name);
    [[nodiscard]] const QString &PublicKeyToken() const { return publicKeyToken_; }
    void SetPublicKeyToken(const QString &token) { publicKeyToken_ = token; }

    /// A failure of ours comes back with the names of the computer and the server; other exceptions pass unchanged.
    void SetConnected(bool connected) override;

private:
    QUuid serverGuidNet_;
    QString serverNameNet_;
    QString publicKeyToken_;
};

} // namespace tavrin
