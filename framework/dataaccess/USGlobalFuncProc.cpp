/*
 * Holds the helpers that the query and provider classes share: editing statements as text, writing
 * out parameters, and logging in the background. The splice functions look for keywords in the
 * text and do not parse it. A log call copies its values into an entry and hands it to a thread
 * pool, so the caller does not wait for the log database; a failed write shows up in the event log
 * and not at the caller. At shutdown the pool is given a limited time to finish what is queued.
 */
#include "framework/dataaccess/USGlobalFuncProc.h"

#include "companions/lanmore/SLogSentencias.h"
#include "platform/core/Errors.h"
#include "platform/core/EventLog.h"
#include "platform/core/Format.h"
#include "platform/core/HandOff.h"
#include "platform/core/Paths.h"
#include "platform/core/Text.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QThreadPool>

#include <cstdlib>
#include <mutex>

namespace tavrin {
inline namespace USGlobalFuncProc {

// Joins the lines with single blanks and trims spaces, though not tabs, at both ends of each:
// `SELECT *`, an empty line and `  FROM CLI ` give `SELECT * FROM CLI`. A line of blanks adds
// nothing, not even a separator.
QString StringsToStr(const QStringList &lines)
{
    QString result;
    for (const QString &line : lines) {
        if (line.isEmpty())
            continue;
        qsizetype first = 0, last = line.size();
        while (first < last && line[first] == u' ')
            ++first;
        while (last > first && line[last - 1] == u' ')
            --last;
        if (first < last && !result.isEmpty())
            result += u' ';
        result += QStringView(line).mid(first, last - first);
    }
    return result;
}

namespace {

// The blank after the condition keeps it apart from the keyword that follows at the splice point.
QString SpliceAt(const QString &sql, qsizetype at, const QString &joiner, const QString &condition)
{
    return sql.left(at) + joiner + condition + u' ' + sql.mid(at);
}

} // namespace

// Puts the condition at the end of the WHERE clause, or starts one. The search is case-sensitive
// and for exact text, so the statement must have its keywords in upper case with one blank inside
// GROUP BY and ORDER BY. Adding `B = 2` to `SELECT A FROM T ORDER BY A` yields a WHERE clause just
// ahead of ORDER BY.
QString InsertCondition(const QString &sql, const QString &condition)
{
    const qsizetype groupBy = sql.indexOf(u"GROUP BY");
    const qsizetype orderBy = sql.indexOf(u"ORDER BY");
    if (sql.contains(u"WHERE")) {
        // The clauses are tried in the order in which SQL places them, since the condition has to
        // go before the first one that follows WHERE.
        if (groupBy >= 0)
            return SpliceAt(sql, groupBy, " AND ", condition);
        if (const qsizetype having = sql.indexOf(u"HAVING"); having >= 0)
            return SpliceAt(sql, having, " AND ", condition);
        if (orderBy >= 0)
            return SpliceAt(sql, orderBy, " AND ", condition);
        return sql + " AND " + condition;
    }
    if (groupBy >= 0)
        return SpliceAt(sql, groupBy, " WHERE ", condition);
    if (orderBy >= 0)
        return SpliceAt(sql, orderBy, " WHERE ", condition);
    return sql + " WHERE " + condition;
}

// The terms go at the very end, so ORDER BY must be the last clause. Terms already there keep
// precedence: `ORDER BY A` with `B` becomes `ORDER BY A, B`.
QString InsertSortCondition(const QString &sql, const QString &terms)
{
    return sql + (sql.contains(u"ORDER BY") ? ", " : " ORDER BY ") + terms;
}

// Returns the first name after the first FROM, in upper case, or nothing if there is none. In
// `select * from clientes c`, FROM is at 9, the name starts at 14 and ends at the next blank,
// giving `CLIENTES`.
QString GetMainTableName(const QString &sql)
{
    if (IsBlank(sql))
        return {};
    const QString upper = UpperAscii(sql);
    const qsizetype from = upper.indexOf(u"FROM");
    if (from < 0)
        return {};
    // The character right after FROM is passed over unseen.
    qsizetype start = from + 5;
    while (start < upper.size() && upper[start] == u' ')
        ++start;
    if (start >= upper.size())
        return {};
    // The last character is never looked at, so a name that ends the text keeps it, blank or comma.
    for (qsizetype at = start; at < upper.size() - 1; ++at) {
        if (upper[at] == u' ' || upper[at] == u',')
            return upper.mid(start, at - start);
    }
    return upper.mid(start);
}

namespace {

// A blank value is put in quotes so that it can be seen in the output.
enum class Shown { Value, Quoted, Unreadable };

Shown Show(const TParam &param, QString &value)
{
    // A parameter that cannot be turned into text must not keep the statement from being shown,
    // logged or run.
    try {
        value = param.AsString();
    } catch (const std::exception &) {
        return Shown::Unreadable;
    }
    return IsBlank(value) ? Shown::Quoted : Shown::Value;
}

} // namespace

QStringList ParamsToStrings(const TParams &params)
{
    QStringList lines;
    for (const TParam &param : params) {
        QString value;
        switch (Show(param, value)) {
        case Shown::Value:
            lines.append(param.Name() + ": " + value);
            break;
        case Shown::Quoted:
            lines.append(param.Name() + ": \"" + value + u'"');
            break;
        case Shown::Unreadable:
            lines.append(param.Name() + ": No se puede mostrar!");
            break;
        }
    }
    return lines;
}

// The same texts as `ParamsToStrings`, but in one line for the log, such as `COD: 5;NOM: "";`. An
// unreadable parameter ends in an exclamation mark without a semicolon.
QString ParamsToString(const TParams &params)
{
    QString text;
    for (const TParam &param : params) {
        QString value;
        switch (Show(param, value)) {
        case Shown::Value:
            text += param.Name() + ": " + value + u';';
            break;
        case Shown::Quoted:
            text += param.Name() + ": \"" + value + "\";";
            break;
        case Shown::Unreadable:
            text += param.Name() + ": No se puede mostrar!";
            break;
        }
    }
    return text;
}

namespace {

/// The log workers: a few threads, so that a burst of entries neither waits nor starts thousands of threads.
QThreadPool &Workers()
{
    // The static is initialised once even if several threads get here first, so the exit routines
    // are registered a single time.
    static QThreadPool *pool = [] {
        // The connection registry must outlive the wait at the end of the process, so it is made before the wait is
        // registered, and so destroyed after it.
        (void)QSqlDatabase::connectionNames();
        // Qt SQL closes every connection as the application object ends, with a routine that it adds when it first
        // looks at its drivers. Routines added later run first, so the entries still queued are written before then.
        (void)QSqlDatabase::drivers();
        auto *workers = new QThreadPool; // never destroyed: the process may end while a worker still writes
        workers->setMaxThreadCount(8);
        workers->setExpiryTimeout(10'000);
        qAddPostRoutine([] { (void)WaitForLogWorkers(5'000); });
        // The post routine runs only with an application object; this second wait covers a process
        // without one and entries queued after it has ended. Each wait holds up the exit for five
        // seconds at most.
        std::atexit([] { (void)WaitForLogWorkers(5'000); });
        return workers;
    }();
    return *pool;
}

// Failures take two ways: one in queueing is thrown to the caller with the prefix, one in writing
// is reported to the event log from the worker. `source` is kept as a bare pointer until the task
// runs, so it must be a string literal or live as long.
template <typename Entry, typename Write>
void Queue(const char *prefix, Entry entry, const char *source, Write write)
{
    try {
        QThreadPool &workers = Workers();
        // The mark is reached without reading what the task holds, which is only safe to read after it.
        QRunnable *task = QRunnable::create([entry = std::move(entry), source, write] {
            TakeOver(&Workers());
            try {
                // Each task has its own log object, so workers share none of its state.
                TSLogSentencias log;
                write(entry, log);
            } catch (const std::exception &error) {
                ReportEvent(QString::fromLatin1(source), EventKind::Information,
                            "Error en LogSentencias: " + MessageOf(error));
            }
            // Reached after a failed write too, and matched by the `TakeOver` in
            // `WaitForLogWorkers`.
            HandOver(&Workers());
        });
        // This has to come before `start`, because a worker may run the task at once. From `start`
        // on the pool owns the task and deletes it.
        HandOver(&workers);
        workers.start(task);
    } catch (const std::exception &error) {
        throw Error(QString::fromLatin1(prefix) + MessageOf(error));
    }
}

} // namespace

void LogSentencias(const QString &Servidor_bd, const QString &Nombre_bd, const QString &Usuario_bd,
                   const QString &Clave_bd, const QString &Alias, const QString &Usuario_s, const QString &Usuario_b,
                   const QString &IPcliente, const QString &MaquinaCliente, const QString &Programa,
                   const QString &Componente, DateTime Fecha_i, DateTime Fecha_f, const QString &SentenciaSQL,
                   const QString &ParametrosSQL)
{
    // The values are matched to the members by position. Nearly all are strings, so the compiler
    // will not notice two that are swapped; keep this order in step with the struct.
    TParametrosLogSentencias entry{Servidor_bd, Nombre_bd, Usuario_bd, Clave_bd,       Alias,
                                   Usuario_s,   Usuario_b, IPcliente,  MaquinaCliente, Programa,
                                   Componente,  Fecha_i,   Fecha_f,    SentenciaSQL,   ParametrosSQL};
    Queue("USGlobalFuncProc.LogSentencias: ", std::move(entry), "NOLVO ERP LogSentenciasHilo",
          [](const TParametrosLogSentencias &values, TSLogSentencias &log) {
              log.Servidor_bd = values.Servidor_bd;
              log.Nombre_bd = values.Nombre_bd;
              log.Usuario_bd = values.Usuario_bd;
              log.Clave_bd = values.Clave_bd;
              log.Alias = values.Alias;
              log.Usuario_s = values.Usuario_s;
              log.Usuario_b = values.Usuario_b;
              log.IPcliente = values.IPcliente;
              log.MaquinaCliente = values.MaquinaCliente;
              log.Programa = values.Programa;
              log.Componente = values.Componente;
              log.Fecha_i = values.Fecha_i;
              log.Fecha_f = values.Fecha_f;
              log.SentenciaSQL = values.SentenciaSQL;
              log.ParametrosSQL = values.ParametrosSQL;
              log.InsertarLogSentencias();
          });
}

void LogAuditoria(const QString &Servidor_bd, const QString &Nombre_bd, const QString &Usuario_bd,
                  const QString &Clave_bd, const QString &Tipo, const QString &Usuario, const QString &IPcliente,
                  const QString &MaquinaCliente, const QString &Programa, const QString &Tabla,
                  const QString &CamposLlave, const QString &CamposAfectados)
{
    // Filled by position as well, here with strings only.
    TParametrosLogAuditoria entry{Servidor_bd, Nombre_bd,      Usuario_bd, Clave_bd, Tipo,        Usuario,
                                  IPcliente,   MaquinaCliente, Programa,   Tabla,    CamposLlave, CamposAfectados};
    Queue("USGlobalFuncProc.LogAuditoria: ", std::move(entry), "NOLVO ERP LogAuditoriaHilo",
          [](const TParametrosLogAuditoria &values, TSLogSentencias &log) {
              log.Servidor_bd = values.Servidor_bd;
              log.Nombre_bd = values.Nombre_bd;
              log.Usuario_bd = values.Usuario_bd;
              log.Clave_bd = values.Clave_bd;
              log.Tipo = values.Tipo;
              // The audit entry's user goes into the same member that a statement entry uses for
              // `Usuario_s`.
              log.Usuario_s = values.Usuario;
              log.IPcliente = values.IPcliente;
              log.MaquinaCliente = values.MaquinaCliente;
              log.Programa = values.Programa;
              log.Tabla = values.Tabla;
              log.CamposLlave = values.CamposLlave;
              log.CamposAfectados = values.CamposAfectados;
              log.InsertarLogAuditoria();
          });
}

// Returns false if tasks are still running when the time is up; -1 waits without limit. Only a
// complete wait takes over what the workers handed over.
bool WaitForLogWorkers(int milliseconds)
{
    QThreadPool &workers = Workers();
    const bool done = workers.waitForDone(milliseconds);
    if (done)
        TakeOver(&workers);
    return done;
}

// Appends one line to a file whose name carries the date and hour. A file that cannot be opened is
// passed over in silence, while a failure in writing to an open one is thrown.
void LogChangeUser(const QString &text)
{
    const QString path = LocalPath("C:\\CambioUsuario" + FormatDateTime(u"yyyymmddhh", DateTime::Now()) + ".txt");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    try {
        const QByteArray line = ToCodePage(text) + "\r\n";
        // `write` may only fill the buffer, so a full disk can first show at the flush.
        if (file.write(line) != line.size() || !file.flush())
            throw FileError(file.errorString());
        file.close();
        if (file.error() != QFileDevice::NoError)
            throw FileError(file.errorString());
    } catch (const std::exception &error) {
        throw Error("USGlobalFuncProc.LogAuditoria: " + MessageOf(error));
    }
}

} // namespace USGlobalFuncProc
} // namespace tavrin
