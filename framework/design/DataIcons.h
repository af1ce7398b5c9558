#pragma once

#include "platform/design/ComponentIcon.h"

// The icons of the non-visual data-access classes. Each is a class of its own so that a stored form names the
// class of the component it holds.
namespace tavrin::icon {

class TAVRIN_API SDatabase : public ComponentIcon {
    Q_OBJECT
public:
    using ComponentIcon::ComponentIcon;
};

class TAVRIN_API SDCOMConnection : public ComponentIcon {
    Q_OBJECT
public:
    using ComponentIcon::ComponentIcon;
};

class TAVRIN_API SProvider : public ComponentIcon {
    Q_OBJECT
public:
    using ComponentIcon::ComponentIcon;
};

class TAVRIN_API SQuery : public ComponentIcon {
    Q_OBJECT
public:
    using ComponentIcon::ComponentIcon;
};

class TAVRIN_API SClientDataSet : public ComponentIcon {
    Q_OBJECT
public:
    using ComponentIcon::ComponentIcon;
};

class TAVRIN_API SDataSource : public ComponentIcon {
    Q_OBJECT
public:
    using ComponentIcon::ComponentIcon;
};

} // namespace tavrin::icon
