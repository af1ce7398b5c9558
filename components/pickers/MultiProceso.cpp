/*
 * A click runs the screen's handler, checks server and user, queries the user's companies, shows
 * them as a check list and rebuilds the confirmed list from the rows left checked. That list lives
 * in the button between clicks, so it is both the result for the screen and the preselection of
 * the next click. The number at the start of each row's text is the key that leads from the list
 * back to the record. The data set therefore has to stay open until the confirmed rows have been
 * copied.
 */
#include "components/pickers/MultiProceso.h"

#include "companions/elvarth/KMessageDlg.h"
#include "components/navigation/GlyphIcon.h"
#include "framework/controls/SClientDataSet.h"
#include "platform/core/Errors.h"
#include "platform/core/Value.h"
#include "platform/core/WideString.h"
#include "platform/data/Field.h"
#include "platform/widgets/MessageBox.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin {

// The reference points into a vector: it holds until the next Add, which may move the items, or
// until Clear. Fill one company before adding another.
TEmpresa &TEmpresas::Add()
{
    return items_.emplace_back();
}

TFrmEmpresas::TFrmEmpresas(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("FrmEmpresas"));
    setWindowTitle(QStringLiteral("Empresas"));
    resize(453, 279);
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    auto *image = new QLabel(this);
    image->setObjectName(QStringLiteral("Image1"));
    image->setPixmap(GlyphIcon(QStringLiteral(":/pictures/MULTIPROCESO.svg")).pixmap(24, 24));
    top->addWidget(image);
    auto *caption = new QLabel(QStringLiteral("Empresas Disponibles para este Usuario:"), this);
    caption->setObjectName(QStringLiteral("Label1"));
    QFont bold = caption->font();
    bold.setBold(true);
    bold.setPixelSize(15);
    caption->setFont(bold);
    top->addWidget(caption, 1);
    layout->addLayout(top);

    auto *body = new QHBoxLayout;
    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Shape1"));
    frame->setFrameShape(QFrame::Box);
    frame->setStyleSheet(QStringLiteral("#Shape1 { border: 1px solid grey; }"));
    auto *inside = new QVBoxLayout(frame);
    inside->setContentsMargins(1, 1, 1, 1);
    list_ = new QListWidget(frame);
    list_->setObjectName(QStringLiteral("CLBEmpresas"));
    list_->setFrameShape(QFrame::NoFrame);
    inside->addWidget(list_);
    body->addWidget(frame, 1);

    auto *buttons = new QVBoxLayout;
    auto *accept = new QPushButton(QStringLiteral("&Aceptar"), this);
    accept->setObjectName(QStringLiteral("Button1"));
    accept->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("&Cancelar"), this);
    cancel->setObjectName(QStringLiteral("Button2"));
    auto *none = new QPushButton(QStringLiteral("Limpiar Todas"), this);
    none->setObjectName(QStringLiteral("Button3"));
    auto *all = new QPushButton(QStringLiteral("Seleccionar Todas"), this);
    all->setObjectName(QStringLiteral("Button4"));
    for (QPushButton *button : {accept, cancel, none, all})
        buttons->addWidget(button);
    buttons->addStretch();
    body->addLayout(buttons);
    layout->addLayout(body, 1);

    // A fixed border: the window keeps its size, or grows once to what a larger font needs.
    setFixedSize(size().expandedTo(sizeHint()));

    // Accept and reject just close the dialog. The caller reads the check marks from the list
    // afterwards, so the dialog object must outlive that reading.
    connect(accept, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(none, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(all, &QPushButton::clicked, this, [this] { Button4Click(); });
}

// Changes marks alone; the confirmed companies stay as they are until the dialog is accepted.
// Accepting with no row checked empties them, and the next click then starts with every row
// checked again.
void TFrmEmpresas::Button3Click()
{
    for (int row = 0; row < list_->count(); ++row)
        list_->item(row)->setCheckState(Qt::Unchecked);
}

void TFrmEmpresas::Button4Click()
{
    for (int row = 0; row < list_->count(); ++row)
        list_->item(row)->setCheckState(Qt::Checked);
}

TMultiProceso::TMultiProceso(QWidget *parent) : QToolButton(parent)
{
    setObjectName(QStringLiteral("MultiProceso"));
    setIcon(GlyphIcon(QStringLiteral(":/pictures/MULTIPROCESO.svg")));
    setIconSize(QSize(16, 16));
    setToolTip(QStringLiteral("Empresas del proceso"));
}

TMultiProceso::~TMultiProceso() = default;

// A linear search by code over the companies confirmed last; false while none are confirmed.
bool TMultiProceso::ExisteEmpresa(qint16 company) const
{
    for (int index = 0; index < empresas_.Count(); ++index) {
        if (empresas_.Items(index).CodEmpr == company)
            return true;
    }
    return false;
}

// Fills the list in two passes, first the rows and then their marks, and leaves the data set open
// on the result, because Choose looks up the checked companies in it. When the user has no company
// it raises after the list was cleared, so the list is then empty.
void TMultiProceso::CargarEmpresas(SClientDataSet &dataSet, QListWidget &list)
{
    list.clear();
    dataSet.Close();
    dataSet.SetCommandText({});
    dataSet.SetCommandText(CompanyQuery);
    // The parameter belongs to the statement set just above and needs its value before the open.
    dataSet.ParamByName(QStringLiteral("COD_USUA")).SetAsString(codUsua_);
    dataSet.Open();
    if (dataSet.IsEmpty())
        throw Error(QStringLiteral("Usuario No Tiene Permisos para alguna Empresa"));
    for (dataSet.First(); !dataSet.Eof(); dataSet.Next()) {
        // Constructed with the list as parent, the item adds itself to the list, which owns and
        // deletes it.
        auto *line = new QListWidgetItem(QStringLiteral("%1. %2")
                                             .arg(dataSet.FieldByName(QStringLiteral("cod_empr")).AsInteger())
                                             .arg(dataSet.FieldByName(QStringLiteral("nom_empr")).AsString()),
                                         &list);
        line->setFlags(line->flags() | Qt::ItemIsUserCheckable);
        line->setCheckState(Qt::Unchecked);
    }
    for (int row = 0; row < list.count(); ++row) {
        QListWidgetItem *line = list.item(row);
        // The code is what stands before the first point, so points in the name do no harm: "7.
        // Norte S.A." gives 7.
        const qint16 code = qint16(line->text().section(u'.', 0, 0).toInt());
        // The condition groups as (none confirmed or this one confirmed). With nothing confirmed
        // yet each row starts checked; with 3 and 7 confirmed, just those two do.
        line->setCheckState(empresas_.Count() == 0 || ExisteEmpresa(code) ? Qt::Checked : Qt::Unchecked);
    }
}

// Rebuilds the confirmed companies from the dialog. The old ones are cleared after the dialog was
// accepted, so a cancel, a failed query or a user without companies leaves the previous choice in
// place.
void TMultiProceso::Choose()
{
    SClientDataSet dataSet(nullptr, DataSetEdition::Library());
    dataSet.setObjectName(QStringLiteral("CdsEmpresas"));
    dataSet.SetRemoteServer(server_);
    dataSet.SetProviderName(providerName_);
    TFrmEmpresas form(window());
    CargarEmpresas(dataSet, form.CLBEmpresas());
    if (ShowModal(form) != QDialog::Accepted)
        return;
    empresas_.Clear();
    QListWidget &list = form.CLBEmpresas();
    // Reads from whatever record the data set stands on, so it gives the right company just after
    // a successful Locate. Null becomes an empty string.
    auto text = [&](const char *name) {
        const TField &field = dataSet.FieldByName(QString::fromLatin1(name));
        return field.IsNull() ? QString() : field.AsString();
    };
    for (int row = 0; row < list.count(); ++row) {
        if (list.item(row)->checkState() != Qt::Checked)
            continue;
        const int code = list.item(row)->text().section(u'.', 0, 0).toInt();
        // Moves the data set to the row's company; the fields read below depend on it. A code that
        // is not found adds nothing.
        if (!dataSet.Locate(QStringLiteral("cod_empr"), code))
            continue;
        TEmpresa &company = empresas_.Add();
        company.CodEmpr = qint16(code);
        company.NomEmpr = text("nom_empr");
        company.DirEmpr = text("dir_empr");
        // A null number keeps the 0 that the structure starts with; the country below does the
        // same.
        if (const TField &nit = dataSet.FieldByName(QStringLiteral("nit_empr")); !nit.IsNull())
            company.NitEmpr = nit.AsFloat();
        company.IniEmpr = text("ini_empr");
        company.RifEmpr = text("rif_empr");
        company.NumSegu = text("num_segu");
        company.NumInce = text("num_ince");
        if (const TField &country = dataSet.FieldByName(QStringLiteral("pai_empr")); !country.IsNull())
            company.PaiEmpr = qint16(country.AsInteger());
        company.TipEmpr = text("tip_enti");
    }
}

// The two property checks stand outside the try block: their errors leave this method and
// OnAfterClick does not run. Errors from Choose are shown here and end here, so OnAfterClick still
// follows them.
void TMultiProceso::Click()
{
    // Runs before the checks, so the screen's handler can still supply the server or the user for
    // this click.
    OnClick();
    if (!server_)
        throw Error(QStringLiteral("Valor de la Propiedad \"Servidor Remoto\" No Válido"));
    if (codUsua_.isEmpty())
        throw Error(QStringLiteral("Valor de la Propiedad \"Usuario\" No Válido"));
    try {
        Choose();
    } catch (const std::exception &error) {
        // Message and caption are held in named objects, which live until the call that uses their
        // strings has returned.
        const WideText message(MessageOf(error));
        const WideText button(QStringLiteral("&Aceptar"));
        const TavrinWideString buttons[] = {button.Get()};
        (void)KMessageDlg(message.Get(), 1, buttons, 1);
    }
    OnAfterClick();
}

void TMultiProceso::mouseReleaseEvent(QMouseEvent *event)
{
    // Tested before the base handler runs; a release outside the button or with another button
    // does not start the choice.
    const bool inside = rect().contains(event->position().toPoint()) && event->button() == Qt::LeftButton;
    QToolButton::mouseReleaseEvent(event);
    if (inside && isEnabled())
        Guarded([this] { Click(); });
}

void TMultiProceso::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Guarded([this] { Click(); });
        // The key ends here, so the base class does not turn it into a press and a clicked signal
        // as well.
        return;
    }
    QToolButton::keyPressEvent(event);
}

} // namespace tavrin
