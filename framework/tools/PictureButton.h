#pragma once

#include "platform/core/Export.h"

#include <QAbstractButton>

namespace tavrin {

/// A button of the framework's own windows, drawn as a picture with its caption on it; the highlighted picture
/// shows while the pointer is on it.
class TAVRIN_API PictureButton : public QAbstractButton {
    Q_OBJECT

public:
    PictureButton(const QString &caption, QWidget *parent);

    [[nodiscard]] bool Highlighted() const { return highlighted_; }

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool highlighted_ = false;
};

} // namespace tavrin
