/*
 * Builds one UPDATE that gives the same new values to the records of a dataset's selection.
 * PLsGn_GenerarEstructura first records which fields may change; EscogerCambios then shows them in
 * FrmCambios and collects the ticked ones with their text. FboGn_EstructurarCambios hands those
 * choices out as a text of the form that SepararCambios takes apart, while FboGn_EstructurarUpdate
 * passes them to SentenciaActualizacion. The typed values are not in the statement, which names
 * parameters only; they stay in valores of the structure, so statement and structure belong
 * together until the next call clears them.
 */
#include "companions/harrowin/Harrowin.h"

#include "framework/controls/SClientDataSet.h"
#include "platform/core/Errors.h"
#include "platform/core/Format.h"
#include "platform/core/Text.h"
#include "platform/core/Value.h"
#include "platform/data/Field.h"
#include "platform/data/SqlSelection.h"
#include "platform/widgets/MessageBox.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tavrin {

namespace {

// These columns are kept from the user because SentenciaActualizacion sets them itself when the
// dataset has them.
bool IsAuditColumn(const QString &name)
{
    const QString upper = name.toUpper();
    return upper == u"ACT_USUA" || upper == u"ACT_HORA" || upper == u"ACT_ESTA";
}

// A column name cannot be bound as a parameter and goes into the SQL text as it stands, so a name
// with a space, a dot or a quote must not match.
bool IsPlainName(const QString &name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return plain.match(name).hasMatch();
}

} // namespace

// Ignores case and the blanks around the name asked for. The result points into campos, so it is
// valid only until that list is changed or rebuilt; null means that there is no such field.
const HarrowinCampo *TLsEstructura::Find(const QString &name) const
{
    for (const HarrowinCampo &campo : campos) {
        if (campo.name.compare(Trim(name), Qt::CaseInsensitive) == 0)
            return &campo;
    }
    return nullptr;
}

// An empty optional means that the parameter was not recorded. A field that is being cleared does
// have an entry, whose value is null, so callers must keep the two apart.
std::optional<QVariant> TLsEstructura::Valor(const QString &parameter) const
{
    for (const auto &[name, value] : valores) {
        if (name.compare(parameter, Qt::CaseInsensitive) == 0)
            return value;
    }
    return std::nullopt;
}

// Values may contain commas, so a comma separates items only when a known field name and "="
// follow it. With the fields DIRECCION and ZONA, "DIRECCION=CALLE 5, NORTE,ZONA=3" gives two
// items: after the first comma the text up to the next "=" is " NORTE,ZONA", which is no field,
// while after the second it is "ZONA". The first value is therefore "CALLE 5, NORTE".
std::vector<HarrowinCambio> SepararCambios(const QString &cambios, const TLsEstructura &lista)
{
    // Where a field of the structure begins: the start, or a comma followed by its name and "=".
    std::vector<qsizetype> starts;
    for (qsizetype at = 0; at < cambios.size(); ++at) {
        if (at != 0 && cambios[at] != u',')
            continue;
        const qsizetype from = at == 0 ? 0 : at + 1;
        const qsizetype equals = cambios.indexOf(u'=', from);
        // Without a further "=" no other item can begin, and the rest belongs to the last value.
        if (equals < 0)
            break;
        // The first item is taken even when its name is unknown; SentenciaActualizacion refuses
        // such a name later instead of losing it here.
        if (at == 0 || lista.Find(cambios.mid(from, equals - from)) != nullptr)
            starts.push_back(at);
    }
    std::vector<HarrowinCambio> items;
    for (std::size_t index = 0; index < starts.size(); ++index) {
        // A start other than 0 is the position of the separating comma, which belongs to neither
        // item.
        const qsizetype from = starts[index] == 0 ? 0 : starts[index] + 1;
        const qsizetype to = index + 1 < starts.size() ? starts[index + 1] : cambios.size();
        const QString item = cambios.mid(from, to - from);
        const qsizetype equals = item.indexOf(u'=');
        if (equals < 0)
            continue;
        // Only the name is trimmed. The value keeps its blanks and any further "=", because the
        // split is made at the first one.
        items.push_back({Trim(item.left(equals)), item.mid(equals + 1)});
    }
    return items;
}

