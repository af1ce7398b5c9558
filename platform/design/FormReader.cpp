#include "platform/design/FormReader.h"

#include "platform/core/Component.h"
#include "platform/core/Errors.h"

#include <QCoreApplication>
#include <QFile>
#include <QMetaProperty>
#include <QVBoxLayout>

#include <utility>

namespace tavrin {

namespace {

QStringList hiddenPaths;

/// Qt's form loader loads every designer plug-in under the library paths as it is made. Ours lie beside the
/// programs, and a loaded one makes this process the form designer, where components show themselves but do no
/// work: a running program must make its classes from the palette alone, so the paths are hidden meanwhile.
QObject *HidingPlugins(QObject *parent)
{
    hiddenPaths = QCoreApplication::libraryPaths();
    QCoreApplication::setLibraryPaths({});
    return parent;
}

} // namespace

FormReader::FormReader(Palette palette, QObject *parent)
    : QUiLoader(HidingPlugins(parent)), palette_(std::move(palette))
{
    QCoreApplication::setLibraryPaths(std::exchange(hiddenPaths, {}));
    clearPluginPaths();
}

FormReader::~FormReader() = default;

QWidget *FormReader::ReadInto(const QString &path, QWidget &target)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("No se puede leer el formulario %1.").arg(path));
    QWidget *form = nullptr;
    {
        const FormLoading loading;
        form = load(&file, &target);
    }
    if (!form)
        throw FileError(QStringLiteral("El formulario %1 no es válido: %2").arg(path, errorString()));
    auto *layout = target.layout();
    if (!layout) {
        layout = new QVBoxLayout(&target);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    layout->addWidget(form);
    return form;
}

QWidget *FormReader::createWidget(const QString &className, QWidget *parent, const QString &name)
{
    const PaletteEntry *entry = FindEntry(palette_, className);
    if (!entry)
        return QUiLoader::createWidget(className, parent, name);
    QWidget *widget = entry->create(parent);
    widget->setObjectName(name);
    return widget;
}

void LinkUnset(QWidget &form, const char *name, QObject *value)
{
    for (QObject *object : form.findChildren<QObject *>()) {
        const QMetaObject *meta = object->metaObject();
        const int index = meta->indexOfProperty(name);
        if (index < 0)
            continue;
        const QMetaProperty property = meta->property(index);
        const QMetaType type = property.metaType();
        if (!property.isWritable() || !type.flags().testFlag(QMetaType::PointerToQObject)
            || (value && !value->metaObject()->inherits(type.metaObject())))
            continue;
        if (property.read(object).value<QObject *>())
            continue;
        QVariant linked = QVariant::fromValue(value);
        if (linked.convert(type))
            property.write(object, linked);
    }
}

} // namespace tavrin
