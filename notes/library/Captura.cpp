/*
 * Runs a modal pick list over a statement that the caller supplies. CapturarValores loads the
 * statement into CdsTmp, opens it without rows and shows the dialog; Shown, queued by the show
 * event, then fetches rows and fills the column box. The searches move the cursor of CdsTmp, and
 * Capture reads the row under it into FValores and, where allowed, into the destination's fields.
 * Events of the dataset and its source keep Aceptar in step with whether there is a row to take.
 * Each call resets the lists, the captured values and the double-click mark, so one dialog can
 * serve several picks.
 */
#include "notes/library/Captura.h"

#include "components/grid/DesktopColor.h"
#include "components/grid/TavrinDBgrid.h"
#include "components/lists/KsCodigos.h"
#include "components/lookups/KPField.h"
#include "components/navigation/KNavegador.h"
#include "components/query/KDBQbe.h"
#include "platform/core/DateTime.h"
#include "platform/core/Errors.h"
#include "platform/core/Format.h"
#include "platform/core/Text.h"
#include "platform/data/Field.h"
#include "platform/widgets/MessageBox.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavrin {

namespace {

using Nav = TDBNavigator::Button;

// Reports a mistake without throwing, so each caller decides how to go on: ColumnsKnown leaves the
// headings as they are, Capture gives up the remaining lines.
void ShowSettingsError(const QString &text, QWidget *parent)
{
    ShowMessageBox(text, MessageKind::Error, unsigned(MessageButton::Ok), {}, parent);
}

/// The text that a value typed for a column of that type must begin the column's text with; throws a conversion
/// error for a text that is no value of the type.
QString AsColumnValue(const QString &text, FieldType type)
{
    // The typed number goes through the number type and back, so that it is spelled as a number
    // and not as typed: "007" becomes "7", which then finds 7, 70 and 712 by prefix.
    if (IsNumberType(type))
        return FloatToText(TextToFloat(text));
    if (IsDateTimeType(type))
        return DateTimeToText(TextToDateTime(text));
    return text;
}

} // namespace

