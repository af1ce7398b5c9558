/*
 * Gives the forms that derive from it remote calls, language loading and small dataset, text and
 * widget helpers. The language path starts in InicLanguage, which reads a language code through
 * the caller's dataset, goes on to AsignarIdioma, which fetches JSON texts from a service whose
 * address is in a table, and ends in Traducir, which applies them to an object. RuntimeLanguage
 * throws when gRntmComps_ is unset, so a form must create that list before its texts are loaded or
 * applied. A dataset lent to these methods is closed and given another statement, so its earlier
 * contents are lost. The list of datasets to export belongs to the process, not to one form.
 */
#include "ancestors/report/UCliAncestro.h"

#include "ancestors/report/OrvadelClientLibrary.h"
#include "ancestors/report/UDlgDependInfo.h"
#include "platform/core/Text.h"
#include "platform/core/Value.h"
#include "platform/data/Provider.h"
#include "platform/widgets/MessageBox.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMetaProperty>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tavrin {

// Removing the last entry leaves an empty list here, not a null pointer, so a reader has to handle
// both states.
std::unique_ptr<TKDatasetToExportList> gExportarConDetalle;

namespace {

// Must match the object name that the form gives its run-time language component. ItemByName
// ignores case and outer blanks, but any other difference makes RuntimeLanguage answer null
// instead of raising an error.
const QString LanguageComponent = QStringLiteral("KLngDefiTavrin");

// Puts CRLF between the pieces and none after the last. The break also separates words: "FROM
// GN_EMPRE" and "WHERE ..." would run together without it.
QString Lines(std::initializer_list<const char *> lines)
{
    QStringList text;
    for (const char *line : lines)
        text.append(QString::fromUtf8(line));
    return text.join(QStringLiteral("\r\n"));
}

} // namespace

TKListComponents::~TKListComponents()
{
    // Goes backwards so that an object added later, which may refer to an earlier one, is
    // destroyed first. A QPointer turns null when its object is destroyed elsewhere, and deleting
    // null does nothing, so such an entry is not deleted twice.
    for (auto item = items_.rbegin(); item != items_.rend(); ++item)
        delete item->data();
    items_.clear();
}

// Entries stay in place when their object dies, so an index remains valid for the life of the list
// and Count includes the dead ones.
qsizetype TKListComponents::Add(QObject *component)
{
    items_.emplace_back(component);
    return qsizetype(items_.size()) - 1;
}

QObject *TKListComponents::ItemByName(const QString &name) const
{
    const QString wanted = Trim(name).toUpper();
    for (const QPointer<QObject> &item : items_) {
        // The pointer is tested first because an object may have been destroyed since it was
        // added; its entry is passed over.
        if (item && Trim(item->objectName()).toUpper() == wanted)
            return item.data();
    }
    return nullptr;
}

void TKDatasetToExportList::Add(SClientDataSet *dataSet, const QString &titulo,
                                std::function<void(SClientDataSet &)> onBeforeExport)
{
    // The dataset pointer alone identifies an entry: a second call with the same dataset but
    // another title or callback changes nothing.
    if (IndexOf(dataSet) >= 0)
        return;
    // The statement is copied now, so SQLInicial still holds it after the dataset is given another
    // one.
    items_.push_back(
        {Trim(titulo), dataSet ? Trim(dataSet->CommandText()) : QString(), dataSet, std::move(onBeforeExport)});
}

void TKDatasetToExportList::Remove(const SClientDataSet *dataSet)
{
    const qsizetype index = IndexOf(dataSet);
    if (index >= 0)
        items_.erase(items_.begin() + index);
}

// Compares addresses, so a const pointer is enough. An entry whose dataset was destroyed reads as
// null, and a null argument therefore finds the first such entry.
qsizetype TKDatasetToExportList::IndexOf(const SClientDataSet *dataSet) const
{
    for (size_t index = 0; index < items_.size(); ++index) {
        if (items_[index].DataSet == dataSet)
            return qsizetype(index);
    }
    return -1;
}

QStringList TKDatasetToExportList::Titulos(const QStringList &first) const
{
    QStringList titles;
    for (const QString &title : first) {
        if (!IsBlank(title))
            titles.append(Trim(title));
    }
    // Listed titles are kept even when blank, so the tail of the result lines up with Items().
    // With first = {"Main", " "} and two items the result has three titles, and item 0 is at index
    // 1.
    for (const TKDatasetToExportItem &item : items_)
        titles.append(Trim(item.Titulo));
    return titles;
}