// Converts typed text to the field's type, or throws a ConversionError that begins with the
// field's label. Blank text gives null whatever the type, which is how a field is cleared.
// FrmCambios calls this only to check the input, and SentenciaActualizacion calls it again for the
// value to bind, so both apply the same rules.
QVariant ValorDeCampo(const HarrowinCampo &campo, const QString &texto)
{
    const QString value = Trim(texto);
    if (value.isEmpty())
        return NullValue();
    const auto refuse = [&](const QString &why) {
        return ConversionError(QStringLiteral("%1: %2").arg(campo.label, why));
    };
    if (IsIntegerType(campo.type)) {
        const std::optional<qint64> number = ParseInteger(value);
        if (!number)
            throw refuse(QStringLiteral("'%1' no es un número entero válido").arg(value));
        return *number;
    }
    if (IsFloatType(campo.type)) {
        const std::optional<double> number = ParseFloat(value);
        if (!number)
            throw refuse(QStringLiteral("'%1' no es un número válido").arg(value));
        return *number;
    }
    if (IsDateTimeType(campo.type)) {
        const std::optional<DateTime> moment = ParseDateTime(value);
        if (!moment)
            throw refuse(QStringLiteral("'%1' no es una fecha válida").arg(value));
        return ToValue(*moment);
    }
    if (campo.type == FieldType::Boolean) {
        if (SameText(value, u"S") || SameText(value, u"SI") || SameText(value, u"SÍ") || value == u"1")
            return true;
        if (SameText(value, u"N") || SameText(value, u"NO") || value == u"0")
            return false;
        throw refuse(QStringLiteral("escriba S o N"));
    }
    // The length counts the outer blanks, since the text is returned untrimmed: with size 5,
    // "ABCDE" passes and "ABCDE " is refused. A size of 0 sets no limit.
    if (campo.size > 0 && texto.size() > campo.size)
        throw refuse(QStringLiteral("el valor tiene más de %1 caracteres").arg(campo.size));
    return texto;
}

// Writes the statement and refills lista.valores with the values for its parameters. For a
// selection from EMPLEADOS with the condition ZONA = 3, one change of CARGO and no audit columns,
// it gives "UPDATE EMPLEADOS SET CARGO = :P_VALOR_1 WHERE ZONA = 3", and the converted value is
// recorded under P_VALOR_1.
QString SentenciaActualizacion(TLsEstructura &lista, const SClientDataSet &dataSet,
                               const std::vector<HarrowinCambio> &cambios, const QString &usuario)
{
    const SqlSelection selection = SqlSelection::Of(dataSet.CommandText());
    if (!selection.OneTable())
        throw Error(QStringLiteral("La selección no es de una sola tabla: no se puede actualizar con una sola "
                                   "sentencia. Use la actualización registro por registro."));
    lista.valores.clear();
    QStringList sets;
    // No value is recorded for P_FECHA_SERVIDOR, so Valor answers an empty optional for it and
    // whoever runs the statement has to supply the server's time.
    if (dataSet.FindField(QStringLiteral("ACT_HORA")))
        sets << QStringLiteral("ACT_HORA = :P_FECHA_SERVIDOR");
    int number = 0;
    for (const HarrowinCambio &cambio : cambios) {
        const HarrowinCampo *campo = lista.Find(cambio.campo);
        // The name written to the statement is the one from the structure, not the one passed in
        // with the change.
        if (!campo || !IsPlainName(campo->name))
            throw Error(QStringLiteral("El campo %1 no se puede actualizar en grupo.").arg(cambio.campo));
        const QString parameter = QStringLiteral("P_VALOR_%1").arg(++number);
        sets << campo->name + QStringLiteral(" = :") + parameter;
        lista.valores.emplace_back(parameter, ValorDeCampo(*campo, cambio.valor));
    }
    // The counter is tested and not the list of assignments, which may already hold ACT_HORA
    // although no field was chosen.
    if (number == 0)
        throw Error(QStringLiteral("No se escogió ningún campo para actualizar."));
    if (dataSet.FindField(QStringLiteral("ACT_USUA"))) {
        sets << QStringLiteral("ACT_USUA = :P_USUARIO_ACTUALIZA");
        lista.valores.emplace_back(QStringLiteral("P_USUARIO_ACTUALIZA"), usuario);
    }
    if (dataSet.FindField(QStringLiteral("ACT_ESTA")))
        sets << QStringLiteral("ACT_ESTA = 'M'");
    QString statement = QStringLiteral("UPDATE ") + selection.table;
    if (!selection.alias.isEmpty())
        statement += QStringLiteral(" AS ") + selection.alias;
    statement += QStringLiteral(" SET ") + sets.join(QStringLiteral(", "));
    // The condition of the selection is carried over as it is, and the alias above is kept because
    // the condition may refer to it. A selection without a condition updates the whole table.
    if (!selection.where.isEmpty())
        statement += QStringLiteral(" WHERE ") + selection.where;
    return statement;
}

