#include "platform/database/DbConnection.h"

#include "platform/core/Errors.h"
#include "platform/core/Text.h"
#include "platform/database/DbSession.h"

#include <QUrl>

namespace tavrin {

const ColumnInfo *TableInfo::Find(QStringView column) const
{
    for (const ColumnInfo &info : columns) {
        if (SameText(info.name, column))
            return &info;
    }
    return nullptr;
}

QStringList TableInfo::KeyFields() const
{
    QStringList names;
    for (const ColumnInfo &info : columns) {
        if (info.key)
            names.append(info.name);
    }
    return names;
}

TDbConnection::TDbConnection(QObject *parent) : QObject(parent) {}

TDbConnection::~TDbConnection()
{
    try {
        Disconnect();
    } catch (const std::exception &) { // a destructor has nobody to tell
    }
}

QString TDbConnection::DriverName() const
{
    if (attached_ && session_) {
        switch (session_->Driver()) {
        case DbDriver::SQLite:
            return "SQLITE";
        case DbDriver::PostgreSQL:
            return "PG";
        case DbDriver::MSSQL:
            return "MSSQL";
        case DbDriver::Oracle:
            return "ORA";
        }
    }
    return driverName_;
}

void TDbConnection::SetDriverName(const QString &name)
{
    if (Connected())
        throw DatabaseError(QStringLiteral("No se puede cambiar el controlador de una conexión abierta"));
    driverName_ = name;
}

DbDriver TDbConnection::Driver() const
{
    if (attached_ && session_)
        return session_->Driver();
    const QString name = UpperAscii(driverName_.trimmed());
    if (name == "SQLITE")
        return DbDriver::SQLite;
    if (name == "PG")
        return DbDriver::PostgreSQL;
    if (name == "MSSQL")
        return DbDriver::MSSQL;
    if (name == "ORA")
        return DbDriver::Oracle;
    throw DatabaseError(QStringLiteral("Controlador de base de datos desconocido: %1").arg(driverName_));
}

QString TDbConnection::Param(const QString &name) const
{
    return params_.value(UpperAscii(name));
}

void TDbConnection::SetParam(const QString &name, const QString &value)
{
    params_.insert(UpperAscii(name), value);
}

void TDbConnection::SetUrl(const QString &url)
{
    const QUrl parsed(url);
    if (!parsed.isValid() || (parsed.scheme() != "postgresql" && parsed.scheme() != "postgres"))
        throw DatabaseError(QStringLiteral("La dirección de la base de datos no es válida"));
    SetDriverName("PG");
    SetParam("Server", parsed.host());
    SetParam("Port", parsed.port() > 0 ? QString::number(parsed.port()) : QString());
    SetParam("User_Name", parsed.userName());
    if (!parsed.password().isEmpty())
        SetParam("Password", parsed.password());
    SetParam("Database", parsed.path().mid(1));
}

bool TDbConnection::Connected() const
{
    return session_ && session_->IsOpen();
}

void TDbConnection::SetConnected(bool connected)
{
    if (connected == Connected())
        return;
    if (connected)
        Connect();
    else
        Disconnect();
}

void TDbConnection::Connect()
{
    if (attached_)
        throw DatabaseError(QStringLiteral("La sesión a la que se unió esta conexión ya se cerró"));
    session_ = DbSession::Open(Driver(), params_);
}

void TDbConnection::Disconnect()
{
    if (session_ && !attached_)
        session_->Close();
    session_.reset();
    attached_ = false;
}

void TDbConnection::AttachTo(TDbConnection &other)
{
    SetSharedCliHandle(other.SharedCliHandle());
}

void *TDbConnection::SharedCliHandle() const
{
    return Connected() ? session_.get() : nullptr;
}

void TDbConnection::SetSharedCliHandle(void *handle)
{
    Disconnect();
    if (!handle)
        return;
    auto *session = static_cast<DbSession *>(handle);
    if (!session->IsOpen())
        throw DatabaseError(QStringLiteral("La sesión indicada no está abierta"));
    session_ = session->shared_from_this();
    attached_ = true;
}

void TDbConnection::StartTransaction()
{
    Session().Begin();
}

void TDbConnection::Commit()
{
    Session().Commit();
}

void TDbConnection::Rollback()
{
    Session().Rollback();
}

bool TDbConnection::InTransaction() const
{
    return Connected() && session_->InTransaction();
}

const TableInfo &TDbConnection::Table(const QString &name) const
{
    return Session().Table(name);
}

void TDbConnection::ForgetCatalogue()
{
    if (Connected())
        session_->ForgetCatalogue();
}

int TDbConnection::ExecSQL(const QString &sql, const TParams &params)
{
    return Session().Run(sql, params, formats_).rowsAffected;
}

RowSet TDbConnection::Select(const QString &sql, const TParams &params)
{
    return Session().Run(sql, params, formats_).rows;
}

DbSession &TDbConnection::Session() const
{
    if (!Connected())
        throw DatabaseError(QStringLiteral("La conexión %1 no está abierta")
                                .arg(connectionName_.isEmpty() ? objectName() : connectionName_));
    return *session_;
}

} // namespace tavrin
