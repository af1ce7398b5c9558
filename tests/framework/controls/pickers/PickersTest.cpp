/*
 * Exercises a date picker and a time picker bound to table columns, from the number form of a date
 * up to what lands in the database. The plain test checks the conversion between dates and
 * eight-digit numbers; the others run over a table of two rows, with both pickers sharing one data
 * source on a client dataset. A choice enters the dataset's record when the focus leaves the
 * picker and reaches the table at Post, so results are read back with separate SQL. Open creates
 * the pickers and must run before a test touches them.
 */
#include "framework/controls/SClientDataSet.h"
#include "framework/controls/SDBDateTimePicker.h"
#include "platform/core/Errors.h"
#include "platform/core/Value.h"
#include "platform/data/Field.h"

#include "tests/components/ServerScreen.h"
#include "tests/platform/widgets/controls/Typing.h"
#include "tests/support/widgets/WindowTest.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>

namespace tavrin {
namespace {

using namespace USDBDateTimePicker;

TEST(DateNumbers, ReadYearMonthAndDay)
{
    // The number is year * 10000 + month * 100 + day: 2023 * 10000 + 2 * 100 + 15 gives 20230215.
    // Zero stands for the empty date.
    EXPECT_EQ(DateTimeToInt({2023, 2, 15}), 20230215);
    EXPECT_EQ(IntToDateTime(20230215), DateTime(2023, 2, 15));
    EXPECT_EQ(IntToDateTime(0), DateTime());
    // Two refusals with different texts: 2023021 has only seven digits, so its format is wrong,
    // while 20230231 has the right length but names 31 February. The blanks around each message
    // are part of it, as the comparison is exact.
    const struct {
        qint64 number;
        const char *message;
    } failures[] = {
        {2023021, " Formato de fecha no valido [AAAAMMDD] "},
        {20230231, " Fecha [20230231] no valida, para formato [AAAAMMDD] "},
    };
    for (const auto &[number, message] : failures) {
        try {
            (void)IntToDateTime(number);
            ADD_FAILURE() << number;
        } catch (const Error &error) {
            EXPECT_EQ(error.Message(), message);
        }
    }
    EXPECT_THROW((void)USDBDateTimePickerHora::IntToDateTime(0), ConversionError) << "the time unit refuses 0";
}

/// A screen with a date picker, a time picker and an edit to move the focus to, over a table of its own.
class Pickers : public ServerScreen {
protected:
    void SetUp() override
    {
        ServerScreen::SetUp();
        Sql().Execute("CREATE TABLE PK_FECHA (COD INTEGER NOT NULL PRIMARY KEY, FEC_DATE TIMESTAMP, FEC_NUME INTEGER, "
                      "DIA SMALLINT, MES SMALLINT, ANO SMALLINT, HORA TIMESTAMP)");
        // Row 1 pairs a null date with a valid number, row 2 a valid date with a number of seven
        // digits. A single Next therefore takes a test from one situation to the opposite one.
        Sql().Execute("INSERT INTO PK_FECHA (COD, FEC_DATE, FEC_NUME, HORA) VALUES (1, NULL, 20230215, NULL)");
        Sql().Execute("INSERT INTO PK_FECHA (COD, FEC_DATE, FEC_NUME) VALUES (2, '2024-03-15 00:00:00', 2023021)");
    }

    // Leaves the pickers without a field, because the tests choose number mode and part fields
    // before they bind one with SetDataField.
    void Open()
    {
        data_ = std::make_unique<SClientDataSet>();
        data_->setObjectName("CdsFechas");
        data_->SetRemoteServer(&Connection());
        data_->SetProviderName("DtsPTemporal");
        data_->SetSMainTable("PK_FECHA");
        // The order makes the dataset open on code 1, with code 2 after it, which the tests count
        // on when they read a row back by its code.
        data_->SetSQLLines({"SELECT * FROM PK_FECHA ORDER BY COD"});
        data_->Open();
        source_.SetDataSet(data_.get());
        auto *layout = new QVBoxLayout(&screen_);
        date_ = new SDBDateTimePicker(&screen_);
        time_ = new SDBDateTimePickerHora(&screen_);
        other_ = new QLineEdit(&screen_);
        layout->addWidget(date_);
        layout->addWidget(time_);
        layout->addWidget(other_);
        date_->SetDataSource(&source_);
        time_->SetDataSource(&source_);
        screen_.show();
        screen_.activateWindow();
        // Widgets receive and lose focus only in an active window, and Choose depends on the
        // picker losing it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&screen_));
    }

