// The master form's filters: the saved queries of the query by example, listed under the filter button, and the
// audit-date filter. Both rebuild the screen's statement from its base statement.

#include "ancestors/master/FrmFormaMaestro.h"
#include "ancestors/master/MasterStatements.h"

#include "components/navigation/GlyphIcon.h"
#include "components/query/QbeCriteria.h"
#include "components/query/SavedQueries.h"
#include "platform/core/Errors.h"
#include "platform/core/Format.h"
#include "platform/core/Text.h"
#include "platform/data/Field.h"
#include "platform/widgets/KeyFilter.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

namespace tavrin {

namespace {

/// A date edit takes digits, the date separator and the editing keys; anything else is dropped silently.
bool DateKey(const QKeyEvent &key)
{
    const QString text = key.text();
    if (text.isEmpty() || text[0].category() == QChar::Other_Control)
        return true;
    return text.size() == 1 && (text[0].isDigit() || text[0] == Formats().dateSeparator);
}

} // namespace

QString TfrmFormaMaestro::CompanyCode() const
{
    return QString::number(Session().applicationTag);
}

QString TfrmFormaMaestro::GetTableAlias() const
{
    const auto *main = qobject_cast<const SClientDataSet *>(dtsFrm->DataSet());
    return main ? TableAlias(main->CommandText(), main->SMainTable()) : QString();
}

void TfrmFormaMaestro::BuildDateFilter()
{
    PpFiltro = new QMenu(this);
    PpFiltro->setObjectName(QStringLiteral("PpFiltro"));
    TBtnFiltro->setMenu(PpFiltro);
    TBtnFiltro->setPopupMode(QToolButton::InstantPopup);
    // The list is read again each time it opens: a query saved meanwhile is there.
    connect(PpFiltro, &QMenu::aboutToShow, this, [this] { Guarded([this] { TBtnFiltroClick(); }); });

    PnlFecFilt = new QWidget(PnlMenu);
    PnlFecFilt->setObjectName(QStringLiteral("PnlFecFilt"));
    auto *row = new QHBoxLayout(PnlFecFilt);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(3);
    auto *keys = new KeyFilter(DateKey, PnlFecFilt);
    const auto dateEdit = [&](const char *name, const QString &hint) {
        auto *edit = new QLineEdit(PnlFecFilt);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setMaxLength(10);
        edit->setFixedSize(87, 22);
        edit->setToolTip(hint);
        edit->setAccessibleName(hint);
        edit->installEventFilter(keys);
        row->addWidget(edit);
        return edit;
    };
    EdtFecIfil = dateEdit("EdtFecIfil", QStringLiteral("Fecha inicial de auditoría"));
    EdtFecFfil = dateEdit("EdtFecFfil", QStringLiteral("Fecha final de auditoría"));
    SpFecFiltr = new QToolButton(PnlFecFilt);
    SpFecFiltr->setObjectName(QStringLiteral("SpFecFiltr"));
    SpFecFiltr->setFixedSize(23, 22);
    SpFecFiltr->setIcon(GlyphIcon(QStringLiteral(":/pictures/fechafiltro.svg")));
    SpFecFiltr->setToolTip(QStringLiteral("Filtrar por fechas de auditoría"));
    SpFecFiltr->setAccessibleName(QStringLiteral("Filtrar por fechas de auditoría"));
    row->addWidget(SpFecFiltr);
    PnlFecFilt->hide();
    connect(SpFecFiltr, &QToolButton::clicked, this, [this] { Guarded([this] { SpFecFiltrClick(); }); });
    connect(SpFiltroFecha, &QToolButton::clicked, this, [this] { Guarded([this] { SpFiltroFechaClick(); }); });
    for (QLineEdit *edit : {EdtFecIfil, EdtFecFfil}) {
        connect(edit, &QLineEdit::editingFinished, this, [edit] {
            if (!edit->isVisible() || Trim(edit->text()).isEmpty() || ParseDateTime(Trim(edit->text())))
                return;
            edit->setFocus();
            Guarded([] { throw ConversionError(QStringLiteral("Formato de Fecha no Válido")); });
        });
    }
    WatchHints(*SpFecFiltr);
}

void TfrmFormaMaestro::TBtnFiltroClick()
{
    PpFiltro->clear();
    const SavedQueries saved(u'T' + objectName());
    for (const QString &name : saved.List()) {
        QString caption = name;
        caption.replace(u'&', QStringLiteral("&&"));
        PpFiltro->addAction(caption, this, [this, name] { Guarded([this, name] { AplicarFiltro(name); }); });
    }
    if (PpFiltro->isEmpty())
        PpFiltro->addAction(QStringLiteral("(No hay consultas guardadas)"))->setEnabled(false);
}

void TfrmFormaMaestro::AplicarFiltro(const QString &name)
{
    const QString alias = GetTableAlias();
    SClientDataSet &main = MainClientDataSet();
    main.Close();
    const SavedQueries::Query query = SavedQueries(u'T' + objectName()).Load(name);

    // The saved expressions become conditions exactly as the query window turns them into conditions when it is
    // accepted: the same forms are understood and the same checks refuse what could leave its condition.
    TListaCampos fields = DBQbe1->Campos();
    QbeCriteriaInput input;
    for (const TArCampos &field : fields)
        input.expressions << query.Expression(field.lStNombCampo);
    input.clauswhere = 0;
    input.dateHint = DBQbe1->FormatoFecha();
    input.dateFormat = DBQbe1->FormatoFecha();
    const QString tabla = DBQbe1->TablaEmpresa();
    if (!tabla.contains(u',') && !tabla.isEmpty() && QbeHasField(fields, u"COD_EMPL"))
        input.tabla = tabla + u'.';
    const QString conditions = AsignarSQL(fields, input);
    QbeCriteriaInput sorting = input;
    sorting.expressions.clear();
    sorting.sortEntries = query.sortEntries;
    const QString order = Trim(AsignarSQL(fields, sorting));

    QString where;
    if (options_.companySelector) {
        // A filter always keeps the screen to the company, with or without conditions of its own.
        const QString column = alias.isEmpty() ? QStringLiteral("COD_EMPR") : alias + QStringLiteral(".COD_EMPR");
        where = QStringLiteral("WHERE ") + (DBQbe1->SQLUpperCase() ? column : column.toLower()) + QStringLiteral(" = ")
                + CompanyCode() + conditions;
    } else if (!Trim(conditions).isEmpty()) {
        where = QStringLiteral("WHERE ") + Trim(Trim(conditions).mid(3));
    }
    ApplySplicedFilter(where, order, {});
}

void TfrmFormaMaestro::ApplySplicedFilter(const QString &where, const QString &order, const TParams &values)
{
    SClientDataSet &main = MainClientDataSet();
    const QString base = Session().gStSqlOrig.isEmpty() ? DBQbe1->BaseStatement() : Session().gStSqlOrig;
    const QString text = SpliceFilter(base, where, order, GetTableAlias(), CompanyCode());
    main.Close();
    // The statement's parameters are its own: none is left from the filter before.
    main.Params().Clear();
    main.SetCommandText(text);
    for (const TParam &value : values)
        main.ParamByName(value.Name()).SetValue(value.Value());
    main.Open();
    // An opening that finds rows scrolls to the first; one that finds none still tells the screen, whose details
    // would otherwise go on showing the record of the selection before.
    if (main.IsEmpty())
        main.AfterScroll(main);
    DBGFrm->setFocus();
}

void TfrmFormaMaestro::SpFiltroFechaClick()
{
    const QString today = DateToText(DateTime::Today());
    EdtFecIfil->setText(today);
    EdtFecFfil->setText(today);
    EdtFecIfil->setEnabled(true);
    EdtFecFfil->setEnabled(true);
    SpFecFiltr->setEnabled(true);
    PnlFecFilt->show();
    EdtFecIfil->setFocus();
    EdtFecIfil->selectAll();
}

void TfrmFormaMaestro::SpFecFiltrClick()
{
    const QString alias = GetTableAlias();
    const std::optional<DateTime> start = ParseDateTime(Trim(EdtFecIfil->text()));
    if (!start) {
        EdtFecIfil->setFocus();
        throw ConversionError(QStringLiteral("Formato de Fecha no válido"));
    }
    const std::optional<DateTime> end = ParseDateTime(Trim(EdtFecFfil->text()));
    if (!end) {
        EdtFecFfil->setFocus();
        throw ConversionError(QStringLiteral("Formato de Fecha no válido"));
    }
    if (start->DatePart() > end->DatePart())
        throw Error(
            QStringLiteral("Fechas de Auditoria inconsistentes: La fecha inicial no puede ser mayor a la final"));
    const QString prefix = alias.isEmpty() ? QString() : alias + u'.';
    QString where = QStringLiteral("WHERE ");
    TParams values;
    if (options_.companySelector) {
        where += prefix + QStringLiteral("COD_EMPR = :P_COD_EMPR AND ");
        values.Add(QStringLiteral("P_COD_EMPR"), Session().applicationTag, FieldType::Integer);
    }
    where +=
        prefix + QStringLiteral("ACT_HORA >= :P_FEC_INIC AND ") + prefix + QStringLiteral("ACT_HORA < :P_FEC_FINA");
    values.Add(QStringLiteral("P_FEC_INIC"), ToValue(start->DatePart()), FieldType::DateTime);
    values.Add(QStringLiteral("P_FEC_FINA"), ToValue(end->DatePart().AddDays(1)), FieldType::DateTime);
    ApplySplicedFilter(where, QStringLiteral("ORDER BY ") + prefix + QStringLiteral("ACT_HORA"), values);
    PnlFecFilt->hide();
}

} // namespace tavrin
