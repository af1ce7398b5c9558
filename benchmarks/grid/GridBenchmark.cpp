// Painting one page of the coloured grid deep inside a large dataset, against a page of a small one: the grid reads
// only the cells it shows, so the row count must not make painting slower.
#include "benchmarks/support/Ratio.h"
#include "components/grid/TavrinDBgrid.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"

#include <QApplication>

#include <memory>

namespace tavrin {
namespace {

struct Screen {
    TClientDataSet data;
    TDataSource source;
    std::unique_ptr<TTavrinDBgrid> grid;
};

std::unique_ptr<Screen> MakeScreen(int rows, int current)
{
    auto screen = std::make_unique<Screen>();
    screen->data.CreateDataSet({{QStringLiteral("COD_EMPL"), FieldType::Integer},
                                {QStringLiteral("NOM_EMPL"), FieldType::String, 40},
                                {QStringLiteral("APE_EMPL"), FieldType::String, 40},
                                {QStringLiteral("SAL_BASI"), FieldType::Float},
                                {QStringLiteral("FEC_INGR"), FieldType::DateTime},
                                {QStringLiteral("IND_ACTI"), FieldType::String, 1}});
    for (int row = 1; row <= rows; ++row)
        screen->data.AppendRecord({row, QStringLiteral("NOMBRE %1").arg(row), QStringLiteral("APELLIDO %1").arg(row),
                                   1'300'000.0 + row, ToValue(DateTime::FromSerial(40'000 + row % 5'000)),
                                   QStringLiteral("A")});
    screen->source.SetDataSet(&screen->data);
    screen->grid = std::make_unique<TTavrinDBgrid>();
    screen->grid->SetColor(Qt::white);
    screen->grid->SetDataSource(&screen->source);
    screen->grid->resize(816, 400);
    screen->grid->show();
    screen->data.SetRecNo(current);
    QApplication::processEvents();
    return screen;
}

/// Seconds to paint the visible page 20 times.
double PaintPages(Screen &screen)
{
    return SecondsOf([&] {
        for (int time = 0; time < 20; ++time)
            screen.grid->viewport()->repaint();
    });
}

} // namespace

void RunBenchmark(const QString &name)
{
    if (name != u"grid")
        throw Error(QStringLiteral("No hay medición «%1»").arg(name));
    const auto large = MakeScreen(100'000, 99'000);
    const auto small = MakeScreen(100, 50);
    PrintRatio(
        name, [&] { return PaintPages(*large); }, [&] { return PaintPages(*small); }, 7,
        [] { return QStringLiteral("una página en la fila 99.000 de 100.000 contra una de 100 filas"); });
}

} // namespace tavrin