TFrmCliAncestro::TFrmCliAncestro(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("FrmCliAncestro"));
    setWindowTitle(QStringLiteral("FrmCliAncestro"));
}

TFrmCliAncestro::~TFrmCliAncestro() = default;

// Sends two arguments: the request and a slot for the reply. Function "F" with input [1, 2] goes
// out as [["F", 1, 2], []]; a reply of ["", 7] leaves pStError empty and pDataOut as [7].
int TFrmCliAncestro::ExecRemoteFunctionTS(TRemoteServer &connection, const QString &FunctionName,
                                          const QVariant &pDataIn, QVariant &pDataOut, QString &pStError)
{
    // Both outputs are cleared before anything can fail, so the caller never reads values left
    // from an earlier call.
    pDataOut = QVariant();
    pStError.clear();
    try {
        QVariantList request{FunctionName};
        // Input that is not a list, a single number for example, is not sent; the server then
        // receives the name alone.
        if (pDataIn.typeId() == QMetaType::QVariantList)
            request.append(pDataIn.toList());
        QVariantList arguments{request, QVariantList()};
        const int result = ToInteger(connection.AppServer().Invoke(QStringLiteral("Generic"), arguments));
        // Reached once the call has given a result: the output is now a list, empty when the reply
        // carries nothing more. After an error in the call it is still an invalid QVariant.
        pDataOut = QVariantList();
        const QVariant &reply = arguments[1];
        if (reply.typeId() == QMetaType::QVariantList && !reply.toList().isEmpty()) {
            const QVariantList items = reply.toList();
            pStError = ToText(items.front());
            pDataOut = items.mid(1);
        }
        return result;
    } catch (const Error &error) {
        if (IsBlank(pStError))
            pStError = QStringLiteral("Error al llamar la función remota ") + QuotedText(FunctionName)
                       + QStringLiteral("\r\nError: ") + error.Message();
        return 1;
    }
}

void TFrmCliAncestro::InicLanguage(SClientDataSet *pCdsTemporal, qint16 gSmCodEmpr, const QString &gStNombProg)
{
    if (!pCdsTemporal)
        return;
    // The code is a number: PostgreSQL refuses UPPER on it, and it has no case anyway.
    pCdsTemporal->Close();
    pCdsTemporal->SetCommandText(Lines({"SELECT COD_LANG", "FROM GN_EMPRE", "WHERE COD_EMPR = :PSM_COD_EMPR"}));
    pCdsTemporal->ParamByName(QStringLiteral("PSM_COD_EMPR")).SetAsSmallInt(gSmCodEmpr);
    pCdsTemporal->Open();
    // The value is copied out before Close, while the row is still there to read.
    const QVariant language =
        pCdsTemporal->IsEmpty() ? QVariant() : pCdsTemporal->FieldByName(QStringLiteral("COD_LANG")).Value();
    pCdsTemporal->Close();
    // No row and a null code both become 0, which AsignarIdioma takes as the design's own
    // language.
    AsignarIdioma(pCdsTemporal, HasValue(language) ? ToInteger(language) : 0, gStNombProg);
}

void TFrmCliAncestro::InicLanguage(SClientDataSet *pCdsTemporal, const QString &gStCodiUsua, const QString &gStNombProg)
{
    if (!pCdsTemporal)
        return;
    pCdsTemporal->Close();
    // Only the column is put in upper case. The user code is sent as given, so it must already be
    // in upper case to match: "ab1" does not find the row of "AB1", and the language becomes 0.
    pCdsTemporal->SetCommandText(Lines({"SELECT COD_LANG", "FROM GN_USUAR", "WHERE UPPER(COD_USUA) = :PST_COD_USUA"}));
    pCdsTemporal->ParamByName(QStringLiteral("PST_COD_USUA")).SetAsString(gStCodiUsua);
    pCdsTemporal->Open();
    const QVariant language =
        pCdsTemporal->IsEmpty() ? QVariant() : pCdsTemporal->FieldByName(QStringLiteral("COD_LANG")).Value();
    pCdsTemporal->Close();
    AsignarIdioma(pCdsTemporal, HasValue(language) ? ToInteger(language) : 0, gStNombProg);
}

