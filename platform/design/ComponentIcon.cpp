#include "platform/design/ComponentIcon.h"

#include "platform/core/Component.h"

#include <QDynamicPropertyChangeEvent>
#include <QPainter>
#include <QVariant>

namespace tavrin {

namespace {

constexpr int side = 28;

} // namespace

ComponentIcon::ComponentIcon(QObject *component, const QString &picture, QWidget *parent)
    : QWidget(parent), component_(component), picture_(picture)
{
    component->setParent(this);
    setObjectName(component->objectName());
    connect(this, &QObject::objectNameChanged, component,
            [component](const QString &name) { component->setObjectName(name); });
    setFixedSize(side, side);
    setToolTip(ClassName());
    // The icon is a handle for the designer; on a running form nobody must see or click it.
    if (!IsDesignTime())
        setVisible(false);
}

ComponentIcon::~ComponentIcon() = default;

QString ComponentIcon::ClassName() const
{
    if (!component_)
        return {};
    const QString name = QString::fromLatin1(component_->metaObject()->className());
    return name.mid(name.lastIndexOf(u':') + 1);
}

QSize ComponentIcon::sizeHint() const
{
    return {side, side};
}

bool ComponentIcon::event(QEvent *event)
{
    // A stored form sets the component's properties on the icon, which has none of them: they arrive as dynamic
    // properties and go on to the component.
    if (event->type() == QEvent::DynamicPropertyChange && component_) {
        const QByteArray name = static_cast<QDynamicPropertyChangeEvent *>(event)->propertyName();
        const QVariant value = property(name.constData());
        if (value.isValid() && component_->metaObject()->indexOfProperty(name.constData()) >= 0) {
            component_->setProperty(name.constData(), value);
            setProperty(name.constData(), QVariant());
        }
        return true;
    }
    return QWidget::event(event);
}

void ComponentIcon::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Mid));
    painter.setBrush(palette().color(QPalette::Button));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    if (!picture_.isNull())
        painter.drawPixmap(rect().adjusted(2, 2, -2, -2), picture_);
}

} // namespace tavrin
