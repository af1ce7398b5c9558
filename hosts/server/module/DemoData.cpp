/*
 * Fills an empty database with two companies, their users and permissions, and a repeatable set of
 * employees with contracts. GenerateDemoData checks the password and that the database is empty,
 * then writes everything in one transaction: the shared tables first, then the people, and last
 * the payroll data. Each new row goes through Insert, which builds the statement from a list of
 * columns. AddPayrollSetUp finds its people by computing their codes again, so its formula and the
 * one in the employee loop have to change together.
 */
#include "hosts/server/module/DemoData.h"

#include "hosts/server/module/PasswordHash.h"
#include "hosts/server/module/ServerDatabase.h"

#include "platform/core/DateTime.h"
#include "platform/core/Errors.h"
#include "platform/core/Value.h"

#include <QRandomGenerator>

#include <array>

namespace tavrin {

namespace {

// Men's and women's names alternate, starting with a man's, because the employee loop takes the
// sex from the position: an even index gives "M", an odd one "F". A name added in the middle would
// break that, and a change in length changes the people drawn.
constexpr std::array FirstNames{u"José",   u"María", u"Luis",      u"Ana",     u"Carlos", u"Lucía", u"Andrés",
                                u"Sofía",  u"Jorge", u"Valentina", u"Julián",  u"Camila", u"Óscar", u"Natalia",
                                u"Hernán", u"Paula", u"Sebastián", u"Daniela", u"Iván",   u"Mónica"};
constexpr std::array Surnames{u"Gómez",   u"Rodríguez", u"Martínez",  u"López",    u"García", u"Pérez",   u"Sánchez",
                              u"Ramírez", u"Díaz",      u"Hernández", u"Muñoz",    u"Rojas",  u"Castaño", u"Vargas",
                              u"Ortiz",   u"Núñez",     u"Jiménez",   u"Quintero", u"Peña",   u"Ospina"};

// Adds one row, pairing columns and values by position, so both lists need the same length and
// order. Columns COD_EMPR and COD_VACT give "(COD_EMPR, COD_VACT) VALUES (:COD_EMPR, :COD_VACT)".
// The values are bound as parameters, but the table and column names become part of the SQL text
// and so have to be constants of the program.
void Insert(ServerDatabase &database, const QString &table, const QStringList &columns, const QVariantList &values)
{
    QStringList names;
    TParams params;
    for (int index = 0; index < columns.size(); ++index) {
        names.append(u':' + columns[index]);
        params.Add(columns[index], values[index]);
    }
    database.Execute(
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(u", "), names.join(u", ")), params);
}

/// Company 1 pays through group 1: vacation concept 100, normal calendar 1 and vacation calendar 2 ("GEN"), both
/// Monday to Friday through 2025 and 2026, and monthly periods. Four of its people fall ill during their vacation,
/// so that the postponement has work: three in July 2025, and one late in December 2026, whose moved days would fall
/// after the calendars end.
void AddPayrollSetUp(ServerDatabase &database, int employees)
{
    Insert(database, "NM_PARCO", {"COD_EMPR", "COD_VACT"}, {1, 100});
    // COD_PARE 1 ties the group to the NM_PARES row below and to the monthly periods, which carry
    // the same code.
    Insert(database, "NM_GPROT", {"COD_EMPR", "COD_GPRO", "CAL_NORM", "INI_CALN", "CAL_VACA", "COD_PARE"},
           {1, 1, 1, "GEN", 2, 1});
    Insert(database, "NM_PARES", {"COD_EMPR", "COD_PARE", "DIA_TOMA"}, {1, 1, "A"});
    const DateTime first(2025, 1, 1), last(2026, 12, 31);
    // Qt numbers the days from 1 for Monday to 7 for Sunday. Only weekends are set apart: a public
    // holiday from Monday to Friday counts as a working day.
    const auto weekday = [](DateTime day) { return day.Date().dayOfWeek() <= 5; };
    // Both calendars get the same days, one row for each: 730 per calendar, as neither year is a
    // leap year.
    for (int calendar : {1, 2}) {
        for (DateTime day = first; day <= last; day = day.AddDays(1))
            Insert(database, "GN_CALEN", {"COD_EMPR", "COD_TIPC", "INI_TIPC", "FEC_CALE", "IND_LABO", "TIP_DIAS"},
                   {1, calendar, "GEN", ToValue(day), weekday(day) ? "S" : "N", weekday(day) ? "H" : "D"});
    }
    for (int month = 0; month < 24; ++month) {
        // The end is the day before the next month starts, which gives the right length for each
        // month: month 1 runs from 2025-02-01 to 2025-02-28. NUM_MESE is the month of the year, so
        // it starts again at 1 when month reaches 12, in January 2026.
        const QDate start = QDate(2025, 1, 1).addMonths(month);
        Insert(database, "NM_PERIO", {"COD_EMPR", "COD_PARE", "FEC_DESD", "FEC_HAST", "NUM_MESE"},
               {1, 1, ToValue(DateTime(start)), ToValue(DateTime(start.addMonths(1).addDays(-1))), start.month()});
    }

    Insert(database, "GN_SARNF", {"COD_VARI", "PAI_VARI", "EMP_VARI", "VAL_VARI", "TIP_DATO", "DES_VARI"},
           {"K0000332", 0, 0, "N", "A", QStringLiteral("Aplazar en días hábiles del calendario de vacaciones (S/N)")});

    // Each case holds the first and last day of a vacation and of the illness within it, both ends
    // included. In the third, the illness starts on the first day of the vacation.
    const struct {
        DateTime from, to, illFrom, illTo;
    } cases[] = {
        {DateTime(2025, 7, 1), DateTime(2025, 7, 15), DateTime(2025, 7, 11), DateTime(2025, 7, 15)},
        {DateTime(2025, 7, 7), DateTime(2025, 7, 21), DateTime(2025, 7, 14), DateTime(2025, 7, 16)},
        {DateTime(2025, 7, 14), DateTime(2025, 7, 28), DateTime(2025, 7, 14), DateTime(2025, 7, 18)},
        {DateTime(2026, 12, 14), DateTime(2026, 12, 31), DateTime(2026, 12, 21), DateTime(2026, 12, 24)},
    };
    const QString system = QStringLiteral("SISTEMA");
    const QVariant now = ToValue(DateTime::Now());
    // The second condition leaves out cases whose person was not generated: with 3 employees only
    // items 0 and 1 are written, for the people at index 0 and 2.
    for (int item = 0; item < int(std::size(cases)) && 2 * item < employees; ++item) {
        // The same codes as the employees above: every second person works for company 1, on contract "1".
        const double code = 10'000'000.0 + 2 * item * 7919.0;
        const auto &[from, to, illFrom, illTo] = cases[item];
        int working = 0;
        // Counts the Monday to Friday days of the vacation. The first case, Tuesday 1 to Tuesday
        // 15 July 2025, has 15 calendar days, of which 11 are working days.
        for (DateTime day = from; day <= to; day = day.AddDays(1))
            working += weekday(day) ? 1 : 0;
        // Both ends count, hence the 1 added to the difference.
        const int days = int(to.Date().toJulianDay() - from.Date().toJulianDay()) + 1;
        // The people at index 0, 2, 4 and 6 fall under neither the rule for an earlier contract
        // nor those for people who left, so contract "1" is their only one and is active. Changing
        // those rules in the employee loop can break this.
        database.Execute(
            QStringLiteral("UPDATE NM_CONTR SET COD_GPRO = 1, TIP_REMU = 'C', OBS_ERVA = :OBS WHERE "
                           "COD_EMPR = 1 AND COD_EMPL = :EMPL AND NRO_CONT = '1'"),
            {{QStringLiteral("OBS"), QStringLiteral("Vacaciones programadas")}, {QStringLiteral("EMPL"), code}});
        // The same number identifies the vacation in NM_DIASN and its absence in NM_AUSEN. These
        // use 10 to 13 and the illnesses 50 to 53, so the two kinds of absence do not collide in
        // NM_AUSEN.
        const int row = 10 + item;
        Insert(database, "NM_DIASN",
               {"COD_EMPR", "RMT_DIAS", "COD_EMPL", "NRO_CONT", "COD_CONC", "FEC_DESD", "FEC_HAST", "NUM_DIAS",
                "UNI_AUSE", "DIA_REAL", "NUM_HORA", "ACT_USUA", "ACT_HORA", "ACT_ESTA"},
               {1, row, code, "1", 100, ToValue(from), ToValue(to), days, "D", working, 0, system, now, "A"});
        Insert(database, "NM_AUSEN",
               {"COD_EMPR", "RMT_AUSE", "RMT_DIAS", "COD_EMPL", "NRO_CONT", "COD_CONC", "TIP_AUSE", "FEC_DESD",
                "FEC_HAST", "CAN_AUSE", "DIA_REAL", "ACT_USUA", "ACT_HORA", "ACT_ESTA"},
               {1, row, row, code, "1", 100, "R", ToValue(from), ToValue(to), days, working, system, now, "A"});
        // The illness is an absence of its own, with concept 200 and type "I". Unlike the
        // vacation's absence it sets no RMT_DIAS, as it has no row in NM_DIASN.
        Insert(database, "NM_AUSEN",
               {"COD_EMPR", "RMT_AUSE", "COD_EMPL", "NRO_CONT", "COD_CONC", "TIP_AUSE", "FEC_DESD", "FEC_HAST",
                "CAN_AUSE", "ACT_USUA", "ACT_HORA", "ACT_ESTA"},
               {1, 50 + item, code, "1", 200, "I", ToValue(illFrom), ToValue(illTo),
                int(illTo.Date().toJulianDay() - illFrom.Date().toJulianDay()) + 1, system, now, "A"});
        Insert(database, "NM_VACAC", {"COD_EMPR", "COD_EMPL", "NRO_CONT", "SEC_EMPL", "FEC_DIS1", "FEC_DIS2"},
               {1, code, "1", 1, ToValue(from), ToValue(to)});
    }
}

} // namespace

