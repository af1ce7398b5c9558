/*
 * Checks a button that lets a user tick the companies to work with and keeps the confirmed ones as
 * a list of records. The fixture gives CLERK a third company and counts the after-click event;
 * Answer clicks the button and plays the user in the check list, and Chosen reads the resulting
 * codes. The button remembers its choice between clicks, so the order of the Answer calls within a
 * test matters. Each test sets the remote server itself, which lets one of them click without it.
 */
#include "components/pickers/MultiProceso.h"
#include "platform/core/Errors.h"

#include "tests/components/ServerScreen.h"
#include "tests/support/widgets/WindowTest.h"

#include <QListWidget>
#include <QTest>

namespace tavrin {
namespace {

class MultiCompany : public ServerScreen {
protected:
    void SetUp() override
    {
        ServerScreen::SetUp();
        // Listed by name: 2 Empresa Dos, 3 Tres, 1 Uno.
        Sql().Execute("INSERT INTO GN_EMPRE (COD_EMPR, NOM_EMPR, DIR_EMPR, NIT_EMPR, PAI_EMPR, TIP_ENTI) VALUES "
                      "(3, 'Tres', 'Calle 3 # 4-5', 900123456, 169, 'SA')");
        // The check list is expected to show three companies for CLERK, so the base set-up must
        // already grant companies 1 and 2.
        Sql().Execute("INSERT INTO GN_UEMPR (COD_USUA, COD_EMPR) VALUES ('CLERK', 3)");
        button_.SetProviderName("DtsPTemporal");
        button_.SetCodUsua("CLERK");
        button_.OnAfterClick = [this] { ++afterClicks_; };
    }

    /// Answers the check list: what it shows checked, then the lines to check ("*" all) and the button.
    void Answer(const QStringList &checked, const QStringList &check, const char *press = "Aceptar")
    {
        ExpectDialog choose([=](QWidget &dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Empresas");
            auto *list = dialog.findChild<QListWidget *>("CLBEmpresas");
            ASSERT_NE(list, nullptr);
            QStringList shown;
            for (int row = 0; row < list->count(); ++row) {
                if (list->item(row)->checkState() == Qt::Checked)
                    shown.append(list->item(row)->text());
            }
            EXPECT_EQ(shown, checked);
            // Clearing all boxes first makes the final choice exactly the lines in check, whatever
            // was ticked when the dialog opened.
            Press(dialog, "Limpiar Todas");
            for (int row = 0; row < list->count(); ++row) {
                if (check.contains(list->item(row)->text()))
                    list->item(row)->setCheckState(Qt::Checked);
            }
            EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize()) << "a window of fixed size";
            EXPECT_EQ(dialog.size(), QSize(453, 279));
            Screenshot(dialog, "multiempresa");
            Press(dialog, press);
        });
        button_.Click();
    }

    // The codes come in the order of the list, which is by name, so ticking Tres and Uno gives 3,
    // 1 and not 1, 3.
    QList<int> Chosen()
    {
        QList<int> codes;
        for (int index = 0; index < button_.Empresas().Count(); ++index)
            codes.append(button_.Empresas().Items(index).CodEmpr);
        return codes;
    }

    TMultiProceso button_;
    int afterClicks_ = 0;
};
TAVRIN_SCREEN_ON_BOTH(MultiCompany);

TEST_P(MultiCompany, StartsFromTheLastConfirmedChoice)
{
    button_.SetRemoteServer(&Connection());
    // With no confirmed choice yet, all the companies start ticked.
    Answer({"2. Empresa Dos", "3. Tres", "1. Uno"}, {"3. Tres", "1. Uno"});
    EXPECT_EQ(Chosen(), QList<int>({3, 1}));
    const TEmpresa &three = button_.Empresas().Items(0);
    EXPECT_EQ(three.NomEmpr, "Tres");
    EXPECT_EQ(three.DirEmpr, "Calle 3 # 4-5");
    EXPECT_EQ(double(three.NitEmpr), 900123456.0);
    EXPECT_EQ(three.PaiEmpr, 169);
    EXPECT_EQ(three.TipEmpr, "SA");
    const TEmpresa &one = button_.Empresas().Items(1);
    EXPECT_EQ(double(one.NitEmpr), 0.0) << "a null NIT keeps 0";
    EXPECT_EQ(one.PaiEmpr, 0);

    Answer({"3. Tres", "1. Uno"}, {"3. Tres"});
    EXPECT_EQ(Chosen(), QList<int>({3}));
    // The boxes were all cleared before Cancelar, so this also shows that the cleared state is
    // thrown away.
    Answer({"3. Tres"}, {}, "Cancelar");
    EXPECT_EQ(Chosen(), QList<int>({3})) << "a cancel keeps the choice";
    Answer({"3. Tres"}, {});
    EXPECT_TRUE(Chosen().isEmpty()) << "confirming none empties it";
    // Four clicks, the cancelled one included: the event follows a click whatever the answer was.
    EXPECT_EQ(afterClicks_, 4);
}

TEST_P(MultiCompany, AUserWithoutCompaniesIsToldThroughTheMessageDialog)
{
    button_.SetRemoteServer(&Connection());
    // A user with no rows in GN_UEMPR gets a message instead of the check list, and the
    // after-click event still fires.
    button_.SetCodUsua("NADIE");
    ExpectDialog tell([](QWidget &dialog) {
        EXPECT_TRUE(WindowText(dialog).contains("Usuario No Tiene Permisos para alguna Empresa"))
            << WindowText(dialog).toStdString();
        Press(dialog, "Aceptar");
    });
    button_.Click();
    EXPECT_EQ(afterClicks_, 1);
    EXPECT_EQ(button_.Empresas().Count(), 0);
}

TEST_P(MultiCompany, RefusesAClickWithoutConnectionOrUser)
{
    // Each case breaks one property and keeps the other valid, so the message can only come from
    // the broken one.
    const struct {
        bool server;
        const char *user, *message;
    } cases[] = {
        {false, "CLERK", "Valor de la Propiedad \"Servidor Remoto\" No Válido"},
        {true, "", "Valor de la Propiedad \"Usuario\" No Válido"},
    };
    for (const auto &[server, user, message] : cases) {
        button_.SetRemoteServer(server ? &Connection() : nullptr);
        button_.SetCodUsua(user);
        // The catch is needed to compare the exact message; reaching the line after Click means
        // that nothing was refused.
        try {
            button_.Click();
            ADD_FAILURE() << message;
        } catch (const Error &error) {
            EXPECT_EQ(error.Message(), QString::fromUtf8(message));
        }
    }
    // A refused click throws before the after-click event.
    EXPECT_EQ(afterClicks_, 0);
}

} // namespace
} // namespace tavrin
