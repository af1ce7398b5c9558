/*
 * Puts a palette into Qt Designer. The collection makes the process a design process and wraps
 * each entry in a PaletteWidget, from which Designer fills its widget box and creates widgets.
 * When the first of them is initialized, one extension factory is registered for the whole
 * palette; it later answers with a property sheet for component icons and a context menu for
 * entries with field, file or version properties. The wrappers and the factory refer to the
 * palette without copying it, so it must outlive them and keep its entries in place.
 */
#include "platform/design/designer/PaletteCollection.h"

#include "platform/core/Component.h"
#include "platform/core/Errors.h"
#include "platform/design/ComponentIcon.h"
#include "platform/design/designer/PropertyEditors.h"
#include "platform/widgets/Application.h"

#include <QAction>
#include <QIcon>
#include <QMetaProperty>
#include <QPainter>
#include <QPixmap>
#include <QSet>
#include <QtDesigner/QDesignerFormEditorInterface>
#include <QtDesigner/QDesignerFormWindowCursorInterface>
#include <QtDesigner/QDesignerFormWindowInterface>
#include <QtDesigner/QDesignerPropertySheetExtension>
#include <QtDesigner/QDesignerTaskMenuExtension>
#include <QtDesigner/QExtensionFactory>
#include <QtDesigner/QExtensionManager>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

// The designer hands a text or a list of texts read from a stored form to a property sheet wrapped in values of its
// own, whose contents only these exported calls give.
namespace qdesigner_internal {
// Declared with the one call used here and without its data. The code only reads objects that
// Designer made, through a pointer, so none may be created or copied by way of this declaration.
class Q_DECL_IMPORT PropertySheetStringValue {
public:
    QString value() const;
};
class Q_DECL_IMPORT PropertySheetStringListValue {
public:
    QStringList value() const;
};
} // namespace qdesigner_internal

namespace tavrin {

namespace {

/// A value as a component's setter takes it.
QVariant Unwrapped(const QVariant &value)
{
    // The type is looked up by name at each call, since Qt knows it only once it is registered.
    // The validity check is needed because an empty QVariant has an invalid type as well, which
    // equals that of an unknown name; the cast would then read a text where there is none.
    const QMetaType text = QMetaType::fromName("qdesigner_internal::PropertySheetStringValue");
    if (text.isValid() && value.metaType() == text)
        return static_cast<const qdesigner_internal::PropertySheetStringValue *>(value.constData())->value();
    const QMetaType texts = QMetaType::fromName("qdesigner_internal::PropertySheetStringListValue");
    if (texts.isValid() && value.metaType() == texts)
        return static_cast<const qdesigner_internal::PropertySheetStringListValue *>(value.constData())->value();
    return value;
}

/// What the designer's property editor shows of a component icon: its name and place, then the component's own
/// properties that a form can store.
class IconPropertySheet : public QObject, public QDesignerPropertySheetExtension {
    Q_OBJECT
    Q_INTERFACES(QDesignerPropertySheetExtension)

public:
    // The icon must hold a live component, which createExtension checks beforehand. Indexes 0 and
    // 1 belong to the icon and the later ones to the component; property and setProperty choose
    // their target by that split, and names_ and groups_ run in parallel.
    IconPropertySheet(ComponentIcon *icon, QObject *parent) : QObject(parent), icon_(icon)
    {
        names_ << QStringLiteral("objectName") << QStringLiteral("geometry");
        const QMetaObject *meta = icon->Component()->metaObject();
        // Starting behind QObject's own properties keeps objectName, already at index 0, from
        // being listed twice.
        for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            // A pointer to another component cannot be stored in a form; the screen binds it in code.
            if (!property.isWritable() || !property.isStored()
                || property.metaType().flags().testFlag(QMetaType::PointerToQObject)
                || property.metaType().flags().testFlag(QMetaType::IsPointer))
                continue;
            names_ << QString::fromLatin1(property.name());
        }
        groups_.fill(icon->ClassName(), names_.size());
        groups_[0] = groups_[1] = QStringLiteral("QObject");
    }

