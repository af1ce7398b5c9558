/*
 * Shows a coloured picture for the employee in the current record of a dataset, and a legend of
 * the colours when clicked. Inicializar hooks the dataset's open and scroll events; each then runs
 * ValidarEstado, which asks the server through short queries whether the employee has an active
 * contract, a current absence or any contract at all. The answer becomes a state letter, and the
 * letter selects the picture. The queries run synchronously, two for each record that has an
 * employee.
 */
#include "components/status/KEmplindi.h"

#include "framework/controls/SClientDataSet.h"
#include "platform/core/DateTime.h"
#include "platform/core/Errors.h"
#include "platform/core/Text.h"
#include "platform/core/Value.h"
#include "platform/data/Field.h"
#include "platform/widgets/MessageBox.h"

#include <QApplication>
#include <QGridLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>

namespace tavrin {

namespace {

// Renders an SVG from the resources at the label's fixed size. A new pixmap has undefined content,
// so it is made transparent before painting.
QPixmap Picture(const QString &name)
{
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    QSvgRenderer(QStringLiteral(":/pictures/%1.svg").arg(name)).render(&painter);
    return picture;
}

// The IND_ACTI values that count as an active contract. The text is spliced into the SQL as it
// stands, so it must remain a list of quoted constants.
const QString ActiveStates = QStringLiteral("'A','P','J','B'");

} // namespace

// A frameless popup with fixed geometry: four rows of 20 pixels starting at 4 end at 84, within
// the height of 86. Another row needs a greater height.
TFrmHintEmplIndi::TFrmHintEmplIndi(QWidget *parent) : QDialog(parent, Qt::Popup | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FrmHintEmplIndi"));
    const struct {
        const char *picture, *text;
    } lines[] = {
        {"VERDE", "Posee al menos un contrato activo."},
        {"ROJO", "No posee ningun contrato activo."},
        {"AZUL", "Con un ausentismo a la fecha actual."},
        {"AMARILLO", "No posee contrato."},
    };
    // The stated width, or more when the desktop's font needs it, so that no line is cut.
    int textWidth = 0;
    for (const auto &line : lines)
        textWidth = std::max(textWidth, fontMetrics().horizontalAdvance(QString::fromUtf8(line.text)));
    // 27 is where the captions begin and 8 the margin after them. A longest text of 150 pixels
    // needs 185 and keeps the width at 212; one of 200 widens it to 235.
    setFixedSize(std::max(212, 27 + textWidth + 8), 86);
    auto *panel = new QWidget(this);
    panel->setGeometry(rect());
    panel->setAutoFillBackground(true);
    // The panel fills itself with the Window colour, so the tooltip colours are assigned to the
    // window roles.
    QPalette tooltip = panel->palette();
    tooltip.setColor(QPalette::Window, QApplication::palette().color(QPalette::ToolTipBase));
    tooltip.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::ToolTipText));
    panel->setPalette(tooltip);
    // The panel covers the dialog and the labels cover parts of the panel, so each gets the
    // filter; that way a press on any of them closes the legend.
    panel->installEventFilter(this);
    int top = 4;
    for (const auto &[picture, text] : lines) {
        auto *image = new QLabel(panel);
        image->setPixmap(Picture(QString::fromLatin1(picture)));
        image->setGeometry(6, top, 16, 16);
        image->installEventFilter(this);
        auto *caption = new QLabel(QString::fromUtf8(text), panel);
        caption->setGeometry(27, top, width() - 29, 16);
        caption->installEventFilter(this);
        top += 20;
    }
}

bool TFrmHintEmplIndi::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        accept();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Handles presses that reach the dialog itself; a popup also receives those made outside its area.
void TFrmHintEmplIndi::mousePressEvent(QMouseEvent *event)
{
    accept();
    QDialog::mousePressEvent(event);
}

