/*
 * Checks values set in dataset fields against a query before they are accepted.
 * Instalar_Validacion starts a sweep that tests the settings of each validating lookup, numbers it
 * in gLupas and hooks its first destination field. From then on Validar_Campo runs inside that
 * field's validation, queries through the one shared dataset gCdsValidacion, and ends either in
 * the field's own handlers or in an exception. The settings must therefore be complete before the
 * sweep.
 */
#include "components/lookups/KPField.h"

#include "platform/core/Text.h"
#include "platform/core/Value.h"
#include "platform/widgets/MessageBox.h"

#include <QApplication>
#include <QIcon>
#include <QScopeGuard>

namespace tavrin {

// Numbering starts at 1, so slot 0 stays empty and the extra element lets numbers 1 to 30 index
// the array directly.
std::array<QPointer<TKPField>, TKPField::MaxLookups + 1> gLupas;
qint16 gSmNumLupas = 0;
QPointer<SClientDataSet> gCdsValidacion;

namespace {

void ShowError(const QString &text)
{
    ShowMessageBox(text, MessageKind::Error, unsigned(MessageButton::Ok));
}

/// The application ends once the sweep has shown every message.
void AskToEnd()
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

/// Every lookup of every open window, in the order of the windows and of their components.
template <typename Lookup>
QList<Lookup *> LookupsOfOpenWindows()
{
    QList<Lookup *> found;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        // Visibility is not tested, so hidden top-level widgets are searched too; findChildren
        // also reaches lookups nested in panels.
        if (window->isWindow())
            found += window->findChildren<Lookup *>();
    }
    return found;
}

} // namespace

TKPField::TKPField(QWidget *parent) : QToolButton(parent)
{
    setIcon(QIcon(QStringLiteral(":/pictures/KPFIELD.svg")));
    setFixedSize(24, 21);
    setToolTip(QStringLiteral("Lista de valores"));
}

TKPField::~TKPField() = default;

void TKPField::Inicializar()
{
    sql_.clear();
    valores_.clear();
    variables_.clear();
    destino_.clear();
    titulos_.clear();
}

// Stops at the first failed check, so a lookup shows at most one message. The dataset check must
// stay ahead of the loop, which dereferences dataSet_.
bool TKPField::Validar_Parametros()
{
    const QString name = objectName();
    const auto fail = [](const QString &text) {
        ShowError(text);
        return false;
    };
    if (IsBlank(DataBaseName))
        return fail(QStringLiteral(" Error pendiente definir nombre de base de datos en [") + name + u']');
    if (!dataSet_)
        return fail(QStringLiteral(" Error pendiente definir query destino en [") + name + u']');
    if (variables_.size() != destino_.size())
        return fail(QStringLiteral(" Error en parametrización de componente [") + name
                    + QStringLiteral("] número de campos en variables y destino deben ser iguales "));
    if (variables_.isEmpty())
        return fail(QStringLiteral(" Error en parametrización de componente [") + name
                    + QStringLiteral("] campos en variables y destino no definidos "));
    for (const QString &entry : destino_) {
        if (!dataSet_->FindField(Trim(entry)))
            return fail(QStringLiteral(" Error en parametrización de componente [") + name
                        + QStringLiteral("] \r el campo [") + Trim(entry)
                        + QStringLiteral("] no fue encontrado en query [") + dataSet_->objectName() + u']');
    }
    if (!IsBlank(AliasField) && Trim(AliasField).contains(u'.'))
        return fail(QStringLiteral(" Error en parametrización de componente [") + name
                    + QStringLiteral("] \r caracter [.] no valido en propiedad [AliasName] "));
    return true;
}

void TKPField::Conectar_Eventos()
{
    gSmNumLupas = 0;
    for (TKPField *lookup : LookupsOfOpenWindows<TKPField>()) {
        if (!lookup->Validate)
            continue;
        // A refused lookup takes no number: of three lookups with the second one invalid, the
        // others get 1 and 2.
        if (!lookup->Validar_Parametros()) {
            AskToEnd();
            continue;
        }
        // Counted before the test, so the 30th lookup passes and the 31st is turned away before
        // Register could index past the end of gLupas.
        if (++gSmNumLupas > MaxLookups) {
            ShowError(
                QStringLiteral(" Error se ha superado el máximo número \r de componentes lupa por aplicación [30]"));
            AskToEnd();
            continue;
        }
        lookup->Register(gSmNumLupas);
    }
}

