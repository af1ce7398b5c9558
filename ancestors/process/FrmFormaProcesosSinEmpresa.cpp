#include "ancestors/process/FrmFormaProcesosSinEmpresa.h"

#include "ancestors/session/MenuHandOver.h"
#include "platform/core/Text.h"
#include "platform/desktop/TaskWindow.h"

#include <QAction>
#include <QMenu>
#include <QScreen>

namespace tavrin::UGNPSE50 {

ProcessSessionVariables Session;

namespace {

using UGnProce::TFrmFormaProcesos;

class StartUp : public UGnProce::ProcessStartUp {
public:
    StartUp(ProcessSessionVariables &session, TfrmFormaProcesos &form) : ProcessStartUp(session, form) {}

protected:
    /// The host decides whether the screen was started by a link.
    void FindHyperlinkField() override {}

    [[nodiscard]] TaskKeys ProgramKeys() const override
    {
        const QString program = Session().gStNombProg;
        return {Registry::Root::LocalMachine, MenuHandOver::ProgramKey(program, false),
                MenuHandOver::ProgramKey(program)};
    }

    /// The task window item needs the menu's window however the screen was started.
    [[nodiscard]] bool ReadsTaskWindowAlways() const override { return true; }

    void LinkStarted() override
    {
        Session().gHandleTareas = FindTaskWindow(QString::fromUtf16(MenuHandOver::TaskWindowClass));
        TellTaskWindow(MenuHandOver::ScreenStartedByLink, Session().gHandleTareas);
    }

    /// The screen works in the company of the permission text; the server is not told of another.
    bool LoadCompanies() override { return true; }

    void SetUpQuery() override
    {
        TFrmFormaProcesos &form = ProcessForm();
        form.KSDBQbe1->Inicializar(Session().gBoUsuaAudi);
        auto *query = qobject_cast<SClientDataSet *>(form.KSDBQbe1->Dataset());
        if (query)
            Session().gStSqlOrig = query->CommandText();
        const bool hasWhere = form.KSDBQbe1->Tag() != 0;
        if (Session().gBoParametro) {
            ApplyHyperlinkFilter(hasWhere ? QStringLiteral(" AND 1 = 1") : QStringLiteral(" WHERE 1 = 1"));
            return;
        }
        if (query)
            form.KSDBQbe1->Kquery(hasWhere ? QStringLiteral(" AND 1=0") : QStringLiteral(" WHERE 1=0"));
    }

    void SetQueryDateFormat() override
    {
        ProcessForm().KSDBQbe1->SetPermiteFiltro(true);
        ProcessForm().KSDBQbe1->SetFormatoFecha(QStringLiteral("yyyy/mm/dd"));
        ProcessStartUp::SetQueryDateFormat();
    }

    void SetUpTools() override
    {
        TFrmFormaProcesos &form = ProcessForm();
        if (!form.AdmonTareas1) {
            form.AdmonTareas1 = form.ExportarDatos1->addAction(QStringLiteral("Administrador de Tareas"));
            form.AdmonTareas1->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Q));
            QObject::connect(form.AdmonTareas1, &QAction::triggered, &form, [&form] { form.MostrarAdmonTareas(); });
        }
        ProcessStartUp::SetUpTools();
    }

private:
    [[nodiscard]] ProcessSessionVariables &Session() const { return ProcessSession(); }
};

TFrmFormaProcesos::Edition WithoutCompany()
{
    TFrmFormaProcesos::Edition edition;
    edition.company = false;
    edition.xmlExport = false;
    edition.processVariables = false;
    edition.taskWindowItem = true;
    return edition;
}

} // namespace

TfrmFormaProcesos::TfrmFormaProcesos(QWidget *parent)
    : UGnProce::TFrmFormaProcesos(parent, UGNPSE50::Session, WithoutCompany())
{}

void TfrmFormaProcesos::showEvent(QShowEvent *event)
{
    if (!centred_ && !parentWidget()) {
        centred_ = true;
        if (const QScreen *shown = screen())
            move(shown->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    }
    UGnProce::TFrmFormaProcesos::showEvent(event);
}

std::unique_ptr<UGnProce::ProcessStartUp> TfrmFormaProcesos::MakeStartUp()
{
    return std::make_unique<StartUp>(UGNPSE50::Session, *this);
}

} // namespace tavrin::UGNPSE50