// Two cases differ here: a form without the list raises an error, while a list that lacks the
// component, or holds another class under that name, gives null. Callers test for the null.
TKLngDefi *TFrmCliAncestro::RuntimeLanguage() const
{
    if (!gRntmComps_)
        throw TavrinException(QStringLiteral("La forma no tiene la lista de componentes de ejecución."));
    return qobject_cast<TKLngDefi *>(gRntmComps_->ItemByName(LanguageComponent));
}

void TFrmCliAncestro::AsignarIdioma(SClientDataSet *pCdsTemporal, int LangId, const QString &ProgramId)
{
    if (!pCdsTemporal)
        return;
    pCdsTemporal->Close();
    pCdsTemporal->SetCommandText(Lines({"SELECT WES_URLU", "FROM GN_WEBSE", "WHERE UPPER(TIP_SERV) = :PST_TIP_SERV"}));
    pCdsTemporal->ParamByName(QStringLiteral("PST_TIP_SERV")).SetAsString(QStringLiteral("EML"));
    pCdsTemporal->Open();
    QString address;
    // Stops at the first address that is not blank after trimming and skips rows without one. The
    // statement has no ORDER BY, so with several candidates the database's row order decides.
    for (pCdsTemporal->First(); !pCdsTemporal->Eof() && address.isEmpty(); pCdsTemporal->Next())
        address = Trim(pCdsTemporal->FieldByName(QStringLiteral("WES_URLU")).AsString());
    pCdsTemporal->Close();

    // Stands outside the try block below, so the error for a form without a component list reaches
    // the caller instead of being swallowed with the service's errors.
    TKLngDefi *runtime = RuntimeLanguage();
    // findChildren also returns derived classes; comparing the meta object limits this to plain
    // TKLngDefi children. The run-time component is set separately because it is found through the
    // list and need not be a child of the form.
    const auto spread = [&](const QString &json) {
        for (auto *language : findChildren<TKLngDefi *>()) {
            if (language->metaObject() == &TKLngDefi::staticMetaObject)
                language->SetJsonText(json);
        }
    };
    // A company without a language works in the design's, whatever the one before it spoke.
    if (LangId <= 0) {
        if (runtime)
            runtime->SetJsonText(QString());
        spread(QString());
        return;
    }
    // Tested after the reset above, so going back to the design's texts works even when no service
    // address is configured.
    if (address.isEmpty())
        return;
    try {
        TOrvadelClientObject client;
        client.FURL = address;
        QVariant output;
        QString error;
        // The language travels as a 16-bit integer, so the code must fit in one. An answer other
        // than 0 counts as failure: the error text is dropped and no component has been touched
        // yet.
        if (client.Especificacion(QVariantList{QVariant::fromValue(qint16(LangId)), ProgramId}, output, error) != 0)
            return;
        // value(0) gives an invalid variant when the output has no items, so an empty reply does
        // not index past the end.
        if (runtime)
            runtime->SetJsonText(ToText(output.toList().value(0)));
        spread(runtime ? runtime->JsonText() : ToText(output.toList().value(0)));
    } catch (const Error &) {
        // The screen keeps the texts it has.
    }
}

void TFrmCliAncestro::Traducir(QObject &target) const
{
    // The run-time language is applied before the form's own components, which therefore act last
    // on the target.
    if (TKLngDefi *runtime = RuntimeLanguage())
        runtime->Translate(target);
    for (auto *language : findChildren<TKLngDefi *>()) {
        if (language->metaObject() == &TKLngDefi::staticMetaObject)
            language->Translate(target);
    }
}

void TFrmCliAncestro::ExportarConDetalle_Agregar(SClientDataSet *aDataSet, const QString &aTitulo,
                                                 std::function<void(SClientDataSet &)> aOnBeforeExport)
{
    if (!gExportarConDetalle)
        gExportarConDetalle = std::make_unique<TKDatasetToExportList>();
    gExportarConDetalle->Add(aDataSet, aTitulo, std::move(aOnBeforeExport));
}

void TFrmCliAncestro::ExportarConDetalle_Eliminar(const SClientDataSet *aDataSet)
{
    // Removing from a list that was never made does nothing; it is not created for this.
    if (gExportarConDetalle)
        gExportarConDetalle->Remove(aDataSet);
}

