#pragma once

#include "hrfunctions/payroll/Halvorn.h"

#include "tests/support/database/TestDatabase.h"

#include <QLibrary>

#include <gtest/gtest.h>

#include <memory>

namespace tavrin {

/// A day of July 2024, whose first day is a Monday.
[[nodiscard]] inline DateTime July(int day)
{
    return DateTime(2024, 7, 1).AddDays(day - 1);
}

/// The HR library as hosts reach it: loaded by file name, its exports looked up by name.
struct HalvornExports {
    decltype(&::AplazarVacacXAusentismo) postpone = nullptr;
    decltype(&::GenNovedAtrasadas) novelties = nullptr;
    decltype(&::asignarConexion) assign = nullptr;

    [[nodiscard]] static const HalvornExports &Loaded();
};

/// One vacation block as the table of non-worked days holds it.
struct Block {
    int row;
    DateTime from;
    DateTime to;
    int days;
    int workingDays;
};

/// A database with the product's schema and the payroll set-up of company 1: vacation concept 100, group 1 with
/// normal calendar 1 and vacation calendar 2 (initials "GEN"), period group 1 of monthly periods, and employees with
/// contract "C1". Both calendars run Monday to Friday through 2023 to 2025, with the holidays given.
class PayrollDatabase {
public:
    explicit PayrollDatabase(Engine engine);

    [[nodiscard]] TDbConnection &Host() { return database_.Connection(); }
    [[nodiscard]] TestDatabase &Database() { return database_; }

    void Exec(const QString &sql, const TParams &params = {});
    [[nodiscard]] RowSet Rows(const QString &sql, const TParams &params = {});
    [[nodiscard]] qint64 Count(const QString &sql, const TParams &params = {});

    void AddEmployee(double employee, const QString &remunerationType = QStringLiteral("C"));
    void SetHoliday(DateTime day, int calendar = 2);
    void SetVariable(const QString &code, const QString &value);
    /// A vacation block of the employee, with its absence row, both numbered `block.row`.
    void AddVacation(double employee, const Block &block);
    /// Another absence (an incapacity, concept 200) of the employee.
    void AddAbsence(double employee, int row, DateTime from, DateTime to);

    /// The employee's vacation rows of non-worked days, in date order: FEC_DESD, FEC_HAST, NUM_DIAS, DIA_REAL,
    /// NUM_HORA, RMT_DIAS, APL_VACA, CAS_CONT.
    [[nodiscard]] RowSet VacationRows(double employee);

private:
    TestDatabase database_;
};

/// The texts and dates of a call of the postponement export, with the defaults of the scenarios.
struct PostponeCall {
    double employee = 1001;
    QString absenceType = QStringLiteral("I");
    DateTime start;
    int days = 0;
    int caseNumber = 9;
    QString filing = QStringLiteral("R-77");
    DateTime filingDate = July(10);
    double lateDays = 0;
};

/// Calls the export on the host's session; answers the result and puts the message in `message`.
int Postpone(TDbConnection &host, const PostponeCall &call, QString &message);

struct NoveltiesCall {
    double employee = 1001;
    QString absenceType = QStringLiteral("I");
    DateTime start;
    DateTime end;
    double days = 0;
    bool replace = false;
    DateTime closing;
    QString application = QStringLiteral("NM");
    int sequence = 3;
    QString state = QStringLiteral("A");
    int caseNumber = 9;
    int reason = 0;
};

int GenerateNovelties(TDbConnection &host, const NoveltiesCall &call, QString &message);

/// The value of a cell by column name.
[[nodiscard]] QVariant Cell(const RowSet &rows, int row, QStringView column);
[[nodiscard]] DateTime DateCell(const RowSet &rows, int row, QStringView column);

/// A test on each engine over a payroll database of its own; one that cannot be made fails the test.
class PayrollTest : public testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        try {
            database_ = std::make_unique<PayrollDatabase>(GetParam());
        } catch (const std::exception &error) {
            FAIL() << error.what();
        }
    }

    std::unique_ptr<PayrollDatabase> database_;
};

} // namespace tavrin