namespace {

/// The dialog of the group update: one row per field, ticked when it changes, with its new value.
class FrmCambios : public QDialog {
public:
    // The structure is held by reference and must outlive the dialog. Row n of the grid stands for
    // campos[n], and TryAccept relies on that, so the rows must not be sorted or the list changed
    // while the dialog is open.
    FrmCambios(QWidget *owner, const TLsEstructura &lista)
        : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), lista_(lista)
    {
        setObjectName(QStringLiteral("FrmCambios"));
        setWindowTitle(QStringLiteral("Tavrin - Actualización en Grupo"));
        auto *layout = new QVBoxLayout(this);
        auto *title = new QLabel(QStringLiteral("Actualización en Grupo"), this);
        QFont bold = title->font();
        bold.setBold(true);
        bold.setPointSize(bold.pointSize() + 3);
        title->setFont(bold);
        layout->addWidget(title);
        auto *hint = new QLabel(
            QStringLiteral("Marque los campos que desea cambiar y escriba su nuevo valor. Todos los registros de "
                           "la selección recibirán esos valores."),
            this);
        hint->setWordWrap(true);
        layout->addWidget(hint);
        grid_ = new QTableWidget(int(lista.campos.size()), 2, this);
        grid_->setObjectName(QStringLiteral("GrdCambios"));
        grid_->setHorizontalHeaderLabels({QStringLiteral("Campo"), QStringLiteral("Nuevo valor")});
        grid_->setAccessibleName(QStringLiteral("Campos y nuevos valores"));
        grid_->verticalHeader()->hide();
        grid_->horizontalHeader()->setStretchLastSection(true);
        grid_->setSelectionMode(QAbstractItemView::SingleSelection);
        for (int row = 0; row < int(lista.campos.size()); ++row) {
            auto *name = new QTableWidgetItem(lista.campos[std::size_t(row)].label);
            name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
            name->setCheckState(Qt::Unchecked);
            grid_->setItem(row, 0, name);
            grid_->setItem(row, 1, new QTableWidgetItem());
        }
        grid_->resizeColumnToContents(0);
        grid_->setColumnWidth(0, std::max(grid_->columnWidth(0) + 24, 180));
        grid_->setMinimumSize(460, 260);
        // A value typed for a field means that the field changes.
        connect(grid_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
            // Ticking the row raises this signal again for column 0, where the column test stops
            // it. Deleting the text does not untick the row: ticked and blank means that the field
            // is to become null.
            if (item->column() == 1 && !item->text().isEmpty())
                grid_->item(item->row(), 0)->setCheckState(Qt::Checked);
        });
        layout->addWidget(grid_, 1);
        auto *buttons = new QHBoxLayout;
        buttons->addStretch();
        auto *accept = new QPushButton(QStringLiteral("&Aceptar"), this);
        accept->setDefault(true);
        auto *cancel = new QPushButton(QStringLiteral("&Cancelar"), this);
        buttons->addWidget(accept);
        buttons->addWidget(cancel);
        layout->addLayout(buttons);
        connect(accept, &QPushButton::clicked, this, &FrmCambios::TryAccept);
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        resize(520, 400);
    }

    [[nodiscard]] const std::vector<HarrowinCambio> &Cambios() const { return cambios_; }

