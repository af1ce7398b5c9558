/*
 * Moves scheduled vacation that an absence interrupts, and creates late payroll novelties for an
 * absence whose periods are already closed. Both entry points follow one path: they attach the
 * caller's database session, set the company and user fields that the queries read, fill a work
 * structure and hand it to Postpone or Generate. Those two throw on failure, and the entry points
 * turn the error into return code 1 with a message. Postpone plans and checks new vacation spans
 * before it writes them, then records the history of the move. Generate prorates accumulated pay
 * over the absence, period by period, and pays the result in the first period after the closing
 * date.
 */
#include "hrfunctions/payroll/DGnFupub.h"

#include "hrfunctions/payroll/RestDays.h"
#include "platform/core/Errors.h"
#include "platform/core/Format.h"
#include "platform/core/Library.h"
#include "platform/core/Text.h"
#include "platform/core/Value.h"
#include "platform/core/WideString.h"
#include "platform/database/MapRules.h"

#include <map>

namespace tavrin {

// Terms of one contract together with its payroll group, read by ReadContract for both processes.
// The variant fields stay as the database returned them, so a null can be passed on to the rows
// written later.
struct TDtmGnFupub::Contract {
    QVariant costCentre;
    QVariant remunerationType;
    QVariant responsible;
    // Free text of the contract. Generate parses it as the closing date when the caller gives
    // none.
    QString observation;
    // Calendar type used to find rest days. It is 0 when the column is null, and ReadCalendar then
    // returns no days.
    int normalCalendar = 0;
    // Selects the calendar rows together with a type. The normal and the vacation calendar are
    // both read with these same initials.
    QString calendarInitials;
    // Calendar type on which displaced vacation days are planned.
    int vacationCalendar = 0;
    // Key of the payroll periods in NM_PERIO that apply to this contract.
    int periodGroup = 0;
    // Counting mode that Generate passes to DiasEntre when it recounts the days of an absence
    // within one period.
    QString dayCount;
};

// Working state of one postponement. The entry point fills the input part, and Postpone adds the
// terms, the blocks found, the plan and the numbers it writes.
struct TDtmGnFupub::Postponement {
    double employee = 0;
    QString contract;
    QString absenceType;
    DateTime absenceStart;
    int absenceDays = 0;
    // Zero or less means that there is no case. CaseValue turns it into null for the database.
    int caseNumber = 0;
    QString filingNumber;
    DateTime filingDate;
    // Stored as null in a new absence row when it is 0.
    double lateDays = 0;

    int vacationConcept = 0;
    Contract terms;
    // Vacation rows touched by the absence, in order of start date. Planning takes the first one
    // as the earliest.
    std::vector<VacationBlock> blocks;
    // The plan, in the order PlanPostponement gave it. The order matters: a "DA" span takes its
    // vacation period from the span before it, and a "TT" span looks at the one after it.
    std::vector<VacationSpan> spans;
    /// The postponement numbers that this call wrote, which the search for a period must not take for older ones.
    std::set<int> written;
};

// Working state of one run of late novelties. The closing date may still be empty when Generate
// receives it and is completed there.
struct TDtmGnFupub::Novelties {
    double employee = 0;
    QString contract;
    QString absenceType;
    DateTime start;
    DateTime end;
    // Length of the absence. A value above 1 is recounted for each payroll period, while 1 or a
    // fraction is used as given.
    double days = 0;
    // True when earlier marks and novelties of the same absence are deleted before new ones are
    // inserted.
    bool replace = false;
    // Last date covered by closed payroll. Payment goes to the first period that ends after it.
    DateTime closing;
    QString application;
    // Zero means no sequence: it is stored as null, and the purge of earlier novelties is then not
    // narrowed by it.
    int sequence = 0;
    int caseNumber = 0;
    int reason = 0;

