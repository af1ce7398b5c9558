#include "framework/tools/SInputBox.h"

#include "framework/tools/PictureButton.h"
#include "platform/core/Errors.h"
#include "platform/core/Text.h"
#include "platform/widgets/MessageBox.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSvgRenderer>

namespace tavrin {

namespace {

QString BareName(const QString &name)
{
    return name.endsWith(u'*') ? name.chopped(1) : name;
}

QPainterPath Outline(const QRectF &area)
{
    QPainterPath path;
    path.addRoundedRect(area, area.width() / 24, area.height() / 24);
    return path;
}

} // namespace

TRequestDialog::TRequestDialog(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("RequestDialog"));
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::Base, Qt::white);
    setPalette(white);
    resize(288, 190);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 8);
    layout->setSpacing(4);

    title_ = new QWidget(this);
    title_->setFixedHeight(30);
    auto *titleLayout = new QHBoxLayout(title_);
    titleLayout->setContentsMargins(12, 2, 12, 2);
    caption_ = new QLabel(QStringLiteral("Información de Sesión"), title_);
    caption_->setObjectName(QStringLiteral("lblTitulo"));
    caption_->setTextFormat(Qt::PlainText);
    caption_->setAlignment(Qt::AlignCenter);
    QFont bold = caption_->font();
    bold.setBold(true);
    caption_->setFont(bold);
    QPalette onBar = caption_->palette();
    onBar.setColor(QPalette::WindowText, Qt::white);
    caption_->setPalette(onBar);
    titleLayout->addWidget(caption_);
    layout->addWidget(title_);

    auto *middle = new QHBoxLayout;
    middle->setContentsMargins(8, 0, 8, 0);
    auto *logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("ImageLogoNolvo"));
    logo->setFixedSize(48, 48);
    QPixmap picture(48 * devicePixelRatio(), 48 * devicePixelRatio());
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        QSvgRenderer(QStringLiteral(":/pictures/ImageLogoNolvo.svg")).render(&painter);
    }
    picture.setDevicePixelRatio(devicePixelRatio());
    logo->setPixmap(picture);
    middle->addWidget(logo, 0, Qt::AlignTop);

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("pnlControles"));
    scroll_->setFrameShape(QFrame::NoFrame);
    // The panel is no stop of its own: Tab goes from the last box to the buttons, and the panel follows the focus.
    scroll_->setFocusPolicy(Qt::NoFocus);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->verticalScrollBar()->setSingleStep(4);
    panel_ = new QWidget(scroll_);
    panel_->setPalette(white);
    pairs_ = new QVBoxLayout(panel_);
    pairs_->setContentsMargins(13, 4, 4, 4);
    pairs_->setSpacing(SeparacionEntreElementos);
    pairs_->addStretch();
    scroll_->setWidget(panel_);
    middle->addWidget(scroll_, 1);
    layout->addLayout(middle, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    ok_ = new PictureButton(QStringLiteral("Aceptar"), this);
    ok_->setObjectName(QStringLiteral("imgAceptar"));
    cancel_ = new PictureButton(QStringLiteral("Cancelar"), this);
    cancel_->setObjectName(QStringLiteral("imgCancelar"));
    buttons->addWidget(ok_);
    buttons->addSpacing(8);
    buttons->addWidget(cancel_);
    buttons->addStretch();
    layout->addLayout(buttons);
    connect(ok_, &QAbstractButton::clicked, this, [this] { Accept(); });
    connect(cancel_, &QAbstractButton::clicked, this, [this] { Cancel(); });
}

TRequestDialog::~TRequestDialog() = default;

QString TRequestDialog::Caption() const
{
    return caption_->text();
}

void TRequestDialog::SetCaption(const QString &caption)
{
    caption_->setText(caption);
}

void TRequestDialog::SetLists(const QStringList &names, const QStringList &titles, QStringList &values)
{
    names_ = names;
    titles_ = titles;
    values_ = &values;
}

