/*
 * Lets the clerk pick absences that overlap scheduled vacation and sends the application server
 * one request for each of them. The constructor ties a single dataset to the data source, the grid
 * and the selection button, so the rows on view are the rows that Aplazar walks. Aplazar counts
 * the requests answered with status 0 and writes the others to the log of library_. It ends with
 * the error report or a closing message and then runs the query again. Events are processed during
 * the walk, so the controls that could disturb it are disabled first.
 */
#include "hosts/screens/AplazarVacaciones.h"

#include "hrfunctions/general/UGnLibre.h"
#include "platform/core/DateTime.h"
#include "platform/core/Errors.h"
#include "platform/core/Format.h"
#include "platform/core/Text.h"
#include "platform/core/Value.h"
#include "platform/data/Field.h"
#include "platform/data/QuietWalk.h"
#include "platform/widgets/DBGrid.h"
#include "platform/widgets/MessageBox.h"

#include <QApplication>
#include <QDateEdit>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin {

namespace {

// The incapacities that still meet a block of scheduled vacation of the same contract: once postponed, the vacation
// lies behind the absence and the absence leaves the list.
const QString Ausencias = QStringLiteral(
    "SELECT A.COD_EMPL, E.NOM_EMPL, E.APE_EMPL, A.NRO_CONT, A.RMT_AUSE, A.FEC_DESD, A.FEC_HAST, A.CAN_AUSE, "
    "A.TIP_AUSE FROM NM_AUSEN A, BI_EMPLE E WHERE E.COD_EMPR = A.COD_EMPR AND E.COD_EMPL = A.COD_EMPL "
    "AND A.TIP_AUSE = 'I' AND EXISTS (SELECT 1 FROM NM_DIASN D, NM_PARCO P WHERE P.COD_EMPR = A.COD_EMPR "
    "AND D.COD_EMPR = A.COD_EMPR AND D.COD_EMPL = A.COD_EMPL AND D.NRO_CONT = A.NRO_CONT "
    "AND D.COD_CONC = P.COD_VACT AND D.FEC_DESD <= A.FEC_HAST AND D.FEC_HAST >= A.FEC_DESD)");

} // namespace