    /// The conceptCode, payment date and real date whose earlier novelties this call already deleted.
    std::set<std::tuple<int, qint64, qint64>> purged;
};

namespace {

using AssignRules = void(TDbConnection *, const TavrinChar *);

/// The map-rules library, loaded once and never freed, or null when there is none.
AssignRules *MapRulesLibrary()
{
    // Kept loaded for the life of the process, and held here so that it is not taken for a leak.
    static SharedLibrary *const library = [] {
        // The static initialiser runs once per process, so a failed load is remembered as null too
        // and is not tried again on later connections.
        auto *loaded = new SharedLibrary;
        if (!loaded->Load(QStringLiteral("Lomvary.dll"))) {
            delete loaded;
            return static_cast<SharedLibrary *>(nullptr);
        }
        return loaded;
    }();
    // The function pointer is also resolved once. It stays valid because the library object is
    // never deleted after a successful load.
    static AssignRules *const assign = library ? library->Resolve<AssignRules>("AsignarMapeo") : nullptr;
    return assign;
}

// Folds null into 0, which the callers read as "not configured".
int IntegerOf(const QVariant &value)
{
    return HasValue(value) ? ToInteger(value) : 0;
}

// The null has a second use: the updates in Postpone write COALESCE(:PIN_CAS_CONT, CAS_CONT), so a
// call without a case keeps the case number already stored.
QVariant CaseValue(int caseNumber)
{
    return caseNumber > 0 ? QVariant(caseNumber) : NullValue();
}

// A default-constructed DateTime is the marker for "no date" and must reach the table as null, not
// as a real day.
QVariant DateOrNull(DateTime date)
{
    return date == DateTime() ? NullValue() : ToValue(date);
}

} // namespace

TDtmGnFupub::TDtmGnFupub(QObject *parent) : QObject(parent), FDtmGnLibre(std::make_unique<TDtmGnLibre>())
{
    Database.setObjectName(QStringLiteral("Database"));
}

TDtmGnFupub::~TDtmGnFupub()
{
    // Leaves the host's session open: detaching never closes it.
    FDtmGnLibre->DBGnLibre.SetSharedCliHandle(nullptr);
    Database.SetSharedCliHandle(nullptr);
}

// Attaches both database objects to the session owned by the caller. It has to run before any
// query, so the entry points call it first, inside their try block, where a missing session
// becomes an ordinary error return.
void TDtmGnFupub::VincularConexion(void *cliHandle)
{
    if (!cliHandle)
        throw DatabaseError(QStringLiteral("No se recibió la sesión de base de datos del programa"));
    Database.SetSharedCliHandle(cliHandle);
    Database.Formats().ownMapRules = true;
    const QString driver = Database.DriverName();
    // The library, when present, sets the rules on the database object itself. The built-in rules
    // are only the fallback for when it cannot be loaded or lacks the function.
    if (AssignRules *assign = MapRulesLibrary()) {
        const WideText name(driver);
        assign(&Database, name.Get());
    } else {
        // A driver outside this list gets no built-in rules and is opened without them.
        for (const char *known : {"MSSQL", "ORA", "PG"}) {
            if (driver == QLatin1String(known)) {
                const MapRuleList rules = StandardMapRules(driver);
                Database.Formats().mapRules.insert(Database.Formats().mapRules.end(), rules.begin(), rules.end());
            }
        }
    }
    Database.Open();
    // The second database object joins the session only after the first one has opened without an
    // error.
    FDtmGnLibre->DBGnLibre.SetSharedCliHandle(cliHandle);
}

// Finds a process variable that applies to the current company. A row qualifies when its country
// is the company's or 0, and its EMP_VARI is the company's COD_SRFL or 0. Depends on
// gSmCodigoEmpresa being set.
void TDtmGnFupub::LeerVariableProceso(const QString &code, QString &value)
{
    try {
        const SqlRows rows = Select(
            Database,
            {QStringLiteral("SELECT VAL_VARI, TIP_DATO FROM GN_SARNF WHERE (COD_VARI = :PCODVARI) AND (PAI_VARI = "
                            ":PCODPAIS OR PAI_VARI = 0) AND ("),
             QStringLiteral(" EXISTS ( SELECT DISTINCT 1 FROM GN_EMPRE WHERE COD_EMPR = :PCODEMPR AND EMP_VARI = "
                            "COD_SRFL ) OR (EMP_VARI = 0) )")},
            {{"PCODVARI", code},
             {"PCODPAIS",
              [&] {
                  // The company's country is looked up while the parameter list is built. If the
                  // company has no row the parameter is null, a comparison with null never holds
                  // in SQL, and only variables for country 0 can match.
                  const SqlRows company = Select(Database,
                                                 {QStringLiteral("SELECT PAI_EMPR FROM GN_EMPRE WHERE COD_EMPR "
                                                                 "= :PSM_COD_EMPR")},
                                                 {{"PSM_COD_EMPR", gSmCodigoEmpresa}});
                  return company.Empty() ? NullValue() : company.Value(0, u"PAI_EMPR");
              }()},
             {"PCODEMPR", gSmCodigoEmpresa}});
        // An undefined variable reads as "0" and is not an error. The value is trimmed because
        // callers compare it with exact texts such as "S".
        value = rows.Empty() ? QStringLiteral("0") : rows.Text(0, u"VAL_VARI").trimmed();
    } catch (const Error &error) {
        // Rethrown with the variable's code, which the original database message need not contain.
        throw DatabaseError(QStringLiteral("Error leyendo SARNFLAG ") + QuotedText(code) + QStringLiteral(": ")
                            + error.Message());
    }
}

// Reads an optional setting without stopping the process. The result is empty when the read itself
// failed, and "0" when the variable merely does not exist, so callers can apply their own default
// to the first case.
std::optional<QString> TDtmGnFupub::TryVariable(const QString &code)
{
    try {
        // The guard must exist before the query and be marked done only after it. When the read
        // throws, the guard is destroyed without that mark.
        Tolerated guard(Database);
        QString value;
        LeerVariableProceso(code, value);
        guard.Done();
        return value;
    } catch (const Error &) {
        return std::nullopt;
    }
}

// Numbers are reserved per company, table and column, so the company field must be set before the
// first call.
int TDtmGnFupub::NextNumber(const QString &table, const QString &column)
{
    return ReserveNumbers(Database, gSmCodigoEmpresa, table, column);
}

// Concept code under which the company books vacation. A missing row and a null column both throw,
// because the vacation queries and inserts built on this code would otherwise match or store
// nothing useful.
int TDtmGnFupub::VacationConcept()
{
    const SqlRows rows =
        Select(Database, {QStringLiteral("SELECT COD_VACT FROM NM_PARCO WHERE COD_EMPR = :PSM_COD_EMPR")},
               {{"PSM_COD_EMPR", gSmCodigoEmpresa}});
    if (rows.Empty() || rows.IsNull(0, u"COD_VACT"))
        throw DatabaseError(
            QStringLiteral("La empresa %1 no tiene definido el concepto de vacaciones en los parámetros "
                           "de nómina")
                .arg(gSmCodigoEmpresa));
    return ToInteger(rows.Value(0, u"COD_VACT"));
}

// Reads the contract with its payroll group. The group is an inner join, so a contract without one
// counts as not found and throws. The period parameters are a left join, so their absence alone
// does not reject the contract.
TDtmGnFupub::Contract TDtmGnFupub::ReadContract(double employee, const QString &contract)
{
    const SqlRows rows = Select(
        Database,
        {QStringLiteral("SELECT C.COD_GPRO, C.OBS_ERVA, C.COD_CCOS, C.TIP_REMU, C.COD_FREP, G.CAL_NORM, G.INI_CALN, "
                        "G.CAL_VACA, G.COD_PARE, P.DIA_TOMA"),
         QStringLiteral("  FROM NM_CONTR C JOIN NM_GPROT G ON G.COD_EMPR = C.COD_EMPR AND G.COD_GPRO = C.COD_GPRO"),
         QStringLiteral("  LEFT JOIN NM_PARES P ON P.COD_EMPR = G.COD_EMPR AND P.COD_PARE = G.COD_PARE"),
         QStringLiteral(
             " WHERE C.COD_EMPR = :PSM_COD_EMPR AND C.COD_EMPL = :PDB_COD_EMPL AND C.NRO_CONT = :PST_NRO_CONT")},
        {{"PSM_COD_EMPR", gSmCodigoEmpresa}, {"PDB_COD_EMPL", employee}, {"PST_NRO_CONT", contract}});
    if (rows.Empty())
        throw DatabaseError(QStringLiteral("No existe el contrato %1 del empleado %2 con su grupo de nómina")
                                .arg(contract, FloatToText(employee)));
    Contract terms;
    terms.costCentre = rows.Value(0, u"COD_CCOS");
    terms.remunerationType = rows.Value(0, u"TIP_REMU");
    terms.responsible = rows.Value(0, u"COD_FREP");
    terms.observation = rows.Text(0, u"OBS_ERVA");
    terms.normalCalendar = IntegerOf(rows.Value(0, u"CAL_NORM"));
    terms.calendarInitials = rows.Text(0, u"INI_CALN");
    terms.vacationCalendar = IntegerOf(rows.Value(0, u"CAL_VACA"));
    terms.periodGroup = IntegerOf(rows.Value(0, u"COD_PARE"));
    terms.dayCount = rows.Text(0, u"DIA_TOMA");
    return terms;
}

// Loads the calendar from the given day on, that day included and with no upper limit, in date
// order. The filter COD_TIPC > 0 makes an unconfigured type of 0 yield an empty calendar.
WorkCalendar TDtmGnFupub::ReadCalendar(int type, const QString &initials, DateTime from)
{
    const SqlRows rows =
        Select(Database,
               {QStringLiteral("SELECT FEC_CALE, IND_LABO, TIP_DIAS FROM GN_CALEN WHERE COD_EMPR = "
                               ":PSM_COD_EMPR AND COD_TIPC = :PSM_COD_TIPC"),
                QStringLiteral("   AND INI_TIPC = :PST_INI_TIPC AND FEC_CALE >= :PDT_FEC_CALE AND COD_TIPC "
                               "> 0 ORDER BY FEC_CALE")},
               {{"PSM_COD_EMPR", gSmCodigoEmpresa},
                {"PSM_COD_TIPC", type},
                {"PST_INI_TIPC", initials},
                {"PDT_FEC_CALE", ToValue(from.DatePart())}});
    std::vector<CalendarDay> days;
    days.reserve(std::size_t(rows.Count()));
    for (int row = 0; row < rows.Count(); ++row) {
        const QString kind = rows.Text(row, u"TIP_DIAS");
        // Only "S" marks a working day. An empty kind becomes a null character because front()
        // must not be called on an empty string.
        days.push_back({rows.Date(row, u"FEC_CALE").DatePart(), rows.Text(row, u"IND_LABO") == u"S",
                        kind.isEmpty() ? QChar() : kind.front()});
    }
    return WorkCalendar(std::move(days));
}

// Entry point for an absence that falls on scheduled vacation. Returns 0 with an empty error text,
// or 1 with the reason. The end date is accepted but not read: the length of the absence comes
// from pInDiasNov.
int TDtmGnFupub::AplazarVacacXAusentismo(QString &pStError, void *ACliHandle, qint32 pInCodEmpr, double pDbCodEmpl,
                                         const QString &pStNroCont, const QString &pStTipAuse, DateTime pDtFecInic,
                                         DateTime, qint32 pInDiasNov, const QString &, qint32 pInCasCont,
                                         const QString &pStNumRadi, DateTime pDtFecRadi, double pDbDiasAtra,
                                         const QString &pStCodUsua)
{
    pStError.clear();
    try {
        VincularConexion(ACliHandle);
        // These fields must be set before Postpone runs, since its queries filter by the company
        // and its inserts are stamped with the user.
        gSmCodigoEmpresa = qint16(pInCodEmpr);
        gStCodUsua = pStCodUsua;
        Postponement work;
        work.employee = pDbCodEmpl;
        work.contract = pStNroCont;
        work.absenceType = pStTipAuse;
        // The time of day is dropped because the start is compared with whole dates, both in the
        // queries and in the equality test against earlier postponements.
        work.absenceStart = pDtFecInic.DatePart();
        work.absenceDays = pInDiasNov;
        work.caseNumber = pInCasCont;
        work.filingNumber = pStNumRadi;
        work.filingDate = pDtFecRadi;
        work.lateDays = pDbDiasAtra;
        Postpone(work);
        return 0;
    } catch (const Error &error) {
        pStError = QStringLiteral("Error aplazando vacaciones ") + error.Message();
        return 1;
    }
}

// Works in four stages: find the affected run of vacation blocks, plan their new places, check all
// of the new places for conflicts, and write. The writing covers the days, then the absences, then
// the postponement history, which is linked to the vacation period.
void TDtmGnFupub::Postpone(Postponement &work)
{
    work.vacationConcept = VacationConcept();
    work.terms = ReadContract(work.employee, work.contract);
    const std::optional<QString> mode = TryVariable(QStringLiteral("K0000332"));
    // The mode is on only for the exact value "S". A variable that is undefined or could not be
    // read leaves it off.
    const bool workingDayMode = mode && *mode == u"S";

    const TParams key{{"PSM_COD_EMPR", gSmCodigoEmpresa},
                      {"PDB_COD_EMPL", work.employee},
                      {"PST_NRO_CONT", work.contract},
                      {"PIN_COD_CONC", work.vacationConcept}};
    const QString ofContract =
        QStringLiteral(" WHERE COD_EMPR = :PSM_COD_EMPR AND COD_EMPL = :PDB_COD_EMPL AND NRO_CONT "
                       "= :PST_NRO_CONT AND COD_CONC = :PIN_COD_CONC");

    // The run of blocks laid end to end from the one that reaches the absence on.
    TParams initial = key;
    initial.Add("PDT_FEC_INIC", ToValue(work.absenceStart));
    // Takes every block that ends on or after the start of the absence, so a block already under
    // way on that day is included.
    const SqlRows scheduled = Select(Database,
                                     {QStringLiteral("SELECT FEC_DESD, FEC_HAST FROM NM_DIASN") + ofContract,
                                      QStringLiteral("   AND FEC_HAST >= :PDT_FEC_INIC ORDER BY FEC_DESD")},
                                     initial);
    DateTime runEnd;
    for (int row = 0; row < scheduled.Count(); ++row) {
        // The run ends at the first gap. With blocks on 1-10, 11-15 and 20-25 March and an absence
        // from 5 March, the second block starts on the day after the 10th and extends the run to
        // the 15th. The third starts on the 20th instead of the 16th, so it stays outside.
        if (row > 0 && scheduled.Date(row, u"FEC_DESD").DatePart() != runEnd.AddDays(1))
            break;
        runEnd = scheduled.Date(row, u"FEC_HAST").DatePart();
    }
    TParams affected = initial;
    affected.Add("PDT_FEC_FINA", ToValue(runEnd));
    // Reads the blocks again with the end of the run as upper bound, now with their keys and day
    // counts. Blocks after the gap keep their dates.
    const SqlRows blocks =
        Select(Database,
               {QStringLiteral("SELECT RMT_DIAS, FEC_DESD, FEC_HAST, NUM_DIAS, DIA_REAL FROM NM_DIASN") + ofContract,
                QStringLiteral("   AND FEC_HAST BETWEEN :PDT_FEC_INIC AND :PDT_FEC_FINA AND COD_EMPR > 0 "
                               "ORDER BY FEC_DESD")},
               affected);
    for (int row = 0; row < blocks.Count(); ++row) {
        work.blocks.push_back({ToInteger(blocks.Value(row, u"RMT_DIAS")), blocks.Date(row, u"FEC_DESD").DatePart(),
                               blocks.Date(row, u"FEC_HAST").DatePart(), int(blocks.Number(row, u"NUM_DIAS")),
                               int(blocks.Number(row, u"DIA_REAL"))});
    }

    // Without affected blocks there is no plan, and the loops over the spans below have nothing to
    // write.
    if (!work.blocks.empty()) {
        PostponementRequest request;
        request.absenceStart = work.absenceStart;
        request.absenceDays = work.absenceDays;
        request.workingDayMode = workingDayMode;
        request.remunerationType = work.terms.remunerationType;
        request.blocks = work.blocks;
        // The calendar has to reach back to whichever comes first. For a block from 1 March and an
        // absence from 5 March it starts on 1 March; for a block from 10 March it starts on 5
        // March.
        const WorkCalendar calendar = ReadCalendar(work.terms.vacationCalendar, work.terms.calendarInitials,
                                                   std::min(work.blocks.front().from, work.absenceStart));
        work.spans = PlanPostponement(request, calendar);
    }

    // Every new span is checked before the first row is written.
    std::set<int> moved;
    // The rows of the run give up their old dates, so finding one of them inside a new range is no
    // conflict.
    for (const VacationBlock &block : work.blocks)
        moved.insert(block.row);
    for (const VacationSpan &span : work.spans) {
        // Spans that are not to be stored are skipped here and again in the writing loop, so both
        // loops cover the same set.
        if (!span.Written())
            continue;
        TParams range{{"PSM_COD_EMPR", gSmCodigoEmpresa},
                      {"PDB_COD_EMPL", work.employee},
                      {"PST_NRO_CONT", work.contract},
                      {"PDT_FEC_DESD", ToValue(span.from)},
                      {"PDT_FEC_HAST", ToValue(span.to)}};
        // Two closed ranges meet when each starts no later than the other ends. A new span on
        // 11-20 March meets an absence on 20-25 March, because sharing a single day is enough.
        const SqlRows absences =
            Select(Database,
                   {QStringLiteral(
                        "SELECT COD_CONC FROM NM_AUSEN WHERE COD_EMPR = :PSM_COD_EMPR AND COD_EMPL = :PDB_COD_EMPL"),
                    QStringLiteral(
                        "   AND NRO_CONT = :PST_NRO_CONT AND FEC_DESD <= :PDT_FEC_HAST AND FEC_HAST >= :PDT_FEC_DESD")},
                   range);
        bool overlaps = false;
        // Absences under the vacation concept are passed over here, since they mirror rows of
        // NM_DIASN. The next query judges those by their row number.
        for (int row = 0; row < absences.Count(); ++row)
            overlaps = overlaps || IntegerOf(absences.Value(row, u"COD_CONC")) != work.vacationConcept;
        // Vacation days of another, separate block count as much as another absence.
        range.Add("PIN_COD_CONC", work.vacationConcept);
        const SqlRows vacations =
            Select(Database,
                   {QStringLiteral(
                        "SELECT RMT_DIAS FROM NM_DIASN WHERE COD_EMPR = :PSM_COD_EMPR AND COD_EMPL = :PDB_COD_EMPL"),
                    QStringLiteral(
                        "   AND NRO_CONT = :PST_NRO_CONT AND COD_CONC = :PIN_COD_CONC AND FEC_DESD <= :PDT_FEC_HAST"),
                    QStringLiteral("   AND FEC_HAST >= :PDT_FEC_DESD")},
                   range);
        for (int row = 0; row < vacations.Count(); ++row)
            overlaps = overlaps || !moved.contains(ToInteger(vacations.Value(row, u"RMT_DIAS")));
        if (overlaps)
            throw DatabaseError(QStringLiteral("Existen ausentismos en el rango del desplazamiento. Revise."));
    }

    // The row in NM_DIASN comes first because its number is the link that the matching row in
    // NM_AUSEN carries.
    for (const VacationSpan &span : work.spans) {
        if (!span.Written())
            continue;
        // Stays 0 until a stored row is known, which is what sends the span to the insert below.
        int row = 0;
        try {
            TParams values{{"PSM_COD_EMPR", gSmCodigoEmpresa},
                           {"PIN_DIA_REAL", span.workingDays},
                           {"PIN_NUM_DIAS", span.days},
                           {"PDB_NUM_HORA", span.hours},
                           {"PDT_FEC_DESD", ToValue(span.from)},
                           {"PDT_FEC_HAST", ToValue(span.to)},
                           {"PIN_CAS_CONT", CaseValue(work.caseNumber)}};
            // A span with a row number reuses the row of its old block. If the update touches no
            // row, the span falls through to the insert and gets a new number.
            if (span.row != 0) {
                values.Add("PIN_RMT_DIAS", span.row);
                if (Database.ExecSQL(
                        QStringLiteral("UPDATE NM_DIASN SET DIA_REAL = :PIN_DIA_REAL, NUM_DIAS = :PIN_NUM_DIAS, "
                                       "NUM_HORA = :PDB_NUM_HORA, FEC_DESD = :PDT_FEC_DESD, FEC_HAST = "
                                       ":PDT_FEC_HAST, APL_VACA = 'S', CAS_CONT = COALESCE(:PIN_CAS_CONT, "
                                       "CAS_CONT) WHERE COD_EMPR = :PSM_COD_EMPR AND RMT_DIAS = :PIN_RMT_DIAS"),
                        values)
                    > 0)
                    row = span.row;
            }
            if (row == 0) {
                // Only a span without a stored row uses up a number. The identifying columns are
                // added here because the update does not set them.
                row = NextNumber(QStringLiteral("NM_DIASN"), QStringLiteral("RMT_DIAS"));
                values.Add("PIN_RMT_DIAS", row);
                values.Add("PDB_COD_EMPL", work.employee);
                values.Add("PST_NRO_CONT", work.contract);
                values.Add("PIN_COD_CONC", work.vacationConcept);
                values.Add("PST_ACT_USUA", gStCodUsua);
                values.Add("PDT_ACT_HORA", ToValue(DateTime::Now()));
                (void)Database.ExecSQL(
                    QStringLiteral(
                        "INSERT INTO NM_DIASN (COD_EMPR, RMT_DIAS, COD_EMPL, NRO_CONT, COD_CONC, FEC_DESD, "
                        "FEC_HAST, NUM_DIAS, UNI_AUSE, ACT_USUA, ACT_HORA, ACT_ESTA, DIA_REAL, NUM_HORA, "
                        "APL_VACA, CAS_CONT) VALUES (:PSM_COD_EMPR, :PIN_RMT_DIAS, :PDB_COD_EMPL, "
                        ":PST_NRO_CONT, :PIN_COD_CONC, :PDT_FEC_DESD, :PDT_FEC_HAST, :PIN_NUM_DIAS, 'D', "
                        ":PST_ACT_USUA, :PDT_ACT_HORA, 'A', :PIN_DIA_REAL, :PDB_NUM_HORA, 'S', :PIN_CAS_CONT)"),
                    values);
            }
        } catch (const Error &error) {
            throw DatabaseError(QStringLiteral("Problemas Insertando registro en Tabla de Dias No Trabajados.V3.\r")
                                + error.Message());
        }
        try {
            TParams values{{"PSM_COD_EMPR", gSmCodigoEmpresa},   {"PIN_RMT_DIAS", row},
                           {"PDT_FEC_DESD", ToValue(span.from)}, {"PDT_FEC_HAST", ToValue(span.to)},
                           {"PIN_CAN_AUSE", span.days},          {"PIN_DIA_REAL", span.workingDays},
                           {"PDB_NUM_HORA", span.hours},         {"PIN_CAS_CONT", CaseValue(work.caseNumber)}};
            // The absence is looked up through its link to the day row, so a moved block updates
            // its existing absence and a second one is not created.
            const SqlRows existing = Select(Database,
                                            {QStringLiteral("SELECT RMT_AUSE FROM NM_AUSEN WHERE COD_EMPR = "
                                                            ":PSM_COD_EMPR AND RMT_DIAS = :PIN_RMT_DIAS")},
                                            values);
            if (!existing.Empty()) {
                values.Add("PIN_RMT_AUSE", existing.Value(0, u"RMT_AUSE"));
                (void)Database.ExecSQL(
                    QStringLiteral("UPDATE NM_AUSEN SET FEC_DESD = :PDT_FEC_DESD, FEC_HAST = "
                                   ":PDT_FEC_HAST, CAN_AUSE = :PIN_CAN_AUSE, DIA_REAL = :PIN_DIA_REAL, "
                                   "NUM_HORA = :PDB_NUM_HORA, APL_VACA = 'S', CAS_CONT = "
                                   "COALESCE(:PIN_CAS_CONT, CAS_CONT) WHERE COD_EMPR = :PSM_COD_EMPR "
                                   "AND RMT_AUSE = :PIN_RMT_AUSE"),
                    values);
            } else {
                // Filing number, filing date, late days and remuneration type are written only
                // with a new absence. The update above leaves those columns as they were.
                values.Add("PIN_RMT_AUSE", NextNumber(QStringLiteral("NM_AUSEN"), QStringLiteral("RMT_AUSE")));
                values.Add("PDB_COD_EMPL", work.employee);
                values.Add("PST_NRO_CONT", work.contract);
                values.Add("PIN_COD_CONC", work.vacationConcept);
                values.Add("PST_NUM_RESO", work.filingNumber.isEmpty() ? NullValue() : QVariant(work.filingNumber));
                values.Add("PDT_FEC_RESO", DateOrNull(work.filingDate));
                values.Add("PST_ACT_USUA", gStCodUsua);
                values.Add("PDT_ACT_HORA", ToValue(DateTime::Now()));
                values.Add("PST_TIP_REMU", work.terms.remunerationType);
                values.Add("PDB_DIA_ATRA", work.lateDays != 0 ? QVariant(work.lateDays) : NullValue());
                (void)Database.ExecSQL(
                    QStringLiteral(
                        "INSERT INTO NM_AUSEN (COD_EMPR, RMT_AUSE, RMT_DIAS, COD_EMPL, NRO_CONT, COD_CONC, "
                        "TIP_AUSE, NUM_RESO, FEC_RESO, UNI_AUSE, FEC_DESD, FEC_HAST, FEC_INIC, CAN_AUSE, "
                        "OBS_ERVA, ACT_USUA, ACT_HORA, ACT_ESTA, DIA_REAL, NUM_HORA, GEN_NOVE, TIP_REMU, "
                        "DIA_ATRA, APL_VACA, CAS_CONT) VALUES (:PSM_COD_EMPR, :PIN_RMT_AUSE, :PIN_RMT_DIAS, "
                        ":PDB_COD_EMPL, :PST_NRO_CONT, :PIN_COD_CONC, 'R', :PST_NUM_RESO, :PDT_FEC_RESO, 'D', "
                        ":PDT_FEC_DESD, :PDT_FEC_HAST, :PDT_FEC_DESD, :PIN_CAN_AUSE, 'REGISTRO VACACIONES', "
                        ":PST_ACT_USUA, :PDT_ACT_HORA, 'A', :PIN_DIA_REAL, :PDB_NUM_HORA, 'N', :PST_TIP_REMU, "
                        ":PDB_DIA_ATRA, 'S', :PIN_CAS_CONT)"),
                    values);
            }
        } catch (const Error &) {
            throw DatabaseError(QStringLiteral("Problemas Insertando registro en Tabla de Ausentismos"));
        }
    }

    // Only type "A" gets the bereavement wording. Any other type is described as a medical leave.
    const QString observation = work.absenceType == u"A"
                                    ? QStringLiteral("INTERRUPCIÓN DE VACACIONES POR NOVEDAD DE LUTO DESDE AUSEN N.")
                                    : QStringLiteral("INTERRUPCION DE VACACIONES POR INCAPACIDAD N.");
    const TParams ofEmployee{
        {"PSM_COD_EMPR", gSmCodigoEmpresa}, {"PDB_COD_EMPL", work.employee}, {"PST_NRO_CONT", work.contract}};
    // Joins the postponements of the contract with the vacation periods they belong to, to read
    // when each period was originally to be enjoyed.
    const SqlRows postponed = Select(
        Database,
        {QStringLiteral("select a.cod_empl,a.nro_cont,a.sec_empl, b.fec_dis1, b.fec_dis2 from nm_aplva a, nm_vacac b"),
         QStringLiteral(" where a.cod_empr = b.cod_empr and a.cod_empl = b.cod_empl and a.nro_cont = b.nro_cont and "
                        "a.sec_empl = b.sec_empl"),
         QStringLiteral(
             "   and a.cod_empr = :PSM_COD_EMPR and a.cod_empl = :PDB_COD_EMPL and a.nro_cont = :PST_NRO_CONT")},
        ofEmployee);
    for (int row = 0; row < postponed.Count(); ++row) {
        // When a period that already has a postponement was to begin exactly on the first day of
        // this absence, no further history is added. The day and absence rows written above
        // remain.
        if (postponed.Date(row, u"fec_dis1").DatePart() == work.absenceStart)
            return;
    }

    // The interruption and the re-scheduling of each moved span, under the vacation period it belongs to.
    struct Period {
        // SEC_EMPL, which ties a postponement to one vacation period of the contract.
        int number = 0;
        // The bounds are kept as variants so that a null read from the table is written back as
        // null.
        QVariant from;
        QVariant to;
    };
    // Declared outside the loop on purpose: a "DA" span does no search of its own and reuses the
    // period found for the span before it.
    std::optional<Period> period;
    for (std::size_t index = 0; index < work.spans.size(); ++index) {
        const VacationSpan &span = work.spans[index];
        // Spans of kind "IN", and "TT" spans that had no stored row, get no entry in the
        // postponement history.
        if (span.kind == u"IN" || (span.kind == u"TT" && span.row == 0))
            continue;
        // Vacation cannot be interrupted before the absence begins. With an absence from 5 March,
        // a block from 1 March is postponed as of the 5th, and a block from 11 March as of the
        // 11th.
        const DateTime postponedOn = std::max(span.sourceFrom, work.absenceStart);
        const bool additional = span.kind == u"DA";
        if (!additional) {
            period.reset();
            TParams search = ofEmployee;
            search.Add("PDT_FECHA", ToValue(span.sourceFrom));
            // A block that was moved before no longer starts on the date in NM_VACAC, so the
            // re-scheduled entries are searched first by their new start date. Within a period the
            // latest postponement comes first.
            const SqlRows earlier =
                Select(Database,
                       {QStringLiteral("SELECT SEC_EMPL, SEC_APLA, FEC_DISD AS FEC_DIS1, FEC_DISH AS "
                                       "FEC_DIS2 FROM NM_APLVA"),
                        QStringLiteral(" WHERE COD_EMPR = :PSM_COD_EMPR AND COD_EMPL = :PDB_COD_EMPL "
                                       "AND NRO_CONT = :PST_NRO_CONT"),
                        QStringLiteral("   AND FEC_DISD = :PDT_FECHA AND IND_REAN = 'S' ORDER BY "
                                       "SEC_EMPL, SEC_APLA DESC")},
                       search);
            // Stops at the first usable entry. Entries of this call are passed over, because a
            // block just moved may now start where the next block used to start and would lend it
            // the wrong period.
            for (int row = 0; row < earlier.Count() && !period; ++row) {
                if (!work.written.contains(ToInteger(earlier.Value(row, u"SEC_APLA"))))
                    period = Period{ToInteger(earlier.Value(row, u"SEC_EMPL")), earlier.Value(row, u"FEC_DIS1"),
                                    earlier.Value(row, u"FEC_DIS2")};
            }
            if (!period) {
                // Reached when no earlier re-scheduling matches: the block is then looked up by
                // the original start date of its vacation period.
                const SqlRows vacation = Select(Database,
                                                {QStringLiteral("SELECT SEC_EMPL, FEC_DIS1, FEC_DIS2 FROM NM_VACAC"),
                                                 QStringLiteral(" WHERE COD_EMPR = :PSM_COD_EMPR AND COD_EMPL = "
                                                                ":PDB_COD_EMPL AND NRO_CONT = :PST_NRO_CONT"),
                                                 QStringLiteral("   AND FEC_DIS1 = :PDT_FECHA ORDER BY SEC_EMPL")},
                                                search);
                if (!vacation.Empty())
                    period = Period{ToInteger(vacation.Value(0, u"SEC_EMPL")), vacation.Value(0, u"FEC_DIS1"),
                                    vacation.Value(0, u"FEC_DIS2")};
            }
        }
        // Without a period there is nothing to attach the history to. The span itself has already
        // been moved.
        if (!period)
            continue;
        DateTime newEnd = span.to;
        // The additional days of a following "DA" span are taken off the end date recorded for
        // this one. If the span ends on 20 March and 3 additional days follow, the entry ends on
        // 17 March.
        if (span.kind == u"TT" && index + 1 < work.spans.size() && work.spans[index + 1].kind == u"DA")
            newEnd = newEnd.AddDays(-work.spans[index + 1].days);
        // Additional days are recorded with a count of 0, so their entries do not add to the days
        // postponed.
        const int days = additional ? 0 : span.days;
        // Each span gives two entries. For 8 days, the first records the interruption with 8 days
        // postponed, 0 taken and no new dates; the second records the re-scheduling with 8
        // postponed, 8 taken, the new dates and the mark "S".
        for (const bool rescheduling : {false, true}) {
            TParams values = ofEmployee;
            // Read again on each pass because the insert before it raised the maximum. Numbers run
            // through the whole contract, not per period: after a highest number of 4 the two
            // entries get 5 and 6, and a contract without entries starts at 1.
            const SqlRows last =
                Select(Database,
                       {QStringLiteral("SELECT MAX(SEC_APLA) AS SEC_APLA FROM NM_APLVA WHERE COD_EMPR = "
                                       ":PSM_COD_EMPR AND COD_EMPL = :PDB_COD_EMPL AND NRO_CONT = "
                                       ":PST_NRO_CONT")},
                       ofEmployee);
            const int number = (last.IsNull(0, u"SEC_APLA") ? 0 : ToInteger(last.Value(0, u"SEC_APLA"))) + 1;
            values.Add("PIN_COD_CONC", work.vacationConcept);
            values.Add("PIN_SEC_EMPL", period->number);
            values.Add("PIN_SEC_APLA", number);
            values.Add("PIN_DIA_APLA", days);
            values.Add("PIN_DIA_TOMA", rescheduling ? days : 0);
            values.Add("PST_OBS_ERVA", observation);
            values.Add("PST_ACT_USUA", gStCodUsua);
            values.Add("PDT_ACT_HORA", ToValue(DateTime::Now()));
            values.Add("PST_TIP_INTE", QString(span.interruption));
            values.Add("PDT_FEC_APLA", ToValue(postponedOn));
            values.Add("PDT_FEC_INID", period->from);
            values.Add("PDT_FEC_FIND", period->to);
            // The new dates and IND_REAN belong to the second entry only. The search for
            // re-scheduled entries above depends on exactly these columns, so a later absence can
            // trace the moved block back to its period.
            values.Add("PDT_FEC_DISD", rescheduling ? DateOrNull(span.from) : NullValue());
            values.Add("PDT_FEC_DISH", rescheduling ? DateOrNull(newEnd) : NullValue());
            values.Add("PST_IND_REAN", rescheduling ? QVariant(QStringLiteral("S")) : NullValue());
            values.Add("PDB_COD_RESP", HasValue(work.terms.responsible) ? work.terms.responsible : NullValue());
            values.Add("PIN_CAS_CONT", CaseValue(work.caseNumber));
            (void)Database.ExecSQL(
                QStringLiteral(
                    "INSERT INTO NM_APLVA (COD_EMPR, COD_EMPL, NRO_CONT, COD_CONC, IND_FUNC, SEC_EMPL, "
                    "SEC_APLA, DIA_APLA, DIA_TOMA, NRO_RESO, FEC_RESO, OBS_ERVA, ACT_USUA, ACT_HORA, ACT_ESTA, "
                    "TIP_DIAS, TIP_INTE, IND_PAGO, VAL_PAGO, FEC_APLA, FEC_INID, FEC_FIND, FOR_RELI, EST_PRVA, "
                    "FEC_DISD, FEC_DISH, IND_REAN, COD_RESP, CAS_CONT) VALUES (:PSM_COD_EMPR, :PDB_COD_EMPL, "
                    ":PST_NRO_CONT, :PIN_COD_CONC, 'V', :PIN_SEC_EMPL, :PIN_SEC_APLA, :PIN_DIA_APLA, "
                    ":PIN_DIA_TOMA, NULL, NULL, :PST_OBS_ERVA, :PST_ACT_USUA, :PDT_ACT_HORA, 'A', 'N', "
                    ":PST_TIP_INTE, NULL, NULL, :PDT_FEC_APLA, :PDT_FEC_INID, :PDT_FEC_FIND, 'T', 'A', "
                    ":PDT_FEC_DISD, :PDT_FEC_DISH, :PST_IND_REAN, :PDB_COD_RESP, :PIN_CAS_CONT)"),
                values);
            work.written.insert(number);
        }
    }
}

// Entry point for an absence reported after its payroll was closed. Returns 0 with an empty error
// text, or 1 with the reason. A return of 0 can also mean that the company does not use late
// novelties and nothing was written.
int TDtmGnFupub::GenNovedAtrasadas(QString &pStError, void *ACliHandle, qint32 pInCodEmpr, double pDbCodEmpl,
                                   const QString &pStNroCont, const QString &pStTipAuse, DateTime pDtFecInic,
                                   DateTime pDtFecFina, double pDbDiasNov, const QString &pStBorrarAInsert,
                                   DateTime pDtFecObsCont, const QString &pStAbrApli, qint32 pInSecApli,
                                   const QString &pStActEsta, qint32 pInCasCont, qint32 pInCodConcAuse,
                                   const QString &pStActUsua)
{
    pStError.clear();
    try {
        VincularConexion(ACliHandle);
        gSmCodigoEmpresa = qint16(pInCodEmpr);
        gStCodUsua = pStActUsua;
        Novelties work;
        work.employee = pDbCodEmpl;
        work.contract = pStNroCont;
        work.absenceType = pStTipAuse;
        work.start = pDtFecInic.DatePart();
        work.end = pDtFecFina.DatePart();
        work.days = pDbDiasNov;
        // Only the exact text "S" asks for replacement. Any other value keeps what earlier runs
        // left.
        work.replace = pStBorrarAInsert == u"S";
        work.closing = pDtFecObsCont.DatePart();
        work.application = pStAbrApli;
        work.sequence = pInSecApli;
        gStActEsta = pStActEsta;
        work.caseNumber = pInCasCont;
        work.reason = pInCodConcAuse;
        Generate(work);
        return 0;
    } catch (const Error &error) {
        pStError = QStringLiteral("Error creando novedades atrasadas ") + error.Message();
        return 1;
    }
}

// Settles the concept rules, the closing date and the payment period first, then marks the absence
// as processed, and last turns each accumulated item of the affected periods into a novelty. The
// configuration errors are raised before the first write, except for a missing later-year concept
// or a zero quantity, which show only while items are processed.
void TDtmGnFupub::Generate(Novelties &work)
{
    const TParams ofCompany{{"PSM_COD_EMPR", gSmCodigoEmpresa}};
    const SqlRows parameters = Select(Database,
                                      {QStringLiteral("SELECT COD_PROA, MAN_NATR FROM NM_EPARC WHERE COD_EMPR = "
                                                      ":PSM_COD_EMPR")},
                                      ofCompany);
    // A company without parameters, or without the value "S", has the feature switched off. That
    // is a normal end and not an error.
    if (parameters.Empty() || parameters.Text(0, u"MAN_NATR") != u"S")
        return;
    // Protocol that decides which accumulated concepts are prorated: only its members survive the
    // join in the item query below.
    const int protocol = IntegerOf(parameters.Value(0, u"COD_PROA"));
    // An empty state from the caller becomes "A" in both the marks and the novelties.
    const QString state = gStActEsta.isEmpty() ? QStringLiteral("A") : gStActEsta;

    // Gives the concept to use for an item of another year. No row gives an empty result and a
    // null column gives 0; the item loop treats both as missing.
    const auto laterYearConcept = [&](int conceptCode) -> std::optional<int> {
        const SqlRows rows = Select(Database,
                                    {QStringLiteral("SELECT COD_COVA FROM NM_CNOAV WHERE COD_EMPR = :PSM_COD_EMPR AND "
                                                    "COD_CONC = :PIN_COD_CONC")},
                                    {{"PSM_COD_EMPR", gSmCodigoEmpresa}, {"PIN_COD_CONC", conceptCode}});
        if (rows.Empty())
            return std::nullopt;
        return IntegerOf(rows.Value(0, u"COD_COVA"));
    };
    // A trial read whose result is dropped. It only proves that the table can be queried, so the
    // failure is reported with a clear message before anything is written.
    try {
        (void)laterYearConcept(0);
    } catch (const Error &) {
        throw DatabaseError(
            QStringLiteral("No se encuentra la tabla NM_CNOAV, no se pueden generar las novedades atrazadas"));
    }

    // Type "I" interrupts vacation in every case. Type "A" does so only when its reason is flagged
    // as bereavement leave, which is looked up here.
    bool interrupting = work.absenceType == u"I";
    if (work.absenceType == u"A") {
        const SqlRows reason =
            Select(Database,
                   {QStringLiteral("SELECT LIC_LUTO FROM NM_MAUSE WHERE COD_EMPR = :PSM_COD_EMPR AND "
                                   "COD_MAUS = :PIN_COD_MAUS")},
                   {{"PSM_COD_EMPR", gSmCodigoEmpresa}, {"PIN_COD_MAUS", work.reason}});
        interrupting = !reason.Empty() && reason.Text(0, u"LIC_LUTO") == u"S";
    }
    // Looked up only when needed, so a company without a vacation concept can still process
    // absences that do not interrupt vacation.
    const int vacationConcept = interrupting ? VacationConcept() : 0;

    const Contract terms = ReadContract(work.employee, work.contract);
    // The date given by the caller wins. The contract's observation is consulted only when there
    // is none, and the run stops if neither yields a date.
    if (work.closing == DateTime())
        work.closing = TextoAFecha(terms.observation);
    if (work.closing == DateTime())
        throw DatabaseError(
            QStringLiteral("El contrato %1 no tiene fecha de cierre de nómina: no se pueden generar las "
                           "novedades atrasadas")
                .arg(work.contract));

    // The payroll periods of the contract's group from the earliest date needed on.
    struct PayrollPeriod {
        int month;
        DateTime from;
        DateTime to;
    };
    // Starts at the earlier of the absence and the day after closing, because the same list serves
    // both the periods worked and the payment period. The order by start date is what lets
    // periodFrom take the first match.
    const SqlRows periodRows =
        Select(Database,
               {QStringLiteral("SELECT NUM_MESE, FEC_DESD, FEC_HAST FROM NM_PERIO WHERE COD_EMPR = "
                               ":PSM_COD_EMPR AND COD_PARE = :PIN_COD_PARE"),
                QStringLiteral("   AND FEC_HAST >= :PDT_FECHA ORDER BY FEC_DESD")},
               {{"PSM_COD_EMPR", gSmCodigoEmpresa},
                {"PIN_COD_PARE", terms.periodGroup},
                {"PDT_FECHA", ToValue(std::min(work.start, work.closing.AddDays(1)))}});
    std::vector<PayrollPeriod> periods;
    periods.reserve(size_t(periodRows.Count()));
    for (int row = 0; row < periodRows.Count(); ++row)
        periods.push_back({IntegerOf(periodRows.Value(row, u"NUM_MESE")), periodRows.Date(row, u"FEC_DESD").DatePart(),
                           periodRows.Date(row, u"FEC_HAST").DatePart()});
    // Returns the first period that ends on or after the date, so a date in a gap between periods
    // falls to the next one, and a date after the last period gives null. The pointers refer into
    // the vector, which must not grow from here on.
    const auto periodFrom = [&](DateTime date) -> const PayrollPeriod * {
        for (const PayrollPeriod &period : periods) {
            if (period.to >= date)
                return &period;
        }
        return nullptr;
    };
    // With a closing date of 15 June and periods on 1-15 and 16-30 June, the search starts from
    // the 16th and finds the second period. The novelties are then paid on 16 June, its first day.
    const PayrollPeriod *payment = periodFrom(work.closing.AddDays(1));
    if (!payment)
        throw DatabaseError(
            QStringLiteral("No existe un período de nómina después de la fecha de cierre %1: no se pueden "
                           "generar las novedades atrasadas")
                .arg(DateToText(work.closing)));
    const int payMonth = payment->month;
    const DateTime payDate = payment->from;

    const TParams ofContract{
        {"PSM_COD_EMPR", gSmCodigoEmpresa}, {"PDB_COD_EMPL", work.employee}, {"PST_NRO_CONT", work.contract}};
    // Matches a mark by its exact start and end. A mark that merely overlaps the range is not
    // found.
    const auto findMark = [&](DateTime start, DateTime end) {
        TParams key = ofContract;
        key.Add("PDT_FEC_INIC", ToValue(start));
        key.Add("PDT_FEC_FINA", ToValue(end));
        return Select(Database,
                      {QStringLiteral("SELECT CAS_CONT FROM NM_MNOAT WHERE COD_EMPR = :PSM_COD_EMPR AND COD_EMPL = "
                                      ":PDB_COD_EMPL AND NRO_CONT = :PST_NRO_CONT"),
                       QStringLiteral("   AND FEC_INIC = :PDT_FEC_INIC AND FEC_FINA = :PDT_FEC_FINA")},
                      key);
    };
    // Records a range of days as processed. With replacement the old mark is deleted and written
    // anew; without it an existing mark is kept. Returning early here skips only the mark, and the
    // generation of novelties goes on.
    const auto mark = [&](double days, DateTime start, DateTime end) {
        TParams key = ofContract;
        key.Add("PDT_FEC_INIC", ToValue(start));
        key.Add("PDT_FEC_FINA", ToValue(end));
        if (work.replace)
            (void)Database.ExecSQL(
                QStringLiteral("DELETE FROM NM_MNOAT WHERE COD_EMPR = :PSM_COD_EMPR AND COD_EMPL = "
                               ":PDB_COD_EMPL AND NRO_CONT = :PST_NRO_CONT AND FEC_INIC = :PDT_FEC_INIC "
                               "AND FEC_FINA = :PDT_FEC_FINA"),
                key);
        else if (!findMark(start, end).Empty())
            return;
        key.Add("PST_ACT_USUA", gStCodUsua);
        key.Add("PST_ACT_ESTA", state);
        key.Add("PDT_ACT_HORA", ToValue(DateTime::Now()));
        key.Add("PST_TIP_AUSE", work.absenceType);
        key.Add("PDT_FEC_FINT", ToValue(work.closing));
        key.Add("PDT_FEC_NOVE", ToValue(DateTime::Today()));
        key.Add("PDB_DIA_NOVE", days);
        key.Add("PIN_CAS_CONT", work.caseNumber != 0 ? QVariant(work.caseNumber) : NullValue());
        (void)Database.ExecSQL(QStringLiteral("INSERT INTO NM_MNOAT (COD_EMPR, COD_EMPL, NRO_CONT, TIP_AUSE, FEC_INIC, "
                                              "FEC_FINT, FEC_FINA, FEC_NOVE, DIA_NOVE, CAS_CONT, ACT_USUA, ACT_HORA, "
                                              "ACT_ESTA) VALUES (:PSM_COD_EMPR, :PDB_COD_EMPL, :PST_NRO_CONT, "
                                              ":PST_TIP_AUSE, :PDT_FEC_INIC, :PDT_FEC_FINT, :PDT_FEC_FINA, "
                                              ":PDT_FEC_NOVE, :PDB_DIA_NOVE, :PIN_CAS_CONT, :PST_ACT_USUA, "
                                              ":PDT_ACT_HORA, :PST_ACT_ESTA)"),
                               key);
    };

    // Rest days earned by the absence. They stay 0 unless it is of type "A" and does not interrupt
    // vacation.
    int restDays = 0;
    if (work.absenceType == u"A" && !interrupting) {
        (void)TryVariable(QStringLiteral("K0000168"));
        // A text that is not a number converts to 0, which switches the rest-day search off just
        // as a missing variable does.
        const int restProtocol = TryVariable(QStringLiteral("K0000169")).value_or(QStringLiteral("0")).toInt();
        const QString restOn = TryVariable(QStringLiteral("K0000208")).value_or(QStringLiteral("N"));
        (void)TryVariable(QStringLiteral("K0000224"));
        RestSpan rest;
        if (restProtocol != 0) {
            const SqlRows member = Select(
                Database,
                {QStringLiteral("SELECT COD_CONC FROM NM_PROTO WHERE COD_EMPR = :PSM_COD_EMPR "
                                "AND COD_PROT = :PIN_COD_PROT AND COD_CONC = :PIN_COD_CONC")},
                {{"PSM_COD_EMPR", gSmCodigoEmpresa}, {"PIN_COD_PROT", restProtocol}, {"PIN_COD_CONC", work.reason}});
            // Only absence reasons that belong to the rest protocol can bring rest days with them.
            if (!member.Empty()) {
                try {
                    // The calendar must cover at least the five days before the end of the
                    // absence. For 10-12 March it starts on 7 March; for 1-12 March the absence
                    // itself starts earlier, so it starts on the 1st.
                    const WorkCalendar normal =
                        ReadCalendar(terms.normalCalendar, terms.calendarInitials,
                                     work.end.AddDays(-5) < work.start ? work.end.AddDays(-5) : work.start);
                    rest = SemanaDescanso(work.start, work.end,
                                          [&](DateTime from, DateTime to) { return normal.WorkingWeekdays(from, to); });
                } catch (const Error &error) {
                    throw DatabaseError(QStringLiteral("Calculando dias habiles: ") + error.Message());
                }
            }
        }
        // Empty dates mean that no rest span was found, either because the search was not made or
        // because it gave none.
        if (restOn == u"S" && rest.start != DateTime() && rest.end != DateTime()) {
            restDays = DiasEntre(rest.start, rest.end, u"A");
            const SqlRows restMark = findMark(rest.start, rest.end);
            // A rerun that replaces its own work finds the rest mark that its first run left: those are still this
            // absence's rest days.
            const bool ownRest = work.replace && !restMark.Empty() && !findMark(work.start, work.end).Empty()
                                 && IntegerOf(restMark.Value(0, u"CAS_CONT")) == work.caseNumber;
            // A rest span that was already marked for another absence counts as 0 here. When two
            // absences lead to the same rest span, only the first one gets the days.
            if (!restMark.Empty() && !ownRest)
                restDays = 0;
            else
                mark(restDays, rest.start, rest.end);
        }
    }
    // Must come after the rest days are settled: the test for this absence's own rest mark looks
    // for a mark of these same dates and has to see the one from an earlier run, not this one.
    mark(work.days, work.start, work.end);

    // The search for items runs to the end of the period that holds the last day. For an absence
    // ending on 20 June in a period of 16-30 June it includes accumulations dated 30 June.
    const PayrollPeriod *lastPeriod = periodFrom(work.end);
    const DateTime lastDay = lastPeriod ? lastPeriod->to : DateTime();
    TParams range = ofContract;
    range.Add("PIN_COD_PROT", protocol);
    range.Add("PDT_FEC_DESD", ToValue(work.start));
    range.Add("PDT_FEC_HAST", ToValue(lastDay));
    // Accumulated pay of the contract for the member concepts of the protocol, each row with the
    // alternative concepts that the loop chooses from.
    const SqlRows items = Select(
        Database,
        {QStringLiteral("SELECT A.COD_EMPL, A.NRO_CONT, A.COD_CONC, A.FEC_ACUM, A.VAL_ACUM, A.CAN_ACUM, C.DIA_CONT, "
                        "P.COD_PROT, P.INC_VARI, P.RAN_VARI"),
         QStringLiteral("  FROM NM_ACUMU A JOIN NM_CONCE C ON C.COD_EMPR = A.COD_EMPR AND C.COD_CONC = A.COD_CONC"),
         QStringLiteral("  JOIN NM_PROTO P ON P.COD_EMPR = A.COD_EMPR AND P.COD_CONC = A.COD_CONC AND P.COD_PROT = "
                        ":PIN_COD_PROT"),
         QStringLiteral(
             " WHERE A.COD_EMPR = :PSM_COD_EMPR AND A.COD_EMPL = :PDB_COD_EMPL AND A.NRO_CONT = :PST_NRO_CONT"),
         QStringLiteral("   AND A.FEC_ACUM BETWEEN :PDT_FEC_DESD AND :PDT_FEC_HAST ORDER BY A.FEC_ACUM, A.COD_CONC")},
        range);
    int conceptCode = 0;
    for (int row = 0; row < items.Count(); ++row) {
        const PayrollPeriod *period = periodFrom(items.Date(row, u"FEC_ACUM"));
        if (!period)
            continue;
        // The concept depends on when the item was accumulated. With closing and payment both in
        // June, an item of June takes DIA_CONT, an item of May takes a non-zero RAN_VARI, and an
        // item of a different year takes the concept from NM_CNOAV.
        if (period->from.Year() == work.closing.Year()) {
            if (period->month == payMonth)
                conceptCode = IntegerOf(items.Value(row, u"DIA_CONT"));
            else if (IntegerOf(items.Value(row, u"RAN_VARI")) != 0)
                conceptCode = IntegerOf(items.Value(row, u"RAN_VARI"));
        } else {
            conceptCode = laterYearConcept(IntegerOf(items.Value(row, u"COD_CONC"))).value_or(0);
            if (conceptCode == 0)
                throw DatabaseError(QStringLiteral("No se encuentra parametrizado concepto (KNmCnoav), valide.."));
        }
        // An item without a configured concept produces no novelty.
        if (conceptCode == 0)
            continue;
        // Cuts the absence to the item's period. An absence on 10-20 June gives 10-15 in the
        // period 1-15 and 16-20 in the period 16-30.
        const DateTime start = std::max(period->from, work.start);
        const DateTime end = std::min(period->to, work.end);
        double days = work.days;
        // An absence of one day or less, such as 0.5, keeps its given length, since counting
        // between dates would lose the fraction.
        if (work.days > 1)
            days = DiasEntre(start, end, terms.dayCount);
        // Days scheduled as vacation are taken off the days counted for the absence.
        if (interrupting) {
            TParams overlap = ofContract;
            overlap.Add("PIN_COD_CONC", vacationConcept);
            overlap.Add("PDT_FEC_DESD", ToValue(start));
            overlap.Add("PDT_FEC_HAST", ToValue(end));
            // Every vacation row that meets the span counts, also one that lies wholly inside it.
            const SqlRows vacations = Select(
                Database,
                {QStringLiteral("SELECT FEC_DESD, FEC_HAST FROM NM_DIASN WHERE COD_EMPR = :PSM_COD_EMPR AND COD_EMPL = "
                                ":PDB_COD_EMPL AND NRO_CONT = :PST_NRO_CONT"),
                 QStringLiteral("   AND COD_CONC = :PIN_COD_CONC AND FEC_DESD <= :PDT_FEC_HAST AND FEC_HAST >= "
                                ":PDT_FEC_DESD")},
                overlap);
            for (int vacation = 0; vacation < vacations.Count(); ++vacation) {
                // Only the part shared with the span is deducted. For a span on 10-15 June and
                // vacation on 13-20 June, that is 13-15 June.
                const DateTime from = std::max(vacations.Date(vacation, u"FEC_DESD").DatePart(), start);
                const DateTime to = std::min(vacations.Date(vacation, u"FEC_HAST").DatePart(), end);
                days -= DiasEntre(from, to, u"A");
            }
            // A remainder below one day counts as none. This also catches a negative result, when
            // the deducted days exceed those counted.
            if (days < 1)
                days = 0;
        }
        // Never combined with the vacation deduction, since rest days are looked for only when the
        // absence does not interrupt vacation.
        days += restDays;
        if (days <= 0)
            continue;
        const double quantity = items.Number(row, u"CAN_ACUM");
        // Checked only for items that still have days to pay, so a zero quantity on a skipped item
        // does not stop the run.
        if (quantity == 0)
            throw ConversionError(
                QStringLiteral("División por cero: la acumulación del concepto %1 del %2 tiene cantidad 0")
                    .arg(IntegerOf(items.Value(row, u"COD_CONC")))
                    .arg(DateToText(items.Date(row, u"FEC_ACUM"))));
        // Daily value times days: an accumulation of 300000 over a quantity of 15 gives 20000 a
        // day, so 4 days yield 80000.
        const double value = items.Number(row, u"VAL_ACUM") * days / quantity;

        TParams novelty = ofContract;
        novelty.Add("PIN_COD_CONC", conceptCode);
        novelty.Add("PDT_FEC_PAGO", ToValue(payDate));
        // FEC_REAL keeps the day on which the absence touched the item's period, while FEC_PAGO is
        // the same for every novelty of the run.
        novelty.Add("PDT_FEC_REAL", ToValue(start));
        // Two items of one conceptCode, payment date and real date are both kept: the earlier run's rows go once.
        if (work.replace && work.purged.insert({conceptCode, payDate.Milliseconds(), start.Milliseconds()}).second) {
            // A copy, because the sequence is needed here only as a filter, and the novelty gets
            // its own value below, which may be null. With a sequence of 0 the delete covers all
            // rows of this concept and these dates.
            TParams purge = novelty;
            purge.Add("PIN_SEC_APLI", work.sequence);
            (void)Database.ExecSQL(
                QStringLiteral("DELETE FROM NM_NOVED WHERE COD_EMPR = :PSM_COD_EMPR AND COD_EMPL = "
                               ":PDB_COD_EMPL AND NRO_CONT = :PST_NRO_CONT AND COD_CONC = "
                               ":PIN_COD_CONC AND FEC_PAGO = :PDT_FEC_PAGO AND FEC_REAL = "
                               ":PDT_FEC_REAL")
                    + (work.sequence != 0 ? QStringLiteral(" AND SEC_APLI = :PIN_SEC_APLI") : QString()),
                purge);
        }
        // Must run after the purge so that deleted rows no longer count. The sequence runs per
        // contract and concept and starts at 1 when no row is left.
        const SqlRows next =
            Select(Database,
                   {QStringLiteral("select coalesce(max(sec_conc),0) + 1 AS sec_conc from nm_noved where "
                                   "cod_empr = :PSM_COD_EMPR and cod_empl = :PDB_COD_EMPL and nro_cont = "
                                   ":PST_NRO_CONT and cod_conc = :PIN_COD_CONC")},
                   novelty);
        novelty.Add("PIN_RMT_NOVE", NextNumber(QStringLiteral("NM_NOVED"), QStringLiteral("RMT_NOVE")));
        novelty.Add("PIN_SEC_CONC", ToInteger(next.Value(0, u"sec_conc")));
        novelty.Add("PDB_CAN_NOVE", days);
        // The amount covers all the days of the novelty, which is why the insert sets the number
        // of instalments to 1.
        novelty.Add("PDB_VAL_CUOT", value);
        novelty.Add("PIN_COD_CCOS", terms.costCentre);
        novelty.Add("PST_ABR_APLI", work.application.isEmpty() ? NullValue() : QVariant(work.application));
        novelty.Add("PIN_SEC_APLI", work.sequence != 0 ? QVariant(work.sequence) : NullValue());
        novelty.Add("PST_ACT_USUA", gStCodUsua);
        novelty.Add("PDT_ACT_HORA", ToValue(DateTime::Now()));
        novelty.Add("PST_ACT_ESTA", state);
        novelty.Add("PIN_CAS_CONT", work.caseNumber != 0 ? QVariant(work.caseNumber) : NullValue());
        (void)Database.ExecSQL(
            QStringLiteral(
                "INSERT INTO NM_NOVED (COD_EMPR, RMT_NOVE, COD_EMPL, NRO_CONT, COD_CONC, SEC_CONC, FEC_PAGO, "
                "FEC_REAL, TIP_NOVE, CAN_NOVE, VAL_CUOT, NUM_CUOT, VAL_TOTA, SAL_NOVE, COD_CCOS, COD_TERC, "
                "ABR_APLI, SEC_APLI, EST_NOVE, ACT_USUA, ACT_HORA, ACT_ESTA, CAS_CONT) VALUES "
                "(:PSM_COD_EMPR, :PIN_RMT_NOVE, :PDB_COD_EMPL, :PST_NRO_CONT, :PIN_COD_CONC, :PIN_SEC_CONC, "
                ":PDT_FEC_PAGO, :PDT_FEC_REAL, 'V', :PDB_CAN_NOVE, :PDB_VAL_CUOT, 1, 0, 0, :PIN_COD_CCOS, 0, "
                ":PST_ABR_APLI, :PIN_SEC_APLI, 'D', :PST_ACT_USUA, :PDT_ACT_HORA, :PST_ACT_ESTA, "
                ":PIN_CAS_CONT)"),
            novelty);
    }
}

} // namespace tavrin
