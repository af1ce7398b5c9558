// A group update record by record on the employee screen, with the dataset and field audit trails on, through the
// server program: the time per record of 5,000 rows against the time per record of 500. Every record costs the same
// whatever the size of the selection, so the ratio stays near 1.
#include "benchmarks/support/Ratio.h"

#include "ancestors/session/MenuHandOver.h"
#include "hosts/screens/Empleados.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"

#include "tests/support/server/DemoServer.h"
#include "tests/support/server/MenuLaunch.h"

#include <QApplication>

#include <algorithm>

namespace tavrin {
namespace {

constexpr int Large = 5'000;
constexpr int Small = 500;

void GroupUpdate(const QString &name)
{
    // Company 2 holds every second employee.
    const DemoServer server(2 * Large, QStringLiteral("127.0.0.1"));
    if (server.Port() == 0)
        throw ResourceError(QStringLiteral("El servidor de la medición no arrancó"));
    SessionVariables &session = Ugnnorma::Session;
    session = MenuLaunch(QStringLiteral("KBiEmple"), QStringLiteral("DIRECTOR"), QStringLiteral("2DSSSSSSSSS48213"));
    MenuHandOver::Launcher launcher;
    launcher.Prepare(session.gStNombProg, 48213, 0, DemoPassword);

    TFrmEmpleados screen;
    screen.show();
    if (!screen.FormCreate())
        throw ResourceError(QStringLiteral("La pantalla de empleados no arrancó"));
    if (!screen.KDtstLgFrm->Enabled() || !screen.KLogCampoEmpleados->Enabled())
        throw ResourceError(QStringLiteral("Los registros de auditoría no están activos"));

    // The small selection is the first 500 employees by code.
    SClientDataSet &rows = *screen.CdsEmpleados;
    screen.DBQbe1->Kquery(QString());
    std::vector<double> codes;
    for (rows.First(); !rows.Eof(); rows.Next())
        codes.push_back(rows.FieldByName(QStringLiteral("COD_EMPL")).AsFloat());
    if (codes.size() != std::size_t(Large))
        throw DatabaseError(QStringLiteral("La empresa tiene %1 empleados").arg(codes.size()));
    std::ranges::sort(codes);
    const QString smallCondition = QStringLiteral(" AND COD_EMPL < %1").arg(qint64(codes[Small]));

    int round = 0;
    const auto perRecord = [&](const QString &condition, int expected) {
        return [&, condition, expected] {
            screen.DBQbe1->Kquery(condition);
            if (rows.RecordCount() != expected)
                throw DatabaseError(QStringLiteral("Se eligieron %1 empleados").arg(rows.RecordCount()));
            const QString change = QStringLiteral("NOM_EMPL=Vuelta %1").arg(++round);
            int posted = 0;
            const double seconds = SecondsOf([&] { posted = screen.ActualizarRegistros(change); });
            if (posted != expected)
                throw DatabaseError(QStringLiteral("Se actualizaron %1 empleados").arg(posted));
            return seconds / expected;
        };
    };
    PrintRatio(name, perRecord(QString(), Large), perRecord(smallCondition, Small), 3,
               [] { return QStringLiteral("por registro, %1 contra %2").arg(Large).arg(Small); });
    screen.close();
}

} // namespace

void RunBenchmark(const QString &name)
{
    if (name == u"group-update")
        GroupUpdate(name);
    else
        throw Error(QStringLiteral("No hay medición \"%1\"").arg(name));
}

} // namespace tavrin
