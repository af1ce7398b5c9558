/*
 * Drives the search side of a form that shows its data either as a grid or as one record. Set-up,
 * company changes and links all work on the statement of DBQbe1's data set: a condition that is
 * never true gives an empty result, while a link's condition is checked, joined to the statement
 * and opened at once. The session carries the link flag, the link text, the company codes and the
 * kept statement, so it must be filled before SetupQueryForm or CompanyChanged runs. The remaining
 * methods handle the grid's audit columns, its colours and a menu that jumps to a column.
 */
#include "ancestors/master/FrmFormaMaestro.h"
#include "ancestors/master/MasterStatements.h"

#include "ancestors/session/FormPieces.h"
#include "ancestors/session/PermissionText.h"
#include "ancestors/session/SessionStartUp.h"
#include "companions/harrowin/Harrowin.h"
#include "companions/istrel/PGnMostrarError.h"
#include "companions/jorvane/GenerarSonido.h"
#include "components/attachments/AdjButton.h"
#include "components/audit/KLogCampo.h"
#include "components/buttons/KsFecha.h"
#include "components/grid/DesktopColor.h"
#include "components/lookups/KPField.h"
#include "components/lookups/KPQuery.h"
#include "components/navigation/ComponentPictures.h"
#include "components/navigation/GlyphIcon.h"
#include "components/pickers/KsDivPol.h"
#include "components/trees/KsNivel.h"
#include "documents/reports/Castrove.h"
#include "documents/viewer/MostrarPantalla.h"
#include "framework/controls/SDBControls.h"
#include "framework/controls/SDBEdit.h"
#include "notes/mail/UCorreo.h"
#include "platform/core/Errors.h"
#include "platform/core/Files.h"
#include "platform/core/Paths.h"
#include "platform/core/Profile.h"
#include "platform/core/Text.h"
#include "platform/core/Value.h"
#include "platform/core/WideString.h"
#include "platform/data/Field.h"
#include "platform/data/SqlChecker.h"
#include "platform/desktop/Programs.h"
#include "platform/widgets/MessageBox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavrin {

using Nav = TDBNavigator::Button;

namespace {

// Grid colours are both read from and written to this one file. The path has Windows form, so each
// use passes it through LocalPath first.
const QString TextosIni = QStringLiteral("c:\\Tavrin\\Version\\textos.ini");

/// The pairs "field = value" of a hyperlink filter, blanks, UPPER, parentheses and quotes taken out.
std::vector<std::pair<QString, QString>> FilterPairs(const QString &filter)
{
    // Each pass takes the text between one AND and the next. "AND UPPER(COD) = UPPER('ab') AND NUM
    // = 5" first gives "UPPER(COD)=UPPER('ab')", which is reduced to COD and ab, then NUM and 5.
    // Text before the first AND is skipped, so a filter with no AND gives no pairs.
    std::vector<std::pair<QString, QString>> pairs;
    QString rest = Trim(filter);
    bool more = true;
    while (more) {
        const qsizetype first = rest.indexOf(QLatin1String("AND"), 0, Qt::CaseInsensitive);
        if (first < 0)
            break;
        rest = rest.mid(first + 3);
        // The following AND stays at the front of the rest, because the next pass looks for it
        // again. When none is left, the remainder is the last pair and the loop ends.
        const qsizetype next = rest.indexOf(QLatin1String("AND"), 1, Qt::CaseInsensitive);
        QString pair;
        if (next >= 1) {
            pair = rest.left(next);
            rest = rest.mid(next);
        } else {
            pair = rest;
            more = false;
        }
        pair.remove(u' ');
        const qsizetype equals = pair.indexOf(u'=');
        // A part without an equals sign becomes a name with an empty value.
        QString name = equals < 0 ? pair : pair.left(equals);
        QString value = equals < 0 ? QString() : pair.mid(equals + 1);
        for (const char *drop : {"UPPER", "(", ")"}) {
            name.remove(QLatin1String(drop), Qt::CaseInsensitive);
            value.remove(QLatin1String(drop), Qt::CaseInsensitive);
        }
        value.remove(u'\'');
        pairs.emplace_back(name, value);
    }
    return pairs;
}

} // namespace
void TfrmFormaMaestro::DBQbe1Click()
{
    // The catalogue entries come at the first search, when the screen's statement is known.
    if (!reportsListed_) {
        // Set before the lists are built, so this handler starts building them only once, even if
        // one of the calls throws.
        reportsListed_ = true;
        AsignarReportesDinamicos();
        Guarded([this] { AsignarGraficasDinamicas(); });
        Guarded([this] { AsignarCombinacionWord(); });
    }
    bandera_ = false;
    if (!options_.qbeShowsGrid)
        return;
    views_->setCurrentWidget(DBGFrm);
    DBGFrm->setFocus();
    OnClick();
    DBGFrm->viewport()->update();
}