QString TFrmCliAncestro::ObtenerSimboloMoneda(SClientDataSet &pCdsTemporal, qint16 gSmCodEmpr)
{
    pCdsTemporal.Close();
    // The LEFT JOIN still returns the company when its currency is not in GN_MONED; SIM_MONE is
    // then null.
    pCdsTemporal.SetCommandText(Lines({"SELECT", "  A.COD_EMPR, A.COD_MONE, B.NOM_MONE,", "  B.INI_MONE, B.SIM_MONE",
                                       "FROM GN_EMPRE A", "LEFT JOIN GN_MONED B", "  ON A.COD_MONE = B.COD_MONE",
                                       "WHERE A.COD_EMPR = :PSM_COD_EMPR", "ORDER BY A.COD_EMPR"}));
    pCdsTemporal.ParamByName(QStringLiteral("PSM_COD_EMPR")).SetAsSmallInt(gSmCodEmpr);
    pCdsTemporal.Open();
    const QString symbol =
        pCdsTemporal.IsEmpty() ? QString() : Trim(pCdsTemporal.FieldByName(QStringLiteral("SIM_MONE")).AsString());
    pCdsTemporal.Close();
    return symbol;
}

void TFrmCliAncestro::ValidarDtsState(const TDataSet &pDtsValidar)
{
    if (pDtsValidar.State() == DataSetState::Edit || pDtsValidar.State() == DataSetState::Insert)
        throw TavrinException(QStringLiteral("Hay cambios pendientes que deben ser aplicados y/o cancelados antes de "
                                             "continuar. Valide por favor."));
}

// Each marker is looked up from the start of the text, and its first occurrence counts. For
// "a[b]c" with "[" and "]", start is 1 and end is 3: without the markers the result is mid(2, 1),
// "b"; with them it is mid(1, 3), "[b]".
QString TFrmCliAncestro::CopyFromTo(const QString &text, const QString &startMarker, const QString &endMarker,
                                    bool IncludeAB)
{
    qsizetype start = 0;
    qsizetype startLength = 0;
    if (startMarker != u"[BOF]") {
        start = text.indexOf(startMarker);
        startLength = startMarker.size();
    }
    qsizetype end = text.size();
    qsizetype endLength = 0;
    if (endMarker != u"[EOF]") {
        end = text.indexOf(endMarker);
        endLength = endMarker.size();
    }
    if (start < 0 || end < 0)
        return {};
    if (IncludeAB)
        return text.mid(start, end + endLength - start);
    const qsizetype from = start + startLength;
    return end > from ? text.mid(from, end - from) : QString();
}

QVariant TFrmCliAncestro::ValOfVarArray(const QVariant &Value, int ValIndex, const QVariant &DefaultValue)
{
    QVariant result = NullValue();
    // A default that holds no value does not replace Null, so a caller who omits it gets Null and
    // not an invalid QVariant.
    if (HasValue(DefaultValue))
        result = DefaultValue;
    if (Value.typeId() == QMetaType::QVariantList && ValIndex >= 0) {
        const QVariantList items = Value.toList();
        if (ValIndex < items.size() && HasValue(items[ValIndex]))
            result = items[ValIndex];
    }
    return result;
}

void TFrmCliAncestro::verDlgDependInfo()
{
    TDlgDependInfo dialog(this);
    ShowModal(dialog);
}

