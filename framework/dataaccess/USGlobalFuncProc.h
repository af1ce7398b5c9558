#pragma once

#include "platform/core/DateTime.h"
#include "platform/data/Params.h"

#include <QObject>
#include <QStringList>

namespace tavrin {
inline namespace USGlobalFuncProc {

// SQL is handled here as plain text: keywords are found as they are written, in upper case, wherever they stand.

/// Joins the lines, each without blanks at its ends, with one blank; lines that are empty or blank add nothing.
[[nodiscard]] TAVRIN_API QString StringsToStr(const QStringList &lines);
/// Adds the condition to the first WHERE, or makes one, before GROUP BY, HAVING or ORDER BY.
[[nodiscard]] TAVRIN_API QString InsertCondition(const QString &sql, const QString &condition);
/// Appends the terms to an ORDER BY, or makes one at the end.
[[nodiscard]] TAVRIN_API QString InsertSortCondition(const QString &sql, const QString &terms);
/// The first name after FROM, in upper case; empty without one.
[[nodiscard]] TAVRIN_API QString GetMainTableName(const QString &sql);
/// One line a parameter: "NAME: value", an empty value between double quotes, "NAME: No se puede mostrar!" when the
/// value cannot be read.
[[nodiscard]] TAVRIN_API QStringList ParamsToStrings(const TParams &params);
/// The same entries in one text, each of the first two forms ended by ";".
[[nodiscard]] TAVRIN_API QString ParamsToString(const TParams &params);

/// One statement entry of the log.
struct TParametrosLogSentencias {
    QString Servidor_bd;
    QString Nombre_bd;
    QString Usuario_bd;
    /// Only to connect to the log database; never written into the entry.
    QString Clave_bd;
    QString Alias;
    QString Usuario_s;
    QString Usuario_b;
    QString IPcliente;
    QString MaquinaCliente;
    QString Programa;
    QString Componente;
    /// Both zero when the statement was logged before it ran.
    DateTime Fecha_i;
    DateTime Fecha_f;
    QString SentenciaSQL;
    QString ParametrosSQL;
};

/// One audit entry: kind "M" modify, "I" insert, "B" delete.
struct TParametrosLogAuditoria {
    QString Servidor_bd;
    QString Nombre_bd;
    QString Usuario_bd;
    QString Clave_bd;
    QString Tipo;
    QString Usuario;
    QString IPcliente;
    QString MaquinaCliente;
    QString Programa;
    QString Tabla;
    QString CamposLlave;
    QString CamposAfectados;
};

/// Hands a statement entry to a log worker and returns at once. Failures of the worker go to the event log.
TAVRIN_API void LogSentencias(const QString &Servidor_bd, const QString &Nombre_bd, const QString &Usuario_bd,
                              const QString &Clave_bd, const QString &Alias, const QString &Usuario_s,
                              const QString &Usuario_b, const QString &IPcliente, const QString &MaquinaCliente,
                              const QString &Programa, const QString &Componente, DateTime Fecha_i, DateTime Fecha_f,
                              const QString &SentenciaSQL, const QString &ParametrosSQL);
/// Hands an audit entry to a log worker and returns at once.
TAVRIN_API void LogAuditoria(const QString &Servidor_bd, const QString &Nombre_bd, const QString &Usuario_bd,
                             const QString &Clave_bd, const QString &Tipo, const QString &Usuario,
                             const QString &IPcliente, const QString &MaquinaCliente, const QString &Programa,
                             const QString &Tabla, const QString &CamposLlave, const QString &CamposAfectados);

/// Appends the line to the user-change file of the current hour, "C:\CambioUsuario<yyyymmddhh>.txt".
/// A file that cannot be opened drops the line silently.
TAVRIN_API void LogChangeUser(const QString &text);

/// Waits at most that long for the entries handed to the log workers; answers whether all were written or reported.
/// A process that ends normally does this by itself for a few seconds.
TAVRIN_API bool WaitForLogWorkers(int milliseconds);

/// A holder of the values of one accounting transaction, for the screens that need one.
class TAVRIN_API TInfoTransac : public QObject {
    Q_OBJECT
    Q_PROPERTY(int emp_codi MEMBER emp_codi)
    Q_PROPERTY(int top_codi MEMBER top_codi)
    Q_PROPERTY(double doc_cont MEMBER doc_cont)
    Q_PROPERTY(tavrin::DateTime doc_fech MEMBER doc_fech)
    Q_PROPERTY(int arb_sucu MEMBER arb_sucu)
    Q_PROPERTY(int doc_nume MEMBER doc_nume)
    Q_PROPERTY(QString tabla MEMBER tabla)
    Q_PROPERTY(QString campoConse MEMBER campoConse)
    Q_PROPERTY(QString campoNumer MEMBER campoNumer)

public:
    using QObject::QObject;

    int emp_codi = 0;
    int top_codi = 0;
    double doc_cont = 0;
    DateTime doc_fech;
    int arb_sucu = 0;
    int doc_nume = 0;
    QString tabla;
    QString campoConse;
    QString campoNumer;
};

} // namespace USGlobalFuncProc
} // namespace tavrin
