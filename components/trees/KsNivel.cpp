/*
 * Lets the user pick one node of an organisation tree in a modal window and hands back its number
 * with the level codes leading to it. TKNivel prepares the form and runs it; the form opens the
 * query, builds the tree from it and enables "Aceptar" according to the current record. The result
 * travels through the two KsNivel globals, which all buttons share, so TKNivel clears them before
 * the form and copies them right after it. Server, provider and OnDemand must be set before
 * EjecutarNiveles opens the query.
 */
#include "components/trees/KsNivel.h"

#include "components/navigation/GlyphIcon.h"
#include "components/trees/KSDBTree.h"
#include "framework/controls/SClientDataSet.h"
#include "platform/core/Errors.h"
#include "platform/data/DataSource.h"
#include "platform/data/Field.h"
#include "platform/data/QuietWalk.h"
#include "platform/widgets/MessageBox.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace tavrin {

namespace KsNivel {
// A confirmed choice writes entries up to its own level and leaves the rest, so LimpiarNiveles
// must run first for deeper entries to be 0.
NivelesArray gLoNiveles{};
bool gBoModal = false;
} // namespace KsNivel

TfrmNiveles::TfrmNiveles(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmNiveles"));
    setWindowTitle(QStringLiteral("Selección de Niveles"));
    resize(362, 259);

    query_ = new SClientDataSet(this);
    query_->setObjectName(QStringLiteral("qryGnDnive"));
    source_ = new TDataSource(this);
    source_->setObjectName(QStringLiteral("DtsGnDnive"));
    source_->SetDataSet(query_);
    source_->OnDataChange = [this](TField *) { Guarded([this] { DtsGnDniveDataChange(); }); };

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    tree_ = new TKSDBTree(this);
    tree_->setObjectName(QStringLiteral("DtrNiveles"));
    // Construir looks its fields up by these names, so they are set before the source is attached
    // and the query opened.
    tree_->SetCampoLlave(QStringLiteral("rmt_aniv"));
    tree_->SetCampoBusqueda(QStringLiteral("rmt_ante"));
    tree_->SetCampoDespliegue(QStringLiteral("nombre"));
    tree_->SetInicio(0);
    tree_->SetDataSource(source_);
    layout->addWidget(tree_, 1);

    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    auto *buttons = new QHBoxLayout(panel);
    buttons->addStretch();
    accept_ = new QPushButton(QStringLiteral("&Aceptar"), panel);
    accept_->setObjectName(QStringLiteral("btnAceptar"));
    accept_->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("&Cancelar"), panel);
    cancel->setObjectName(QStringLiteral("BitBtn2"));
    buttons->addWidget(accept_);
    buttons->addWidget(cancel);
    layout->addWidget(panel);
    // The window closes as accepted if Guarded reports success; otherwise it stays open for
    // another try.
    connect(accept_, &QPushButton::clicked, this, [this] {
        if (Guarded([this] { btnAceptarClick(); }))
            accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmNiveles::~TfrmNiveles() = default;

bool TfrmNiveles::EjecutarNiveles(qint32 company, qint32 treeCode, qint32 captureLevel, const QString &treeIdentifier)
{
    query_->Close();
    query_->SetCommandText(LevelQuery);
    query_->ParamByName(QStringLiteral("PCOD_EMPR")).SetValue(company);
    query_->ParamByName(QStringLiteral("PCOD_ARBO")).SetValue(treeCode);
    query_->ParamByName(QStringLiteral("PIDE_ARBO")).SetValue(treeIdentifier);
    query_->Open();
    // Opening the query may already have triggered the data-change handler with the previous
    // capture level, so it is called again below once this one is stored.
    inMaxNiv_ = captureLevel;
    tree_->Construir();
    DtsGnDniveDataChange();
    const bool confirmed = ShowModal(*this) == QDialog::Accepted;
    // The query can be closed here because btnAceptarClick has already copied the choice into
    // gLoNiveles.
    query_->Close();
    KsNivel::gBoModal = confirmed;
    return confirmed;
}

void TfrmNiveles::DtsGnDniveDataChange()
{
    if (!query_->Active() || query_->IsEmpty()) {
        accept_->setEnabled(false);
        return;
    }
    const int level = query_->FieldByName(QStringLiteral("num_nive")).AsInteger();
    // With capture level 3, a node of level 2 can be chosen whatever its state, while one of level
    // 3 or deeper needs per_movi "S" and est_acti "N".
    const bool allowed = level < inMaxNiv_
                         || (query_->FieldByName(QStringLiteral("per_movi")).AsString() == u"S"
                             && query_->FieldByName(QStringLiteral("est_acti")).AsString() == u"N");
    accept_->setEnabled(allowed);
}

// Walks from the chosen record up through its parents, filling the array from the deepest level
// back to 1. Node 40 at level 3 with code 7, under codes 5 and 1, gives {40, 1, 5, 7, 0, 0, 0, 0}
// in a cleared array.
void TfrmNiveles::btnAceptarClick()
{
    // The walk moves the query's current record, and the tree and the button must not follow it.
    query_->DisableControls();
    const auto enable = qScopeGuard([this] { query_->EnableControls(); });
    // The node's number is taken before the walk, which leaves the query on an ancestor and does
    // not return.
    KsNivel::gLoNiveles[0] = query_->FieldByName(QStringLiteral("rmt_aniv")).AsInteger();
    // Eight entries hold the node and seven levels: a deeper level writes only those.
    const int deepest = std::clamp(query_->FieldByName(QStringLiteral("num_nive")).AsInteger(), 0, 7);
    for (int level = deepest; level >= 1; --level) {
        KsNivel::gLoNiveles[std::size_t(level)] = query_->FieldByName(QStringLiteral("nivel")).AsInteger();
        // A level 1 node has no level code above it, so its parent is not looked up.
        if (level == 1)
            break;
        // A parent that is missing, or a chain that comes back to itself, ends the walk.
        const QVariant parent = query_->FieldByName(QStringLiteral("rmt_ante")).Value();
        if (!query_->Locate(QStringLiteral("rmt_aniv"), parent))
            break;
    }
}

TKNivel::TKNivel(QWidget *parent) : QToolButton(parent)
{
    setObjectName(QStringLiteral("KNivel"));
    setAutoRaise(true);
    setFixedSize(28, 28);
    setIcon(GlyphIcon(QStringLiteral(":/pictures/KNivel.svg")));
    setIconSize(QSize(16, 16));
    setToolTip(QStringLiteral("Niveles"));
}

TKNivel::~TKNivel() = default;

void TKNivel::SetDataBaseName(TRemoteServer *connection)
{
    connection_ = connection;
}

// Clears the shared array; the Niveles member of a button keeps its values.
void TKNivel::LimpiarNiveles()
{
    KsNivel::gLoNiveles.fill(0);
}

void TKNivel::RecuperarNiveles()
{
    Niveles = KsNivel::gLoNiveles;
}

// Runs the form over the button's window and returns when it closes. After a cancel BtnOK is false
// and Niveles still holds the previous choice, so callers must check BtnOK first.
void TKNivel::EjecutarFrmNiveles(qint32 company, qint32 treeCode, const QString &treeIdentifier)
{
    LimpiarNiveles();
    KsNivel::gBoModal = false;
    TfrmNiveles form(window());
    // Construir reads this setting while building, so it has to be in place before
    // EjecutarNiveles.
    form.DtrNiveles().SetOnDemand(onDemand_);
    form.qryGnDnive().SetRemoteServer(connection_);
    form.qryGnDnive().SetProviderName(providerName_);
    (void)form.EjecutarNiveles(company, treeCode, nivelCaptura_, treeIdentifier);
    BtnOK = KsNivel::gBoModal;
    if (BtnOK)
        RecuperarNiveles();
}

} // namespace tavrin