    int count() const override { return int(names_.size()); }
    int indexOf(const QString &name) const override { return int(names_.indexOf(name)); }
    QString propertyName(int index) const override { return names_.value(index); }
    QString propertyGroup(int index) const override { return groups_.value(index); }
    void setPropertyGroup(int index, const QString &group) override
    {
        if (index >= 0 && index < groups_.size())
            groups_[index] = group;
    }
    bool hasReset(int) const override { return false; }
    bool reset(int) override { return false; }
    // Geometry stays in the list so that a form can store it, but the editor does not show it.
    bool isVisible(int index) const override { return index != 1; }
    void setVisible(int, bool) override {}
    bool isAttribute(int) const override { return false; }
    void setAttribute(int, bool) override {}
    QVariant property(int index) const override
    {
        if (index < 2)
            return icon_->property(names_.value(index).toLatin1().constData());
        return icon_->Component()->property(names_.value(index).toLatin1().constData());
    }
    void setProperty(int index, const QVariant &value) override
    {
        if (index < 0 || index >= names_.size())
            return;
        // A new objectName set on the icon reaches the component too, because ComponentIcon passes
        // its name on.
        QObject *target = index < 2 ? static_cast<QObject *>(icon_) : icon_->Component();
        // A setter may ask the server or refuse the value; the designer must go on either way.
        Guarded([&] { target->setProperty(names_[index].toLatin1().constData(), Unwrapped(value)); });
    }
    // Designer stores the properties that count as changed, so name and place always do; otherwise
    // a stored form could lose where the icon stands.
    bool isChanged(int index) const override { return index < 2 || changed_.contains(index); }
    void setChanged(int index, bool changed) override
    {
        if (changed)
            changed_.insert(index);
        else
            changed_.remove(index);
    }
    bool isEnabled(int) const override { return true; }

private:
    ComponentIcon *icon_;
    QStringList names_;
    QStringList groups_;
    QSet<int> changed_;
};

/// The context menu's entries that choose a field name or a file name for a property.
class PropertyTaskMenu : public QObject, public QDesignerTaskMenuExtension {
    Q_OBJECT
    Q_INTERFACES(QDesignerTaskMenuExtension)

public:
    // The entry is read only here. The handlers run long after the constructor has returned, so
    // they keep their own copies of the names they need.
    PropertyTaskMenu(QWidget *widget, const PaletteEntry &entry, QObject *parent) : QObject(parent), widget_(widget)
    {
        for (const QString &name : entry.fieldProperties) {
            auto *action = new QAction(QStringLiteral("Elegir el campo de %1...").arg(name), this);
            connect(action, &QAction::triggered, this, [this, name] { Guarded([&] { EditField(name); }); });
            actions_ << action;
        }
        for (const QString &name : entry.fileProperties) {
            auto *action = new QAction(QStringLiteral("Elegir el archivo de %1...").arg(name), this);
            connect(action, &QAction::triggered, this, [this, name] { Guarded([&] { EditFile(name); }); });
            actions_ << action;
        }
        for (const QString &name : entry.versionProperties) {
            auto *action = new QAction(QStringLiteral("Acerca de %1...").arg(entry.className), this);
            connect(action, &QAction::triggered, this, [this, name, component = entry.className] {
                ShowPackVersion(widget_, component, Holder()->property(name.toLatin1().constData()).toString());
            });
            actions_ << action;
        }
    }

    QList<QAction *> taskActions() const override { return actions_; }
    // The first action made: a field choice if the entry has one, else a file choice, else the
    // version box. The list is not empty, since createExtension makes no menu for an entry without
    // such properties.
    QAction *preferredEditAction() const override { return actions_.value(0); }

private:
    // The object that has the properties: the component when the widget is an icon, otherwise the
    // widget itself.
    [[nodiscard]] QObject *Holder() const
    {
        auto *icon = qobject_cast<ComponentIcon *>(widget_);
        return icon ? icon->Component() : widget_.data();
    }