TKEmplindi::TKEmplindi(QWidget *parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("KEmplindi"));
    setFixedSize(16, 16);
    setAttribute(Qt::WA_TranslucentBackground);
    setPixmap(Picture(QStringLiteral("BLANCO")));
    // By default the company is the low 16 bits of the application's "Tag" property, so 65539
    // gives 3; without an application object it is 0.
    CurrentCompany = [] { return qApp ? int(qApp->property("Tag").toInt() & 0xFFFF) : 0; };
}

TKEmplindi::~TKEmplindi() = default;

QString TKEmplindi::PictureOf(const QString &state)
{
    if (state == u"A")
        return QStringLiteral("VERDE");
    if (state == u"U")
        return QStringLiteral("AZUL");
    if (state == u"I")
        return QStringLiteral("ROJO");
    if (state == u"S")
        return QStringLiteral("AMARILLO");
    // Every other state, the empty one included, gets the neutral picture.
    return QStringLiteral("BLANCO");
}

// The dataset must be assigned before this call: without one nothing is hooked and the picture
// stays as it is.
void TKEmplindi::Inicializar()
{
    if (!dataSet_)
        return;
    // The dataset's own handlers still run, after the picture is brought up to date.
    afterOpen_ = dataSet_->AfterOpen.Wrap([this](const Event<TDataSet &>::Handler &earlier, TDataSet &dataSet) {
        ValidarEstado(dataSet);
        earlier(dataSet);
    });
    afterScroll_ = dataSet_->AfterScroll.Wrap([this](const Event<TDataSet &>::Handler &earlier, TDataSet &dataSet) {
        ValidarEstado(dataSet);
        earlier(dataSet);
    });
}

// Tells whether the statement returns a row. The parameters set here must match those in the text:
// callers add PST_NRO_CONT under the same HasValue test, and `moment` goes with a statement that
// has FECCON1 and FECCON2.
bool TKEmplindi::Exists(const QString &sql, double employee, const QVariant &contract, bool moment)
{
    auto *screen = qobject_cast<SClientDataSet *>(dataSet_.data());
    // A dataset of its own keeps the screen's current record out of the query; only the screen's
    // server connection is borrowed.
    SClientDataSet query(nullptr, DataSetEdition::Library());
    query.setObjectName(QStringLiteral("CdsEstadoEmpleado"));
    query.SetRemoteServer(screen ? screen->RemoteServer() : nullptr);
    query.SetProviderName(QStringLiteral("DtsPTemporal"));
    query.SetCommandText(sql);
    query.ParamByName(QStringLiteral("PSM_COD_EMPR")).SetAsSmallInt(CurrentCompany ? CurrentCompany() : 0);
    query.ParamByName(QStringLiteral("PFL_COD_EMPL")).SetAsFloat(employee);
    if (HasValue(contract))
        query.ParamByName(QStringLiteral("PST_NRO_CONT")).SetAsString(ToText(contract));
    if (moment) {
        // The client's clock: an absence counts while this moment lies inside it.
        const DateTime now = DateTime::Now();
        // Both parameters take the same reading of the clock, so the start and end of an absence
        // are compared with one instant.
        query.ParamByName(QStringLiteral("FECCON1")).SetAsDateTime(now);
        query.ParamByName(QStringLiteral("FECCON2")).SetAsDateTime(now);
    }
    query.Open();
    const bool found = !query.IsEmpty();
    query.Close();
    return found;
}

// Without a contract number, one active contract of the employee in the company is enough.
bool TKEmplindi::EstaActivo(double employee, const QVariant &contract)
{
    QString sql =
        QStringLiteral(" SELECT * FROM NM_CONTR WHERE COD_EMPR = :PSM_COD_EMPR   AND COD_EMPL = :PFL_COD_EMPL");
    if (HasValue(contract))
        sql += QStringLiteral("  AND NRO_CONT = :PST_NRO_CONT");
    sql += QStringLiteral("  AND IND_ACTI IN (") + ActiveStates + u')';
    return Exists(sql, employee, contract, false);
}

