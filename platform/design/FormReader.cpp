#include "platform/design/FormReader.h"

#include "platform/core/Component.h"
#include "platform/core/Errors.h"

#include <QFile>
#include <QMetaProperty>
#include <QVBoxLayout>

namespace tavrin {

FormReader::FormReader(Palette palette, QObject *parent) : QUiLoader(parent), palette_(std::move(palette)) {}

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