// CdsTmp is a reference, so it must be bound here; the dataset behind it is created on the heap
// with the dialog as its parent.
TCaptura::TCaptura(QWidget *parent) : QDialog(parent), CdsTmp(*new SClientDataSet(this, DataSetEdition::NotesLibrary()))
{
    setObjectName(QStringLiteral("Captura"));
    // A dialog border without the buttons of the system menu.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    QFont sans(QStringLiteral("Liberation Sans"));
    sans.setPointSize(8);
    setFont(sans);
    resize(721, 409);

    CdsTmp.setObjectName(QStringLiteral("CdsTmp"));
    CdsTmp.SetProviderName(QStringLiteral("DtsPTemporal"));
    source_.SetDataSet(&CdsTmp);
    // The list is for picking only: this and the grid's missing edit triggers keep a keystroke
    // from starting an edit of the rows.
    source_.SetAutoEdit(false);

    auto *layout = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    auto *search = new QHBoxLayout;
    auto *fieldLabel = new QLabel(QStringLiteral("Campo"), this);
    campo = new TKsCmbCodigo(this);
    campo->setObjectName(QStringLiteral("Campo"));
    campo->setMaxVisibleItems(15);
    campo->setMinimumWidth(170);
    fieldLabel->setBuddy(campo);
    auto *incrementalLabel = new QLabel(QStringLiteral("Busqueda Incremental"), this);
    busquedaIncremental = new QLineEdit(this);
    busquedaIncremental->setObjectName(QStringLiteral("BusquedaIncremental"));
    // The filter sees a key before the edit handles it, which is the last moment at which the old
    // text can be saved.
    busquedaIncremental->installEventFilter(this);
    incrementalLabel->setBuddy(busquedaIncremental);
    auto *valueLabel = new QLabel(QStringLiteral("Busqueda por Valor"), this);
    busquedaValor = new QLineEdit(this);
    busquedaValor->setObjectName(QStringLiteral("BusquedaValor"));
    valueLabel->setBuddy(busquedaValor);
    buscarValor = new QToolButton(this);
    buscarValor->setIcon(QIcon(QStringLiteral(":/pictures/CAPTURA_BUSCAR.svg")));
    buscarValor->setToolTip(QStringLiteral("Buscar el valor"));
    buscarValor->setAccessibleName(QStringLiteral("Buscar el valor"));
    // As high as the edit beside it, so that the three labels stand on one line.
    buscarValor->setFixedHeight(busquedaValor->sizeHint().height());
    // Stacks a label over its control. The equal stretch lets the three search columns share the
    // width, while an extra widget stays at its own size beside the control.
    const auto column = [&](QLabel *label, QWidget *control, QWidget *extra = nullptr) {
        auto *box = new QVBoxLayout;
        box->addWidget(label);
        auto *row = new QHBoxLayout;
        row->addWidget(control, 1);
        if (extra)
            row->addWidget(extra);
        box->addLayout(row);
        search->addLayout(box, 1);
    };
    column(fieldLabel, campo);
    column(incrementalLabel, busquedaIncremental);
    column(valueLabel, busquedaValor, buscarValor);
    left->addLayout(search);

    grid = new TTavrinDBgrid(this);
    grid->setObjectName(QStringLiteral("DBGrid"));
    grid->SetDataSource(&source_);
    grid->SetColor(Qt::white);
    grid->SetColorFilaA(Qt::white);
    grid->SetColorFilaB(QColor::fromRgb(SystemColor::InfoBk));
    grid->SetColorFoco(palette().color(QPalette::Highlight));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    left->addWidget(grid, 1);
    navegador = new TKNavegador(this);
    navegador->SetDataSource(&source_);
    navegador->SetVisibleButtons(TKNavegador::Bit(Nav::First) | TKNavegador::Bit(Nav::Prior)
                                 | TKNavegador::Bit(Nav::Next) | TKNavegador::Bit(Nav::Last));
    auto *navigation = new QHBoxLayout;
    navigation->addWidget(navegador);
    navigation->addStretch();
    left->addLayout(navigation);
    layout->addLayout(left, 1);

    auto *right = new QVBoxLayout;
    aceptar = new QPushButton(QIcon(QStringLiteral(":/pictures/CAPTURA_ACEPTAR.svg")), QStringLiteral("Aceptar"), this);
    aceptar->setDefault(true);
    cancelar =
        new QPushButton(QIcon(QStringLiteral(":/pictures/CAPTURA_CANCELAR.svg")), QStringLiteral("Cancelar"), this);
    query = new TKSDBQbe(this);
    query->setObjectName(QStringLiteral("Query"));
    // The button is a toolbar button elsewhere; here it stands in the column of buttons, with its caption.
    query->setMinimumSize(0, 28);
    query->setMaximumSize(QWIDGETSIZE_MAX, 28);
    query->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    query->setText(QStringLiteral("Query     "));
    query->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    query->setToolTip(QStringLiteral("Query By Example"));
    query->SetDataset(&CdsTmp);
    query->SetPermiteFiltro(false);
    query->SetRefrescar(true);
    query->SetSQLUpperCase(true);
    ayuda = new QPushButton(QIcon(QStringLiteral(":/pictures/CAPTURA_AYUDA.svg")), QStringLiteral("Ayuda"), this);
    for (QWidget *button : std::initializer_list<QWidget *>{aceptar, cancelar, query, ayuda}) {
        button->setMinimumWidth(110);
        right->addWidget(button);
    }
    right->addStretch(1);
    auto *branding = new QVBoxLayout;
    logo = new QToolButton(this);
    logo->setAutoRaise(true);
    logo->setFocusPolicy(Qt::NoFocus);
    logo->setIcon(QIcon(QStringLiteral(":/pictures/CAPTURA_TAVRIN.svg")));
    logo->setIconSize({110, 39});
    logo->setToolTip(QStringLiteral("Acerca de Tavrin"));
    logo->setAccessibleName(QStringLiteral("Acerca de Tavrin"));
    version = new QLabel(this);
    version->setAlignment(Qt::AlignCenter);
    auto *by = new QLabel(QStringLiteral("by Senvora"), this);
    by->setAlignment(Qt::AlignCenter);
    branding->addWidget(logo, 0, Qt::AlignCenter);
    branding->addWidget(version);
    branding->addWidget(by);
    right->addLayout(branding);
    layout->addLayout(right);

    // Each call places its second widget right after its first, so the pairs form one chain; a new
    // control has to be linked in between two neighbours.
    setTabOrder(campo, busquedaIncremental);
    setTabOrder(busquedaIncremental, busquedaValor);
    setTabOrder(busquedaValor, buscarValor);
    setTabOrder(buscarValor, grid);
    setTabOrder(grid, aceptar);
    setTabOrder(aceptar, cancelar);
    setTabOrder(cancelar, query);
    setTabOrder(query, ayuda);

    // Columns exist only once the dataset is open. This runs at every opening, the one without
    // rows in CapturarValores included, so the headings are set again each time the query reopens
    // the dataset.
    hooks_.push_back(CdsTmp.AfterOpen.Hook([this] {
        ColumnsKnown();
        UpdateAccept();
    }));
    hooks_.push_back(CdsTmp.AfterClose.Hook([this] { UpdateAccept(); }));
    hooks_.push_back(source_.OnDataChange.Hook([this] { UpdateAccept(); }));
    connect(aceptar, &QPushButton::clicked, this, [this] { Accept(); });
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(grid, &QAbstractItemView::doubleClicked, this, [this] {
        // A double click does not pass through Aceptar, whose disabled state guards the button, so
        // the same condition is tested here.
        if (CdsTmp.Active() && !CdsTmp.IsEmpty()) {
            doubleClicked_ = true;
            Accept();
        }
    });
    // textChanged also fires when code sets the text, and SearchByValue depends on that to start
    // its search.
    connect(busquedaIncremental, &QLineEdit::textChanged, this, [this](const QString &text) { Incremental(text); });
    connect(buscarValor, &QToolButton::clicked, this, [this] { SearchByValue(); });
    // activated reports only a choice by the user. The old search texts belonged to another
    // column; clearing them moves no row, because Incremental ignores an empty text.
    connect(campo, qOverload<int>(&QComboBox::activated), this, [this] {
        busquedaIncremental->clear();
        busquedaValor->clear();
    });
    // No event has fired yet, so the button's first state has to be set by hand.
    UpdateAccept();
}

