#include "framework/tools/SRecentMenu.h"

#include "platform/core/Errors.h"
#include "platform/core/Registry.h"
#include "platform/desktop/Programs.h"

#include <QMenu>

namespace tavrin {

namespace {

QString SubKey(const QString &key)
{
    return SRecentMenu::FrameworkKey + u'\\' + key;
}

} // namespace

SRecentMenu::SRecentMenu(QObject *parent) : QObject(parent) {}

SRecentMenu::~SRecentMenu() = default;

bool SRecentMenu::find_reg() const
{
    return Registry(Registry::Root::LocalMachine).KeyExists(FrameworkKey);
}

bool SRecentMenu::Add_Reg(const QString &key)
{
    Registry registry(Registry::Root::LocalMachine);
    if (!registry.KeyExists(FrameworkKey) && !registry.CreateKey(FrameworkKey))
        throw ResourceError(QStringLiteral("No es posible abrir la llave Nolvo del sistema"));
    return registry.CreateKey(SubKey(key));
}

bool SRecentMenu::del_Reg(const QString &key)
{
    Registry registry(Registry::Root::LocalMachine);
    if (!registry.KeyExists(FrameworkKey))
        return false;
    return registry.DeleteKey(SubKey(key));
}

bool SRecentMenu::mod_Reg(const QString &key, const QString &name, const QString &value)
{
    Registry registry(Registry::Root::LocalMachine);
    if (!registry.OpenKey(SubKey(key), false))
        return false;
    registry.WriteString(name, value);
    return true;
}

QString SRecentMenu::get_Reg(const QString &key, const QString &name) const
{
    Registry registry(Registry::Root::LocalMachine);
    if (!registry.OpenKey(SubKey(key), false))
        return {};
    try {
        return registry.ReadString(name);
    } catch (const ResourceError &) {
        return {};
    }
}

QString SRecentMenu::ItemCaption(int number, const QString &link)
{
    const qsizetype question = link.indexOf(u'?');
    const QString program = question < 0 ? QString() : link.mid(question + 1, 8);
    qsizetype cut = -1;
    for (int found = 0; found < 3; ++found) {
        cut = link.indexOf(u'&', cut + 1);
        if (cut < 0)
            break;
    }
    const QString rest = cut < 0 ? link : link.mid(cut + 1);
    return QString::number(number) + QStringLiteral(" - ") + program + QStringLiteral(" - ") + rest;
}

void SRecentMenu::OpenLink(const QString &link)
{
    QString address = link.trimmed();
    if (address.size() >= 2 && address.startsWith(u'"') && address.endsWith(u'"'))
        address = address.mid(1, address.size() - 2);
    try {
        (void)StartProgram(QStringLiteral("xdg-open"), {address});
    } catch (const ResourceError &) {
        // As a browser that cannot be started, this is not reported.
    }
}

void SRecentMenu::DelRecent()
{
    for (const QPointer<QAction> &item : std::as_const(items_))
        delete item.data();
    items_.clear();
}

void SRecentMenu::setRecent()
{
    try {
        if (!find_reg()) {
            try {
                Add_Reg(RecentKey);
            } catch (const std::exception &) {
                throw Error(
                    QStringLiteral("Error SRecentMenu.setRecent: No es posible modificar el registro del sistema."));
            }
        }
        DelRecent();
        if (!menu_)
            return;
        items_.append(menu_->addSeparator());
        for (int number = 1; number <= Count; ++number) {
            const QString link = get_Reg(RecentKey, QString::number(number));
            slots_[std::size_t(number - 1)] = link;
            if (link.isEmpty())
                continue;
            QAction *item = menu_->addAction(ItemCaption(number, link));
            item->setToolTip(link);
            item->setStatusTip(link);
            connect(item, &QAction::triggered, this, [link] { OpenLink(link); });
            items_.append(item);
        }
        items_.append(menu_->addSeparator());
        QAction *clear = menu_->addAction(QStringLiteral("Borrar lista recientes"));
        connect(clear, &QAction::triggered, this, [this] { Guarded([this] { Clear(); }); });
        items_.append(clear);
    } catch (const Error &error) {
        if (error.Message().startsWith(QStringLiteral("Error SRecentMenu.setRecent: ")))
            throw;
        throw Error(QStringLiteral("Error SRecentMenu.setRecent: \r") + error.Message());
    }
}

void SRecentMenu::PutRecent(const QString &link)
{
    for (const QString &slot : slots_) {
        if (slot == link)
            return;
    }
    // What the list holds now, also when this menu was never built in this process.
    for (int number = 1; number <= Count; ++number)
        slots_[std::size_t(number - 1)] = get_Reg(RecentKey, QString::number(number));
    for (const QString &slot : slots_) {
        if (slot == link)
            return;
    }
    Add_Reg(RecentKey);
    mod_Reg(RecentKey, QStringLiteral("1"), link);
    for (int number = 2; number <= Count; ++number)
        mod_Reg(RecentKey, QString::number(number), slots_[std::size_t(number - 2)]);
    setRecent();
}

void SRecentMenu::Clear()
{
    del_Reg(RecentKey);
    setRecent();
}

} // namespace tavrin