void TRequestDialog::BuildControls()
{
    for (qsizetype index = 0; index < names_.size(); ++index) {
        const QString name = names_[index];
        if (index >= titles_.size()) {
            ShowMessageBox(
                QStringLiteral("Error inexperado! El mensaje es\r\rFalta el título del valor %1.").arg(BareName(name)),
                MessageKind::Error, unsigned(MessageButton::Yes));
            cancelled_ = true;
            QMetaObject::invokeMethod(
                this, [this] { reject(); }, Qt::QueuedConnection);
            return;
        }
        auto *caption = new QLabel(titles_[index], panel_);
        caption->setObjectName(QStringLiteral("Lbl") + BareName(name));
        caption->setTextFormat(Qt::PlainText);
        QFont small = caption->font();
        small.setPointSizeF(small.pointSizeF() * 0.85);
        caption->setFont(small);
        QPalette grey = caption->palette();
        grey.setColor(QPalette::WindowText, QColor(0x80, 0x80, 0x80));
        caption->setPalette(grey);

        auto *edit = new QLineEdit(panel_);
        edit->setObjectName(QStringLiteral("Edt") + BareName(name));
        edit->setFrame(false);
        edit->setFixedWidth(150);
        edit->setStyleSheet(QStringLiteral("QLineEdit { border-bottom: 1px solid #7f9db9; background: #f4f7fb; }"));
        if (name.endsWith(u'*'))
            edit->setEchoMode(QLineEdit::Password);
        edit->installEventFilter(this);

        auto *pair = new QVBoxLayout;
        pair->setSpacing(1);
        pair->addWidget(caption);
        pair->addWidget(edit);
        pairs_->insertLayout(pairs_->count() - 1, pair);
        edits_.append(edit);
    }
}

void TRequestDialog::Accept() // NOLINT(bugprone-virtual-near-miss): the form's own name
{
    if (values_) {
        values_->clear();
        for (const QLineEdit *edit : std::as_const(edits_))
            values_->append(edit->text());
    }
    cancelled_ = false;
    accept();
}

void TRequestDialog::Cancel()
{
    cancelled_ = true;
    reject();
}

void TRequestDialog::setVisible(bool visible)
{
    // The controls are made before the window shows, so that they show with it.
    if (visible && !built_) {
        built_ = true;
        BuildControls();
    }
    QDialog::setVisible(visible);
}

void TRequestDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!edits_.isEmpty())
        edits_.front()->setFocus();
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

void TRequestDialog::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QSvgRenderer(QStringLiteral(":/pictures/DlgMensajeTitulo.svg")).render(&painter, title_->geometry());
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(Outline(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5)));
}

void TRequestDialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    setMask(QRegion(Outline(rect()).toFillPolygon().toPolygon()));
}

void TRequestDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        Cancel();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter on a button presses it; elsewhere it accepts.
        if (cancel_->hasFocus())
            Cancel();
        else
            Accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TRequestDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const qsizetype index = edits_.indexOf(qobject_cast<QLineEdit *>(watched));
        if (index >= 0 && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            if (index + 1 < edits_.size()) {
                edits_[index + 1]->setFocus();
                scroll_->ensureWidgetVisible(edits_[index + 1]);
            } else {
                Accept();
            }
            return true;
        }
        if (index >= 0 && key->key() == Qt::Key_Escape) {
            Cancel();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TRequestDialog::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        grip_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
    QDialog::mousePressEvent(event);
}

void TRequestDialog::mouseMoveEvent(QMouseEvent *event)
{
    if (grip_ && (event->buttons() & Qt::LeftButton))
        move(event->globalPosition().toPoint() - *grip_);
    QDialog::mouseMoveEvent(event);
}

void TRequestDialog::mouseReleaseEvent(QMouseEvent *event)
{
    grip_.reset();
    QDialog::mouseReleaseEvent(event);
}

SInputBox::SInputBox(QObject *parent) : QObject(parent) {}

SInputBox::~SInputBox() = default;

bool SInputBox::Execute()
{
    try {
        QWidget *owner = qobject_cast<QWidget *>(parent());
        TRequestDialog dialog(owner);
        QStringList answers = values_;
        dialog.SetLists(names_, titles_, answers);
        if (!caption_.isEmpty())
            dialog.SetCaption(caption_);
        ShowModal(dialog);
        if (dialog.Cancelled())
            return false;
        values_ = answers;
        return true;
    } catch (const std::exception &) {
        ShowMessageBox(QStringLiteral("Error"), MessageKind::Warning, unsigned(MessageButton::Yes));
        return false;
    }
}

QString SInputBox::GetValue(const QString &name) const
{
    for (qsizetype index = 0; index < names_.size(); ++index) {
        if (UpperAscii(BareName(names_[index])) == UpperAscii(name))
            return values_.value(index);
    }
    throw Error(QStringLiteral("Name request not Found"));
}

} // namespace tavrin
