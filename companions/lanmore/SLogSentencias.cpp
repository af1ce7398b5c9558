#include "companions/lanmore/SLogSentencias.h"

#include "platform/core/Errors.h"
#include "platform/core/Text.h"
#include "platform/database/DbConnection.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <thread>

namespace tavrin {
namespace {

struct LogDatabase {
    bool sqlite = false;
    QString server;
    QString database;
    QString user;
    QString password;

    /// The password is not part of the name: a pool serves one database, whoever's password opened it.
    [[nodiscard]] QString Key() const { return QStringList{server, database, user}.join(u'\x1f'); }
};

QString TablesSql(bool sqlite, bool statements)
{
    const QString number = sqlite ? "INTEGER PRIMARY KEY AUTOINCREMENT" : "BIGSERIAL PRIMARY KEY";
    if (statements) {
        return QStringLiteral("CREATE TABLE IF NOT EXISTS LG_SENTE (NUM_SENT %1, FEC_REGI TIMESTAMP NOT NULL,"
                              " ALI_CONE TEXT, USU_APLI TEXT, USU_BASE TEXT, DIR_IPCL TEXT, MAQ_CLIE TEXT,"
                              " COD_PROG TEXT, NOM_COMP TEXT, FEC_INIC TIMESTAMP, FEC_FINA TIMESTAMP,"
                              " TXT_SENT TEXT, TXT_PARA TEXT)")
            .arg(number);
    }
    return QStringLiteral("CREATE TABLE IF NOT EXISTS LG_AUDIT (NUM_AUDI %1, FEC_REGI TIMESTAMP NOT NULL,"
                          " TIP_OPER TEXT, USU_APLI TEXT, DIR_IPCL TEXT, MAQ_CLIE TEXT, COD_PROG TEXT,"
                          " NOM_TABL TEXT, CAM_LLAV TEXT, CAM_AFEC TEXT)")
        .arg(number);
}

/// The connections of one log database, each on a thread of its own, since a connection belongs to its thread.
/// Threads start as entries wait, up to the limit, and end after a while without work.
class WriterPool {
public:
    explicit WriterPool(LogDatabase database) : database_(std::move(database)) {}

    void Write(std::function<void(TDbConnection &)> write)
    {
        Job job{std::move(write), {}};
        std::future<void> done = job.done.get_future();
        {
            const std::lock_guard lock(mutex_);
            queue_.push_back(&job);
            if (idle_ == 0 && threads_ < LogConnectionsPerDatabase) {
                ++threads_;
                std::thread([this] { Run(); }).detach();
            }
        }
        ready_.notify_one();
        done.get();
    }

private:
    struct Job {
        std::function<void(TDbConnection &)> write;
        std::promise<void> done;
    };

    void Run()
    {
        std::unique_ptr<TDbConnection> connection;
        std::unique_lock lock(mutex_);
        for (;;) {
            ++idle_;
            const bool woken = ready_.wait_for(lock, std::chrono::seconds(10), [this] { return !queue_.empty(); });
            --idle_;
            if (!woken) {
                --threads_;
                lock.unlock();
                connection.reset();
                return;
            }
            Job *job = queue_.front();
            queue_.pop_front();
            lock.unlock();
            try {
                if (!connection || !connection->Connected())
                    connection = Connect();
                job->write(*connection);
                job->done.set_value();
            } catch (...) {
                // A broken connection is made again for the next entry.
                connection.reset();
                job->done.set_exception(std::current_exception());
            }
            lock.lock();
        }
    }

    std::unique_ptr<TDbConnection> Connect()
    {
        auto connection = std::make_unique<TDbConnection>();
        connection->SetConnectionName("LogSentencias");
        if (database_.sqlite) {
            connection->SetDriverName("SQLITE");
            connection->SetParam("Database", database_.database);
        } else {
            connection->SetDriverName("PG");
            connection->SetParam("Server", database_.server);
            connection->SetParam("Database", database_.database);
            connection->SetParam("User_Name", database_.user);
            connection->SetParam("Password", database_.password);
        }
        connection->Open();
        // A log row may be lost with the machine's power, not with the process: each entry need not wait for the disk.
        if (database_.sqlite)
            connection->ExecSQL("PRAGMA synchronous = NORMAL");
        const std::lock_guard lock(tablesMutex_);
        if (database_.sqlite && !walReady_) {
            // WAL lets the log be read while it is written. Switching to it upgrades a read lock to a write lock,
            // which SQLite refuses at once, without waiting, while another connection writes the file: the entry is
            // then written in the file's present mode, which waits for that writer, and a later connection switches.
            try {
                connection->ExecSQL("PRAGMA journal_mode = WAL");
                walReady_ = true;
            } catch (const DatabaseError &) {
            }
        }
        if (!tablesReady_) {
            for (const bool statements : {true, false}) {
                try {
                    connection->ExecSQL(TablesSql(database_.sqlite, statements));
                } catch (const DatabaseError &) {
                    // Another process may be making the same table at this moment.
                    std::this_thread::sleep_for(std::chrono::milliseconds(200));
                    connection->ExecSQL(TablesSql(database_.sqlite, statements));
                }
            }
            tablesReady_ = true;
        }
        return connection;
    }

