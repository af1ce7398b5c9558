#pragma once

#include "platform/database/DbConnection.h"

namespace tavrin {

/// The application server's database connection, with the session settings that the framework carries for its
/// users. The framework itself reads none of them, and its transaction calls leave the connection as it is.
class TAVRIN_API SDatabase : public TDbConnection {
    Q_OBJECT
    Q_PROPERTY(QString SProgramName MEMBER programName_)
    Q_PROPERTY(QString SUser MEMBER user_)
    Q_PROPERTY(QString SPassword MEMBER password_ STORED false)
    Q_PROPERTY(bool STransac MEMBER transac_)
    Q_PROPERTY(int SIsolationLevel MEMBER isolationLevel_)

public:
    using TDbConnection::TDbConnection;

    [[nodiscard]] const QString &SProgramName() const { return programName_; }
    void SetSProgramName(const QString &name) { programName_ = name; }
    [[nodiscard]] const QString &SUser() const { return user_; }
    void SetSUser(const QString &user) { user_ = user; }
    [[nodiscard]] const QString &SPassword() const { return password_; }
    void SetSPassword(const QString &password) { password_ = password; }
    [[nodiscard]] bool STransac() const { return transac_; }
    void SetSTransac(bool on) { transac_ = on; }
    [[nodiscard]] int SIsolationLevel() const { return isolationLevel_; }
    void SetSIsolationLevel(int level) { isolationLevel_ = level; }

    // Kept for the callers that make them; transactions are the connection's own.
    void SBeginTransaction() {}
    void SCommit() {}
    void SRollback() {}

private:
    QString programName_;
    QString user_;
    QString password_;
    bool transac_ = false;
    int isolationLevel_ = 0;
};

} // namespace tavrin
