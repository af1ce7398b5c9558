#include "ancestors/process/ProcessAccess.h"
#include "ancestors/report/Abernil.h"
#include "ancestors/session/MenuHandOver.h"
#include "ancestors/session/PermissionText.h"
#include "ancestors/session/Permissions.h"

#include "tests/support/server/DemoServer.h"
#include "tests/support/server/MenuLaunch.h"
#include "tests/support/widgets/WindowTest.h"

#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace tavrin {
namespace {

enum class Ancestor { Master, MasterWithoutCompany, Process, ProcessWithoutCompany, Report, OlderReport };

const char *NameOf(Ancestor ancestor)
{
    switch (ancestor) {
    case Ancestor::Master:
        return "maestro";
    case Ancestor::MasterWithoutCompany:
        return "maestro sin empresa";
    case Ancestor::Process:
        return "proceso";
    case Ancestor::ProcessWithoutCompany:
        return "proceso sin empresa";
    case Ancestor::Report:
        return "reporte";
    case Ancestor::OlderReport:
        return "reporte anterior";
    }
    return "";
}

/// The report screens decide through the server: the user's letters for the program are stored, and the screen is
/// started as the menu starts it. The user's type is the one the users' table gives.
class ReportScreens {
public:
    std::string WhatTheUserMayDo(bool older, const QString &text, const QString &user, bool refused)
    {
        const PermissionText parsed = PermissionText::Parse(text);
        server_.Execute(
            QStringLiteral("UPDATE GN_UPROG SET PER_PROG = :PER WHERE COD_USUA = :USUA AND COD_PROG = 'KBiRepem'"),
            {text.mid(parsed.typePosition, 9), user});
        SessionVariables &session = older ? Abernil::Upararep::Session : Upararep::Session;
        session = MenuLaunch(QStringLiteral("KBiRepem"), user, text);
        launcher_.Prepare(QStringLiteral("KBiRepem"), 48213, 0, DemoPassword);
        std::unique_ptr<TfrmFormaReporte> screen;
        if (older)
            screen = std::make_unique<Abernil::TfrmFormaReporte>();
        else
            screen = std::make_unique<TfrmFormaReporte>();
        screen->show();
        bool told = false;
        std::optional<ExpectDialog> refusal;
        if (refused)
            refusal.emplace([&](QWidget &dialog) {
                told = WindowText(dialog).contains(
                    QStringLiteral("El usuario No Tiene Permisos Para Acceder Al programa"));
                Press(dialog, QStringLiteral("Aceptar"));
            });
        const bool started = screen->FormCreate();
        refusal.reset();
        // A user who may not be here is told so, the screen ends, and no companies are read.
        const bool coherent = started ? !screen->Terminated() && screen->cmbEmpresa->count() > 0
                                      : screen->Terminated() && told && screen->cmbEmpresa->count() == 0;
        std::string words = started ? "entra" : "no entra";
        if (session.gpStPerRep == QLatin1String("S"))
            words += " reporta";
        if (session.gBoUsuaAudi)
            words += " auditor";
        return coherent ? words : words + " (incoherente)";
    }

private:
    DemoServer server_{3, QStringLiteral("127.0.0.1")};
    MenuHandOver::Launcher launcher_;
};

/// What the user may do, as words: "entra" or "no entra", then what the screen offers. A master screen offers
/// consulta, modifica, inserta, borra and reporta; a process screen ejecuta (Accept and the selection); a report
/// screen reporta; "auditor" when the audit columns are shown.
std::string WhatTheUserMayDo(Ancestor ancestor, const QString &text, const QString &user, ReportScreens &reports,
                             bool refused)
{
    const qsizetype position = PermissionText::Parse(text).typePosition;
    std::string words;
    const auto add = [&](bool allowed, const char *word) {
        if (allowed)
            words += std::string(" ") + word;
    };
    switch (ancestor) {
    case Ancestor::Master:
    case Ancestor::MasterWithoutCompany: {
        const bool enters =
            ancestor == Ancestor::Master || Permissions::AcceptedWithoutCompany(text, position, !user.isEmpty());
        if (!enters)
            return "no entra";
        const Permissions decoded = Permissions::Decode(text, position);
        const ScreenAccess access = ScreenAccess::Of(decoded.Effective());
        words = "entra";
        add(access.browse, "consulta");
        add(access.edit, "modifica");
        add(access.insert, "inserta");
        add(access.remove, "borra");
        add(access.reports, "reporta");
        add(decoded.auditor, "auditor");
        return words;
    }
    case Ancestor::Process:
    case Ancestor::ProcessWithoutCompany: {
        const ProcessAccess access = ProcessAccess::Decode(text, position, !user.isEmpty());
        if (!access.granted)
            return "no entra";
        words = "entra";
        add(access.run, "ejecuta");
        add(access.auditor, "auditor");
        return words;
    }
    case Ancestor::Report:
    case Ancestor::OlderReport:
        return reports.WhatTheUserMayDo(ancestor == Ancestor::OlderReport, text, user, refused);
    }
    return words;
}

TEST(PermissionTable, EachAncestorLetsEachKindOfUserDoWhatItsRulesSay)
{
    using enum Ancestor;
    const struct {
        Ancestor ancestor;
        const char16_t *text;
        const char16_t *user;
        const char *may;
    } table[] = {
        // A clerk with every letter.
        {Master, u"1CSSSSSSSSS0", u"ANALISTA", "entra consulta modifica inserta borra reporta"},
        {MasterWithoutCompany, u"1CSSSSSSSSS0", u"ANALISTA", "entra consulta modifica inserta borra reporta"},
        {Process, u"1CSSSSSSSSS0", u"ANALISTA", "entra ejecuta"},
        {ProcessWithoutCompany, u"1CSSSSSSSSS0", u"ANALISTA", "entra ejecuta"},
        // A clerk who may only look: insert, the process's own letter, is refused.
        {Master, u"1CNNNSNNNNN0", u"ANALISTA", "entra consulta"},
        {MasterWithoutCompany, u"1CNNNSNNNNN0", u"ANALISTA", "entra consulta"},
        {Process, u"1CSNSSSNNNN0", u"ANALISTA", "entra"},
        {ProcessWithoutCompany, u"1CSNSSSNNNN0", u"ANALISTA", "entra"},
        // Without query there is nothing to modify or report on.
        {Master, u"1CSSSNSNNNN", u"ANALISTA", "entra inserta borra"},
        // A clerk's text cut short after eight letters.
        {Master, u"1CSSSSSSSS", u"ANALISTA", "entra consulta modifica inserta borra reporta"},
        {MasterWithoutCompany, u"1CSSSSSSSS", u"ANALISTA", "no entra"},
        {Process, u"1CSSSSSSSS", u"ANALISTA", "entra ejecuta"},
        // A clerk's text that ends after the first letter.
        {Master, u"1CS", u"ANALISTA", "entra"},
        {MasterWithoutCompany, u"1CS", u"ANALISTA", "no entra"},
        {Process, u"1CS", u"ANALISTA", "no entra"},
        {ProcessWithoutCompany, u"1CS", u"ANALISTA", "no entra"},
        // A director may do all five whatever the letters say.
        {Master, u"2DNNNNNNNNN0", u"DIRECTOR", "entra consulta modifica inserta borra reporta"},
        {MasterWithoutCompany, u"2D", u"DIRECTOR", "entra consulta modifica inserta borra reporta"},
        {Process, u"2DNNNNNNNNN0", u"DIRECTOR", "entra ejecuta"},
        {ProcessWithoutCompany, u"2D", u"DIRECTOR", "entra ejecuta"},
        // An auditor looks and sees the audit columns; it runs no process.
        {Master, u"1ASSSSSSSSS0", u"AUDITOR", "entra consulta reporta auditor"},
        {MasterWithoutCompany, u"1ASSSSSSSSS0", u"AUDITOR", "entra consulta reporta auditor"},
        {Process, u"1ASSSSSSSSS0", u"AUDITOR", "entra auditor"},
        {ProcessWithoutCompany, u"1ASSSSSSSSS0", u"AUDITOR", "entra auditor"},
        // Nobody without a user code enters where the rules ask for one.
        {MasterWithoutCompany, u"1DSSSSSSSSS0", u"", "no entra"},
        {Process, u"1DSSSSSSSSS0", u"", "no entra"},
        {ProcessWithoutCompany, u"1DSSSSSSSSS0", u"", "no entra"},
        // A report screen asks only for the fifth letter of a clerk: report.
        {Report, u"1CSSSSSSSSS0", u"ANALISTA", "entra reporta"},
        {OlderReport, u"1CSSSSSSSSS0", u"ANALISTA", "entra reporta"},
        {Report, u"1CNNNSNNNNN0", u"ANALISTA", "no entra"},
        {Report, u"1CSSNSSNNNN0", u"ANALISTA", "entra reporta"},
        {OlderReport, u"1CSSNSSNNNN0", u"ANALISTA", "entra reporta"},
        {Report, u"1CSSSSNSSSS0", u"ANALISTA", "no entra"},
        {OlderReport, u"1CSSSSNSSSS0", u"ANALISTA", "no entra"},
        {Report, u"1CS", u"ANALISTA", "no entra"},
        {Report, u"2DNNNNNNNNN0", u"DIRECTOR", "entra reporta"},
        {OlderReport, u"2DNNNNNNNNN0", u"DIRECTOR", "entra reporta"},
        {Report, u"1ANNNNNNNNN0", u"AUDITOR", "entra reporta auditor"},
        {OlderReport, u"1ANNNNNNNNN0", u"AUDITOR", "entra reporta auditor"},
    };
    ReportScreens reports;
    for (const auto &[ancestor, text, user, may] : table) {
        const bool refused = std::string(may) == "no entra";
        EXPECT_EQ(WhatTheUserMayDo(ancestor, QString::fromUtf16(text), QString::fromUtf16(user), reports, refused), may)
            << NameOf(ancestor) << ", " << QString::fromUtf16(text).toStdString() << ", usuario "
            << QString::fromUtf16(user).toStdString();
    }
}

TEST(PermissionTable, AProcessUserOfAnotherTypeThanTheHandedOverOneMayOnlyLook)
{
    // The sign-on's text may carry another letter where the type stood in the handed-over one.
    const ProcessAccess access = ProcessAccess::Decode(u"1XSSSSSSSSS0", 2, true);
    EXPECT_TRUE(access.granted);
    EXPECT_FALSE(access.run);
    EXPECT_FALSE(access.auditor);
    EXPECT_EQ(access.insert, QStringLiteral("S"));
}

} // namespace
} // namespace tavrin
