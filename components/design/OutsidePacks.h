#pragma once

#include "platform/core/Export.h"

#include <QCheckBox>
#include <QColor>
#include <QPointer>
#include <QWidget>

// The components of outside packs that share the palette with the business components. Screens use little of them,
// so each is the smallest thing that does its job.

namespace tavrin {

/// A bar that the user drags to resize the control before it in its layout: a vertical bar changes its width, a
/// horizontal one its height.
class TAVRIN_API TdfsGrabBar : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Version READ Version STORED false)
    Q_PROPERTY(Qt::Orientation Orientation READ Orientation WRITE SetOrientation)

public:
    explicit TdfsGrabBar(QWidget *parent = nullptr);

    [[nodiscard]] static QString Version();
    [[nodiscard]] Qt::Orientation Orientation() const { return orientation_; }
    void SetOrientation(Qt::Orientation orientation);

    /// The control that a drag resizes: the one before the bar in its parent's layout, or null.
    [[nodiscard]] QWidget *Control() const;

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    Qt::Orientation orientation_ = Qt::Vertical;
    QPoint pressedAt_;
    int startSize_ = 0;
};

/// A check box that carries its state as a stored property.
class TAVRIN_API TPCheck : public QCheckBox {
    Q_OBJECT
    Q_PROPERTY(bool Checked READ isChecked WRITE setChecked)
    Q_PROPERTY(QString Caption READ text WRITE setText)

public:
    explicit TPCheck(QWidget *parent = nullptr);
};

/// Gives the menus of the window that owns it a flat look in `Color`, while `Active`.
class TAVRIN_API TXPMenu : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool Active READ Active WRITE SetActive)
    Q_PROPERTY(QColor Color READ Color WRITE SetColor)

public:
    explicit TXPMenu(QObject *parent = nullptr);

    [[nodiscard]] bool Active() const { return active_; }
    void SetActive(bool active);
    [[nodiscard]] const QColor &Color() const { return color_; }
    void SetColor(const QColor &color);

    /// Applies the look to the menus of the window it belongs to now; also when it was placed after them.
    void Apply();

    /// The style that the menus take while it is active.
    [[nodiscard]] QString StyleSheet() const;

private:
    bool active_ = false;
    QColor color_{0xF0, 0xF0, 0xF0};
    QPointer<QWidget> styled_;
};

/// An outside pack's export to a desktop database. Only its place on the palette is part of this system: it does
/// nothing.
class TAVRIN_API TKAccessExport : public QObject {
    Q_OBJECT

public:
    explicit TKAccessExport(QObject *parent = nullptr) : QObject(parent) {}
};

/// An outside report pack's data bridge. Only its place on the palette is part of this system: it does nothing.
class TAVRIN_API TDwFrxDBComponents : public QObject {
    Q_OBJECT

public:
    explicit TDwFrxDBComponents(QObject *parent = nullptr) : QObject(parent) {}
};

} // namespace tavrin
