/*
 * Holds the tables that give the control's properties, methods and events their dispatch ids.
 * Members and Events build their vector on the first call and then return the same one, so a
 * pointer from FindMember stays good until static objects are destroyed. The two tables number
 * separately: 0xCA is AutoScroll among the members and OnClick among the events, so an id means
 * something only together with its table.
 */
#include "plugin/SenvoraPluginAcx.h"

namespace tavrin::fenwarl {

// A row is either a method, with get and put both false, or a property with at least one of them
// true: Active can only be read, Parametros only written. Ids are written out and do not follow
// from a row's place, as 0xFA stands after 0xFF and 0x106 before 0x105. A container built against
// the type library calls by id, so a new row needs an unused id and an existing one must keep its
// own. Negative ids lie in the range COM keeps for standard members, such as -518 for a caption.
const std::vector<Member> &Members()
{
    // dispatch id, name, get, put, method, hidden
    static const std::vector<Member> members = {
        {0xC9, "Visible", true, true, false, true},
        {0xCA, "AutoScroll", true, true, false, false},
        {0xCB, "AutoSize", true, true, false, false},
        {0xCC, "AxBorderStyle", true, true, false, false},
        {0xCD, "BorderWidth", true, true, false, false},
        {-518, "Caption", true, true, false, false},
        {-501, "Color", true, true, false, false},
        {-512, "Font", true, true, false, false},
        {0xCE, "KeyPreview", true, true, false, false},
        {0xCF, "PixelsPerInch", true, true, false, false},
        {0xD0, "PrintScale", true, true, false, false},
        {0xD1, "Scaled", true, true, false, false},
        {0xD2, "Active", true, false, false, true},
        {0xD3, "DropTarget", true, true, false, true},
        {0xD4, "HelpFile", true, true, false, true},
        {0xD5, "PopupMode", true, true, false, true},
        {0xD6, "ScreenSnap", true, true, false, true},
        {0xD7, "SnapBuffer", true, true, false, true},
        {0xD8, "DockSite", true, true, false, true},
        {0xD9, "DoubleBuffered", true, true, false, true},
        {0xDA, "AlignDisabled", true, false, false, true},
        {0xDB, "MouseInClient", true, false, false, true},
        {0xDC, "VisibleDockClientCount", true, false, false, true},
        {0xDD, "ParentDoubleBuffered", true, true, false, true},
        {0xDE, "UseDockManager", true, true, false, true},
        {-514, "Enabled", true, true, false, true},
        {0xDF, "ExplicitLeft", true, false, false, true},
        {0xE0, "ExplicitTop", true, false, false, true},
        {0xE1, "ExplicitWidth", true, false, false, true},
        {0xE2, "ExplicitHeight", true, false, false, true},
        {0xE3, "AlignWithMargins", true, true, false, false},
        {0xE4, "ParentCustomHint", true, true, false, false},
        {0xE5, "Parametros", false, true, false, false},
        {0xE6, "Params", false, true, false, false},
        {0xE7, "men_para", false, true, false, false},
        {0xE8, "Activo", false, true, false, false},
        {0xE9, "Servidor", false, true, false, false},
        {0xEA, "VersionVXNL", false, true, false, false},
        {0xEB, "EjecutarMetodo", false, false, true, false},
        {0xEC, "AsignarVariable", false, false, true, false},
        {0xED, "LeerVariable", false, false, true, false},
        {0xEE, "servidorWeb", false, true, false, false},
        {0xEF, "servidorRpt", false, true, false, false},
        {0xF0, "servidorRpt1", false, true, false, false},
        {0xF1, "servidorFTP", false, true, false, false},
        {0xF2, "alias", false, true, false, false},
        {0xF3, "protocolo", false, true, false, false},
        {0xF4, "inicio", false, true, false, false},
        {0xF5, "Empresa", false, true, false, false},
        {0xF6, "Flujo", false, true, false, false},
        {0xF7, "Etapa", false, true, false, false},
        {0xF8, "Caso", false, true, false, false},
        {0xF9, "Seguimiento", false, true, false, false},
        {0xFB, "TerminarSeguimiento", false, false, true, false},
        {0xFC, "InvalidarSeguimiento", false, false, true, false},
        {0xFD, "servidorRpt2", false, true, false, false},
        {0xFE, "WorkFlowConfig", false, false, true, false},
        {0xFF, "Accion", true, true, false, false},
        {0xFA, "O", false, true, false, false},
        {0x100, "CerrarSesionMenu", false, false, true, false},
        {0x101, "K", false, true, false, false},
        {0x102, "VerTavrinDiscovery", false, true, false, false},
        {0x103, "Inactivo", false, true, false, false},
        {0x104, "LiberarK", false, true, false, false},
        {0x106, "VerWfEditr", true, true, false, false},
        {0x105, "CambiarAltura", false, false, true, false},
    };
    return members;
}

// Case is ignored but the whole name must match: "CAPTION" finds the row with id -518, while
// "Capt" finds nothing and gives null, which the caller must check. The rows are searched in
// order, so of two names differing only in case the first would win.
const Member *FindMember(QStringView name)
{
    for (const Member &member : Members()) {
        if (name.compare(QLatin1String(member.name), Qt::CaseInsensitive) == 0)
            return &member;
    }
    return nullptr;
}

// The pairs are id and name, and the ids run on without a gap from 0xC9 to 0xD2.
const std::vector<std::pair<int, const char *>> &Events()
{
    static const std::vector<std::pair<int, const char *>> events = {
        {0xC9, "OnActivate"},   {0xCA, "OnClick"},      {0xCB, "OnCreate"},   {0xCC, "OnDblClick"},
        {0xCD, "OnDestroy"},    {0xCE, "OnDeactivate"}, {0xCF, "OnKeyPress"}, {0xD0, "OnMouseEnter"},
        {0xD1, "OnMouseLeave"}, {0xD2, "OnPaint"},
    };
    return events;
}

} // namespace tavrin::fenwarl
