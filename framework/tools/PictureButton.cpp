#include "framework/tools/PictureButton.h"

#include <QPainter>
#include <QSvgRenderer>

namespace tavrin {

PictureButton::PictureButton(const QString &caption, QWidget *parent) : QAbstractButton(parent)
{
    setText(caption);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(96, 28);
    setProperty("highlighted", false);
}

void PictureButton::enterEvent(QEnterEvent *event)
{
    highlighted_ = true;
    setProperty("highlighted", true);
    update();
    QAbstractButton::enterEvent(event);
}

void PictureButton::leaveEvent(QEvent *event)
{
    highlighted_ = false;
    setProperty("highlighted", false);
    update();
    QAbstractButton::leaveEvent(event);
}

void PictureButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool lit = highlighted_ || isDown();
    QSvgRenderer picture(lit ? QStringLiteral(":/pictures/DlgMensajeBotonResaltado.svg")
                             : QStringLiteral(":/pictures/DlgMensajeBoton.svg"));
    picture.render(&painter, rect());
    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(QColor(0x1b, 0x2a, 0x40));
    painter.drawText(rect(), Qt::AlignCenter, text());
    if (hasFocus()) {
        painter.setPen(QPen(QColor(0x1f, 0x5f, 0xb4), 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(3.5, 3.5, -3.5, -3.5), 4, 4);
    }
}

} // namespace tavrin