bool TfrmFormaMaestro::RecordViewShown() const
{
    return views_->currentWidget() == ScBFrm;
}

void TfrmFormaMaestro::SpeedButton1Click()
{
    if (RecordViewShown()) {
        views_->setCurrentWidget(DBGFrm);
        DBGFrm->setFocus();
    } else {
        views_->setCurrentWidget(ScBFrm);
        // The first control of the record takes the focus.
        recordView_->setFocus();
        // The screen's controls join the form's chain after the form's own, and their labels are in it too.
        for (QWidget *next = recordView_->nextInFocusChain(); next != recordView_; next = next->nextInFocusChain()) {
            // The focus chain is a ring, so coming back to recordView_ ends the search. Labels
            // drop out because they normally have no Tab focus. If nothing qualifies, the focus
            // stays with the record view, which was given it just before.
            if (recordView_->isAncestorOf(next) && (next->focusPolicy() & Qt::TabFocus) && next->isEnabled()
                && next->isVisibleTo(recordView_)) {
                next->setFocus(Qt::TabFocusReason);
                break;
            }
        }
    }
}

void TfrmFormaMaestro::CompanyChanged(const QString &code)
{
    const SessionVariables &session = Session();
    TDataSet *query = DBQbe1->Dataset();
    if (code != u"0") {
        // The navigator's Tag remembers that Insert was visible when company "0" hid it. Insert
        // returns only if the Tag is set, so a button that was hidden from the start stays hidden.
        if (KNvgdrFrm->Tag() != 0) {
            KNvgdrFrm->SetButtonShown(Nav::Insert, true);
            KNvgdrFrm->SetTag(0);
        }
        if (query)
            DBQbe1->Kquery(QStringLiteral(" AND 1=0"));
        // The colour compares two session codes and not the argument, so the session must already
        // hold the new company when this runs.
        DibujarPanels(session.gStCodiEmprOrg != session.gStCodiEmpr ? QColor::fromRgb(SystemColor::InfoBk)
                                                                    : QColor::fromRgb(SystemColor::BtnFace));
    } else {
        if (KNvgdrFrm->Tag() == 0) {
            // Only a zero Tag is overwritten. A second "0" in a row would otherwise find Insert
            // already hidden, store 0 and lose the memory that it has to come back.
            KNvgdrFrm->SetTag(KNvgdrFrm->ButtonVisible(Nav::Insert) ? 1 : 0);
            KNvgdrFrm->SetButtonShown(Nav::Insert, false);
        }
        // A non-zero Tag on DBQbe1 means the statement already has a WHERE, so the condition is
        // joined with AND.
        if (query)
            DBQbe1->Kquery(DBQbe1->Tag() != 0 ? QStringLiteral(" AND 1=0") : QStringLiteral(" WHERE 1=0"));
    }
    CdsGnEmpre->Close();
    CdsGnEmpre->ParamByName(QStringLiteral("PSM_COD_EMPR"))
        .SetAsSmallInt(ToInteger(DBQbe1->FCodEmpr.isEmpty() ? QStringLiteral("0") : DBQbe1->FCodEmpr));
    CdsGnEmpre->Open();
    // Read after Kquery has run. With a company selector this is where the kept statement is set,
    // as SetupQueryForm then leaves it alone.
    if (auto *client = qobject_cast<SClientDataSet *>(query))
        Session().gStSqlOrig = client->CommandText();
}

