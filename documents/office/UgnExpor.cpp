/*
 * Lets the user split a dataset's fields between an available list and a chosen one. Each list
 * keeps the labels in its rows and the field names in a parallel list of codes, so both must
 * change together and stay in the same order. LlenarCamposHabiles fills the available side, and
 * every move, by button, double click or call, goes through MoveCodeItem. Accepting only closes
 * the dialog; the caller finds the result in the codes of the chosen list.
 */
#include "documents/office/UgnExpor.h"

#include "components/lists/KsCodigos.h"
#include "platform/core/Text.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavrin {

void MoveCodeItem(TKsListCodigo &from, int index, TKsListCodigo &to)
{
    // An index outside the list is ignored, so callers need not check for a missing row.
    if (index < 0 || index >= from.count())
        return;
    // Text and code are copied before anything is removed, since the row is deleted below. A row
    // without a code moves with an empty one.
    const QString text = from.item(index)->text();
    const QString code = index < from.Codigos().size() ? from.Codigos().at(index) : QString();
    // QListWidget gives up ownership of a row it hands out, so the row must be deleted here.
    delete from.takeItem(index);
    if (index < from.Codigos().size())
        from.Codigos().removeAt(index);
    to.addItem(text);
    to.Codigos().append(code);
}

namespace {

/// Scans from the first item: a marked item moves and the same place is looked at again.
void MoveMarked(TKsListCodigo &from, TKsListCodigo &to)
{
    // With A, B and C listed and A and C marked, A leaves and B takes place 0; B is passed over,
    // then C leaves from place 1. The target receives A, then C. Advancing after a move would skip
    // the row that slid into the gap.
    int index = 0;
    while (index < from.count()) {
        if (from.item(index)->isSelected())
            MoveCodeItem(from, index, to);
        else
            ++index;
    }
}

// Taking from the front keeps the order of the rows, and the loop ends because each move shortens
// the list by one.
void MoveAll(TKsListCodigo &from, TKsListCodigo &to)
{
    while (from.count() > 0)
        MoveCodeItem(from, 0, to);
}

QToolButton *MoveButton(QWidget *parent, const QString &text, const QString &hint)
{
    auto *button = new QToolButton(parent);
    button->setText(text);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    button->setMinimumWidth(36);
    return button;
}

} // namespace

// These window flags leave out the close button in the title bar.
TFrmExporta::TFrmExporta(QWidget *owner) : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("Tavrin - Exportar Excel"));
    auto *layout = new QVBoxLayout(this);
    // The logo on the left, the two headings on the right, as in the master form's own chooser.
    auto *heading = new QHBoxLayout;
    ImgTavrin = new QLabel(QStringLiteral("TAVRIN"), this);
    ImgTavrin->setToolTip(QStringLiteral("Acerca de Tavrin"));
    ImgTavrin->setStyleSheet(QStringLiteral("font-size: 14pt; font-weight: bold; color: #1f4e8c;"));
    heading->addWidget(ImgTavrin);
    heading->addStretch();
    auto *titles = new QVBoxLayout;
    for (const QString &text : {QStringLiteral("Exportar"), QStringLiteral("Selección de Datos")}) {
        auto *title = new QLabel(text, this);
        title->setAlignment(Qt::AlignRight);
        title->setStyleSheet(QStringLiteral("font-family: Arial, 'Liberation Sans'; font-size: 12pt; "
                                            "font-weight: bold;"));
        titles->addWidget(title);
    }
    heading->addLayout(titles);
    layout->addLayout(heading);

    auto *lists = new QGridLayout;
    const auto listTitle = [this](const QString &text) {
        auto *label = new QLabel(text, this);
        label->setStyleSheet(QStringLiteral("font-weight: bold;"));
        return label;
    };
    lists->addWidget(listTitle(QStringLiteral("Datos Disponibles")), 0, 0);
    lists->addWidget(listTitle(QStringLiteral("Datos Seleccionados")), 0, 2);
    LstCdgDatos = new TKsListCodigo(this);
    LstCdgSeleccion = new TKsListCodigo(this);
    for (TKsListCodigo *list : {LstCdgDatos, LstCdgSeleccion}) {
        // Several rows can be marked at once, which the single-arrow buttons rely on.
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        list->setUniformItemSizes(true);
        list->setMinimumSize(200, 220);
    }
    lists->addWidget(LstCdgDatos, 1, 0);
    lists->addWidget(LstCdgSeleccion, 1, 2);
    auto *moves = new QVBoxLayout;
    SpdBttnAsociaUno = MoveButton(this, QStringLiteral(">"), QStringLiteral("Seleccionar Algunos"));
    SpdBttnAsociaTodo = MoveButton(this, QStringLiteral(">>"), QStringLiteral("Seleccionar Todos"));
    SpdBttnDisponerUno = MoveButton(this, QStringLiteral("<"), QStringLiteral("Disponer Algunos"));
    SpdBttnDisponerTodo = MoveButton(this, QStringLiteral("<<"), QStringLiteral("Disponer Todos"));
    moves->addStretch();
    for (QToolButton *button : {SpdBttnAsociaUno, SpdBttnAsociaTodo, SpdBttnDisponerUno, SpdBttnDisponerTodo})
        moves->addWidget(button);
    moves->addStretch();
    lists->addLayout(moves, 1, 1);
    layout->addLayout(lists);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    BitBtn1 = new QPushButton(QStringLiteral("&Aceptar"), this);
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("&Cerrar"), this);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    layout->addLayout(buttons);

    scExcelExport1 = new TscExcelExport(this);
    connect(SpdBttnAsociaUno, &QToolButton::clicked, this, &TFrmExporta::SpdBttnAsociaUnoClick);
    connect(SpdBttnAsociaTodo, &QToolButton::clicked, this, &TFrmExporta::SpdBttnAsociaTodoClick);
    connect(SpdBttnDisponerUno, &QToolButton::clicked, this, &TFrmExporta::SpdBttnDisponerUnoClick);
    connect(SpdBttnDisponerTodo, &QToolButton::clicked, this, &TFrmExporta::SpdBttnDisponerTodoClick);
    // The slot takes no row, so a double click moves whatever is marked and not just the row under
    // the pointer.
    connect(LstCdgDatos, &QListWidget::itemDoubleClicked, this, &TFrmExporta::SpdBttnAsociaUnoClick);
    connect(LstCdgSeleccion, &QListWidget::itemDoubleClicked, this, &TFrmExporta::SpdBttnDisponerUnoClick);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    // Qt's default tab order follows creation, which would visit both lists before the arrows.
    // These calls lead from the available list through the arrows to the chosen list and then to
    // the accept button.
    setTabOrder(LstCdgDatos, SpdBttnAsociaUno);
    setTabOrder(SpdBttnDisponerTodo, LstCdgSeleccion);
    setTabOrder(LstCdgSeleccion, BitBtn1);
}

