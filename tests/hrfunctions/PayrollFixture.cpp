/*
 * Builds a small payroll database and calls the HR library's exports against it. The constructor
 * creates the schema and the fixed set-up of company 1; tests then add employees, vacations,
 * absences and variables, which refer to that set-up by its literal codes. Postpone and
 * GenerateNovelties turn a call structure into the exports' raw arguments and pass the handle of
 * the test's own connection, so the library works in the same session the test reads from. Cell
 * and DateCell then read results by column name.
 */
#include "tests/hrfunctions/PayrollFixture.h"

#include "hosts/server/module/Schema.h"
#include "hrfunctions/general/SqlRows.h"

#include "platform/core/Value.h"
#include "tests/support/core/Sandbox.h"

namespace tavrin {

const HalvornExports &HalvornExports::Loaded()
{
    // The library is loaded and its names resolved once per process, on the first call; later
    // tests reuse the same pointers. A failed load is therefore reported in the first test that
    // asks, not in each.
    static const HalvornExports exports = [] {
        static QLibrary library(BuiltPath(QStringLiteral("libHalvorn.so")));
        if (!library.load())
            ADD_FAILURE() << library.errorString().toStdString();
        HalvornExports found;
        // The pointer types come from the header while the names are plain strings, so the
        // compiler cannot check one against the other. Renaming an export means changing its
        // string here too; resolve answers null for a name it cannot find.
        found.postpone = reinterpret_cast<decltype(found.postpone)>(library.resolve("AplazarVacacXAusentismo"));
        found.novelties = reinterpret_cast<decltype(found.novelties)>(library.resolve("GenNovedAtrasadas"));
        found.assign = reinterpret_cast<decltype(found.assign)>(library.resolve("asignarConexion"));
        return found;
    }();
    return exports;
}

PayrollDatabase::PayrollDatabase(Engine engine) : database_(engine)
{
    for (const QString &statement : SchemaStatements(engine == Engine::PostgreSQL ? "PG" : "SQLITE"))
        database_.Exec(statement);
    Exec("INSERT INTO GN_EMPRE (COD_EMPR, NOM_EMPR, NIT_EMPR, PAI_EMPR, COD_SRFL) VALUES (1, 'Uno', 900123, 57, 4)");
    // These codes must agree with the rest of the fixture: concept 100 is what AddVacation writes,
    // calendars 1 and 2 with 'GEN' are the ones filled below, and COD_PARE 1 is the group of the
    // monthly periods.
    Exec("INSERT INTO NM_PARCO (COD_EMPR, COD_VACT) VALUES (1, 100)");
    Exec("INSERT INTO NM_GPROT (COD_EMPR, COD_GPRO, CAL_NORM, INI_CALN, CAL_VACA, COD_PARE) VALUES (1, 1, 1, 'GEN', 2, "
         "1)");
    Exec("INSERT INTO NM_PARES (COD_EMPR, COD_PARE, DIA_TOMA) VALUES (1, 1, 'A')");
    // One unit covers the calendar and period rows: 1096 days for each of two calendars make 2192
    // inserts, plus 24 periods, committed together at the end.
    Unit unit(Host());
    for (int calendar : {1, 2}) {
        for (DateTime day(2023, 1, 1); day <= DateTime(2025, 12, 31); day = day.AddDays(1)) {
            // Qt counts Monday as 1 and Sunday as 7, so up to 5 is a weekday. Weekends get type
            // 'D', which keeps them apart from the 'F' that SetHoliday writes.
            const bool weekday = day.Date().dayOfWeek() <= 5;
            Exec("INSERT INTO GN_CALEN (COD_EMPR, COD_TIPC, INI_TIPC, FEC_CALE, IND_LABO, TIP_DIAS) VALUES (1, :T, "
                 "'GEN', "
                 ":D, :L, :K)",
                 {{"T", calendar}, {"D", ToValue(day)}, {"L", weekday ? "S" : "N"}, {"K", weekday ? "H" : "D"}});
        }
    }
    for (int month = 1; month <= 24; ++month) {
        // Months are counted from 1 across two years: 12 gives December 2024, and 13 gives 2024 +
        // 12 / 12 = 2025 with month 12 % 12 + 1 = 1.
        const DateTime from(2024 + (month - 1) / 12, (month - 1) % 12 + 1, 1);
        // The last day is found by stepping back from the first of the next month, which handles
        // leap years: February 2024 ends on 1 March less one day, the 29th.
        const DateTime to = DateTime(QDate(from.Year(), from.Month(), 1).addMonths(1)).AddDays(-1);
        Exec("INSERT INTO NM_PERIO (COD_EMPR, COD_PARE, FEC_DESD, FEC_HAST, NUM_MESE) VALUES (1, 1, :D, :H, :M)",
             {{"D", ToValue(from)}, {"H", ToValue(to)}, {"M", from.Month()}});
    }
    unit.Commit();
}

void PayrollDatabase::Exec(const QString &sql, const TParams &params)
{
    (void)Host().ExecSQL(sql, params);
}

RowSet PayrollDatabase::Rows(const QString &sql, const TParams &params)
{
    return Host().Select(sql, params);
}

qint64 PayrollDatabase::Count(const QString &sql, const TParams &params)
{
    return ToLargeInteger(Rows(sql, params).Value(0, 0));
}

void PayrollDatabase::AddEmployee(double employee, const QString &remunerationType)
{
    Exec("INSERT INTO NM_CONTR (COD_EMPR, COD_EMPL, NRO_CONT, IND_ACTI, COD_GPRO, COD_CCOS, TIP_REMU, COD_FREP, "
         "OBS_ERVA) VALUES (1, :E, 'C1', 'A', 1, 40, :R, 77, '20240731 cierre de julio')",
         {{"E", employee}, {"R", remunerationType}});
}

// This updates an existing calendar row, so a day outside 2023 to 2025 changes nothing and raises
// no error. By default just the vacation calendar is touched.
void PayrollDatabase::SetHoliday(DateTime day, int calendar)
{
    Exec("UPDATE GN_CALEN SET IND_LABO = 'N', TIP_DIAS = 'F' WHERE COD_TIPC = :T AND FEC_CALE = :D",
         {{"T", calendar}, {"D", ToValue(day)}});
}

void PayrollDatabase::SetVariable(const QString &code, const QString &value)
{
    // Deleting first lets a test set the same variable again without leaving two rows. The value
    // is stored as given, surrounding spaces included.
    Exec("DELETE FROM GN_SARNF WHERE COD_VARI = :C", {{"C", code}});
    Exec("INSERT INTO GN_SARNF (COD_VARI, PAI_VARI, EMP_VARI, VAL_VARI, TIP_DATO) VALUES (:C, 57, 0, :V, 'A')",
         {{"C", code}, {"V", value}});
}

// The block's row number serves as the key of both rows and as the link from the absence to its
// days, so callers must keep it unique across employees. The day counts are stored as given and
// not checked against the calendar, which lets a test start from counts that differ from it.
void PayrollDatabase::AddVacation(double employee, const Block &block)
{
    const TParams values{{"E", employee},          {"R", block.row},  {"D", ToValue(block.from)},
                         {"H", ToValue(block.to)}, {"N", block.days}, {"W", block.workingDays}};
    Exec("INSERT INTO NM_DIASN (COD_EMPR, RMT_DIAS, COD_EMPL, NRO_CONT, COD_CONC, FEC_DESD, FEC_HAST, NUM_DIAS, "
         "UNI_AUSE, "
         "DIA_REAL, NUM_HORA, ACT_ESTA) VALUES (1, :R, :E, 'C1', 100, :D, :H, :N, 'D', :W, 0, 'A')",
         values);
    Exec("INSERT INTO NM_AUSEN (COD_EMPR, RMT_AUSE, RMT_DIAS, COD_EMPL, NRO_CONT, COD_CONC, TIP_AUSE, FEC_DESD, "
         "FEC_HAST, "
         "CAN_AUSE, DIA_REAL) VALUES (1, :R, :R, :E, 'C1', 100, 'R', :D, :H, :N, :W)",
         values);
}

void PayrollDatabase::AddAbsence(double employee, int row, DateTime from, DateTime to)
{
    // RMT_DIAS is left out, so this absence has no row of non-worked days behind it. Its number
    // shares RMT_AUSE with the vacations and must not repeat one of theirs.
    Exec("INSERT INTO NM_AUSEN (COD_EMPR, RMT_AUSE, COD_EMPL, NRO_CONT, COD_CONC, TIP_AUSE, FEC_DESD, FEC_HAST) VALUES "
         "(1, :R, :E, 'C1', 200, 'I', :D, :H)",
         {{"E", employee}, {"R", row}, {"D", ToValue(from)}, {"H", ToValue(to)}});
}

RowSet PayrollDatabase::VacationRows(double employee)
{
    return Rows("SELECT FEC_DESD, FEC_HAST, NUM_DIAS, DIA_REAL, NUM_HORA, RMT_DIAS, APL_VACA, CAS_CONT FROM NM_DIASN "
                "WHERE COD_EMPR = 1 AND COD_EMPL = :E AND COD_CONC = 100 ORDER BY FEC_DESD",
                {{"E", employee}});
}

int Postpone(TDbConnection &host, const PostponeCall &call, QString &message)
{
    const HalvornExports &exports = HalvornExports::Loaded();
    // The buffer starts with an old message so that a test can tell whether the export replaced
    // it, even on success.
    WideText error(QStringLiteral("un mensaje de antes"));
    const WideText contract(QStringLiteral("C1")), type(call.absenceType), sequence, filing(call.filing),
        user(QStringLiteral("NOMINA"));
    // The export takes an inclusive end date, hence days - 1: 5 days from 1 July end on the 5th.
    // The texts are named locals because their pointers must stay valid until the call returns.
    const int result =
        exports.postpone(error.Out(), host.SharedCliHandle(), 1, call.employee, contract.Get(), type.Get(),
                         call.start.Serial(), call.start.AddDays(call.days - 1).Serial(), call.days, sequence.Get(),
                         call.caseNumber, filing.Get(), call.filingDate.Serial(), call.lateDays, user.Get());
    message = error.Text();
    return result;
}

int GenerateNovelties(TDbConnection &host, const NoveltiesCall &call, QString &message)
{
    const HalvornExports &exports = HalvornExports::Loaded();
    WideText error(QStringLiteral("un mensaje de antes"));
    const WideText contract(QStringLiteral("C1")), type(call.absenceType),
        replace(call.replace ? QStringLiteral("S") : QStringLiteral("N")), application(call.application),
        state(call.state), user(QStringLiteral("NOMINA"));
    // Unlike in Postpone, the end date comes from the caller and is not derived from the days, so
    // a scenario has to keep the two in step.
    const int result =
        exports.novelties(error.Out(), host.SharedCliHandle(), 1, call.employee, contract.Get(), type.Get(),
                          call.start.Serial(), call.end.Serial(), call.days, replace.Get(), call.closing.Serial(),
                          application.Get(), call.sequence, state.Get(), call.caseNumber, call.reason, user.Get());
    message = error.Text();
    return result;
}

QVariant Cell(const RowSet &rows, int row, QStringView column)
{
    const int index = IndexOfField(rows.Fields(), column);
    if (index < 0) {
        // A fatal assertion cannot be used in a function that returns a value, so the failure is
        // recorded and an invalid value lets the caller go on.
        ADD_FAILURE() << "no column " << column.toString().toStdString();
        return {};
    }
    return rows.Value(row, index);
}

DateTime DateCell(const RowSet &rows, int row, QStringView column)
{
    const QVariant value = Cell(rows, row, column);
    // An empty cell becomes a default date, so comparing it with an expected day fails as an
    // ordinary mismatch.
    return HasValue(value) ? ToDateTime(value) : DateTime();
}

} // namespace tavrin