void TfrmFormaMaestro::SetupQueryForm()
{
    SessionVariables &session = Session();
    TDataSet *main = dtsFrm->DataSet();
    if (!options_.companySelector) {
        if (auto *client = qobject_cast<SClientDataSet *>(DBQbe1->Dataset()))
            session.gStSqlOrig = client->CommandText();
    }
    // Without a link the form starts empty: the condition 1=0 matches no row. With a company
    // selector that step is left to CompanyChanged.
    if (!session.gBoParametro) {
        if (!options_.companySelector && DBQbe1->Dataset())
            DBQbe1->Kquery(DBQbe1->Tag() != 0 ? QStringLiteral(" AND 1=0") : QStringLiteral(" WHERE 1=0"));
        if (main && !main->Active())
            main->Open();
        if (session.gBoUsuaAudi)
            AppendAuditColumns();
        return;
    }
    auto *query = qobject_cast<SClientDataSet *>(DBQbe1->Dataset());
    if (query) {
        // The link's condition comes from another program: it may name only the query's fields and compare them with
        // values, and it stays one condition inside the company's.
        QString condition = Trim(session.gStParHpv);
        if (condition.startsWith(QLatin1String("AND"), Qt::CaseInsensitive))
            condition = Trim(condition.mid(3));
        // The check has to come before the text is joined to the statement, since afterwards the
        // link's part could no longer be told from the form's own.
        CheckCondition(condition, QueryFieldNames(), QStringLiteral("Vínculo"));
        QString text = Trim(query->CommandText());
        // Both branches end with a complete condition, so the link can always follow with AND.
        // With Tag 0, no selector and the link "AND NUM = 5", the statement ends in "WHERE 1 = 1
        // AND (NUM = 5)".
        if (options_.companySelector)
            text += (DBQbe1->Tag() != 0 ? QStringLiteral(" AND ") : QStringLiteral(" WHERE "))
                    + CompanyColumn(text, query->SMainTable()) + QStringLiteral(" = ")
                    + QString::number(ToInteger(session.gStCodiEmpr));
        else
            text += DBQbe1->Tag() != 0 ? QStringLiteral(" AND 1 = 1") : QStringLiteral(" WHERE 1 = 1");
        // AND binds tighter than OR, so without the parentheses a link such as "A = 1 OR B = 2"
        // would also bring rows of other companies.
        text += QStringLiteral(" AND (") + condition + u')';
        query->Close();
        query->SetCommandText(text);
        query->Open();
        // A link that finds nothing starts a new record filled with the link's own values. Names
        // that are not fields of the query are passed over, and the record is not posted here.
        if (query->IsEmpty() && options_.linkAddsRecord) {
            query->Append();
            for (const auto &[name, value] : FilterPairs(session.gStParHpv)) {
                if (TField *field = query->FindField(name)) {
                    if (IsTextType(field->DataType()))
                        field->SetAsString(value);
                    else
                        field->SetAsFloat(ToFloat(value));
                }
            }
        }
    }
    // The link is used up, so the next set-up takes the ordinary path.
    session.gBoParametro = false;
}

void TfrmFormaMaestro::AppendAuditColumns()
{
    std::vector<GridColumn> columns = DBGFrm->Columns();
    // With no columns set, the ones now shown are copied first, so that the list handed back holds
    // them as well as the audit columns.
    if (columns.empty()) {
        for (const GridColumn &shown : DBGFrm->Model().ShownColumns())
            columns.push_back(shown);
    }
    for (const char *name : {"act_usua", "act_hora", "act_esta"}) {
        const QString field = QString::fromLatin1(name);
        // Names are compared without regard to case, so a column already listed as ACT_USUA is not
        // added twice.
        const bool present = std::any_of(columns.begin(), columns.end(), [&](const GridColumn &column) {
            return column.fieldName.compare(field, Qt::CaseInsensitive) == 0;
        });
        if (!present)
            columns.push_back({field, {}, {}, 0});
    }
    DBGFrm->SetColumns(std::move(columns));
}

void TfrmFormaMaestro::DibujarPanels(const QColor &colour)
{
    PaintPanels({Panel4, PD, pnlUsuario, pnlPrograma, pnlEmpresa_}, colour);
}

void TfrmFormaMaestro::EstablecerColoresGrilla()
{
    DBGFrm->LeerColores(LocalPath(TextosIni));
}

void TfrmFormaMaestro::GuardarColoresGrilla()
{
    DBGFrm->GuardarColores(LocalPath(TextosIni));
}

void TfrmFormaMaestro::CustomColor(QChar kind, const QColor &chosen)
{
    // The change is recorded only when ElegirColor reports true.
    if (DBGFrm->ElegirColor(kind, chosen, this))
        gBoCambioGrilla_ = true;
}

void TfrmFormaMaestro::GenerarListaCamposGrilla()
{
    QStringList titles;
    const DataSetModel &model = DBGFrm->Model();
    for (int column = 0; column < model.columnCount(); ++column)
        titles.append(model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
    titles.sort(Qt::CaseInsensitive);
    // Nothing is cleared first, so each call adds another separator and another set of entries.
    PpMGrilla->addSeparator();
    for (const QString &title : std::as_const(titles)) {
        QString caption = title;
        // Qt menus read a single ampersand as a shortcut mark; doubled, it is shown as text, so
        // "A&B" is written "A&&B". The action keeps the unchanged title for its lookup.
        caption.replace(u'&', QStringLiteral("&&"));
        PpMGrilla->addAction(caption, this, [this, title] {
            const DataSetModel &shown = DBGFrm->Model();
            for (int column = 0; column < shown.columnCount(); ++column) {
                // The column is looked up by title at the click, because the menu is sorted by
                // title and columns may have moved since it was built.
                if (Trim(shown.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString()) == Trim(title)) {
                    // With no current cell the row is -1, which becomes row 0.
                    const int row = std::max(DBGFrm->currentIndex().row(), 0);
                    DBGFrm->setCurrentIndex(shown.index(row, column));
                    DBGFrm->setFocus();
                    return;
                }
            }
        });
    }
}

} // namespace tavrin
