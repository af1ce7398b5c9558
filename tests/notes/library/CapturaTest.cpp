/*
 * Drives the pick list of TCaptura with key strokes and clicks, once per database engine. Each
 * test sets up its ExpectDialog handlers first, because CapturarValores opens the windows itself
 * and returns when they are closed; the handlers act on the list from inside that call. The
 * outcome shows in three places: the return value, the captured values and the destination data
 * set, which is written while it is being edited and left alone while it is merely browsed.
 */
#include "notes/library/Captura.h"
#include "components/grid/TavrinDBgrid.h"
#include "components/lists/KsCodigos.h"
#include "components/lookups/KPField.h"
#include "platform/core/DateTime.h"
#include "platform/core/Value.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

#include "tests/notes/fixture/NotesServer.h"
#include "tests/platform/widgets/controls/Typing.h"
#include "tests/support/widgets/WindowTest.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gmock/gmock.h>

namespace tavrin {
namespace {

// Gives five columns, in the order of the five titles set on the button below. The dialog handler
// addresses them by position, so COD_EMPL must stay at index 1.
const QString EmployeePick = QStringLiteral(" SELECT B.COD_EMPR, B.COD_EMPL, B.APE_EMPL, B.NOM_EMPL, C.NRO_CONT  FROM "
                                            "BI_EMPLE B, NM_CONTR C  WHERE (B.COD_EMPR "
                                            "= C.COD_EMPR) AND  (B.COD_EMPL = C.COD_EMPL) AND  (C.IND_ACTI <> 'I') ");

TCaptura &Capture(QWidget &window)
{
    auto *capture = qobject_cast<TCaptura *>(&window);
    EXPECT_NE(capture, nullptr) << WindowText(window).toStdString();
    return *capture;
}

/// Runs `act` on the list once it shows its rows. The list reads them while it is already on the screen, and a
/// handler that waited for them there would wait inside that reading; so it looks again a moment later instead.
void WhenShown(TCaptura &dialog, std::function<void(TCaptura &)> act, int attempts = 300)
{
    const bool ready = dialog.campo->count() > 0 && dialog.CdsTmp.Active();
    // With 300 attempts, 10 ms apart, the wait lasts some three seconds. When it runs out the
    // failure is recorded and `act` runs all the same, since `act` holds the button press that
    // closes the dialog.
    if (ready || attempts == 0) {
        EXPECT_TRUE(ready) << "the list never showed its rows";
        act(dialog);
        return;
    }
    // The dialog is the timer's context object, so Qt drops a pending look when the dialog is
    // destroyed, and the captured reference is not used after that.
    QTimer::singleShot(10, &dialog,
                       [&dialog, act = std::move(act), attempts] { WhenShown(dialog, act, attempts - 1); });
}

QString Heading(const TCaptura &capture, int column)
{
    return capture.grid->model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

/// Where the recipients of a note take the pick: the company and the employee code.
struct Recipient {
    TClientDataSet data;

    // Creates the columns but no row. A test that wants values written calls Append first; without
    // it the data set stays in browsing state.
    Recipient()
    {
        data.CreateDataSet(
            {{QStringLiteral("COD_EMPR"), FieldType::SmallInt}, {QStringLiteral("COD_EMPL"), FieldType::Float}});
    }
};

class CapturaOnBothEngines : public testing::TestWithParam<Engine> {
protected:
    // Declared before the connection, so that the connection is destroyed first and the server
    // outlives it.
    NotesServer server_{GetParam()};
    std::unique_ptr<SDCOMConnection> connection_ = server_.Connect(QStringLiteral("ANALISTA"));
};
INSTANTIATE_TEST_SUITE_P(Engines, CapturaOnBothEngines, BothEngines(), EngineName);

TEST_P(CapturaOnBothEngines, APersonFindsAnEmployeeByTypingAndTheRowFillsTheRecipient)
{
    Recipient recipient;
    recipient.data.Append();
    int tagWhileWritten = -1;
    recipient.data.FieldByName(QStringLiteral("COD_EMPL")).OnChange = [&](TField &field) {
        tagWhileWritten = field.Tag();
    };

    TKPField button;
    button.setObjectName(QStringLiteral("KPFieldEmpleado"));
    button.SetServidor(connection_.get());
    button.SetDataSet(&recipient.data);
    button.SetSQL({EmployeePick});
    // One name is in lower case and the other has spaces around it; both still find their columns.
    // Position ties the lists together: the first variable goes to the first destination,
    // COD_EMPR, the second to COD_EMPL.
    button.SetVariables({QStringLiteral("cod_empr"), QStringLiteral(" COD_EMPL ")});
    button.SetDestino({QStringLiteral("COD_EMPR"), QStringLiteral("COD_EMPL")});
    button.SetTitulos({QStringLiteral("Empresa"), QStringLiteral("Identificación"), QStringLiteral("Apellidos"),
                       QStringLiteral("Nombres"), QStringLiteral("Nro. Contrato")});
    button.Titulo = QStringLiteral(" Lista de Empleados");
    button.LookUpField = QStringLiteral("APE_EMPL");
    button.Tag = 0;

    TCaptura capture;
    ExpectDialog pick([](QWidget &window) {
        WhenShown(Capture(window), [](TCaptura &dialog) {
            ASSERT_GT(dialog.CdsTmp.RecordCount(), 0) << "a button of tag 0 shows every row at once";
            ASSERT_EQ(dialog.campo->count(), 5);
            EXPECT_EQ(dialog.windowTitle(), " Lista de Empleados");
            EXPECT_EQ(dialog.campo->itemText(1), "Identificación");
            EXPECT_EQ(Heading(dialog, 1), "Identificación");
            EXPECT_EQ(dialog.version->text(), QStringLiteral("Versión 17.0 %1").arg(DateTime::Now().Year()));
            EXPECT_TRUE(dialog.aceptar->isEnabled());

            // The employee code is a number: its digits find the employee, a letter is refused.
            dialog.campo->setCurrentIndex(1);
            // Setting the index from code does not emit activated, which Qt keeps for the user's
            // own choice, so the signal is sent by hand to make the dialog search by the code.
            Q_EMIT dialog.campo->activated(1);
            QTest::keyClicks(dialog.busquedaIncremental, QStringLiteral("10007"));
            EXPECT_EQ(dialog.CdsTmp.FieldByName(QStringLiteral("COD_EMPL")).AsFloat(), 10007919.0);
            // The value box is given some text first, so that its being emptied by the refused key
            // can be seen.
            dialog.busquedaValor->setText(QStringLiteral("x"));
            QTest::keyClicks(dialog.busquedaIncremental, QStringLiteral("a"));
            EXPECT_EQ(dialog.busquedaIncremental->text(), "10007");
            EXPECT_EQ(dialog.busquedaValor->text(), "") << "a refused key clears the value box";

            // Search by value: the value goes into the incremental search.
            QTest::keyClicks(dialog.busquedaValor, QStringLiteral("10015"));
            dialog.buscarValor->click();
            EXPECT_EQ(dialog.busquedaIncremental->text(), "10015");
            EXPECT_EQ(dialog.CdsTmp.FieldByName(QStringLiteral("COD_EMPL")).AsFloat(), 10015838.0);
            Screenshot(dialog, QStringLiteral("captura-empleados"));
            Press(dialog, "Aceptar");
        });
    });
    EXPECT_TRUE(capture.CapturarValores(button));
    ASSERT_TRUE(pick.Seen());

    EXPECT_EQ(button.Valores(), (QStringList{"1", "10015838"}));
    EXPECT_EQ(recipient.data.FieldByName(QStringLiteral("COD_EMPR")).AsInteger(), 1);
    EXPECT_EQ(recipient.data.FieldByName(QStringLiteral("COD_EMPL")).AsFloat(), 10015838.0);
    // The field's OnChange saw the raised tag while the value was being written, and the next
    // check finds it back at 0: the mark must not outlast the write.
    EXPECT_GE(tagWhileWritten, 1000) << "the field's validation knows that the value comes from the list";
    EXPECT_EQ(recipient.data.FieldByName(QStringLiteral("COD_EMPL")).Tag(), 0);
    const RowSet surname =
        server_.Sql().Select(QStringLiteral("SELECT APE_EMPL FROM BI_EMPLE WHERE COD_EMPL = 10015838"));
    ASSERT_EQ(surname.RowCount(), 1);
    EXPECT_EQ(button.LookUpValue.trimmed(), ToText(surname.Value(0, 0)).trimmed());
    EXPECT_FALSE(capture.CdsTmp.Active());
}

TEST_P(CapturaOnBothEngines, AButtonOfAnotherTagAsksFirstAndCancellingKeepsTheCallersValues)
{
    // A condition that is never true makes the list open without rows. The first statement has no
    // condition and gets WHERE 1=0; the second already has a where, in lower case after a line
    // break, and gets AND 1=0.
    const struct {
        const char *statement;
        const char *opensEmptyWith;
    } cases[] = {
        {"SELECT COD_PAIS, NOM_PAIS FROM GN_PAISE", " WHERE 1=0"},
        {"SELECT COD_PAIS, NOM_PAIS FROM GN_PAISE\nwhere COD_PAIS > 0", " AND 1=0"},
    };
    for (const auto &[statement, suffix] : cases) {
        SCOPED_TRACE(statement);
        TCaptura capture;
        QStringList values{QStringLiteral("antes")};
        // The query by example comes first, over the list.
        ExpectDialog search("Cancelar");
        ExpectDialog pick([suffix = QString::fromLatin1(suffix)](QWidget &window) {
            TCaptura &dialog = Capture(window);
            EXPECT_THAT(dialog.CdsTmp.CommandText().trimmed().toStdString(), testing::EndsWith(suffix.toStdString()));
            EXPECT_TRUE(dialog.CdsTmp.IsEmpty());
            EXPECT_FALSE(dialog.aceptar->isEnabled());
            Press(dialog, "Cancelar");
        });
        capture.FBoAbrir = false;
        EXPECT_FALSE(capture.CapturarValores(connection_.get(), nullptr, QString::fromLatin1(statement).split(u'\n'),
                                             {QStringLiteral("COD_PAIS")}, {}, values, {}, QStringLiteral("Países")));
        EXPECT_EQ(values, QStringList{"antes"});
    }
}

TEST_P(CapturaOnBothEngines, TitlesThatDoNotMatchTheColumnsAreRefusedAndTheHeadingsKeepTheNames)
{
    TCaptura capture;
    capture.FBoAbrir = false;
    QStringList values;
    // One title is passed for two columns. The message comes up, and the list opens all the same,
    // with the column names as its headings.
    ExpectDialog titles([](QWidget &box) {
        EXPECT_THAT(WindowText(box).toStdString(),
                    testing::HasSubstr("[Error en TITULOS][Falta definicion de titulos]"));
        Press(box, "Aceptar");
    });
    ExpectDialog search("Cancelar");
    ExpectDialog pick([](QWidget &window) {
        TCaptura &dialog = Capture(window);
        EXPECT_THAT(Heading(dialog, 0).toStdString(), testing::StrCaseEq("COD_PAIS"));
        EXPECT_THAT(dialog.campo->itemText(1).toStdString(), testing::StrCaseEq("NOM_PAIS"));
        Press(dialog, "Cancelar");
    });
    EXPECT_FALSE(capture.CapturarValores(
        connection_.get(), nullptr, {QStringLiteral("SELECT COD_PAIS, NOM_PAIS FROM GN_PAISE")},
        {QStringLiteral("COD_PAIS")}, {}, values, {QStringLiteral("País")}, QStringLiteral("Países")));
}

TEST_P(CapturaOnBothEngines, AnUnknownColumnStopsTheAcceptanceAndWhatWasCapturedBeforeComesBack)
{
    Recipient browsing;
    TCaptura capture;
    capture.FBoAbrir = true;
    QStringList values;
    ExpectDialog pick([](QWidget &window) {
        WhenShown(Capture(window), [](TCaptura &dialog) {
            EXPECT_EQ(dialog.CdsTmp.RecordCount(), 1);
            // The message box opens inside the acceptance, so its handler must exist before
            // Aceptar is pressed and live until that press returns.
            ExpectDialog unknown([](QWidget &box) {
                EXPECT_THAT(WindowText(box).toStdString(),
                            testing::HasSubstr("[Error en VARIABLES][no existe variable <NOPE> en Query ]"));
                Press(box, "Aceptar");
            });
            Press(dialog, "Aceptar");
            EXPECT_TRUE(unknown.Seen());
        });
    });
    // True tells that the list was accepted, not that the variables were found, so a caller has to
    // look at the values too.
    EXPECT_TRUE(capture.CapturarValores(
        connection_.get(), &browsing.data, {QStringLiteral("SELECT COD_PAIS, NOM_PAIS FROM GN_PAISE")},
        {QStringLiteral("cod_pais"), QStringLiteral("nope")}, {QStringLiteral("COD_EMPR"), QStringLiteral("COD_EMPL")},
        values, {}, QStringLiteral("Países")))
        << "the acceptance closed the list, however far it got";
    // The variables are taken in order: cod_pais yields 1, then nope stops the capture. The value
    // read before the failure is kept.
    EXPECT_EQ(values, QStringList{"1"});
    // Without an Append the data set is not being edited, so even COD_EMPR, whose value was
    // captured, is not written.
    EXPECT_TRUE(browsing.data.FieldByName(QStringLiteral("COD_EMPR")).IsNull())
        << "a browsing destination gets nothing";
    EXPECT_FALSE(browsing.data.Editing());
}

} // namespace
} // namespace tavrin
