#pragma once

#include "platform/core/Export.h"

#include <QListWidget>
#include <QToolBar>
#include <QToolButton>

namespace tavrin {

/// A tool bar with the framework's look: flat, its buttons sized to their captions, which show beside the pictures.
class TAVRIN_API TSButton : public QToolBar {
    Q_OBJECT

public:
    explicit TSButton(QWidget *parent = nullptr);
};

/// A speed button that may show a raised frame one pixel wide while it is flat.
class TAVRIN_API SCorelSpeedButton : public QToolButton {
    Q_OBJECT
    Q_PROPERTY(bool Flat2 READ Flat2 WRITE SetFlat2)

public:
    explicit SCorelSpeedButton(QWidget *parent = nullptr);

    [[nodiscard]] bool Flat2() const { return flat2_; }
    /// True also makes the button flat.
    void SetFlat2(bool flat2);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool flat2_ = false;
};

/// A list box whose items each carry a code, in `Codigos`, in the same order.
class TAVRIN_API TSListBox : public QListWidget {
    Q_OBJECT
    Q_PROPERTY(QStringList Codigos READ Codigos WRITE SetCodigos)

public:
    explicit TSListBox(QWidget *parent = nullptr);

    [[nodiscard]] const QStringList &Codigos() const { return codigos_; }
    void SetCodigos(const QStringList &codes) { codigos_ = codes; }
    /// The code of the current item; empty without one.
    [[nodiscard]] QString CurrentCode() const;

private:
    QStringList codigos_;
};

} // namespace tavrin
