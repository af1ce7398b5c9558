/*
 * Builds and serves the menu of reports belonging to the current program, and opens its help. The
 * menu is filled from GN_DREPO with captions that start with the report's number, and a click
 * reads that number back from the caption to open the report. Creating or deleting a report
 * rebuilds the menu when the library says something changed, and editing always does. The menu and
 * the help lookup share CdsTemporal, so each closes it before setting its own statement and again
 * after reading.
 */
#include "ancestors/master/FrmFormaMaestro.h"
#include "ancestors/master/MasterStatements.h"

#include "ancestors/session/FormPieces.h"
#include "ancestors/session/PermissionText.h"
#include "ancestors/session/SessionStartUp.h"
#include "companions/harrowin/Harrowin.h"
#include "companions/istrel/PGnMostrarError.h"
#include "companions/jorvane/GenerarSonido.h"
#include "components/attachments/AdjButton.h"
#include "components/audit/KLogCampo.h"
#include "components/buttons/KsFecha.h"
#include "components/grid/DesktopColor.h"
#include "components/lookups/KPField.h"
#include "components/lookups/KPQuery.h"
#include "components/navigation/ComponentPictures.h"
#include "components/navigation/GlyphIcon.h"
#include "components/pickers/KsDivPol.h"
#include "components/trees/KsNivel.h"
#include "documents/reports/Castrove.h"
#include "documents/viewer/MostrarPantalla.h"
#include "framework/controls/SDBControls.h"
#include "framework/controls/SDBEdit.h"
#include "notes/mail/UCorreo.h"
#include "platform/core/Errors.h"
#include "platform/core/Files.h"
#include "platform/core/Paths.h"
#include "platform/core/Profile.h"
#include "platform/core/Text.h"
#include "platform/core/Value.h"
#include "platform/core/WideString.h"
#include "platform/data/Field.h"
#include "platform/data/SqlChecker.h"
#include "platform/desktop/Programs.h"
#include "platform/widgets/MessageBox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavrin {

namespace {

/// Whoever calls a library of reports hands it these, as wide texts that live for the call.
struct ReportArguments {
    WideText program;
    WideText user;
    WideText password;
    WideText form;
    WideText title;
    // The constructor gives this no text; it fills the statement argument when a report is
    // created, opened or deleted.
    WideText noStatement;
    // Holds the low 16 bits of the application tag: 0x1002A, for example, gives 0x2A, which is 42.
    int16_t company;

    explicit ReportArguments(const TfrmFormaMaestro &screen)
        : program(screen.Session().gStNombProg), user(screen.Session().gStCodiUsua),
          password(screen.Session().gStPassUsua), form(screen.objectName()), title(screen.windowTitle()),
          company(int16_t(screen.Session().applicationTag & 0xFFFF))
    {}
};

} // namespace

int TfrmFormaMaestro::BuscarRmtHerramienta(const QString &caption)
{
    // Takes the text up to the first blank and drops its first ampersand, so "&12 Ventas" gives
    // "&12" and then 12. A caption that is empty or starts with a blank leaves no digits and ends
    // in the ConversionError below.
    QString number = caption.section(u' ', 0, 0).trimmed();
    const qsizetype mark = number.indexOf(u'&');
    if (mark >= 0)
        number = number.left(mark).trimmed() + number.mid(mark + 1).trimmed();
    bool ok = false;
    const int value = number.toInt(&ok);
    if (!ok)
        throw ConversionError(QStringLiteral("'%1' no es un número entero válido").arg(number));
    return value;
}