int TFrmCliAncestro::InputOptionSelect(const QString &caption, const QStringList &options, int index,
                                       const QString &groupCaption)
{
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("dlgInputSelect"));
    dialog.setWindowTitle(Trim(caption));
    dialog.setMinimumSize(287, 102);
    auto *layout = new QHBoxLayout(&dialog);
    auto *group =
        new QGroupBox(IsBlank(groupCaption) ? QStringLiteral("Seleccione una opción") : Trim(groupCaption), &dialog);
    group->setObjectName(QStringLiteral("rdgTipSele"));
    auto *items = new QVBoxLayout(group);
    // Declared after the dialog, which is also its parent, so it is destroyed first and leaves the
    // parent's child list. In the other order the dialog would delete an object that lives on the
    // stack.
    QButtonGroup choices(&dialog);
    for (qsizetype option = 0; option < options.size(); ++option) {
        auto *item = new QRadioButton(Trim(options[option]), group);
        // The position serves as the button's id, which lets checkedId answer an index into
        // options directly.
        choices.addButton(item, int(option));
        items->addWidget(item);
    }
    if (index >= 0 && index < options.size())
        choices.button(index)->setChecked(true);
    layout->addWidget(group, 1);
    auto *buttons = new QVBoxLayout;
    auto *ok = new QPushButton(QStringLiteral("Aceptar"), &dialog);
    ok->setObjectName(QStringLiteral("btnOk"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancelar"), &dialog);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    if (ShowModal(dialog) != QDialog::Accepted)
        return -1;
    return choices.checkedId();
}

void TFrmCliAncestro::ObtenerDiccParams(const TDataSet &pDataset, std::unique_ptr<TKParamsDictionary> &pDiccParams)
{
    // Whatever dictionary the caller passed in is dropped on both paths: released here, or
    // replaced by a new one below.
    if (pDataset.Params().Count() == 0) {
        pDiccParams.reset();
        return;
    }
    pDiccParams = std::make_unique<TKParamsDictionary>();
    for (const TParam &param : pDataset.Params()) {
        int type = 12;
        switch (param.DataType()) {
        case FieldType::String:
        case FieldType::Memo:
            type = 256;
            break;
        case FieldType::SmallInt:
            type = 2;
            break;
        case FieldType::Integer:
            type = 3;
            break;
        case FieldType::Boolean:
            type = 11;
            break;
        case FieldType::Float:
            type = 5;
            break;
        case FieldType::Date:
        case FieldType::Time:
        case FieldType::DateTime:
            type = 7;
            break;
        default:
            break;
        }
        (*pDiccParams)[param.Name()] = TKParams{param.Value(), type};
    }
}

void TFrmCliAncestro::PropagateEnable(QWidget *pControl, bool Value, const QColor &aClEnabled,
                                      const QColor &aClDisabled)
{
    if (!pControl)
        return;
    // Children come before their parent. Under a disabled parent Qt only records that a child may
    // be enabled, and enabling the parent afterwards brings it into effect.
    for (QWidget *child : pControl->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        PropagateEnable(child, Value, aClEnabled, aClDisabled);
    pControl->setEnabled(Value);
    const QColor colour = Value ? aClEnabled : aClDisabled;
    const int property = pControl->metaObject()->indexOfProperty("Color");
    if (property >= 0 && colour.isValid())
        pControl->metaObject()->property(property).write(pControl, colour);
}

void TFrmCliAncestro::PropagateEnable(const std::vector<QWidget *> &controls, bool Value, const QColor &aClEnabled,
                                      const QColor &aClDisabled)
{
    for (QWidget *control : controls)
        PropagateEnable(control, Value, aClEnabled, aClDisabled);
}

void TFrmCliAncestro::SetPageControlTab(QTabWidget *aPageControl, int aPageIndex, bool ActivePageTabVisible,
                                        bool HideTabs)
{
    if (!aPageControl)
        return;
    // Hiding the current tab can make Qt move to another page, so the requested page is chosen
    // only afterwards.
    if (HideTabs) {
        for (int page = 0; page < aPageControl->count(); ++page)
            aPageControl->setTabVisible(page, false);
    }
    if (aPageIndex >= 0 && aPageIndex < aPageControl->count())
        aPageControl->setCurrentIndex(aPageIndex);
    // With three pages, index 1, HideTabs and ActivePageTabVisible set, only the tab of page 1
    // stays in view. An index out of range leaves the current page, and its tab gets this
    // treatment.
    if (aPageControl->currentIndex() >= 0)
        aPageControl->setTabVisible(aPageControl->currentIndex(), ActivePageTabVisible);
}

void TFrmCliAncestro::CenterControl(QWidget *aControl, const QWidget *aParent, bool doVertical)
{
    if (!aControl || !aParent)
        return;
    int top = aControl->y();
    if (doVertical)
        top = aParent->height() / 2 - aControl->height() / 2;
    // Both halves are integer divisions: a parent 101 wide and a control 20 wide give 50 - 10 =
    // 40. A control wider than the parent gets a negative position. The position counts from the
    // control's Qt parent, so aParent must share that origin.
    aControl->move(aParent->width() / 2 - aControl->width() / 2, top);
}

} // namespace tavrin