    const LogDatabase database_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<Job *> queue_;
    int threads_ = 0;
    int idle_ = 0;
    std::mutex tablesMutex_;
    bool walReady_ = false;
    bool tablesReady_ = false;
};

WriterPool &PoolFor(const LogDatabase &database)
{
    // Never destroyed: writer threads may still be finishing while the process ends.
    static auto *pools = new std::map<QString, std::unique_ptr<WriterPool>>;
    static auto *mutex = new std::mutex;
    const std::lock_guard lock(*mutex);
    auto &pool = (*pools)[database.Key()];
    if (!pool)
        pool = std::make_unique<WriterPool>(database);
    return *pool;
}

LogDatabase DatabaseOf(const TSLogSentencias &log)
{
    LogDatabase database;
    database.sqlite = SameText(log.Servidor_bd.trimmed(), u"SQLITE");
    database.server = log.Servidor_bd.trimmed();
    database.database = log.Nombre_bd.trimmed();
    database.user = log.Usuario_bd;
    database.password = log.Clave_bd;
    if (database.database.isEmpty())
        throw DatabaseError(QStringLiteral("No se indicó la base de datos del log"));
    return database;
}

QVariant MomentOrNull(DateTime moment)
{
    return moment == DateTime() ? NullValue() : ToValue(moment);
}

} // namespace

void TSLogSentencias::InsertarLogSentencias()
{
    TParams values;
    values.Add("FEC_REGI", ToValue(DateTime::Now()), FieldType::DateTime);
    values.Add("ALI_CONE", Alias);
    values.Add("USU_APLI", Usuario_s);
    values.Add("USU_BASE", Usuario_b);
    values.Add("DIR_IPCL", IPcliente);
    values.Add("MAQ_CLIE", MaquinaCliente);
    values.Add("COD_PROG", Programa);
    values.Add("NOM_COMP", Componente);
    values.Add("FEC_INIC", MomentOrNull(Fecha_i), FieldType::DateTime);
    values.Add("FEC_FINA", MomentOrNull(Fecha_f), FieldType::DateTime);
    values.Add("TXT_SENT", SentenciaSQL);
    values.Add("TXT_PARA", ParametrosSQL);
    PoolFor(DatabaseOf(*this)).Write([&](TDbConnection &connection) {
        connection.ExecSQL("INSERT INTO LG_SENTE (FEC_REGI, ALI_CONE, USU_APLI, USU_BASE, DIR_IPCL, MAQ_CLIE, COD_PROG,"
                           " NOM_COMP, FEC_INIC, FEC_FINA, TXT_SENT, TXT_PARA) VALUES (:FEC_REGI, :ALI_CONE, :USU_APLI,"
                           " :USU_BASE, :DIR_IPCL, :MAQ_CLIE, :COD_PROG, :NOM_COMP, :FEC_INIC, :FEC_FINA, :TXT_SENT,"
                           " :TXT_PARA)",
                           values);
    });
}

void TSLogSentencias::InsertarLogAuditoria()
{
    TParams values;
    values.Add("FEC_REGI", ToValue(DateTime::Now()), FieldType::DateTime);
    values.Add("TIP_OPER", Tipo);
    values.Add("USU_APLI", Usuario_s);
    values.Add("DIR_IPCL", IPcliente);
    values.Add("MAQ_CLIE", MaquinaCliente);
    values.Add("COD_PROG", Programa);
    values.Add("NOM_TABL", Tabla);
    values.Add("CAM_LLAV", CamposLlave);
    values.Add("CAM_AFEC", CamposAfectados);
    PoolFor(DatabaseOf(*this)).Write([&](TDbConnection &connection) {
        connection.ExecSQL("INSERT INTO LG_AUDIT (FEC_REGI, TIP_OPER, USU_APLI, DIR_IPCL, MAQ_CLIE, COD_PROG, NOM_TABL,"
                           " CAM_LLAV, CAM_AFEC) VALUES (:FEC_REGI, :TIP_OPER, :USU_APLI, :DIR_IPCL, :MAQ_CLIE,"
                           " :COD_PROG, :NOM_TABL, :CAM_LLAV, :CAM_AFEC)",
                           values);
    });
}

} // namespace tavrin
