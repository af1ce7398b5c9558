// Building the data-aware tree of a large organisation against a small one, per node: each level takes its records
// from one pass over the dataset, so a node must cost the same however many there are.
#include "benchmarks/support/Ratio.h"
#include "components/trees/KSDBTree.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"

#include <memory>

namespace tavrin {
namespace {

struct Organisation {
    TClientDataSet data;
    TDataSource source;
    TKSDBTree tree;
};

/// Nodes numbered from 1, each under the node of a fifth of its number, so about six levels deep.
std::unique_ptr<Organisation> MakeOrganisation(int nodes)
{
    auto organisation = std::make_unique<Organisation>();
    organisation->data.CreateDataSet({{QStringLiteral("RMT_ANIV"), FieldType::Integer},
                                      {QStringLiteral("RMT_ANTE"), FieldType::Integer},
                                      {QStringLiteral("NOMBRE"), FieldType::String, 40}});
    for (int node = 1; node <= nodes; ++node)
        organisation->data.AppendRecord({node, node / 5, QStringLiteral("DEPENDENCIA %1").arg(node)});
    organisation->source.SetDataSet(&organisation->data);
    organisation->tree.SetCampoLlave(QStringLiteral("RMT_ANIV"));
    organisation->tree.SetCampoBusqueda(QStringLiteral("RMT_ANTE"));
    organisation->tree.SetCampoDespliegue(QStringLiteral("NOMBRE"));
    organisation->tree.SetDataSource(&organisation->source);
    return organisation;
}

/// Seconds per node of building the whole tree.
double BuildPerNode(Organisation &organisation, int nodes)
{
    const double seconds = SecondsOf([&] { organisation.tree.Construir(); });
    if (organisation.tree.Levels().size() != nodes)
        throw Error(
            QStringLiteral("El árbol tiene %1 nodos y no %2").arg(organisation.tree.Levels().size()).arg(nodes));
    return seconds / nodes;
}

} // namespace

void RunBenchmark(const QString &name)
{
    if (name != u"tree")
        throw Error(QStringLiteral("No hay medición «%1»").arg(name));
    const auto large = MakeOrganisation(20'000);
    const auto small = MakeOrganisation(1'000);
    PrintRatio(
        name, [&] { return BuildPerNode(*large, 20'000); }, [&] { return BuildPerNode(*small, 1'000); }, 7,
        [] { return QStringLiteral("por nodo: un árbol de 20.000 nodos contra uno de 1.000"); });
}

} // namespace tavrin