void TKPField::Register(int number)
{
    // The lookup's number becomes the field's tag; at 30 or less it stays clear of the 1000 from
    // which Validar_Campo skips the query.
    TField &field = dataSet_->FieldByName(Trim(destino_.value(0)));
    field.SetTag(number);
    gLupas[number] = this;
    // A field that this lookup validates already keeps the handlers of its first registration.
    if (field_ == &field && validateHook_)
        return;
    field_ = &field;
    validateHook_ = field.OnValidate.Wrap(
        [this](const std::function<void(TField &)> &earlier, TField &target) { Validar_Campo(target, earlier); });
    // The field's own change handler runs from the validation, once the value has passed.
    changeHook_ = field.OnChange.Wrap([](const std::function<void(TField &)> &, TField &) {});
}

// The order matters: when an earlier validation handler throws, the change handler does not run.
void TKPField::Ejecutar_Eventos(TField &field, const std::function<void(TField &)> &earlier)
{
    earlier(field);
    if (const auto &change = field.OnChange.Assigned())
        change(field);
}

void TKPField::Validar_Campo(TField &field, const std::function<void(TField &)> &earlier)
{
    // A tag of 1000 or more lets the value through without a query and keeps LookUpValue; a null
    // under a lower tag skips the query too but empties LookUpValue. The field's own handlers run
    // in both cases.
    if (field.Tag() >= 1000 || field.IsNull()) {
        if (field.IsNull() && field.Tag() < 1000)
            LookUpValue.clear();
        Ejecutar_Eventos(field, earlier);
        return;
    }
    TField &destination = dataSet_->FieldByName(Trim(destino_.value(0)));
    AssignSQL(*this);
    QString column = Trim(variables_.value(0));
    if (!IsBlank(AliasField))
        column = Trim(AliasField) + u'.' + column;
    const QString condition = u' ' + column + QStringLiteral(" = :P_VALOR_LUPA ");
    bool spliced = false;
    // The condition goes right after the first WHERE found, in either letter case. With alias C
    // and variable COD, "where A = 1" becomes, spacing aside, "where C.COD = :P_VALOR_LUPA and A =
    // 1".
    for (QString &line : sql_) {
        const qsizetype at = UpperAscii(line).indexOf(QLatin1String("WHERE"));
        if (at >= 0) {
            line.insert(at + 5, condition + QStringLiteral(" and "));
            spliced = true;
            break;
        }
    }
    if (!spliced)
        sql_.append(QStringLiteral("WHERE ") + condition);

    if (!gCdsValidacion)
        throw DatabaseError(QStringLiteral("La validación de valores no ha sido instalada."));
    SClientDataSet &validation = *gCdsValidacion;
    validation.SetRemoteServer(servidor_);
    validation.SetCommandText(QString());
    validation.SetCommandText(JoinLines(sql_));
    validation.ParamByName(QStringLiteral("P_VALOR_LUPA")).SetValue(field.Value());
    validation.ParamByName(QStringLiteral("P_VALOR_LUPA")).SetDataType(destination.DataType());
    validation.Open();
    // Closes the shared dataset on every way out from here, exceptions included, but only after
    // the field's own handlers have run.
    const auto close = qScopeGuard([&validation] { validation.Close(); });
    validation.First();
    if (validation.IsEmpty()) {
        ShowError(QStringLiteral(" Valor para campo [") + field.DisplayLabel() + QStringLiteral("] no valido "));
        // Both settings end in Abort; false first empties the field and LookUpValue, while true
        // leaves them as they are.
        if (!AbortOnError) {
            field.Clear();
            LookUpValue.clear();
        }
        throw Abort();
    }
    if (!LookUpField.isEmpty()) {
        if (TField *result = validation.FindField(Trim(LookUpField)))
            LookUpValue = result->AsString();
        else
            ShowError(QStringLiteral(" Error de parametrización de componente [") + objectName()
                      + QStringLiteral("] campo LookUpField [") + LookUpField
                      + QStringLiteral("] no encontrado en query de consulta "));
    } else {
        LookUpValue.clear();
    }
    Ejecutar_Eventos(field, earlier);
}

// One match is enough, since its Conectar_Eventos sweeps the lookups of all windows. The
// application owns the dataset, so it outlives the window that led to it.
void Instalar_Validacion()
{
    for (TKPField *lookup : LookupsOfOpenWindows<TKPField>()) {
        if (lookup->Validate && lookup->Tag == 0) {
            lookup->Conectar_Eventos();
            auto *validation = new SClientDataSet(QCoreApplication::instance());
            validation->setObjectName(QStringLiteral("gCdsValidacion"));
            validation->SetProviderName(QStringLiteral("DtsPTemporal"));
            gCdsValidacion = validation;
            return;
        }
    }
}

} // namespace tavrin