TCaptura::~TCaptura()
{
    // The hooks hold lambdas over this dialog, so they go before anything else of it is taken
    // apart; the dataset, a child, is deleted later by the base class.
    hooks_.clear();
}

// Prepares the dataset, runs the dialog and hands back what Capture left in FValores. It returns
// only after the dialog has closed.
bool TCaptura::CapturarValores(TRemoteServer *connection, TDataSet *destination, const QStringList &statement,
                               const QStringList &variables, const QStringList &destinations, QStringList &values,
                               const QStringList &titles, const QString &title)
{
    doubleClicked_ = false;
    FVariables = variables;
    FDestino = destinations;
    FValores.clear();
    FDataSet = destination;
    setWindowTitle(title);

    // The rows of an earlier pick must be gone before the server and the statement change.
    CdsTmp.Close();
    CdsTmp.SetRemoteServer(connection);
    CdsTmp.SetCommandText(QString());
    CdsTmp.SetCommandText(statement.join(QStringLiteral("\r\n")));
    titulos_ = titles;

    // One line containing WHERE in any letter case is enough. It decides how a condition is joined
    // on: a statement that has one gets " AND 1=0", any other " WHERE 1=0".
    const bool hasWhere = std::any_of(statement.begin(), statement.end(), [](const QString &line) {
        return UpperAscii(line).contains(QLatin1String("WHERE"));
    });
    query->SetTag(hasWhere ? 1 : 0);
    query->SetRefrescar(true);
    query->Inicializar(false);
    // Opening it without rows makes its columns known.
    query->Kquery(hasWhere ? QStringLiteral(" AND 1=0") : QStringLiteral(" WHERE 1=0"));

    grid->setEnabled(true);
    const int result = ShowModal(*this);
    // The values are plain texts copied out of the row, so they do not depend on the dataset that
    // is closed next.
    if (!FValores.isEmpty())
        values = FValores;
    CdsTmp.Close();
    return result == QDialog::Accepted || doubleClicked_;
}

