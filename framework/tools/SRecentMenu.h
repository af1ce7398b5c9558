#pragma once

#include "platform/core/Export.h"

#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <array>

class QAction;

namespace tavrin {

/// The ten web links opened last, kept for the whole machine and shown as items of a menu; choosing one opens it
/// again. "1" is the most recent.
class TAVRIN_API SRecentMenu : public QObject {
    Q_OBJECT
    Q_PROPERTY(QMenu *MenuItem READ MenuItem WRITE SetMenuItem)

public:
    /// Where the list lives: values "1" to "10" of this key of the machine's registry.
    static inline const QString FrameworkKey = QStringLiteral("\\Software\\Nolvo");
    static inline const QString RecentKey = QStringLiteral("SRecent");
    static constexpr int Count = 10;

    explicit SRecentMenu(QObject *parent = nullptr);
    ~SRecentMenu() override;

    /// The menu under which the links go.
    [[nodiscard]] QMenu *MenuItem() const { return menu_; }
    void SetMenuItem(QMenu *menu) { menu_ = menu; }

    /// Builds the items anew, removing those of the previous build first.
    void setRecent();
    /// Remembers a link as the most recent and rebuilds; one that is already in the list stays where it is.
    void PutRecent(const QString &link);
    /// Opens a link as its menu item does.
    static void OpenLink(const QString &link);
    /// What an item shows for a link: its number, the program that follows the first "?", and what follows its third
    /// "&".
    [[nodiscard]] static QString ItemCaption(int number, const QString &link);

    // The registry, inside the framework key.

    /// Makes the key below the framework key (and the framework key when missing); true when it made it.
    bool Add_Reg(const QString &key);
    /// True when it existed.
    bool del_Reg(const QString &key);
    /// False when the key does not exist.
    bool mod_Reg(const QString &key, const QString &name, const QString &value);
    /// Empty when the key or the value is missing.
    [[nodiscard]] QString get_Reg(const QString &key, const QString &name) const;
    [[nodiscard]] bool find_reg() const;

private:
    void DelRecent();
    void Clear();

    QPointer<QMenu> menu_;
    std::array<QString, Count> slots_;
    QList<QPointer<QAction>> items_;
};

} // namespace tavrin
