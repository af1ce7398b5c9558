#pragma once

#include "platform/core/Export.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

namespace tavrin {

/// Where a non-visual component stands on a form: a small picture in the form designer, hidden at run time. It owns
/// the component, which takes its name, and it hands the component the properties that a stored form gives it.
/// The component is a child of the icon under the same name, so `findChild` finds it on the form.
class TAVRIN_API ComponentIcon : public QWidget {
    Q_OBJECT

public:
    /// Takes `component` as its child; `picture` is a resource path.
    ComponentIcon(QObject *component, const QString &picture, QWidget *parent = nullptr);
    ~ComponentIcon() override;

    [[nodiscard]] QObject *Component() const { return component_; }
    /// The component's class name without the namespace, as the palette writes it.
    [[nodiscard]] QString ClassName() const;

    [[nodiscard]] QSize sizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<QObject> component_;
    QPixmap picture_;
};

} // namespace tavrin
