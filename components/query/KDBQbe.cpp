/*
 * Turns a click into a search: the dialog collects values for the fields of the data set, and the
 * resulting criterion is added to the base statement, which is opened again. The statement's text
 * is analysed first, to learn its first table or alias and whether field names need a qualifier;
 * the field list is built from that. The base statement is kept from initialisation and put back
 * before each search, so criteria do not pile up. Inicializar sets all this up, or the first click
 * does. Kquery serves the plain case, KqueryJoin the one with contract, employee or indicator
 * filters.
 */
#include "components/query/KDBQbe.h"

#include "components/query/KQbe.h"
#include "platform/core/Errors.h"
#include "platform/core/Text.h"
#include "platform/data/ClientDataSet.h"

#include <QHash>

namespace tavrin {

// Set while the dialog is open; the pointer clears itself when the dialog is destroyed.
QPointer<TKQBE> KQBE;

namespace {

bool IsBlankChar(QChar c)
{
    return c == u' ' || c == u'\r' || c == u'\n' || c == QChar(0);
}

// Cuts a list of items into words as the statement analysis reads them: the first word is skipped, a comma ends an
// item, and within an item each blank starts a new word. Answers the last word of each item.
QStringList LastWordsOfItems(QStringView text, bool stopAtComma, bool *moreWords)
{
    QStringList items;
    QString word;
    // For "FROM GN_EMPRE E, GN_UEMPR U" the word FROM is skipped, GN_EMPRE is read and then
    // replaced by E, and the comma ends the item. Stopping there answers "E" and sets moreWords; a
    // table without an alias answers its own name.
    bool skipping = true;
    bool inWord = false;
    for (const QChar c : text) {
        if (skipping) {
            if (IsBlankChar(c))
                skipping = false;
            continue;
        }
        if (c == u',') {
            items << word;
            if (stopAtComma)
                return items;
            word.clear();
            inWord = false;
            continue;
        }
        if (IsBlankChar(c)) {
            inWord = false;
            continue;
        }
        // The old word is dropped when the next one begins, not at the blank, so blanks before a
        // comma or at the end do not lose it.
        if (!inWord && !word.isEmpty()) {
            word.clear();
            if (moreWords)
                *moreWords = true;
        }
        inWord = true;
        word += c;
    }
    // The last item has no comma after it. Empty text therefore still gives one item, an empty
    // one.
    items << word;
    return items;
}

} // namespace

TKSDBQbe::TKSDBQbe(QWidget *parent) : QToolButton(parent)
{
    setFixedSize(28, 28);
    setAutoRaise(true);
    setIcon(QIcon(QStringLiteral(":/pictures/QBE.svg")));
    setIconSize(QSize(16, 16));
    setToolTip(QStringLiteral("Query By Example"));
    connect(this, &QToolButton::clicked, this, [this] { Guarded([this] { Click(); }); });
}

// Replaces the pointer alone. The base statement and the field list stay those of the previous
// data set until Inicializar runs again.
void TKSDBQbe::SetDataset(TDataSet *dataSet)
{
    if (dataSet != dataSet_)
        dataSet_ = dataSet;
}

// The two flags are reset here because the analysis can raise them but does not lower them. They
// and the auditor setting must be in place before KArreglo, which reads them. Call it while the
// command text holds no search criterion, since that text becomes the base of later searches.
void TKSDBQbe::Inicializar(bool auditor)
{
    auditor_ = auditor;
    exJoin_ = false;
    exAlias_ = false;
    KArreglo();
    if (auto *client = qobject_cast<TClientDataSet *>(dataSet_.data()))
        sqlOrig_ = Trim(client->CommandText());
    inicializo_ = true;
}

// Works on the text between FROM and WHERE, ignoring case. "FROM GN_EMPRE" gives the table
// GN_EMPRE and no flag; "FROM GN_EMPRE E" gives E and the alias flag; a comma in that part raises
// the join flag too. A data set of another kind counts as an empty statement.
void TKSDBQbe::CalificarQry()
{
    tabEmpr_.clear();
    auto *client = qobject_cast<TClientDataSet *>(dataSet_.data());
    const QString statement = client ? client->CommandText() : QString();
    const qsizetype fromAt = statement.indexOf(QLatin1String("FROM"), 0, Qt::CaseInsensitive);
    QString from = fromAt < 0 ? QString() : statement.mid(fromAt);
    const qsizetype whereAt = from.indexOf(QLatin1String("WHERE"), 0, Qt::CaseInsensitive);
    if (whereAt >= 0)
        from = from.left(whereAt);
    const QString upper = UpperAscii(from);
    boBiEmple_ = upper.contains(QLatin1String("BI_EMPLE"));
    boNmContr_ = upper.contains(QLatin1String("NM_CONTR"));
    if (from.contains(u','))
        exJoin_ = true;

    bool moreWords = false;
    const QStringList first = LastWordsOfItems(from, true, &moreWords);
    tabEmpr_ = first.isEmpty() ? QString() : first.front();
    if (moreWords)
        exAlias_ = true;

    // With several tables a field name alone may be ambiguous, so the names as the select list
    // writes them are collected. KArreglo matches them to the fields by position.
    if (exJoin_) {
        selectItems_.clear();
        const QString select = fromAt < 0 ? statement : statement.left(fromAt);
        for (const QString &item : LastWordsOfItems(select, false, nullptr)) {
            if (!UpperAscii(item).contains(QLatin1String("DISTINCT")))
                selectItems_ << item;
        }
    }
}

// Rebuilds the list of searchable fields; without a data set the old list stays. The caller passes
// false for analyse when the command text may no longer be the base statement.
void TKSDBQbe::KArreglo(bool analyse)
{
    if (!dataSet_)
        return;
    auto excluded = [this](const QString &name) {
        return std::any_of(camposExcluir_.begin(), camposExcluir_.end(),
                           [&](const QString &other) { return SameText(Trim(other), name); });
    };
    // The exclusion list itself is corrected on each run, so CAS_CONT follows the field's present
    // visibility: searchable when the field exists and is visible, excluded otherwise.
    const TField *caseField = dataSet_->FindField(QStringLiteral("CAS_CONT"));
    if (caseField && caseField->Visible()) {
        camposExcluir_.erase(std::remove_if(camposExcluir_.begin(), camposExcluir_.end(),
                                            [](const QString &name) { return SameText(Trim(name), u"CAS_CONT"); }),
                             camposExcluir_.end());
    } else if (!excluded(QStringLiteral("CAS_CONT"))) {
        camposExcluir_ << QStringLiteral("CAS_CONT");
    }
    // In refresh mode Kquery and KqueryJoin run the analysis themselves, right after putting the
    // base statement back.
    if (!refrescar_ && analyse)
        CalificarQry();

    campos_.clear();
    typesPending_ = !dataSet_->Active() && dataSet_->FieldCount() == 0;
    for (int index = 0; index < dataSet_->FieldCount(); ++index) {
        const TField &field = dataSet_->FieldAt(index);
        const QString name = field.FieldName();
        const QString upper = UpperAscii(name);
        if (upper == u"COD_EMPR" && !refrescar_)
            continue;
        if (field.Kind() != FieldKind::Data)
            continue;
        if (excluded(Trim(name)))
            continue;
        if (!auditor_ && (upper == u"ACT_USUA" || upper == u"ACT_HORA" || upper == u"ACT_ESTA"))
            continue;
        // The index counts skipped fields too. With "SELECT E.COD_EMPR, E.NOM_EMPR" and COD_EMPR
        // left out, field 1 still takes item 1, E.NOM_EMPR. With an alias and one table, the name
        // is put together as E.NOM_EMPR instead.
        QString entryName = name;
        if (exJoin_) {
            // The select list must name one item per field; a shorter one is the screen's own mistake.
            if (index >= selectItems_.size())
                throw Error(QStringLiteral("Índice de lista fuera de límites (%1)").arg(index));
            entryName = selectItems_[index];
        } else if (exAlias_) {
            entryName = tabEmpr_ + u'.' + name;
        }
        const FieldType type = field.DataType();
        if (type == FieldType::Unknown && !dataSet_->Active())
            typesPending_ = true;
        const QString letter = type == FieldType::String                                  ? QStringLiteral("S")
                               : (type == FieldType::Date || type == FieldType::DateTime) ? QStringLiteral("D")
                                                                                          : QStringLiteral("I");
        campos_.push_back({entryName, field.DisplayLabel(), letter, {}});
    }
}

// A screen that declares its fields without their types, or declares none, has them typed only by the first open;
// until then every field would be searched as a number. The list is built again on the opened fields, keeping what
// the user typed for each. The statement analysis already ran on the base statement and is kept.
void TKSDBQbe::TakeOpenedFieldTypes()
{
    if (!typesPending_ || !dataSet_ || !dataSet_->Active())
        return;
    // Values are kept under the entry name. Skipping the analysis leaves the qualifiers unchanged,
    // so the rebuilt entries find their values; a new name gets an empty one. On an open data set
    // KArreglo leaves typesPending_ false, so this happens once.
    QHash<QString, QString> typed;
    for (const TArCampos &entry : campos_)
        typed.insert(entry.lStNombCampo.Text(), entry.lStValoCampo.Text());
    KArreglo(false);
    for (TArCampos &entry : campos_)
        entry.lStValoCampo = typed.value(entry.lStNombCampo.Text());
}

// Needs a client data set; both callers check that first. The message takes the full command text,
// so the user sees the criterion that failed. That text stays in the data set, and the next search
// replaces it with the base.
void TKSDBQbe::OpenGuarded()
{
    auto *client = qobject_cast<TClientDataSet *>(dataSet_.data());
    try {
        client->Open();
    } catch (const DatabaseError &error) {
        mensajeError_ =
            error.Message() + u'\r' + QStringLiteral("Criterio de Busqueda :") + u'\r' + client->CommandText();
        client->Close();
        throw Error(mensajeError_);
    }
}

// The order matters: base statement, analysis, company filter, the screen's parameter handler,
// then the criterion. The handler thus sees the statement without the criterion, and its changes
// to the text are kept. Trimming removes trailing blanks, so filter and criterion must bring their
// own separator.
void TKSDBQbe::Kquery(const QString &consulta)
{
    if (!dataSet_)
        return;
    dataSet_->Close();
    auto *client = qobject_cast<TClientDataSet *>(dataSet_.data());
    if (client)
        client->SetCommandText(sqlOrig_);
    if (refrescar_)
        CalificarQry();
    if (client) {
        const QString filter = QbeCompanyFilter(FCodEmpr, tag_, exJoin_ || exAlias_, tabEmpr_);
        if (!filter.isEmpty())
            client->SetCommandText(Trim(client->CommandText()) + filter);
    }
    OnSetupParametros();
    if (!client)
        return;
    client->SetCommandText(Trim(client->CommandText()) + consulta);
    OpenGuarded();
    // In refresh mode the list may still be empty before the first open; it is built now from the
    // opened fields.
    if (refrescar_ && campos_.empty())
        KArreglo();
}

void TKSDBQbe::KqueryJoin(const QString &consulta)
{
    if (!dataSet_)
        return;
    dataSet_->Close();
    auto *client = qobject_cast<TClientDataSet *>(dataSet_.data());
    if (!client) {
        OnSetupParametros();
        return;
    }
    // The analysis reads the base statement, which the text emptied here would not show.
    client->SetCommandText(sqlOrig_);
    if (refrescar_)
        CalificarQry();
    client->SetCommandText(QString());
    // Built after the analysis, whose table name it takes.
    const QbeJoin join(sqlOrig_, tabEmpr_, FCodEmpr, tag_, QbeHasField(campos_, u"NRO_CONT"), filters_, formatoFecha_);
    client->SetCommandText(join.Statement());
    OnSetupParametros();
    // The text is read back from the data set, not from the join, so that what the handler changed
    // is kept.
    client->SetCommandText(join.WithCriterion(Trim(client->CommandText()), consulta));
    OpenGuarded();
}

// Prepares the list on first use, shows the dialog and runs the search if it was accepted. The
// types are completed before the call is filled, because rebuilding the list while the dialog
// holds a pointer to it would pull the entries away.
void TKSDBQbe::Click()
{
    auto *client = qobject_cast<TClientDataSet *>(dataSet_.data());
    if (!inicializo_) {
        KArreglo();
        sqlOrig_ = client ? Trim(client->CommandText()) : QString();
        inicializo_ = true;
    }
    TakeOpenedFieldTypes();
    // 1 when there is neither a company nor a tag: an empty code or "0" with tag 0 gives 1, while
    // "12" with tag 0, or "0" with tag 3, gives 0.
    const int clauswhere = (FCodEmpr.isEmpty() || FCodEmpr == u"0") && tag_ == 0 ? 1 : 0;

    QbeCall call;
    call.biEmple = boBiEmple_;
    call.nmContr = boNmContr_;
    call.permiteFiltro = permiteFiltro_;
    call.tabla = tabEmpr_.left(255);
    call.filters = filters_;
    call.campos = &campos_;
    call.clauswhere = clauswhere;
    call.restringir = restringir_;
    call.pregTodo = pregTodo_;
    call.formatoFecha = formatoFecha_;
    bool accepted = false;
    {
        // The inner block destroys the dialog before the query runs, which also clears KQBE.
        TKQBE dialog(window());
        KQBE = &dialog;
        accepted = dialog.FboGn_LlamarQBE(call);
    }
    // The filters are taken over even after a cancel, so the next dialog starts from them.
    filters_ = call.filters;
    if (!accepted)
        return;
    if (!filters_.contratos && !filters_.empleados && filters_.indicador.isEmpty())
        Kquery(call.sql);
    else
        KqueryJoin(call.sql);
}

} // namespace tavrin