TFrmAplazarVacaciones::TFrmAplazarVacaciones(QWidget *parent)
    : UGnProce::TFrmFormaProcesos(parent), library_(std::make_unique<TDtmGnLibre>())
{
    setObjectName(QStringLiteral("FrmAplazarVacaciones"));
    setWindowTitle(QStringLiteral("Aplazamiento de Vacaciones"));
    NotasTavrin->FTituloForma = windowTitle();

    CdsAusencias = new SClientDataSet(this);
    CdsAusencias->setObjectName(QStringLiteral("CdsAusencias"));
    CdsAusencias->SetRemoteServer(DCOMCnction);
    CdsAusencias->SetProviderName(QStringLiteral("DtsPTemporal"));
    CdsAusencias->SetCommandText(Ausencias);
    CdsAusencias->SetReadOnly(true);
    // The selection names the columns as the clerk knows them.
    CdsAusencias->AfterOpen = [](TDataSet &data) {
        // Runs after each opening, including the one at the end of Aplazar, so the labels are set
        // again whenever the query is. Column names are plain ASCII, while the labels carry
        // accents and are therefore read as UTF-8.
        const struct {
            const char *name, *label;
        } labels[] = {{"COD_EMPL", "Empleado"},
                      {"NOM_EMPL", "Nombres"},
                      {"APE_EMPL", "Apellidos"},
                      {"NRO_CONT", "Contrato"},
                      {"RMT_AUSE", "Número de ausencia"},
                      {"FEC_DESD", "Desde"},
                      {"FEC_HAST", "Hasta"},
                      {"CAN_AUSE", "Días"},
                      {"TIP_AUSE", "Tipo de ausencia"}};
        for (const auto &[name, label] : labels) {
            // A column that the result does not bring is passed over instead of stopping the
            // opening.
            if (TField *field = data.FindField(QString::fromLatin1(name)))
                field->SetDisplayLabel(QString::fromUtf8(label));
        }
    };
    DtsFrm->SetDataSet(CdsAusencias);
    KSDBQbe1->SetDataset(CdsAusencias);
    // The statement has its own WHERE and two tables: the company filter is qualified and joined with AND.
    KSDBQbe1->SetTag(1);
    KSDBQbe1->SetRefrescar(true);

    QryGnEmpre = new SClientDataSet(this);
    QryGnEmpre->setObjectName(QStringLiteral("QryGnEmpre"));
    QryGnEmpre->SetRemoteServer(DCOMCnction);
    QryGnEmpre->SetProviderName(QStringLiteral("DtsPTemporal"));

    // The ancestor's work area must have a QVBoxLayout. The inserts at 0, 1 and 2 put the heading,
    // the grid and the filing fields, in that order, before whatever the layout already holds.
    auto *work = qobject_cast<QVBoxLayout *>(ScBFrm->layout());
    auto *heading = new QLabel(QStringLiteral("Aplaza los días de vacaciones programados que caen dentro de una "
                                              "incapacidad del empleado: se corren detrás de la incapacidad."),
                               ScBFrm);
    heading->setWordWrap(true);
    work->insertWidget(0, heading);

    DbgAusencias = new TDBGrid(ScBFrm);
    DbgAusencias->setObjectName(QStringLiteral("DbgAusencias"));
    DbgAusencias->SetDataSource(DtsFrm);
    DbgAusencias->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Only shown: the arrows go through its rows, Tab goes on to what is filed.
    DbgAusencias->setTabKeyNavigation(false);
    DbgAusencias->setAccessibleName(QStringLiteral("Ausencias seleccionadas"));
    DbgAusencias->SetColumns({{QStringLiteral("COD_EMPL"), QStringLiteral("Empleado"), {}, 90},
                              {QStringLiteral("NOM_EMPL"), QStringLiteral("Nombres"), {}, 110},
                              {QStringLiteral("APE_EMPL"), QStringLiteral("Apellidos"), {}, 150},
                              {QStringLiteral("NRO_CONT"), QStringLiteral("Contrato"), {}, 60},
                              {QStringLiteral("FEC_DESD"), QStringLiteral("Desde"), {}, 85},
                              {QStringLiteral("FEC_HAST"), QStringLiteral("Hasta"), {}, 85},
                              {QStringLiteral("CAN_AUSE"), QStringLiteral("Días"), {}, 45}});
    // The stretch factor lets the grid take the spare height, while the heading and the filing
    // fields keep their own.
    work->insertWidget(1, DbgAusencias, 1);

    auto *filing = new QWidget(ScBFrm);
    auto *form = new QFormLayout(filing);
    form->setContentsMargins(0, 0, 0, 0);
    EdtRadicacion = new QLineEdit(filing);
    EdtRadicacion->setObjectName(QStringLiteral("EdtRadicacion"));
    EdtRadicacion->setMaxLength(30);
    form->addRow(QStringLiteral("&Número de radicación:"), EdtRadicacion);
    DtpRadicacion = new QDateEdit(QDate::currentDate(), filing);
    DtpRadicacion->setObjectName(QStringLiteral("DtpRadicacion"));
    DtpRadicacion->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    DtpRadicacion->setCalendarPopup(true);
    form->addRow(QStringLiteral("&Fecha de radicación:"), DtpRadicacion);
    work->insertWidget(2, filing);
    // The process is the last stop: the selection, then what is filed, then Accept.
    setTabOrder(KSDBQbe1, DbgAusencias);
    setTabOrder(DbgAusencias, EdtRadicacion);
    setTabOrder(EdtRadicacion, DtpRadicacion);
    setTabOrder(DtpRadicacion, BitBtnAcepta);

    // The process variable that the postponement reads: whether it counts working days.
    UGnProce::gArStSarnFlag = {QStringLiteral("K0000332")};

    // The button has no use for the count that Aplazar answers; a direct caller gets it, and also
    // gets any exception that Aplazar lets through.
    connect(BitBtnAcepta, &QPushButton::clicked, this, [this] { Guarded([this] { (void)Aplazar(); }); });
    resize(720, 520);
}

// Defined here because the header only forward-declares TDtmGnLibre, and the unique_ptr needs the
// complete type to delete it.
TFrmAplazarVacaciones::~TFrmAplazarVacaciones() = default;