// Runs the pick with the button's settings. While it lasts, button_ tells Capture where the
// look-up value goes; it stays null for picks started through the other overload.
bool TCaptura::CapturarValores(TKPField &button)
{
    FBoAbrir = button.Tag == 0;
    button_ = &button;
    // Clears the pointer on an exception too, so a later pick cannot write into this button.
    const auto forget = qScopeGuard([this] { button_ = nullptr; });
    // Starting from the button's present values means that a cancelled pick writes the same ones
    // back.
    QStringList values = button.Valores();
    const bool accepted = CapturarValores(button.Servidor(), button.DataSet(), button.SQL(), button.Variables(),
                                          button.Destino(), values, button.Titulos(), button.Titulo);
    button.SetValores(values);
    return accepted;
}

void TCaptura::ColumnsKnown()
{
    if (titulos_.isEmpty())
        return;
    // Titles are matched by position, so a wrong count makes all of them unusable: the mistake is
    // shown and no label is changed.
    if (titulos_.size() != CdsTmp.FieldCount()) {
        ShowSettingsError(QStringLiteral("[Error en TITULOS][Falta definicion de titulos]"), this);
        return;
    }
    for (int index = 0; index < CdsTmp.FieldCount(); ++index)
        CdsTmp.FieldAt(index).SetDisplayLabel(titulos_[index]);
}

void TCaptura::UpdateAccept()
{
    aceptar->setEnabled(CdsTmp.Active() && !CdsTmp.IsEmpty());
}

// Shown is queued rather than called, so it runs from the event loop after the show event has
// returned, and Guarded deals with its errors there.
void TCaptura::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    query->setAutoRaise(false);
    version->setText(QStringLiteral("Versión 17.0 ") + QString::number(DateTime::Now().Year()));
    // The query by example is a dialog of its own, which opens once this one is up.
    QMetaObject::invokeMethod(
        this, [this] { Guarded([this] { Shown(); }); }, Qt::QueuedConnection);
}

void TCaptura::Shown()
{
    // The dialog may have been closed between the queuing and this call.
    if (!isVisible())
        return;
    // An empty condition fetches all rows of the statement; otherwise the button is pressed for
    // the user and the query by example decides which rows come. Either way the column box is
    // filled afterwards.
    if (FBoAbrir)
        query->Kquery(QString());
    else
        query->Click();
    const QSignalBlocker quiet(campo);
    campo->clear();
    campo->Codigos().clear();
    // Codes and items are parallel lists and must grow together: the user reads the heading, while
    // Incremental looks the column up by the field name in SelectedCode. Three titles for four
    // columns are not used at all, and the four items then show field names.
    for (int index = 0; index < CdsTmp.FieldCount(); ++index) {
        const TField &column = CdsTmp.FieldAt(index);
        campo->Codigos().append(column.FieldName());
        campo->addItem(index < titulos_.size() && titulos_.size() == CdsTmp.FieldCount() ? titulos_[index]
                                                                                         : column.FieldName());
    }
    campo->setCurrentIndex(campo->count() > 0 ? 0 : -1);
    busquedaIncremental->clear();
    busquedaValor->clear();
    grid->setFocus();
}

bool TCaptura::eventFilter(QObject *watched, QEvent *event)
{
    // What was there before the key is what a refused key brings back.
    if (watched == busquedaIncremental && event->type() == QEvent::KeyPress)
        lastText_ = busquedaIncremental->text();
    return QDialog::eventFilter(watched, event);
}

// Moves the cursor to the first row whose column text begins with the typed value, ignoring letter
// case. When no row matches, the cursor stays where it is.
void TCaptura::Incremental(const QString &text)
{
    // An empty prefix would match every row and throw the cursor back to the first one.
    if (text.isEmpty() || !CdsTmp.Active())
        return;
    TField *column = CdsTmp.FindField(campo->SelectedCode());
    if (!column)
        return;
    QString wanted;
    try {
        wanted = AsColumnValue(text, column->DataType());
    } catch (const ConversionError &) {
        // Without the blocker, putting the old text back would emit textChanged and start another
        // search from inside this one.
        const QSignalBlocker quiet(busquedaIncremental);
        busquedaIncremental->setText(lastText_);
        busquedaValor->clear();
        return;
    }
    // The search always starts at the top, not at the current row, so a longer text can also lead
    // back up the list.
    for (int row = 0; row < CdsTmp.RowCount(); ++row) {
        bool found = false;
        {
            // The peek lets the column read another row without moving the cursor; its block ends
            // before SetRecNo makes the real move.
            const TDataSet::Peek peek(CdsTmp, row);
            found = column->AsString().startsWith(wanted, Qt::CaseInsensitive);
        }
        if (found) {
            // Rows count from 0 and record numbers from 1, so row 4 is record 5.
            CdsTmp.SetRecNo(row + 1);
            return;
        }
    }
}

