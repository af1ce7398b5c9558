#include "platform/design/FormReader.h"

#include "platform/core/Component.h"
#include "platform/core/Errors.h"

#include <QFile>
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

} // namespace tavrin