void TfrmFormaMaestro::AsignarReportesDinamicos()
{
    // The menu is rebuilt from nothing each time, so repeated calls do not double the entries.
    MnuReportes->clear();
    QAction *insert = MnuReportes->addAction(QStringLiteral("&Insertar"));
    if (options_.catalogueShortcuts)
        insert->setShortcut(QKeySequence(Qt::ALT | Qt::Key_R));
    QAction *remove = MnuReportes->addAction(QStringLiteral("&Eliminar"));
    QAction *edit = MnuReportes->addAction(QStringLiteral("E&ditar"));
    // The outer lambda runs at the click, long after this method has returned, so it holds only
    // the form's pointer.
    connect(insert, &QAction::triggered, this, [this] { Guarded([this] { SpdBttnReportesClick(); }); });
    connect(remove, &QAction::triggered, this, [this] { Guarded([this] { EliminarReporteDinamicoClick(); }); });
    connect(edit, &QAction::triggered, this, [this] { Guarded([this] { EditarReporteDinamicoClick(); }); });
    // The destructor removes every stacked override cursor on each way out: the early return, the
    // normal end or an exception from the query.
    struct NormalCursor {
        ~NormalCursor()
        {
            while (QApplication::overrideCursor())
                QApplication::restoreOverrideCursor();
        }
    } cursor;
    // Without a connection the menu keeps its three fixed entries and no reports are listed.
    if (!DCOMCnction || !DCOMCnction->Connected())
        return;
    CdsTemporal->Close();
    CdsTemporal->SetCommandText(QStringLiteral(" SELECT * FROM GN_DREPO  WHERE FOR_DREP = :P_FOR_DREP "));
    // The program name goes in as a parameter, so quotes in it cannot alter the statement.
    CdsTemporal->ParamByName(QStringLiteral("P_FOR_DREP")).SetAsString(Session().gStNombProg);
    CdsTemporal->Open();
    if (!CdsTemporal->IsEmpty())
        MnuReportes->addSeparator();
    for (CdsTemporal->First(); !CdsTemporal->Eof(); CdsTemporal->Next()) {
        // BuscarRmtHerramienta depends on this layout: ampersand, number, blank, name. Number 7
        // with the name Ventas becomes "&7 Ventas" and is read back as 7. Putting anything before
        // the number would break opening the report.
        const QString caption = u'&' + CdsTemporal->FieldByName(QStringLiteral("RMT_DREP")).AsString() + u' '
                                + CdsTemporal->FieldByName(QStringLiteral("NOM_DREP")).AsString();
        QAction *entry = MnuReportes->addAction(caption);
        // The caption is captured by copy because the loop's variable is gone by the time the
        // entry is clicked.
        connect(entry, &QAction::triggered, this, [this, caption] { Guarded([&] { ClickReporteDinamico(caption); }); });
    }
    CdsTemporal->Close();
}