void TCaptura::SearchByValue()
{
    // No key press came before this change, so the text to restore if the value is refused has to
    // be saved here.
    lastText_ = busquedaIncremental->text();
    busquedaIncremental->setText(busquedaValor->text());
}

void TCaptura::Accept() // NOLINT(bugprone-virtual-near-miss): the form's own name
{
    // Whatever the acceptance met, the dialog closes as accepted with what it captured before.
    Guarded([this] { Capture(); });
    accept();
}

// Works line by line with no rollback: values appended and fields written by earlier lines stay
// when a later line stops it.
void TCaptura::Capture()
{
    if (!CdsTmp.Active() || CdsTmp.IsEmpty())
        return;
    for (qsizetype line = 0; line < FVariables.size(); ++line) {
        const QString variable = UpperAscii(Trim(FVariables[line]));
        const QString number = QString::number(line + 1);
        if (variable.isEmpty()) {
            ShowSettingsError(QStringLiteral("[Error en VARIABLES][Linea (") + number + QStringLiteral(") vacia ]"),
                              this);
            return;
        }
        FVariables[line] = variable;
        TField *column = nullptr;
        // Names are compared trimmed and in upper case. The loop does not stop at a match, so of
        // two equal names the later column is taken.
        for (TField *field : CdsTmp.Fields()) {
            if (UpperAscii(Trim(field->FieldName())) == variable)
                column = field;
        }
        if (!column) {
            // Without a destination the column is needed all the same, to take its value.
            ShowSettingsError(QStringLiteral("[Error en VARIABLES][no existe variable <") + variable
                                  + QStringLiteral("> en Query ]"),
                              this);
            return;
        }
        // The value is taken before the destination is examined, so a line with a mistake in its
        // destination still gives its value to the caller.
        FValores.append(column->AsString());
        if (!FDataSet)
            continue;
        // value() gives an empty text past the end of the list, so a destination list that is too
        // short ends in the message below and not in an access out of range.
        const QString destination = UpperAscii(Trim(FDestino.value(line)));
        if (destination.isEmpty()) {
            ShowSettingsError(QStringLiteral("[Error en DESTINO][Linea (") + number + QStringLiteral(") vacia ]"),
                              this);
            return;
        }
        if (line < FDestino.size())
            FDestino[line] = destination;
        // The pick never starts an edit itself: a browsing destination gets nothing.
        if (!FDataSet->Editing())
            continue;
        if (button_) {
            const QString lookUpField = Trim(button_->LookUpField);
            // A button without a look-up field has its look-up value cleared, so that nothing of
            // an earlier pick lingers there.
            if (lookUpField.isEmpty()) {
                button_->LookUpValue.clear();
            } else if (const TField *found = CdsTmp.FindField(lookUpField)) {
                button_->LookUpValue = found->AsString();
            } else {
                ShowSettingsError(QStringLiteral(" Error de parametrización de componente [") + button_->objectName()
                                      + QStringLiteral("] campo LookUpField [") + lookUpField
                                      + QStringLiteral("] no encontrado en query de consulta "),
                                  this);
            }
        }
        // A tag of 1000 or more tells the field's validation that the value comes from this list.
        TField &target = FDataSet->FieldByName(destination);
        const int tag = target.Tag();
        target.SetTag(tag + 1000);
        // The old tag comes back even when the assignment throws: a tag of 5 is 1005 while the
        // value is set and 5 again afterwards.
        const auto restore = qScopeGuard([&target, tag] { target.SetTag(tag); });
        target.SetAsString(column->AsString());
    }
}

} // namespace tavrin
