/*
 * Builds the lists of components that the form designer offers, in the order they are shown in.
 * Small helpers make one entry each, ComponentsPage joins them into the main page with two
 * optional entries, and OutsidePages adds the outside packs. ComponentPalette and
 * NewerComponentPalette assemble these parts for the two editions. FormPalette builds on the newer
 * one, adds the data access entries and keeps one entry for each class name.
 */
#include "components/design/ComponentPalette.h"

#include "companions/mordrel/KLngDefi.h"
#include "components/attachments/AdjButton.h"
#include "components/audit/KDatasetLog.h"
#include "components/audit/KLogCampo.h"
#include "components/buttons/KsFecha.h"
#include "components/buttons/XpButton.h"
#include "components/buttons/XpCheckBox.h"
#include "components/calendars/DrawCalendar.h"
#include "components/design/ComponentIcons.h"
#include "components/design/OutsidePacks.h"
#include "components/evaluators/KsAnalExpr.h"
#include "components/evaluators/MathParser.h"
#include "components/grid/TavrinDBgrid.h"
#include "components/instance/PBJustOne.h"
#include "components/labels/KInfoAyuda.h"
#include "components/lists/KsCodigos.h"
#include "components/lookups/KPField.h"
#include "components/lookups/KPQuery.h"
#include "components/navigation/HLLabel.h"
#include "components/navigation/KNavegador.h"
#include "components/notes/KNotas.h"
#include "components/notes/MapiControl.h"
#include "components/pickers/KsDivPol.h"
#include "components/pickers/MultiProceso.h"
#include "components/query/KDBQbe.h"
#include "components/status/KEmplindi.h"
#include "components/templates/REditTavrin.h"
#include "components/trees/KSDBTree.h"
#include "components/trees/KsNivel.h"
#include "documents/office/ScExcelExport.h"
#include "framework/design/DataPalette.h"

