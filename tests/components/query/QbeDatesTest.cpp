// Date criteria of the query by example on both databases: whatever the user types, in the date format or with the
// year first, the condition chooses the rows that the database's own date comparison chooses.

#include "components/query/QbeCriteria.h"

#include "platform/core/DateTime.h"
#include "platform/core/Errors.h"
#include "platform/core/Value.h"
#include "platform/database/DbConnection.h"

#include "tests/support/database/TestDatabase.h"

#include <gmock/gmock.h>

namespace tavrin {
namespace {

// Each test runs on a database of its own, created for the engine given as parameter and filled
// with six known moments. The tests compare row ids, so they check what the condition selects and
// not how it is written.
class QbeDates : public testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        database_ = std::make_unique<TestDatabase>(GetParam());
        database_->Exec(QStringLiteral("CREATE TABLE QBE_FECHAS (ID INTEGER, FEC_INGR TIMESTAMP)"));
        // Stored as the product stores dates: bound values, midnight and a time of day alike.
        const std::optional<DateTime> moments[] = {
            DateTime(2024, 12, 31), DateTime(2025, 1, 1),  DateTime(DateTime(2025, 1, 1).Date(), QTime(8, 30)),
            DateTime(2025, 1, 2),   DateTime(2025, 2, 15), std::nullopt};
        // The ids follow the order of the list: 1 is 31 December 2024, 2 is 1 January 2025 at
        // midnight, 3 the same day at 08:30, 4 is 2 January, 5 is 15 February and 6 is null. The
        // expected lists below use these numbers.
        int id = 0;
        for (const std::optional<DateTime> &moment : moments) {
            TParams params;
            params.Add(QStringLiteral("ID"), ++id);
            params.Add(QStringLiteral("F"), moment ? ToValue(*moment) : QVariant());
            (void)database_->Connection().Select(
                QStringLiteral("INSERT INTO QBE_FECHAS (ID, FEC_INGR) VALUES (:ID, :F)"), params);
        }
    }

    // Builds the condition for one date field, appends it to a SELECT and returns the matching ids
    // in ascending order. An empty dateFormat leaves the day-first reading.
    std::vector<int> Rows(const QString &expression, const QString &dateFormat = {})
    {
        TListaCampos fields{{QStringLiteral("FEC_INGR"), QStringLiteral("Fecha de Ingreso"), QStringLiteral("D"), {}}};
        QbeCriteriaInput input;
        input.expressions = {expression};
        // The SELECT has no WHERE of its own, so the condition must bring it.
        input.clauswhere = 1;
        input.dateHint = QStringLiteral("dd/mm/yyyy");
        input.dateFormat = dateFormat;
        const QString sql =
            QStringLiteral("SELECT ID FROM QBE_FECHAS") + AsignarSQL(fields, input) + QStringLiteral(" ORDER BY ID");
        const RowSet rows = database_->Connection().Select(sql);
        std::vector<int> ids;
        ids.reserve(std::size_t(rows.RowCount()));
        for (int row = 0; row < rows.RowCount(); ++row)
            ids.push_back(ToInteger(rows.Value(row, 0)));
        return ids;
    }

    std::unique_ptr<TestDatabase> database_;
};

TEST_P(QbeDates, EachCriterionChoosesTheRowsOfItsDates)
{
    // A date without a time means midnight. So "= 01/01/2025" finds row 2 but not row 3 at 08:30,
    // "<= 01/01/2025" also leaves out row 3, and a range up to 02/01/2025 includes row 4, exactly
    // at its upper end. The null row 6 answers to IS NULL alone, not even to "<>".
    const struct {
        const char *expression;
        std::vector<int> ids;
    } cases[] = {
        {"01/01/2025", {2}},
        {"2025/01/01", {2}},
        {"01/01/2025 08:30", {3}},
        {"= 01/01/2025", {2}},
        {"<> 01/01/2025", {1, 3, 4, 5}},
        {">= 2025/01/01", {2, 3, 4, 5}},
        {"> 01/01/2025", {3, 4, 5}},
        {"<= 01/01/2025", {1, 2}},
        {"< '2025-01-02'", {1, 2, 3}},
        {"between 01/01/2025 and 02/01/2025", {2, 3, 4}},
        {"not between '01/01/2025' and '02/01/2025'", {1, 5}},
        {"IN (31/12/2024, 15/02/2025)", {1, 5}},
        {"IS NULL", {6}},
        {"IS NOT NULL", {1, 2, 3, 4, 5}},
        {">= 01/01/2025 and FEC_INGR < 02/01/2025", {2, 3}},
    };
    for (const auto &[expression, ids] : cases)
        EXPECT_EQ(Rows(QString::fromUtf8(expression)), ids) << expression;
}

// A screen may set any of the formats that the dialog's menu offers; a date typed or picked in it means that date.
TEST_P(QbeDates, DatesAreReadInTheDialogsDateFormat)
{
    // The same digits change meaning with the format: 01/02/2025 with the month first is 2
    // January, row 4, and 20250201 as yyyyddmm is that day too. Month names are the Spanish
    // abbreviations, and 2025/01/02 is still read under mm/dd/yyyy.
    const struct {
        const char *format;
        const char *expression;
        std::vector<int> ids;
    } cases[] = {
        {"mm/dd/yyyy", "01/02/2025", {4}},
        {"mm/dd/yyyy", "between 01/01/2025 and '02/14/2025'", {2, 3, 4}},
        {"mm/dd/yyyy", "2025/01/02", {4}},
        {"dd/mm/yyyy", "02/01/2025", {4}},
        {"yyyymmdd", "20250215", {5}},
        {"yyyymmdd", ">= 20250102", {4, 5}},
        {"yyyyddmm", "20250201", {4}},
        {"yyyy-mmm-dd", "2025-ene-02", {4}},
        {"yyyy/mmm/dd", "IN ('2025/feb/15', 2024/dic/31)", {1, 5}},
    };
    for (const auto &[format, expression, ids] : cases)
        EXPECT_EQ(Rows(QString::fromUtf8(expression), QString::fromUtf8(format)), ids) << format << " " << expression;
    // There is no month 31, so the text falls back to the day-first reading and finds row 1.
    EXPECT_EQ(Rows(QStringLiteral("31/12/2024"), QStringLiteral("mm/dd/yyyy")), std::vector<int>{1})
        << "what the format cannot read is read as the regional date";
    // This fails both ways, as 30 February and as a month 30, so it is refused.
    EXPECT_THROW((void)Rows(QStringLiteral("02/30/2025"), QStringLiteral("mm/dd/yyyy")), ConversionError);
}

TEST_P(QbeDates, AnInvalidDateIsRefusedWithItsField)
{
    // The third case has one good date and a bare year: a single bad operand refuses the whole
    // criterion.
    for (const char *expression : {"32/01/2025", ">= 2025/02/30", "between 01/01/2025 and 2025", "= 'ayer'"}) {
        try {
            (void)Rows(QString::fromUtf8(expression));
            ADD_FAILURE() << "accepted: " << expression;
        } catch (const ConversionError &error) {
            EXPECT_THAT(error.Message().toStdString(), testing::HasSubstr("\"Fecha de Ingreso\"")) << expression;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, QbeDates, BothEngines(), EngineName);

} // namespace
} // namespace tavrin