TFrmExporta::~TFrmExporta()
{
    LstCdgDatos->clear();
    LstCdgDatos->Codigos().clear();
    LstCdgSeleccion->clear();
    LstCdgSeleccion->Codigos().clear();
}

// Only the user types C and D are held to IncluyeCampo; any other value, an empty one included,
// passes every field. The comparison is case-sensitive.
bool TFrmExporta::VerificaUsuario(const TField &field) const
{
    return (FUsuario != u"C" && FUsuario != u"D") || IncluyeCampo(field.FieldName());
}

bool TFrmExporta::IncluyeCampo(const QString &name)
{
    // Upper-casing first makes the match independent of how the dataset spells its column names.
    const QString upper = name.toUpper();
    return upper != u"ACT_USUA" && upper != u"ACT_HORA" && upper != u"ACT_ESTA" && upper != u"CAS_CONT";
}

// FUsuario has to be set before this call, as the filter reads it for each field. Memo fields are
// left out along with binary ones. The list is not cleared first, so a second call adds to the
// rows already there.
void TFrmExporta::LlenarCamposHabiles(const TDataSet &dataSet)
{
    for (const TField *field : dataSet.Fields()) {
        if (!VerificaUsuario(*field) || !field->Visible() || IsBinaryType(field->DataType())
            || field->DataType() == FieldType::Memo)
            continue;
        // The user sees the label while the field name travels as the code; the two are appended
        // as a pair to keep rows and codes in step.
        LstCdgDatos->addItem(field->DisplayLabel());
        LstCdgDatos->Codigos().append(field->FieldName());
    }
}

void TFrmExporta::SeleccionarCampo(int index)
{
    MoveCodeItem(*LstCdgDatos, index, *LstCdgSeleccion);
}
void TFrmExporta::DisponerCampo(int index)
{
    // The field goes to the end of the available list, not back to its former place.
    MoveCodeItem(*LstCdgSeleccion, index, *LstCdgDatos);
}
void TFrmExporta::SpdBttnAsociaUnoClick()
{
    MoveMarked(*LstCdgDatos, *LstCdgSeleccion);
}
void TFrmExporta::SpdBttnAsociaTodoClick()
{
    MoveAll(*LstCdgDatos, *LstCdgSeleccion);
}
void TFrmExporta::SpdBttnDisponerUnoClick()
{
    MoveMarked(*LstCdgSeleccion, *LstCdgDatos);
}
void TFrmExporta::SpdBttnDisponerTodoClick()
{
    MoveAll(*LstCdgSeleccion, *LstCdgDatos);
}

} // namespace tavrin