    void Store(const QString &name, const QString &value)
    {
        // In a form window the change goes through the form's cursor, so that it can be undone and
        // the form counts as modified; setting the property directly gives neither. The direct way
        // serves a widget that stands outside a form window.
        QDesignerFormWindowInterface *form = QDesignerFormWindowInterface::findFormWindow(widget_);
        if (form)
            form->cursor()->setWidgetProperty(widget_, name, value);
        else
            Holder()->setProperty(name.toLatin1().constData(), value);
    }

    void EditField(const QString &name)
    {
        QDesignerFormWindowInterface *form = QDesignerFormWindowInterface::findFormWindow(widget_);
        // Field names are gathered from the whole form, not just from around the widget, because
        // the dataset's icon may stand anywhere on it.
        const QWidget *top = form && form->mainContainer() ? form->mainContainer() : widget_->window();
        const QString current = Holder()->property(name.toLatin1().constData()).toString();
        // This tests whether a choice was made, not whether it has text: accepting an empty name
        // clears the property, while cancelling leaves it as it was.
        if (const auto chosen = ChooseFieldName(widget_, FieldNamesOnForm(*top), current))
            Store(name, *chosen);
    }

    void EditFile(const QString &name)
    {
        if (const auto chosen = ChooseSpreadsheetFile(widget_))
            Store(name, *chosen);
    }

    QPointer<QWidget> widget_;
    QList<QAction *> actions_;
};

// Answers for the widgets of one palette. A null answer means that this factory has nothing to
// offer and leaves the object to Designer's own extensions.
class PaletteExtensions : public QExtensionFactory {
public:
    PaletteExtensions(const Palette &palette, QExtensionManager *manager)
        : QExtensionFactory(manager), palette_(palette)
    {}

protected:
    QObject *createExtension(QObject *object, const QString &iid, QObject *parent) const override
    {
        auto *widget = qobject_cast<QWidget *>(object);
        if (!widget)
            return nullptr;
        auto *icon = qobject_cast<ComponentIcon *>(widget);
        // Visual widgets keep Designer's usual sheet; only an icon needs one that reaches through
        // to its component.
        if (iid == Q_TYPEID(QDesignerPropertySheetExtension))
            return icon && icon->Component() ? new IconPropertySheet(icon, parent) : nullptr;
        if (iid != Q_TYPEID(QDesignerTaskMenuExtension))
            return nullptr;
        // For a component the widget is its icon, whose class name is the entry's widgetClass, so
        // one lookup serves both kinds of entry.
        const PaletteEntry *entry = FindEntry(palette_, QString::fromLatin1(widget->metaObject()->className()));
        if (!entry
            || (entry->fieldProperties.isEmpty() && entry->fileProperties.isEmpty()
                && entry->versionProperties.isEmpty()))
            return nullptr;
        return new PropertyTaskMenu(widget, *entry, parent);
    }

private:
    const Palette &palette_;
};

/// The widget box shows only an icon that holds a drawn picture, so the picture is drawn here, on a square of one
/// size for all, so that the names stand in line. A glyph strip, wider than it is high, shows its first glyph.
QIcon PaletteIcon(const QString &picture)
{
    constexpr int side = 22;
    QPixmap pixmap(picture);
    if (pixmap.isNull())
        return {};
    // A strip of 48 by 24 is cut to its left 24 by 24. A picture of 33 by 24 is less than twice as
    // wide as high and stays whole; it is scaled to 22 by 16 and drawn 3 pixels down, in the
    // middle of the square.
    if (pixmap.width() >= 2 * pixmap.height())
        pixmap = pixmap.copy(0, 0, pixmap.height(), pixmap.height());
    const QPixmap fitted = pixmap.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPixmap square(side, side);
    square.fill(Qt::transparent);
    QPainter painter(&square);
    painter.drawPixmap((side - fitted.width()) / 2, (side - fitted.height()) / 2, fitted);
    // Painting has to end before the pixmap is handed on, since the icon shares its data.
    painter.end();
    return QIcon(square);
}

/// One entry as the designer's widget box sees it.
class PaletteWidget : public QObject, public QDesignerCustomWidgetInterface {
    Q_OBJECT
    Q_INTERFACES(QDesignerCustomWidgetInterface)

public:
    // Keeps references to both arguments: adding to the palette's vector could move its entries
    // and leave entry_ dangling.
    PaletteWidget(const PaletteEntry &entry, const Palette &palette, QObject *parent)
        : QObject(parent), entry_(entry), palette_(palette)
    {}

