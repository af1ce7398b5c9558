// A saved query of a screen, a file in the user's folder of queries.

#include "components/query/SavedQueries.h"
#include "tests/fuzz/Harness.h"

#include <QDir>
#include <QFile>

using namespace tavrin;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // One folder serves all the inputs of the process, so the same file is written anew each time.
    static QTemporaryDir home;
    qputenv("TAVRIN_HOME", QFile::encodeName(home.path()));
    fuzz::Read([&] {
        SavedQueries queries(QStringLiteral("TfrmEmpleados"));
        QDir().mkpath(queries.Folder());
        QFile file(queries.FilePath(QStringLiteral("activos")));
        // WriteOnly truncates, so nothing of an earlier, longer input is left behind the new
        // bytes.
        if (!file.open(QIODevice::WriteOnly)
            || file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size)) {
            std::abort();
        }
        file.close();
        for (const QString &name : queries.List()) {
            // What was loaded is saved under the same name, so writing is tried on whatever the
            // reader accepted.
            const SavedQueries::Query query = queries.Load(name);
            (void)query.Expression(QStringLiteral("NOM_EMPL"));
            queries.Save(name, query.expressions, query.sortEntries);
        }
    });
    return 0;
}