private:
    // Checks the ticked rows from the top and stops at the first value that does not convert, with
    // the cursor on it and the dialog still open. The choices go to cambios_ only when all of them
    // have passed, so a refused attempt leaves nothing behind.
    void TryAccept()
    {
        std::vector<HarrowinCambio> chosen;
        for (int row = 0; row < grid_->rowCount(); ++row) {
            if (grid_->item(row, 0)->checkState() != Qt::Checked)
                continue;
            const HarrowinCampo &campo = lista_.campos[std::size_t(row)];
            const QString value = grid_->item(row, 1)->text();
            try {
                (void)ValorDeCampo(campo, value);
            } catch (const Error &error) {
                ShowMessageBox(error.Message(), MessageKind::Warning, unsigned(MessageButton::Ok), {}, this);
                grid_->setCurrentCell(row, 1);
                return;
            }
            // The text is passed on as typed; its conversion here served only as a check.
            chosen.push_back({campo.name, value});
        }
        if (chosen.empty()) {
            ShowMessageBox(QStringLiteral("Marque al menos un campo para actualizar."), MessageKind::Warning,
                           unsigned(MessageButton::Ok), {}, this);
            return;
        }
        cambios_ = std::move(chosen);
        accept();
    }

    const TLsEstructura &lista_;
    QTableWidget *grid_ = nullptr;
    std::vector<HarrowinCambio> cambios_;
};

} // namespace

// Answers false when there is nothing to choose from or the dialog is cancelled, and in both cases
// leaves cambios as it was.
bool EscogerCambios(QWidget *window, const TLsEstructura &lista, std::vector<HarrowinCambio> &cambios)
{
    if (lista.campos.empty()) {
        ShowMessageBox(QStringLiteral("La pantalla no tiene campos que se puedan actualizar en grupo."),
                       MessageKind::Information, unsigned(MessageButton::Ok), {}, window);
        return false;
    }
    FrmCambios dialog(window, lista);
    if (ShowModal(dialog) != QDialog::Accepted)
        return false;
    cambios = dialog.Cambios();
    return true;
}

} // namespace tavrin

using namespace tavrin;

// Has to run before the two calls below, which offer the fields gathered here. Whatever the
// structure held is dropped first, including the values of an earlier statement. A null dataset
// leaves it empty, and EscogerCambios then shows a notice instead of the dialog.
void PLsGn_GenerarEstructura(SClientDataSet *dataSet, TLsEstructura *lista, bool upperCase)
{
    if (!lista)
        return;
    lista->campos.clear();
    lista->valores.clear();
    lista->upperCase = upperCase;
    if (!dataSet)
        return;
    for (const TField *field : dataSet->Fields()) {
        // Hidden fields are left out, so the user is offered only fields that the dataset marks as
        // visible; binary ones cannot be typed into a grid cell.
        if (field->Kind() != FieldKind::Data || !field->Visible() || IsBinaryType(field->DataType())
            || IsAuditColumn(field->FieldName()) || SameText(field->FieldName(), u"COD_EMPR"))
            continue;
        lista->campos.push_back({field->FieldName(), field->DisplayLabel(), field->DataType(), field->Size()});
    }
}

// Joins the choices as "CARGO=3,ZONA=", where the empty value after ZONA stands for null. When the
// answer is false, the caller's string is left untouched.
bool FboGn_EstructurarCambios(QWidget *window, TLsEstructura *lista, TavrinWideString *cambios, int)
{
    if (!lista || !cambios)
        return false;
    std::vector<HarrowinCambio> chosen;
    if (!EscogerCambios(window, *lista, chosen))
        return false;
    QStringList items;
    for (const HarrowinCambio &cambio : chosen)
        items << cambio.campo + u'=' + cambio.valor;
    TavrinFreeString(*cambios);
    *cambios = ToWide(items.join(u','));
    return true;
}

bool FboGn_EstructurarUpdate(QWidget *window, TLsEstructura *lista, int, SClientDataSet *dataSet,
                             TavrinWideString *sentencia, const TavrinChar *usuario, int)
{
    if (!lista || !dataSet || !sentencia)
        return false;
    // A selection that one statement cannot reach is refused before the user chooses anything.
    if (!SqlSelection::Of(dataSet->CommandText()).OneTable())
        throw Error(QStringLiteral("La selección no es de una sola tabla: no se puede actualizar con una sola "
                                   "sentencia. Use la actualización registro por registro."));
    std::vector<HarrowinCambio> chosen;
    if (!EscogerCambios(window, *lista, chosen))
        return false;
    // Built before the caller's string is released, so an error thrown here leaves that string
    // intact. The values to bind are then in lista->valores.
    const QString statement = SentenciaActualizacion(*lista, *dataSet, chosen, FromWide(usuario));
    TavrinFreeString(*sentencia);
    *sentencia = ToWide(statement);
    return true;
}