// The join with the contracts restricts absences to those under an active contract. Both bounds
// are inclusive: an absence that begins or ends exactly at the moment counts.
bool TKEmplindi::TieneAusentismo(double employee, const QVariant &contract)
{
    QString sql =
        QStringLiteral("SELECT * FROM NM_DIASN A, NM_CONTR B  WHERE A.COD_EMPR = B.COD_EMPR   AND A.COD_EMPL = "
                       "B.COD_EMPL  AND A.NRO_CONT = B.NRO_CONT  AND A.COD_EMPR = :PSM_COD_EMPR  AND A.COD_EMPL = "
                       ":PFL_COD_EMPL");
    if (HasValue(contract))
        sql += QStringLiteral("  AND A.NRO_CONT = :PST_NRO_CONT");
    sql += QStringLiteral("  AND B.IND_ACTI IN (") + ActiveStates
           + QStringLiteral(")  AND A.FEC_DESD <= :FECCON1  AND "
                            "A.FEC_HAST >= :FECCON2");
    return Exists(sql, employee, contract, true);
}

// There is no condition on IND_ACTI, so a contract in any state counts. ValidarEstado uses this to
// tell an employee whose contracts are inactive from one who has none.
bool TKEmplindi::TieneContrato(double employee, const QVariant &contract)
{
    QString sql =
        QStringLiteral(" SELECT *  FROM NM_CONTR B  WHERE COD_EMPR = :PSM_COD_EMPR  AND COD_EMPL = :PFL_COD_EMPL");
    if (HasValue(contract))
        sql += QStringLiteral("  AND NRO_CONT = :PST_NRO_CONT");
    return Exists(sql, employee, contract, false);
}

void TKEmplindi::ValidarEstado(TDataSet &dataSet)
{
    QString state;
    auto *screen = qobject_cast<SClientDataSet *>(&dataSet);
    // The field is looked up only in an open dataset. If the dataset is closed, or COD_EMPL is
    // absent or null, the state stays empty and no query runs.
    const TField *employeeField = screen && screen->Active() ? screen->FindField(QStringLiteral("COD_EMPL")) : nullptr;
    if (employeeField && !employeeField->IsNull()) {
        const double employee = employeeField->AsFloat();
        // A null contract makes the queries consider all the employee's contracts instead of the
        // record's own.
        const QVariant contract =
            tieneNroCont_ ? QVariant(screen->FieldByName(QStringLiteral("NRO_CONT")).AsString()) : NullValue();
        // The second question depends on the first answer. Active with a current absence gives "U"
        // (blue), active without one "A" (green); not active but with some contract gives "I"
        // (red), and with none "S" (yellow).
        if (EstaActivo(employee, contract))
            state = TieneAusentismo(employee, contract) ? QStringLiteral("U") : QStringLiteral("A");
        else
            state = TieneContrato(employee, contract) ? QStringLiteral("I") : QStringLiteral("S");
    }
    indActi_ = state;
    setPixmap(Picture(PictureOf(Trim(state))));
}

void TKEmplindi::ShowLegend(const QPoint &at)
{
    TFrmHintEmplIndi legend(window());
    // No screen may lie at the point, for instance in a gap between monitors; the primary one is
    // then used.
    const QScreen *screen =
        QGuiApplication::screenAt(at) ? QGuiApplication::screenAt(at) : QGuiApplication::primaryScreen();
    // QRect's right() is the last pixel inside, hence the 1. The value is a desktop coordinate,
    // not a width: a second screen spanning 1920 to 3839 gives 3840.
    const int screenWidth = screen ? screen->geometry().right() + 1 : 1024;
    // Opens to the left of the point when the right side lacks room. With a legend 212 wide and an
    // edge at 1920, x = 1700 reaches 1932 and moves to 1488, while x = 1600 reaches 1832 and
    // stays.
    const int left = at.x() + legend.width() + 20 >= screenWidth ? at.x() - legend.width() : at.x();
    legend.move(left, at.y());
    ShowModal(legend);
}

void TKEmplindi::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    // A top-level window is placed in desktop coordinates, so the global position is passed on,
    // not the one within the label.
    ShowLegend(event->globalPosition().toPoint());
}

} // namespace tavrin
