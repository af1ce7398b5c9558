/*
 * Defines the icon classes that the NonVisual entries in ComponentPalette.cpp pair with their
 * components. They add no behaviour of their own: each takes over the constructors of
 * ComponentIcon, and Q_OBJECT gives it a meta-object with its own class name. The icon namespace
 * lets an icon carry the same name as its component without a clash.
 */
#pragma once

#include "platform/design/ComponentIcon.h"

// The icons of the non-visual components. Each is a class of its own so that a stored form names the class of the
// component it holds.
namespace tavrin::icon {

// A further non-visual component needs a class like this one and a NonVisual entry, which names
// this header for the designer.
class TAVRIN_API TKsAnalExpr : public ComponentIcon {
    Q_OBJECT
public:
    using ComponentIcon::ComponentIcon;
};

class TAVRIN_API TscExcelExport : public ComponentIcon {
    Q_OBJECT
public:
    using ComponentIcon::ComponentIcon;
};

class TAVRIN_API TKDatasetLog : public ComponentIcon {
    Q_OBJECT
public:
    using ComponentIcon::ComponentIcon;
};

class TAVRIN_API TKInfoAyuda : public ComponentIcon {
    Q_OBJECT
public:
    using ComponentIcon::ComponentIcon;
};

class TAVRIN_API TKLogCampo : public ComponentIcon {
    Q_OBJECT
public:
    using ComponentIcon::ComponentIcon;
};

class TAVRIN_API TPBJustOne : public ComponentIcon {
    Q_OBJECT
public:
    using ComponentIcon::ComponentIcon;
};

class TAVRIN_API TMathParser : public ComponentIcon {
    Q_OBJECT
public:
    using ComponentIcon::ComponentIcon;
};

class TAVRIN_API TMapiControl : public ComponentIcon {
    Q_OBJECT
public:
    using ComponentIcon::ComponentIcon;
};

class TAVRIN_API TXPMenu : public ComponentIcon {
    Q_OBJECT
public:
    using ComponentIcon::ComponentIcon;
};

class TAVRIN_API TKAccessExport : public ComponentIcon {
    Q_OBJECT
public:
    using ComponentIcon::ComponentIcon;
};

class TAVRIN_API TKLngDefi : public ComponentIcon {
    Q_OBJECT
public:
    using ComponentIcon::ComponentIcon;
};

class TAVRIN_API TDwFrxDBComponents : public ComponentIcon {
    Q_OBJECT
public:
    using ComponentIcon::ComponentIcon;
};

} // namespace tavrin::icon
