#include "framework/design/DataPalette.h"

#include "framework/controls/SClientDataSet.h"
#include "framework/controls/SDBComboBox.h"
#include "framework/controls/SDBControls.h"
#include "framework/controls/SDBDateTimePicker.h"
#include "framework/controls/SDBEdit.h"
#include "framework/controls/SDBLookupComboBox.h"
#include "framework/controls/SDataSource.h"
#include "framework/dataaccess/SDCOMConnection.h"
#include "framework/dataaccess/SDatabase.h"
#include "framework/dataaccess/SProvider.h"
#include "framework/dataaccess/SQuery.h"
#include "framework/design/DataIcons.h"

namespace tavrin {

namespace {

const QString icons = QStringLiteral("framework/design/DataIcons.h");

QString Picture(const char *name)
{
    return QStringLiteral(":/pictures/%1.svg").arg(QString::fromLatin1(name).toUpper());
}

PaletteEntry Database(const QString &page)
{
    return ComponentEntry<SDatabase, icon::SDatabase>(page, QStringLiteral("SDatabase"), icons, Picture("SDatabase"));
}

PaletteEntry Connection(const QString &page)
{
    return ComponentEntry<SDCOMConnection, icon::SDCOMConnection>(page, QStringLiteral("SDCOMConnection"), icons,
                                                                  Picture("SDCOMConnection"));
}

PaletteEntry Provider(const QString &page)
{
    return ComponentEntry<SProvider, icon::SProvider>(page, QStringLiteral("SProvider"), icons, Picture("SProvider"));
}

PaletteEntry Query(const QString &page)
{
    return ComponentEntry<SQuery, icon::SQuery>(page, QStringLiteral("SQuery"), icons, Picture("SQuery"));
}

template <typename Control>
PaletteEntry Control_(const char *name, const char *header)
{
    PaletteEntry entry =
        VisualEntry<Control>(dataControlsPage, QString::fromLatin1(name),
                             QStringLiteral("framework/controls/") + QString::fromLatin1(header), Picture(name));
    entry.fieldProperties = {QStringLiteral("DataField")};
    return entry;
}

} // namespace

Palette DataAccessPalette()
{
    return {Database(dataAccessPage), Connection(dataAccessPage), Provider(dataAccessPage), Query(dataAccessPage)};
}

Palette DataConnectionPalette()
{
    const QString &page = dataConnectionPage;
    return {Database(page),
            Query(page),
            Provider(page),
            Connection(page),
            ComponentEntry<SClientDataSet, icon::SClientDataSet>(page, QStringLiteral("SClientDataSet"), icons,
                                                                 Picture("SClientDataSet")),
            ComponentEntry<SDataSource, icon::SDataSource>(page, QStringLiteral("SDataSource"), icons,
                                                           Picture("SDataSource"))};
}

Palette DataControlsPalette()
{
    return {Control_<SDBEdit>("SDBEdit", "SDBEdit.h"),
            Control_<SDBComboBox>("SDBComboBox", "SDBComboBox.h"),
            Control_<SDBLookupComboBox>("SDBLookupComboBox", "SDBLookupComboBox.h"),
            Control_<SDBDateTimePicker>("SDBDateTimePicker", "SDBDateTimePicker.h"),
            Control_<SDBCheckBox>("SDBCheckBox", "SDBControls.h"),
            Control_<SDBMemo>("SDBMemo", "SDBControls.h")};
}

} // namespace tavrin