int TFrmAplazarVacaciones::Aplazar()
{
    TDataSet &selected = *CdsAusencias;
    // Leaves before the log is started and the buttons are disabled. It also guarantees at least
    // one record further down, since a QProgressBar with the range 0 to 0 shows a busy indicator
    // instead of progress.
    if (!selected.Active() || selected.IsEmpty()) {
        ShowMessageBox(QStringLiteral("No hay incapacidades seleccionadas. Use \"Selección\" para escoger las que se "
                                      "aplazan."),
                       MessageKind::Information, unsigned(MessageButton::Ok), {}, this);
        return 0;
    }
    ProcessSessionVariables &session = Session();
    TDtmGnLibre &library = *library_;
    // The library lives as long as the screen, so user, program, company and title are set anew on
    // each run, before the log starts. The company is narrowed to 16 bits, so its code must not
    // exceed 32767.
    library.gStCodUsua = session.gStCodiUsua;
    library.gStCodProg = session.gStNombProg;
    library.gSmCodigoEmpresa = qint16(session.applicationTag);
    library.gStTituloRpt = QStringLiteral("Aplazamiento de vacaciones por incapacidad");
    library.InicLog();

    // The loop below processes events. With these two enabled, a click could start a second run
    // inside this one, or change the selection while its rows are being walked.
    BitBtnAcepta->setEnabled(false);
    KSDBQbe1->setEnabled(false);
    // Enables both again on every way out, exceptions included. As a local of the whole method it
    // does so only after the report and the reopening of the query.
    struct Enable {
        TFrmAplazarVacaciones &form;
        ~Enable()
        {
            form.BitBtnAcepta->setEnabled(true);
            form.KSDBQbe1->setEnabled(true);
        }
    } const enable{*this};

    // Number and date are read once, before the loop. The fields stay enabled while events are
    // processed, and this way each request of the run carries the same filing even if someone
    // types meanwhile.
    const QString filing = Trim(EdtRadicacion->text());
    const QVariant filed = ToValue(DateTime(DtpRadicacion->date()));
    ProgressBar1->setRange(0, selected.RecordCount());
    ProgressBar1->setValue(0);
    int done = 0;
    {
        // Lives only for this block, so it is gone before the report is made and the dataset is
        // closed and opened again.
        const QuietWalk walk(selected);
        int step = 0;
        for (selected.First(); !selected.Eof(); selected.Next()) {
            const QVariant employee = selected.FieldByName(QStringLiteral("COD_EMPL")).Value();
            const DateTime from = selected.FieldByName(QStringLiteral("FEC_DESD")).AsDateTime();
            const DateTime to = selected.FieldByName(QStringLiteral("FEC_HAST")).AsDateTime();
            // Both end days count: from the 10th to the 12th gives 12 - 10 + 1 = 3, and an absence
            // of a single day gives 1. Julian day numbers keep this right across months and years.
            const int days = int(to.Date().toJulianDay() - from.Date().toJulianDay()) + 1;
            // The values carry no names, so their order is the contract with the server: the
            // operation comes first, then the employee, contract, type of absence, dates, days,
            // absence number and filing.
            QVariantList request{QStringLiteral("AplazarVacaciones"),
                                 employee,
                                 Trim(selected.FieldByName(QStringLiteral("NRO_CONT")).AsString()),
                                 Trim(selected.FieldByName(QStringLiteral("TIP_AUSE")).AsString()),
                                 ToValue(from),
                                 ToValue(to),
                                 days,
                                 selected.FieldByName(QStringLiteral("RMT_AUSE")).Value(),
                                 filing,
                                 filed,
                                 0};
            // The request is wrapped so that it travels as one nested list. The second, empty list
            // is the place for the reply: it is read back after the call, and its first item, if
            // there is one, is the message.
            QVariantList arguments{QVariant(request), QVariantList()};
            QString message;
            // Starts as a failure, so a call that throws is logged like one that the server
            // refuses. The catch sits inside the loop: an Error for one employee does not keep the
            // next ones from being tried.
            int status = 1;
            try {
                status = ToInteger(DCOMCnction->AppServer().Invoke(QStringLiteral("Generic"), arguments));
                const QVariantList reply = arguments.value(1).toList();
                message = reply.isEmpty() ? QString() : ToText(reply.front());
            } catch (const Error &error) {
                message = error.Message();
            }
            if (status == 0) {
                ++done;
            } else {
                const QString person = Trim(selected.FieldByName(QStringLiteral("NOM_EMPL")).AsString()) + u' '
                                       + Trim(selected.FieldByName(QStringLiteral("APE_EMPL")).AsString());
                // The error's or the server's own words are preferred; the fixed sentence serves
                // when a refusal comes without a message.
                library.GrabarLogCli(
                    employee,
                    person + QStringLiteral(": ")
                        + (message.isEmpty() ? QStringLiteral("El servidor no aplazó las vacaciones.") : message));
            }
            ProgressBar1->setValue(++step);
            // Lets the bar repaint between calls, as the loop holds the interface thread until the
            // last row.
            QApplication::processEvents();
        }
    }
    if (library.gBoIndErro) {
        // Closed first because an earlier run of the same screen may have left it open; the report
        // takes its company record from here.
        QryGnEmpre->Close();
        QryGnEmpre->OpenWith(QStringLiteral("SELECT * FROM GN_EMPRE WHERE COD_EMPR = :EMPRESA"),
                             {{QStringLiteral("EMPRESA"), session.applicationTag}});
        // With five absences selected and two refused this reads "Aplazados: 3 de 5". The total
        // comes from the dataset, so the text is built before the query is run again.
        library.gStRptDefinicion = QStringLiteral("Aplazados: %1 de %2").arg(done).arg(selected.RecordCount());
        library.GenerarRptError(session.gInSessionID, *QryGnEmpre, *DCOMCnction, true);
    } else {
        ShowMessageBox(QStringLiteral("Proceso terminado: se aplazaron las vacaciones de %1 incapacidades.").arg(done),
                       MessageKind::Information, unsigned(MessageButton::Ok), {}, this);
    }
    // What was postponed no longer meets the vacation and leaves the selection.
    CdsAusencias->Close();
    CdsAusencias->Open();
    ProgressBar1->setValue(0);
    return done;
}

} // namespace tavrin