void TfrmFormaMaestro::SpdBttnReportesClick()
{
    // Kept as a named local so that the pointers from Get() have their texts behind them until the
    // library returns.
    const ReportArguments arguments(*this);
    // Starts false, so the menu is read again only if the library sets it.
    bool created = false;
    CrearReporteDinamico(this, 0, DCOMCnction, arguments.company, arguments.program.Get(), arguments.user.Get(),
                         arguments.password.Get(), arguments.form.Get(), arguments.title.Get(), Session().gBoUsuaAudi,
                         dtsFrm->DataSet(), arguments.noStatement.Get(), &created);
    if (created)
        AsignarReportesDinamicos();
    // The rebuild already clears the cursors, so this matters when no report was created.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

void TfrmFormaMaestro::ClickReporteDinamico(const QString &caption)
{
    // The number is read first, so a caption without a valid one throws before the library is
    // called.
    const int number = BuscarRmtHerramienta(caption);
    const ReportArguments arguments(*this);
    // The form's name stands where the report's title goes; the library shows no difference.
    AbrirReporteDinamico(this, 0, DCOMCnction, arguments.company, arguments.program.Get(), arguments.user.Get(),
                         arguments.password.Get(), arguments.form.Get(), number, dtsFrm->DataSet(),
                         arguments.noStatement.Get());
}

void TfrmFormaMaestro::EliminarReporteDinamicoClick()
{
    const ReportArguments arguments(*this);
    // Works as in creation: the library sets the flag, and a deletion that did not happen leaves
    // the menu as it is.
    bool deleted = false;
    EliminarReporteDinamico(this, 0, DCOMCnction, arguments.company, arguments.program.Get(), arguments.user.Get(),
                            arguments.password.Get(), arguments.form.Get(), arguments.title.Get(), &deleted);
    if (deleted)
        AsignarReportesDinamicos();
}

void TfrmFormaMaestro::EditarReporteDinamicoClick()
{
    const ReportArguments arguments(*this);
    EditarReporteDinamico(this, 0, DCOMCnction, arguments.company, arguments.program.Get(), arguments.user.Get(),
                          arguments.password.Get(), arguments.form.Get(), arguments.title.Get());
    // The library hands back no sign of a change here, so the list is read again every time, which
    // picks up a changed name or number.
    AsignarReportesDinamicos();
}

void TfrmFormaMaestro::GenerarReportes1Click()
{
    MostrarPantalla();
}

void TfrmFormaMaestro::Ayuda1Click()
{
    // Help per module replaces the whole lookup below, including its message when no file is
    // found.
    if (options_.helpPerModule) {
        AyudaModulo();
        return;
    }
    const Profile help(LocalPath(QStringLiteral("c:\\Tavrin\\Version\\help.ini")));
    // The word ERROR is the default for a missing entry. A missing and an empty server name both
    // lead to the local help folder.
    const QString server = help.ReadString(u"AYUDAS", u"ServidorWeb", QStringLiteral("ERROR"));
    const QString base = server == u"ERROR" || server.isEmpty() ? QStringLiteral("C:\\Tavrin\\Ayuda")
                                                                : server + QStringLiteral("\\Ayudas");
    CdsTemporal->Close();
    CdsTemporal->SetCommandText(
        QStringLiteral(" select * from gn_progr  where upper (cod_prog) = upper(:P_COD_PROG) "));
    CdsTemporal->ParamByName(QStringLiteral("P_COD_PROG")).SetAsString(Session().gStNombProg);
    CdsTemporal->Open();
    const TField *file = CdsTemporal->FindField(QStringLiteral("rtf_help"));
    // The name is copied out before the data set is closed. A missing column, an empty result and
    // a blank value all give an empty name, which leads to the message at the end.
    const QString name = file && !CdsTemporal->IsEmpty() ? Trim(file->AsString()) : QString();
    CdsTemporal->Close();
    if (!name.isEmpty()) {
        // The path is joined with a backslash. If the server is a web address, every backslash is
        // turned into a slash; otherwise LocalPath converts the Windows path. With no server, the
        // name ventas.pdf gives C:\Tavrin\Ayuda\ventas.pdf before conversion.
        QString target = base + u'\\' + name;
        if (target.contains(QLatin1String("://")))
            target.replace(u'\\', u'/');
        else
            target = LocalPath(target);
        (void)StartProgram(QStringLiteral("xdg-open"), {target});
        return;
    }
    const QString page = LocalPath(QStringLiteral("c:\\tavrin\\kdblocal\\errayuda.html"));
    // The folder has to exist before the page is written into it, and mkpath also succeeds when it
    // is already there.
    QDir().mkpath(QFileInfo(page).absolutePath());
    const QByteArray html = QStringLiteral("<html><head><title>Tessaryn </title></head><body bgcolor=\"#cbdbea\">"
                                           "<h1><font face=\"Arial\" size=\"3\"><b>No fue posible localizar el archivo "
                                           "de ayuda seleccionado</b></font>"
                                           "</h1><p><font face=\"Arial\" size=\"2\"></font></p></body></html>\r\n")
                                .toUtf8();
    // The same page is written again each time no help file is named, and the message box tells
    // the user as well.
    ReplaceFile(page, html);
    ShowMessageBox(QStringLiteral("No fue posible localizar el archivo de ayuda seleccionado"),
                   MessageKind::Information, unsigned(MessageButton::Ok), {}, this);
}

void TfrmFormaMaestro::AyudaModulo()
{
    // An empty name means there is no help to open: the method then only restores the cursor and
    // returns without a message. A name containing "://" goes to the desktop unchanged, and any
    // other is converted by LocalPath.
    const QString file = Trim(ModuleHelpFile(*this, Session().gStNombProg));
    if (file.isEmpty()) {
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        return;
    }
    // The help file of the module, opened by the desktop at its first page: there is no topic number to pass on.
    qApp->setProperty("HelpFile", file);
    (void)StartProgram(QStringLiteral("xdg-open"), {file.contains(QLatin1String("://")) ? file : LocalPath(file)});
}

} // namespace tavrin
