#pragma once

#include "platform/core/DateTime.h"

#include <QString>

namespace tavrin {

/// Writes one statement or audit entry into the log tables of a log database, which it makes when they are missing.
///
/// The log database: `Servidor_bd` "SQLITE" (in any case) is a SQLite file named by `Nombre_bd`; any other server is
/// a PostgreSQL host, "host" or "host:port", with the database `Nombre_bd`, the login `Usuario_bd` and `Clave_bd`.
/// Statements go to LG_SENTE, audit entries to LG_AUDIT.
///
/// Each log database is written through a few connections of its own, kept open between entries, so that a burst of
/// entries neither loses any nor opens a connection for each. The password never reaches a message.
class TAVRIN_API TSLogSentencias {
public:
    TSLogSentencias() = default;
    Q_DISABLE_COPY_MOVE(TSLogSentencias)

    QString Servidor_bd;
    QString Nombre_bd;
    QString Usuario_bd;
    QString Clave_bd;
    QString Alias;
    QString Usuario_s;
    QString Usuario_b;
    QString IPcliente;
    QString MaquinaCliente;
    QString Programa;
    QString Componente;
    /// A zero moment is stored as null: the statement was logged before it ran.
    DateTime Fecha_i;
    DateTime Fecha_f;
    QString SentenciaSQL;
    QString ParametrosSQL;
    QString Tipo;
    QString Tabla;
    QString CamposLlave;
    QString CamposAfectados;

    /// Both wait until the row is written, and raise a database error when it cannot be.
    void InsertarLogSentencias();
    void InsertarLogAuditoria();
};

/// How many connections one log database is written through at most.
inline constexpr int LogConnectionsPerDatabase = 4;

} // namespace tavrin