    /// The user picks a date in the picker's calendar, then leaves the picker.
    void Choose(QDateTimeEdit &picker, const QDateTime &moment)
    {
        // The picker has to hold the focus first, since it is losing it to the edit that hands the
        // value over to the dataset.
        picker.setFocus();
        picker.setDateTime(moment);
        other_->setFocus();
    }

    // Goes past the dataset to the table, so an edit that was not posted does not show. The column
    // name is placed into the text because SQL cannot bind identifiers; the code is bound. A row
    // with that code must exist.
    QVariant Stored(const char *column, int code)
    {
        return Sql()
            .Select(QStringLiteral("SELECT %1 FROM PK_FECHA WHERE COD = :COD").arg(column), {{"COD", code}})
            .front()
            .at(0);
    }

    // Members are destroyed in reverse order: the screen goes first and deletes its child widgets,
    // then the source, then the dataset. The pickers thus never outlive what they are bound to.
    std::unique_ptr<SClientDataSet> data_;
    TDataSource source_;
    QWidget screen_;
    SDBDateTimePicker *date_ = nullptr;
    SDBDateTimePickerHora *time_ = nullptr;
    QLineEdit *other_ = nullptr;
};
TAVRIN_SCREEN_ON_BOTH(Pickers);

// Takes row 1 from null to a date and back to null, then moves to row 2 to see that the box shows
// a date again after having been emptied.
TEST_P(Pickers, WriteADateOrNull)
{
    Open();
    date_->SetDataField("FEC_DATE");
    EXPECT_EQ(date_->text().trimmed(), "") << "a null field shows an empty box";
    EXPECT_TRUE(date_->IsNull());

    Choose(*date_, QDateTime(QDate(2024, 7, 20), QTime(0, 0)));
    EXPECT_EQ(date_->text(), "20/07/2024");
    data_->Post();
    EXPECT_EQ(ToDateTime(Stored("FEC_DATE", 1)), DateTime(2024, 7, 20));

    date_->setFocus();
    date_->NullMenu().actions().front()->trigger();
    EXPECT_EQ(date_->text().trimmed(), "");
    other_->setFocus();
    data_->Post();
    EXPECT_FALSE(HasValue(Stored("FEC_DATE", 1))) << "\"&Nulo\" wrote null";
    Screenshot(screen_, "selector-fecha-nulo");

    data_->Next();
    EXPECT_EQ(date_->text(), "15/03/2024");
}

TEST_P(Pickers, WriteTheNumberOfADateAndItsParts)
{
    Open();
    // Set before the field is bound, so that its first display already reads 20230215 as a date.
    date_->SetSIsDateTime(false);
    date_->SetSDia("DIA");
    date_->SetSMes("MES");
    date_->SetSAno("ANO");
    date_->SetDataField("FEC_NUME");
    EXPECT_EQ(date_->text(), "15/02/2023");
    // One choice fills four columns: 1 March 2023 becomes 20230301 in FEC_NUME and 1, 3 and 2023
    // in the parts. The parts were null before, so their values can only come from this choice.
    Choose(*date_, QDateTime(QDate(2023, 3, 1), QTime(0, 0)));
    data_->Post();
    EXPECT_EQ(ToInteger(Stored("FEC_NUME", 1)), 20230301);
    EXPECT_EQ(ToInteger(Stored("DIA", 1)), 1);
    EXPECT_EQ(ToInteger(Stored("MES", 1)), 3);
    EXPECT_EQ(ToInteger(Stored("ANO", 1)), 2023);

    data_->Next();
    EXPECT_EQ(date_->PickerDateTime(), DateTime::Today()) << "a number of seven digits shows today";
    EXPECT_EQ(ToInteger(Stored("FEC_NUME", 2)), 2023021) << "and changes nothing";
}

TEST_P(Pickers, RefuseImpossibleDatesAndUnknownPartFields)
{
    Open();
    date_->SetSIsDateTime(false);
    date_->SetDataField("FEC_NUME");
    // The setter reports with its own shorter text, without the format hint that IntToDateTime
    // adds for the same number.
    try {
        date_->SetSDateValue(20230231);
        ADD_FAILURE();
    } catch (const Error &error) {
        EXPECT_EQ(error.Message(), "Fecha [20230231] no valida.");
    }
    data_->Edit();
    // The date used next, 20230301, is valid, so the refusal can only come from the part field
    // that does not exist.
    date_->SetSDia("NO_EXISTE");
    try {
        date_->SetSDateValue(20230301);
        ADD_FAILURE();
    } catch (const Error &error) {
        EXPECT_EQ(error.Message(), "Fecha [20230301] no valida.") << "the inner error is replaced";
    }
    // Writing the date into its field shows the field again, which copies the parts too and so fails as well.
    QStringList reported;
    // The handler captures a local list by reference, so the earlier one has to be back in place
    // before this test returns.
    const ErrorHandler earlier =
        SetErrorHandler([&](const std::exception &error) { reported.append(MessageOf(error)); });
    // Must be waiting before Choose runs, because leaving the picker is what brings up the dialog.
    ExpectDialog refusal([](QWidget &box) {
        EXPECT_TRUE(WindowText(box).contains("El campo SDia \"NO_EXISTE\" no existe en el DataSet \"CdsFechas\""))
            << WindowText(box).toStdString();
        Press(box, "Aceptar");
    });
    Choose(*date_, QDateTime(QDate(2023, 4, 2), QTime(0, 0)));
    EXPECT_TRUE(Eventually([&] { return refusal.Seen(); }));
    date_->SetSDia({});
    SetErrorHandler(earlier);
    // The list may be empty; the check only limits what an error may say if one was reported.
    for (const QString &message : reported)
        EXPECT_TRUE(message.startsWith("Fecha [")) << message.toStdString();
    // Drops the edit begun above, so that nothing from this test is posted.
    data_->Cancel();
}

TEST_P(Pickers, AReadOnlyPickerIgnoresTheUser)
{
    Open();
    date_->SetDataField("FEC_DATE");
    date_->SetReadOnly(true);
    int changes = 0;
    date_->OnChange = [&] { ++changes; };
    date_->setFocus();
    // The Up key would step the date of a picker that can be edited. Besides the missing change
    // event, the dataset must still be browsing, which shows that no edit was begun.
    QTest::keyClick(date_, Qt::Key_Up);
    other_->setFocus();
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(data_->State(), DataSetState::Browse);
}

TEST_P(Pickers, TheEmptyDateOpensOnToday)
{
    Open();
    date_->SetSIsDateTime(false);
    date_->SetDataField("FEC_NUME");
    date_->SetSDateValue(0);
    EXPECT_EQ(date_->PickerDateTime(), DateTime());
    // Aims at the drop-down button, six pixels in from the right edge at half height: in a box 120
    // wide and 30 high, the point (114, 15).
    QTest::mouseClick(date_, Qt::LeftButton, {}, QPoint(date_->width() - 6, date_->height() / 2));
    ASSERT_NE(date_->calendarWidget(), nullptr);
    EXPECT_TRUE(Eventually([&] { return date_->calendarWidget()->isVisible(); }));
    EXPECT_EQ(date_->calendarWidget()->selectedDate(), QDate::currentDate());
    Screenshot(*date_->calendarWidget()->window(), "selector-fecha-calendario");
    date_->calendarWidget()->window()->hide();
}

TEST_P(Pickers, TheTimePickerWritesTheWholeMoment)
{
    Open();
    time_->SetDataField("HORA");
    // The box shows only 08:30:15, yet the stored moment must keep the day, 6 May 2024, as well.
    Choose(*time_, QDateTime(QDate(2024, 5, 6), QTime(8, 30, 15)));
    data_->Post();
    EXPECT_EQ(ToDateTime(Stored("HORA", 1)), DateTime(2024, 5, 6, 8, 30, 15));
    EXPECT_EQ(time_->text(), "08:30:15");
}

} // namespace
} // namespace tavrin