namespace tavrin {

namespace {

// Turns a bare name into a resource path: QBE becomes :/pictures/QBE.svg. Resource paths are
// case-sensitive, so KsDivPol and KSDIVPOL would be different pictures.
QString Picture(const char *name)
{
    return QStringLiteral(":/pictures/%1.svg").arg(QString::fromLatin1(name));
}

// The compiler checks the template argument, but the class name and header are plain text and must
// be kept in step with it by hand.
template <typename Widget>
PaletteEntry Visual(const QString &page, const char *name, const char *header, const char *picture)
{
    return VisualEntry<Widget>(page, QString::fromLatin1(name), QString::fromLatin1(header), Picture(picture));
}

// Takes two types, the component itself and the icon class that represents it on a form. The
// header is the same for all of these entries, because the icon classes are declared together.
template <typename Component, typename Icon>
PaletteEntry NonVisual(const QString &page, const char *name, const char *picture)
{
    return ComponentEntry<Component, Icon>(page, QString::fromLatin1(name),
                                           QStringLiteral("components/design/ComponentIcons.h"), Picture(picture));
}

// Takes the entry by value and hands it back with the property names filled in, so it can wrap a
// Visual or NonVisual call inside a list. WithFiles and WithVersion work the same way on their own
// lists, and any earlier content of the list is replaced.
PaletteEntry WithFields(PaletteEntry entry, QStringList properties)
{
    entry.fieldProperties = std::move(properties);
    return entry;
}

PaletteEntry WithFiles(PaletteEntry entry, QStringList properties)
{
    entry.fileProperties = std::move(properties);
    return entry;
}

PaletteEntry WithVersion(PaletteEntry entry, QStringList properties)
{
    entry.versionProperties = std::move(properties);
    return entry;
}

// Kept apart because the entry stands at one of two places: inside ComponentsPage, or before it in
// NewerComponentPalette.
PaletteEntry Qbe(const QString &page)
{
    return Visual<TKSDBQbe>(page, "TKSDBQbe", "components/query/KDBQbe.h", "QBE");
}

PaletteEntry ExcelExport(const QString &page)
{
    return WithFiles(NonVisual<TscExcelExport, icon::TscExcelExport>(page, "TscExcelExport", "TSCEXCELEXPORT"),
                     {QStringLiteral("FileName")});
}

/// The components page, in its order, with the query-by-example button in its place or, for the edition that puts
/// it in front, without it. The XP check box stands here once: the designer's widget box keeps one entry a class.
Palette ComponentsPage(bool withQbe, bool withAccessExport)
{
    const QString &page = componentsPage;
    // The page is built in three runs, so that the optional entries can fall between them without
    // disturbing the order of the others.
    Palette entries = {
        NonVisual<TKsAnalExpr, icon::TKsAnalExpr>(page, "TKsAnalExpr", "TKSANALEXPR"),
        Visual<TKsDivPol>(page, "TKsDivPol", "components/pickers/KsDivPol.h", "KsDivPol"),
        Visual<TDrawCalendar>(page, "TDrawCalendar", "components/calendars/DrawCalendar.h", "TDRAWCALENDAR"),
        Visual<TKDrawCalendarNew>(page, "TKDrawCalendarNew", "components/calendars/DrawCalendar.h",
                                  "TKDRAWCALENDARNEW"),
        ExcelExport(page),
    };
    // Falls directly behind the Excel export, which ends the first run.
    if (withAccessExport)
        entries.push_back(NonVisual<TKAccessExport, icon::TKAccessExport>(page, "TKAccessExport", "TKACCESSEXPORT"));
    const Palette rest = {
        Visual<TTavrinDBgrid>(page, "TTavrinDBgrid", "components/grid/TavrinDBgrid.h", "TTAVRINDBGRID"),
        Visual<TAdjButton>(page, "TAdjButton", "components/attachments/AdjButton.h", "TADJBUTTON"),
        Visual<TKsCmbCodigo>(page, "TKsCmbCodigo", "components/lists/KsCodigos.h", "TKSCMBCODIGO"),
        NonVisual<TKDatasetLog, icon::TKDatasetLog>(page, "TKDatasetLog", "TKDATASETLOG"),
        WithFields(Visual<TDBCmbCodigoBox>(page, "TDBCmbCodigoBox", "components/lists/KsCodigos.h", "TDBCMBCODIGOBOX"),
                   {QStringLiteral("DataField")}),
        Visual<TKSDBTree>(page, "TKSDBTree", "components/trees/KSDBTree.h", "TKSDBTREE"),
        Visual<TKEmplindi>(page, "TKEmplindi", "components/status/KEmplindi.h", "VERDE"),
        NonVisual<TKInfoAyuda, icon::TKInfoAyuda>(page, "TKInfoAyuda", "TKINFOAYUDA"),
        NonVisual<TKLogCampo, icon::TKLogCampo>(page, "TKLogCampo", "TKLOGCAMPO"),
        Visual<TKNavegador>(page, "TKNavegador", "components/navigation/KNavegador.h", "TKNAVEGADOR"),
    };
    entries.insert(entries.end(), rest.begin(), rest.end());
    // Falls between TKNavegador and TREditTavrin. A caller that passes false adds the entry itself
    // if it wants one.
    if (withQbe)
        entries.push_back(Qbe(page));
    const Palette last = {
        Visual<TREditTavrin>(page, "TREditTavrin", "components/templates/REditTavrin.h", "TREDITTAVRIN"),
        WithFields(Visual<TKsFecha>(page, "TKsFecha", "components/buttons/KsFecha.h", "FECHA"),
                   {QStringLiteral("DatField")}),
        WithFields(Visual<TKsHora>(page, "TKsHora", "components/buttons/KsFecha.h", "KSHORA"),
                   {QStringLiteral("DatField")}),
        Visual<TKNivel>(page, "TKNivel", "components/trees/KsNivel.h", "KNivel"),
        Visual<THLLabel>(page, "THLLabel", "components/navigation/HLLabel.h", "THLLABEL"),
        Visual<TKPField>(page, "TKPField", "components/lookups/KPField.h", "KPFIELD"),
        Visual<TKPQuery>(page, "TKPQuery", "components/lookups/KPQuery.h", "KPQUERY"),
        Visual<TMultiProceso>(page, "TMultiProceso", "components/pickers/MultiProceso.h", "MULTIPROCESO"),
        Visual<TKNotas>(page, "TKNotas", "components/notes/KNotas.h", "TKNOTAS"),
        NonVisual<TMathParser, icon::TMathParser>(page, "TMathParser", "TMATHPARSER"),
        NonVisual<TPBJustOne, icon::TPBJustOne>(page, "TPBJustOne", "TPBJUSTONE"),
        Visual<TxpButton>(page, "TxpButton", "components/buttons/XpButton.h", "TXPBUTTON"),
        Visual<TxpCheckBox>(page, "TxpCheckBox", "components/buttons/XpCheckBox.h", "TXPCHECKBOX"),
        WithFields(Visual<TAdjPakac>(page, "TAdjPakac", "components/attachments/AdjButton.h", "TADJPAKAC"),
                   {QStringLiteral("CampoCodEmpl"), QStringLiteral("CampoSecRegistro")}),
        Visual<TKsListCodigo>(page, "TKsListCodigo", "components/lists/KsCodigos.h", "TKSLISTCODIGO"),
    };
    entries.insert(entries.end(), last.begin(), last.end());
    return entries;
}

/// The outside packs' pages, the same in both editions.
Palette OutsidePages()
{
    return {
        WithVersion(Visual<TdfsGrabBar>(grabBarPage, "TdfsGrabBar", "components/design/OutsidePacks.h", "TDFSGRABBAR"),
                    {QStringLiteral("Version")}),
        NonVisual<TMapiControl, icon::TMapiControl>(mapiPage, "TMapiControl", "TMAPICONTROL"),
        Visual<TPCheck>(checkPage, "TPCheck", "components/design/OutsidePacks.h", "TPCHECK"),
        NonVisual<TXPMenu, icon::TXPMenu>(componentsSecondPage, "TXPMenu", "TXPMENU"),
    };
}

// Copies the entries to the end, leaving the source as it was and keeping its order.
void Append(Palette &to, const Palette &from)
{
    to.insert(to.end(), from.begin(), from.end());
}

} // namespace

// The edition with the query-by-example button in its place on the page and without the Access
// export. Bravenel hands this palette to the designer.
Palette ComponentPalette()
{
    Palette palette = ComponentsPage(true, false);
    Append(palette, OutsidePages());
    return palette;
}

// The order of the calls is the order of the entries: the data pages come first, then the
// query-by-example button ahead of the rest of its page.
Palette NewerComponentPalette()
{
    Palette palette = DataConnectionPalette();
    Append(palette, DataControlsPalette());
    palette.push_back(Qbe(componentsPage));
    // Passing false for withQbe keeps the button from appearing twice, as it was added just above.
    Append(palette, ComponentsPage(false, true));
    palette.push_back(NonVisual<TKLngDefi, icon::TKLngDefi>(componentsPage, "TKLngDefi", "TKLNGDEFI"));
    palette.push_back(
        NonVisual<TDwFrxDBComponents, icon::TDwFrxDBComponents>(frxPage, "TDwFrxDBComponents", "TDWFRXDBCOMPONENTS"));
    Append(palette, OutsidePages());
    return palette;
}

// The first entry of a class name wins and keeps its place, so entries of the newer palette go
// before those of DataAccessPalette. A sequence A, B, A comes out as A, B.
Palette FormPalette()
{
    Palette palette = NewerComponentPalette();
    Append(palette, DataAccessPalette());
    Palette once;
    for (PaletteEntry &entry : palette) {
        // The name is looked up before the entry is moved from; after the move its contents can no
        // longer be relied on.
        if (!FindEntry(once, entry.className))
            once.push_back(std::move(entry));
    }
    return once;
}

} // namespace tavrin
