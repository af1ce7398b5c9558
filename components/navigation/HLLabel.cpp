#include "components/navigation/HLLabel.h"

#include "platform/core/Errors.h"
#include "platform/desktop/Programs.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace tavrin {

THLLabel::THLLabel(QWidget *parent) : QLabel(parent)
{
    Setup();
}

THLLabel::THLLabel(const QString &caption, QWidget *parent) : QLabel(caption, parent)
{
    Setup();
}

THLLabel::~THLLabel() = default;

void THLLabel::Setup()
{
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, colorOut_);
    setPalette(colours);
    setCursor(Qt::PointingHandCursor);
    // Reachable by keyboard: Enter or Space clicks it.
    setFocusPolicy(Qt::TabFocus);
}

QString THLLabel::Target() const
{
    switch (type_) {
    case TLType::URL:
        return QStringLiteral("http://") + text();
    case TLType::Mail:
        return QStringLiteral("mailto:") + text();
    case TLType::Exe:
        return text();
    case TLType::Normal:
        break;
    }
    return {};
}

void THLLabel::Click()
{
    OnClick(*this);
    const QString target = Target();
    if (target.isEmpty())
        return;
    try {
        // The desktop's own opener, with the target as its one argument: the caption is never read by a shell.
        (void)StartProgram(QStringLiteral("xdg-open"), {target});
    } catch (const ResourceError &) {
        // What the opener answers is of no concern here, as with the desktop's own shell.
    }
}

void THLLabel::paintEvent(QPaintEvent *event)
{
    ApplyLook();
    QLabel::paintEvent(event);
}

void THLLabel::ApplyLook()
{
    // The font follows the pointer before the text is drawn, so the new look shows at once; an unchanged look
    // causes no further painting.
    QFont look = font();
    QPalette colours = palette();
    const QColor wanted = inside_ ? colorIn_ : colorOut_;
    if (underline_)
        look.setUnderline(inside_);
    if (colours.color(QPalette::WindowText) != wanted) {
        colours.setColor(QPalette::WindowText, wanted);
        setPalette(colours);
    }
    if (look != font())
        setFont(look);
}

void THLLabel::enterEvent(QEnterEvent *event)
{
    QLabel::enterEvent(event);
    inside_ = true;
    ApplyLook();
    repaint();
    OnMouseEnter(*this);
}

void THLLabel::leaveEvent(QEvent *event)
{
    QLabel::leaveEvent(event);
    inside_ = false;
    ApplyLook();
    repaint();
    OnMouseLeave(*this);
}

void THLLabel::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Guarded([this] { Click(); });
}

void THLLabel::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        Guarded([this] { Click(); });
        return;
    }
    QLabel::keyPressEvent(event);
}

} // namespace tavrin