    QString name() const override { return entry_.widgetClass; }
    QString group() const override { return entry_.page; }
    QString toolTip() const override { return entry_.className; }
    QString whatsThis() const override { return {}; }
    QString includeFile() const override { return entry_.header; }
    QIcon icon() const override { return PaletteIcon(entry_.picture); }
    bool isContainer() const override { return false; }
    QWidget *createWidget(QWidget *parent) override { return entry_.create(parent); }
    bool isInitialized() const override { return initialized_; }
    void initialize(QDesignerFormEditorInterface *core) override
    {
        if (initialized_)
            return;
        // This flag belongs to one entry, while the set below is shared by all wrappers in the
        // process and keyed by the palette's address. The first entry initialized registers the
        // factory, and its siblings stop at the lookup.
        initialized_ = true;
        // One factory per palette answers for all of its entries.
        static QSet<const void *> served;
        if (served.contains(&palette_))
            return;
        served.insert(&palette_);
        QExtensionManager *manager = core->extensionManager();
        // The manager becomes the factory's parent and so deletes it.
        auto *factory = new PaletteExtensions(palette_, manager);
        manager->registerExtensions(factory, Q_TYPEID(QDesignerPropertySheetExtension));
        manager->registerExtensions(factory, Q_TYPEID(QDesignerTaskMenuExtension));
    }
    QString domXml() const override
    {
        // The name proposed for a new object drops the leading T of a class name when a capital
        // follows: TQuery gives Query1, but Table gives Table1. A lone T is kept.
        QString object = entry_.className;
        if (object.size() > 1 && object.front() == u'T' && object[1].isUpper())
            object.remove(0, 1);
        object += u'1';
        return QStringLiteral("<ui language=\"c++\" displayname=\"%1\"><widget class=\"%2\" name=\"%3\"/></ui>")
            .arg(entry_.className, name(), object);
    }

private:
    const PaletteEntry &entry_;
    const Palette &palette_;
    bool initialized_ = false;
};

} // namespace

PaletteCollection::PaletteCollection(const Palette &palette, QObject *parent) : QObject(parent)
{
    // Comes before any widget is made, because ComponentIcon hides itself unless design time is
    // on. The error handler below is installed first and replaced again if there was one already,
    // so a handler set earlier by the process stays in force.
    SetDesignTime(true);
    // The designer has no handler of ours: what a component refuses while it is being designed is shown in a box.
    if (ErrorHandler previous = SetErrorHandler(&TApplication::ShowError))
        SetErrorHandler(std::move(previous));
    // The wrappers are children of the collection, which deletes them; widgets_ only lists them.
    for (const PaletteEntry &entry : palette)
        widgets_ << new PaletteWidget(entry, palette, this);
}

PaletteCollection::~PaletteCollection() = default;

QList<QDesignerCustomWidgetInterface *> PaletteCollection::customWidgets() const
{
    return widgets_;
}

} // namespace tavrin

#include "PaletteCollection.moc"