// Both checks come before the transaction, so a refused call inserts nothing. Inside it the order
// matters: employees and contracts have to be there before AddPayrollSetUp updates some of them.
void GenerateDemoData(ServerDatabase &database, const DemoDataOptions &options)
{
    if (options.password.size() < 8)
        throw ResourceError(
            QStringLiteral("La clave de los usuarios de la demostración debe tener al menos 8 caracteres."));
    // Adds both counts into a single number, so one company or one user is enough to refuse the
    // database. Other tables are not looked at.
    const auto existing =
        database.Select(QStringLiteral("SELECT (SELECT COUNT(*) FROM GN_EMPRE) + (SELECT COUNT(*) FROM GN_USUAR)"));
    if (!existing.empty() && ToInteger(existing.front().at(0)) > 0)
        throw DatabaseError(
            QStringLiteral("La base de datos ya tiene empresas o usuarios; la demostración se genera en una "
                           "base vacía."));

    // Taken once, so that the rows written in this function carry the same time.
    const QVariant now = ToValue(DateTime::Now());
    const QString system = QStringLiteral("SISTEMA");
    ServerTransaction transaction(database);

    Insert(database, "GN_MONED", {"COD_MONE", "NOM_MONE", "INI_MONE", "SIM_MONE", "ACT_USUA", "ACT_HORA", "ACT_ESTA"},
           {1, QStringLiteral("Peso colombiano"), "COP", "$", system, now, "A"});
    // The second company keeps its reports in English (language 2); the first in Spanish, the screens' own.
    const QStringList empre{"COD_EMPR", "NOM_EMPR", "INI_EMPR", "DIR_EMPR", "NIT_EMPR", "PAI_EMPR",
                            "EMP_DEFA", "COD_LANG", "COD_MONE", "ACT_USUA", "ACT_HORA", "ACT_ESTA"};
    Insert(database, "GN_EMPRE", empre,
           {1, QStringLiteral("Confecciones Andinas S.A.S."), "CANDINAS", QStringLiteral("Calle 26 # 68-35, Bogotá"),
            900123456.0, 1, "S", 0, 1, system, now, "A"});
    Insert(database, "GN_EMPRE", empre,
           {2, QStringLiteral("Servicios Integrales del Caribe Ltda."), "SICARIBE",
            QStringLiteral("Carrera 54 # 72-80, Barranquilla"), 800654321.0, 1, "N", 2, 1, system, now, "A"});
    Insert(database, "GN_WEBSE", {"TIP_SERV", "NUM_SERV", "WES_URLU", "ACT_USUA", "ACT_HORA", "ACT_ESTA"},
           {"EML", 1, options.translationService, system, now, "A"});

    Insert(database, "GN_PAISE", {"COD_PAIS", "NOM_PAIS"}, {1, "COLOMBIA"});
    // A row with municipality 0 names the department itself and the others a town in it: 5 and 0
    // is Antioquia, 5 and 88 is Bello. The residences further down use pairs from this list.
    const struct {
        int department, municipality;
        const char16_t *name;
    } divisions[] = {{11, 0, u"BOGOTÁ D.C."}, {11, 1, u"BOGOTÁ"},          {5, 0, u"ANTIOQUIA"},
                     {5, 1, u"MEDELLÍN"},     {5, 88, u"BELLO"},           {8, 0, u"ATLÁNTICO"},
                     {8, 1, u"BARRANQUILLA"}, {76, 0, u"VALLE DEL CAUCA"}, {76, 1, u"CALI"}};
    for (const auto &[department, municipality, name] : divisions)
        Insert(database, "GN_DIVIP", {"COD_PAIS", "COD_DPTO", "COD_MPIO", "COD_LOCA", "NOM_MPIO"},
               {1, department, municipality, 0, QString::fromUtf16(name)});

    // KBiEmple and KBiRepem are the names that the employee screen and the employee report give to
    // PrepareScreenSession, so they have to be spelled the same here.
    const struct {
        const char16_t *code, *name;
    } programs[] = {{u"KBiEmple", u"Empleados"},
                    {u"KNmContr", u"Contratos"},
                    {u"KGnEmpre", u"Empresas"},
                    {u"KNmNoved", u"Novedades de nómina"},
                    {u"KBiRepem", u"Reporte de empleados"},
                    {u"KNmAplVa", u"Aplazamiento de vacaciones"}};
    for (const auto &[code, name] : programs)
        Insert(database, "GN_PROGR", {"COD_PROG", "NOM_PROG", "ACT_USUA", "ACT_HORA", "ACT_ESTA"},
               {QString::fromUtf16(code), QString::fromUtf16(name), system, now, "A"});

    // The letters are a user's permission text, nine of S or N, and are stored unchanged for each
    // of the programs above.
    const struct {
        const char16_t *code, *name, *type, *letters;
    } users[] = {{u"ANALISTA", u"Analista de nómina", u"C", u"SSNSSNNNN"},
                 {u"DIRECTOR", u"Director de gestión humana", u"D", u"SSSSSSSSS"},
                 {u"AUDITOR", u"Auditor interno", u"A", u"NNNSSNNNN"}};
    for (const auto &[code, name, type, letters] : users) {
        const QString user = QString::fromUtf16(code);
        Insert(database, "GN_USUAR",
               {"COD_USUA", "NOM_USUA", "TIP_USUA", "EST_USUA", "CLA_USUA", "COD_LANG", "ACT_USUA", "ACT_HORA",
                "ACT_ESTA"},
               {user, QString::fromUtf16(name), QString::fromUtf16(type), "A", PasswordHash::Make(options.password), 0,
                system, now, "A"});
        // Every user is given both companies, whatever their type.
        for (int company : {1, 2})
            Insert(database, "GN_UEMPR", {"COD_USUA", "COD_EMPR", "ACT_USUA", "ACT_HORA", "ACT_ESTA"},
                   {user, company, system, now, "A"});
        for (const auto &program : programs)
            Insert(database, "GN_UPROG", {"COD_USUA", "COD_PROG", "PER_PROG", "ACT_USUA", "ACT_HORA", "ACT_ESTA"},
                   {user, QString::fromUtf16(program.code), QString::fromUtf16(letters), system, now, "A"});
    }

    // A fixed seed gives the same people on every run, so that a walk through the screens can name them.
    QRandomGenerator random(20240315);
    const QStringList employee{"COD_EMPR", "COD_EMPL", "NOM_EMPL", "APE_EMPL", "TIP_DOCU",
                               "SEX_EMPL", "FEC_NACI", "EST_CIVI", "BOX_MAIL", "ACT_USUA",
                               "ACT_HORA", "ACT_ESTA", "PAI_RESI", "DPT_RESI", "MPI_RESI"};
    // Where people live is taken in turn, not drawn, so that the people drawn stay the same; every seventh person
    // has not said yet.
    const struct {
        int department, municipality;
    } residences[] = {{11, 1}, {5, 1}, {8, 1}, {5, 88}, {76, 1}};
    const QStringList contract{"COD_EMPR", "COD_EMPL", "NRO_CONT", "IND_ACTI", "FEC_INGR",
                               "FEC_RETI", "COD_CARG", "COD_CCOS", "TIP_CONT", "TIP_SALA",
                               "FOR_PAGO", "SAL_BASI", "ACT_USUA", "ACT_HORA", "ACT_ESTA"};
    // The draws come from one sequence, so a person depends on the draws made before: adding,
    // removing or moving a draw changes the people after it. A smaller count gives the first
    // people of a larger one.
    for (int index = 0; index < options.employees; ++index) {
        // Even indexes go to company 1 and odd ones to company 2. AddPayrollSetUp counts on this
        // when it steps two people at a time.
        const int company = index % 2 + 1;
        // The fixed step keeps the codes distinct and predictable: index 0 gives 10000000, index 1
        // gives 10007919.
        const double code = 10'000'000.0 + index * 7919.0;
        const int first = int(random.bounded(int(FirstNames.size())));
        const QString firstName = QString::fromUtf16(FirstNames[first]);
        const QString surnames =
            QStringLiteral("%1 %2").arg(QString::fromUtf16(Surnames[random.bounded(int(Surnames.size()))]),
                                        QString::fromUtf16(Surnames[random.bounded(int(Surnames.size()))]));
        // Years run from 1960 to 2001. The day stops at 28 so that it exists in every month.
        const DateTime born(1960 + int(random.bounded(42)), 1 + int(random.bounded(12)), 1 + int(random.bounded(28)));
        // Country, department and municipality are left null together, for index 4, 11, 18 and so
        // on, so nobody has half a residence. For the others index % 5 picks the town: index 3
        // lives in 5 and 88, Bello.
        Insert(database, "BI_EMPLE", employee,
               {company, code, firstName.toUpper(), surnames.toUpper(), "CC", first % 2 == 0 ? "M" : "F", ToValue(born),
                QString(QStringLiteral("SCUV").at(int(random.bounded(4)))),
                QStringLiteral("empleado%1@demo.tavrin.co").arg(index + 1), system, now, "A",
                index % 7 == 4 ? QVariant() : QVariant(1),
                index % 7 == 4 ? QVariant() : QVariant(residences[index % 5].department),
                index % 7 == 4 ? QVariant() : QVariant(residences[index % 5].municipality)});

        const DateTime hired(2005 + int(random.bounded(19)), 1 + int(random.bounded(12)), 1 + int(random.bounded(28)));
        // Gives salaries from 1300000 to 8750000 in steps of 50000.
        const double salary = 1'300'000.0 + 50'000.0 * random.bounded(150);
        const int center = 100 + int(random.bounded(6)) * 10;
        // Every tenth person came back after an earlier contract ended, and a few have left or retired.
        int number = 1;
        // Applies to index 3, 13, 23 and so on. The earlier contract starts 2000 days before the
        // current one and ends 30 days before it, at 80 % of the salary. It takes number 1, and
        // the increment leaves 2 for the current contract; everyone else has just number 1.
        if (index % 10 == 3) {
            const DateTime earlier = hired.AddDays(-2000);
            Insert(database, "NM_CONTR", contract,
                   {company, code, QString::number(number++), "I", ToValue(earlier), ToValue(hired.AddDays(-30)), "AUX",
                    center, "F", "B", "T", salary * 0.8, system, now, "A"});
        }
        // "I" falls on index 7, 32, 57 and "P" on 11, 51, 91. The two never meet, since the first
        // leave 2 when divided by 5 and the second leave 1, so the order of the tests does not
        // matter.
        const QString state = index % 25 == 7    ? QStringLiteral("I")
                              : index % 40 == 11 ? QStringLiteral("P")
                                                 : QStringLiteral("A");
        // Only a contract in state "A" has no end date; the others end 1500 days after they start.
        Insert(database, "NM_CONTR", contract,
               {company, code, QString::number(number), state, ToValue(hired),
                state == QLatin1String("A") ? NullValue() : ToValue(hired.AddDays(1500)),
                index % 7 == 0 ? "JEF" : "OPE", center, "I", index % 9 == 0 ? "I" : "B", "T", salary, system, now,
                "A"});
    }
    // Has to follow the loop, because it updates contracts written there. It runs inside the same
    // transaction.
    AddPayrollSetUp(database, options.employees);
    // Reached only if no step above has thrown, so a partly filled database is never committed.
    transaction.Commit();
}

} // namespace tavrin
