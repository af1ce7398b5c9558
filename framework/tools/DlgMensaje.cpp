#include "framework/tools/DlgMensaje.h"
#include "framework/tools/PictureButton.h"

#include "platform/widgets/MessageBox.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSvgRenderer>
#include <QVBoxLayout>
#include <QWindow>

namespace tavrin {

namespace {

constexpr int iconSize = 32;

void DrawPicture(QPainter &painter, const QString &name, const QRectF &area)
{
    QSvgRenderer renderer(QStringLiteral(":/pictures/") + name);
    renderer.render(&painter, area);
}

QPainterPath RoundedOutline(const QRectF &area, qreal cornerWidth, qreal cornerHeight)
{
    QPainterPath path;
    path.addRoundedRect(area, cornerWidth / 2, cornerHeight / 2);
    return path;
}

} // namespace

TDlgMensaje::TDlgMensaje(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("DlgMensaje"));
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    title_ = new QWidget(this);
    title_->setObjectName(QStringLiteral("pnlTitulo"));
    title_->setFixedHeight(44);
    title_->installEventFilter(this);
    auto *titleLayout = new QHBoxLayout(title_);
    titleLayout->setContentsMargins(10, 6, 10, 6);
    const std::pair<const char *, MessageKind> kinds[] = {
        {"imgAdvertencia", MessageKind::Warning},
        {"imgInformacion", MessageKind::Information},
        {"imgConfirmacion", MessageKind::Confirmation},
        {"imgError", MessageKind::Error},
    };
    for (const auto &[name, kind] : kinds) {
        auto *icon = new QLabel(title_);
        icon->setObjectName(QString::fromLatin1(name));
        icon->setFixedSize(iconSize, iconSize);
        icon->setPixmap(MessagePicture(kind, iconSize));
        icon->installEventFilter(this);
        titleLayout->addWidget(icon);
        icons_.append(icon);
    }
    caption_ = new QLabel(QStringLiteral("Información de Sesión"), title_);
    caption_->setObjectName(QStringLiteral("lblTitulo"));
    caption_->setAlignment(Qt::AlignCenter);
    caption_->setTextFormat(Qt::PlainText);
    QFont bold = caption_->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() + 1);
    caption_->setFont(bold);
    QPalette onBar = caption_->palette();
    onBar.setColor(QPalette::WindowText, Qt::white);
    caption_->setPalette(onBar);
    caption_->installEventFilter(this);
    titleLayout->addWidget(caption_, 1);
    // Balances the icon, so that the caption stays in the middle of the bar.
    titleLayout->addSpacing(iconSize);

    memo_ = new QPlainTextEdit(this);
    memo_->setObjectName(QStringLiteral("MemMensaje"));
    memo_->setReadOnly(true);
    memo_->setFrameShape(QFrame::NoFrame);
    memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    memo_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    memo_->installEventFilter(this);

    auto *buttons = new QWidget(this);
    buttons->setObjectName(QStringLiteral("pnlBotones"));
    auto *buttonLayout = new QHBoxLayout(buttons);
    buttonLayout->setContentsMargins(10, 4, 10, 10);
    ok_ = new PictureButton(QStringLiteral("Aceptar"), buttons);
    ok_->setObjectName(QStringLiteral("btnAceptar"));
    cancel_ = new PictureButton(QStringLiteral("Cancelar"), buttons);
    cancel_->setObjectName(QStringLiteral("btnCancelar"));
    cancel_->hide();
    buttonLayout->addStretch();
    buttonLayout->addWidget(ok_);
    buttonLayout->addWidget(cancel_);
    buttonLayout->addStretch();
    connect(ok_, &QAbstractButton::clicked, this, [this] { done(1); });
    connect(cancel_, &QAbstractButton::clicked, this, [this] { done(2); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    layout->addWidget(title_);
    auto *middle = new QVBoxLayout;
    middle->setContentsMargins(12, 8, 12, 4);
    middle->addWidget(memo_);
    layout->addLayout(middle, 1);
    layout->addWidget(buttons);

    SetTipoMensaje({});
    resize(289, 192);
    setTabOrder(memo_, ok_);
    setTabOrder(ok_, cancel_);
    memo_->setFocus();
}

TDlgMensaje::~TDlgMensaje() = default;

void TDlgMensaje::SetTitulo(const QString &title)
{
    caption_->setText(title);
}

void TDlgMensaje::SetTipoMensaje(const QString &type)
{
    const auto is = [&](const char *word) { return type.compare(QLatin1String(word), Qt::CaseInsensitive) == 0; };
    QLabel *shown = icons_[1];
    if (is("Error"))
        shown = icons_[3];
    else if (is("Confirmation"))
        shown = icons_[2];
    else if (is("Warning"))
        shown = icons_[0];
    for (QLabel *icon : std::as_const(icons_))
        icon->setVisible(icon == shown);
    cancel_->setVisible(is("Confirmation"));
}

void TDlgMensaje::SetMensaje(const QString &text)
{
    memo_->setPlainText(text);
}

void TDlgMensaje::SetMensaje(const QStringList &lines)
{
    memo_->setPlainText(lines.join(QLatin1Char('\n')));
}

void TDlgMensaje::SetTamano(int height, int width)
{
    resize(std::clamp(width, 305, 630), std::clamp(height, 230, 500));
}

void TDlgMensaje::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    DrawPicture(painter, QStringLiteral("DlgMensajeTitulo.svg"), title_->geometry());
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(RoundedOutline(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), width() / 12.0, height() / 12.0));
}

void TDlgMensaje::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    setMask(QRegion(RoundedOutline(rect(), width() / 12.0, height() / 12.0).toFillPolygon().toPolygon()));
}

void TDlgMensaje::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

void TDlgMensaje::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        done(cancel_->hasFocus() ? 2 : 1);
        return;
    case Qt::Key_Escape:
        done(2);
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

bool TDlgMensaje::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == memo_) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                done(1);
                return true;
            }
        }
        return QDialog::eventFilter(watched, event);
    }
    // The title bar, its caption and its icon move the window.
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *press = static_cast<QMouseEvent *>(event);
        if (press->button() != Qt::LeftButton)
            break;
        if (windowHandle() && windowHandle()->startSystemMove())
            return true;
        grip_ = press->globalPosition().toPoint() - frameGeometry().topLeft();
        return true;
    }
    case QEvent::MouseMove:
        if (grip_) {
            move(static_cast<QMouseEvent *>(event)->globalPosition().toPoint() - *grip_);
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (grip_) {
            grip_.reset();
            return true;
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace tavrin
