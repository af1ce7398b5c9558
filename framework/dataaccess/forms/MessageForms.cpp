#include "framework/dataaccess/forms/MessageForms.h"

#include "platform/widgets/MessageBox.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSvgRenderer>
#include <QVBoxLayout>

#include <cstdio>
#include <functional>

namespace tavrin {
namespace {

const QString maskText = QStringLiteral("********");

// A debug listing shows statements and their parameters; a password among them stays hidden wherever it goes.
// A parameter's name after "=" (":P_CLAVE") is not a value and stays.
const QRegularExpression secretName(QStringLiteral("pass|pwd|clave|contrase(ñ|n)a|secret"),
                                    QRegularExpression::CaseInsensitiveOption);
const QRegularExpression secretSetting(
    QStringLiteral(
        "\\b((?:\\w*pass\\w*|\\w*pwd\\w*|clave|contrase(?:ñ|n)a)\\s*=\\s*)(?!:)('[^']*'|\"[^\"]*\"|[^;\\s]+)"),
    QRegularExpression::CaseInsensitiveOption);

QString Masked(QString line)
{
    const qsizetype colon = line.indexOf(QLatin1String(": "));
    if (colon > 0 && line.left(colon).contains(secretName))
        return line.left(colon + 2) + maskText;
    line.replace(secretSetting, QStringLiteral("\\1") + maskText);
    return line;
}

QStringList Masked(const QStringList &lines)
{
    QStringList masked;
    masked.reserve(lines.size());
    for (const QString &line : lines)
        masked.append(Masked(line));
    return masked;
}

void WriteToStandardError(const QStringList &lines)
{
    for (const QString &line : lines)
        std::fprintf(stderr, "%s\n", qUtf8Printable(line));
    std::fflush(stderr);
}

void CentreOnScreen(QWidget &window)
{
    if (const QScreen *screen = window.screen())
        window.move(screen->availableGeometry().center() - window.rect().center());
}

QPainterPath RoundedOutline(const QRectF &area, qreal cornerWidth, qreal cornerHeight)
{
    QPainterPath path;
    path.addRoundedRect(area, cornerWidth / 2, cornerHeight / 2);
    return path;
}

/// A picture with its caption under it, lit while the pointer is on it.
class PagePicture : public QWidget {
public:
    PagePicture(const QString &picture, const QString &caption, QWidget *parent)
        : QWidget(parent), picture_(QStringLiteral(":/forms/") + picture), caption_(caption)
    {
        setCursor(Qt::PointingHandCursor);
        setProperty("highlighted", false);
        setFixedSize(std::max(96, fontMetrics().horizontalAdvance(caption) + 12), 40 + fontMetrics().height() + 10);
    }

    std::function<void()> onPress;
    std::function<void()> onClick;

    void SetHighlighted(bool lit)
    {
        setProperty("highlighted", lit);
        update();
    }
    void SetSelected(bool selected)
    {
        selected_ = selected;
        update();
    }

protected:
    void enterEvent(QEnterEvent *) override { SetHighlighted(true); }
    void leaveEvent(QEvent *) override { SetHighlighted(false); }
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && onPress)
            onPress();
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onClick)
            onClick();
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF image((width() - 40) / 2.0, 3, 40, 40);
        if (property("highlighted").toBool()) {
            painter.setPen(QPen(QColor(0xd9, 0x82, 0x2b), 1));
            painter.setBrush(QColor(0xff, 0xe0, 0x99));
            painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        }
        QSvgRenderer(picture_).render(&painter, image);
        QFont font = this->font();
        font.setBold(selected_);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(0, image.bottom() + 2, width(), height() - image.bottom() - 2),
                         Qt::AlignHCenter | Qt::AlignTop, caption_);
    }

private:
    QString picture_;
    QString caption_;
    bool selected_ = false;
};

} // namespace

TfrmMessage::TfrmMessage(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmMessage"));
    message_ = new QLabel(this);
    message_->setObjectName(QStringLiteral("lblNormalMessage"));
    message_->setTextFormat(Qt::PlainText);
    message_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont bold = message_->font();
    bold.setBold(true);
    message_->setFont(bold);

    auto *ok = new QPushButton(QStringLiteral("Aceptar"), this);
    ok->setObjectName(QStringLiteral("btnOk"));
    ok->setDefault(true);
    details_ = new QPushButton(QStringLiteral("Detalles >>"), this);
    details_->setObjectName(QStringLiteral("btnDetalles"));
    details_->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(details_, &QPushButton::clicked, this, [this] { ShowDetails(!DetailsShown()); });

    memo_ = new QPlainTextEdit(this);
    memo_->setObjectName(QStringLiteral("memErrorMessage"));
    memo_->setReadOnly(true);
    memo_->hide();

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(details_);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addWidget(message_);
    layout->addLayout(buttons);
    layout->addWidget(memo_, 1);
    resize(331, 177);
}

void TfrmMessage::SetMessage(const QString &title, const QString &message, const QString &details)
{
    setWindowTitle(title);
    message_->setText(message);
    memo_->setPlainText(details);
}

bool TfrmMessage::DetailsShown() const
{
    return memo_->isVisibleTo(this);
}

void TfrmMessage::showEvent(QShowEvent *event)
{
    // The message stands on one line; a long one widens the window before it wraps.
    const int lineWidth = message_->fontMetrics().horizontalAdvance(message_->text()) + 24;
    const int widest = screen() ? screen()->availableGeometry().width() * 2 / 3 : 800;
    const int wanted = std::clamp(lineWidth, 331, std::max(331, widest));
    message_->setWordWrap(lineWidth > wanted);
    setFixedWidth(wanted);
    ShowDetails(false);
    QDialog::showEvent(event);
    CentreOnScreen(*this);
}

void TfrmMessage::ShowDetails(bool shown)
{
    memo_->setVisible(shown);
    details_->setText(shown ? QStringLiteral("Detalles <<") : QStringLiteral("Detalles >>"));
    // A wrapped message may need more than the stated height.
    QLayout &rows = *layout();
    const int needed = rows.hasHeightForWidth() ? rows.totalHeightForWidth(width()) : rows.totalMinimumSize().height();
    setFixedHeight(std::max(shown ? Fmessage::MaximizedHeight : Fmessage::MinimizedHeight, needed));
}

TFrmDebugMsg::TFrmDebugMsg(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FrmDebugMsg"));
    setAutoFillBackground(true);
    QPalette yellow = palette();
    // The colour value 13565951 of the desktop, whose bytes run blue, green, red.
    yellow.setColor(QPalette::Window, QColor(0xff, 0xff, 0xce));
    setPalette(yellow);
    setMouseTracking(true);

    title_ = new QLabel(QStringLiteral("SClientDataSet. Debug mode:"), this);
    title_->setObjectName(QStringLiteral("lblTitulo"));
    title_->setTextFormat(Qt::PlainText);
    QFont bold = title_->font();
    bold.setBold(true);
    title_->setFont(bold);

    const std::pair<const char *, const char *> pages[] = {
        {"DebugGeneral.svg", "General"},
        {"DebugParametros.svg", "Parámetros"},
        {"DebugAdicional.svg", "Información adicional"},
    };
    const char *names[] = {"imgGeneral", "imgParametros", "imgAdicional"};
    auto *pageRow = new QHBoxLayout;
    for (int index = 0; index < 3; ++index) {
        auto *picture =
            new PagePicture(QString::fromUtf8(pages[index].first), QString::fromUtf8(pages[index].second), this);
        picture->setObjectName(QString::fromLatin1(names[index]));
        picture->onClick = [this, index] { SelectPage(Page(index)); };
        pageRow->addWidget(picture);
        pages_.append(picture);
    }
    pageRow->addStretch();

    memo_ = new QPlainTextEdit(this);
    memo_->setObjectName(QStringLiteral("Msg"));
    memo_->setReadOnly(true);
    memo_->setLineWrapMode(QPlainTextEdit::NoWrap);

    auto *close = new PagePicture(QStringLiteral("DebugCerrar.svg"), QStringLiteral("Cerrar"), this);
    close->setObjectName(QStringLiteral("imgCerrar"));
    close->onPress = [this] { reject(); };
    auto *closeRow = new QHBoxLayout;
    closeRow->addStretch();
    closeRow->addWidget(close);
    closeRow->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 14, 18, 10);
    layout->addWidget(title_);
    layout->addLayout(pageRow);
    layout->addWidget(memo_, 1);
    layout->addLayout(closeRow);
    resize(525, 388);
}

void TFrmDebugMsg::SetTexts(const QString &title, const QStringList &mainText, const QStringList &parameters,
                            const QStringList &additional, const QString &parametersTitle)
{
    title_->setText(title);
    mainText_ = Masked(mainText);
    parameters_ = Masked(parameters);
    additional_ = Masked(additional);
    parametersTitle_ = parametersTitle;
    SelectPage(page_);
}

void TFrmDebugMsg::SelectPage(Page page)
{
    page_ = page;
    QStringList lines;
    switch (page) {
    case Page::General:
        lines = mainText_;
        break;
    case Page::Parameters:
        lines = parameters_.isEmpty() ? QStringList{QStringLiteral("No hay ningún parámetro!")} : parameters_;
        break;
    case Page::Additional:
        lines = additional_.isEmpty() ? QStringList{QStringLiteral("No hay información adicional")} : additional_;
        break;
    }
    memo_->setPlainText(lines.join(QLatin1Char('\n')));
    for (int index = 0; index < pages_.size(); ++index)
        static_cast<PagePicture *>(pages_[index])->SetSelected(index == int(page));
}

void TFrmDebugMsg::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(RoundedOutline(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), width() / 10.0, height() / 10.0));
}

void TFrmDebugMsg::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    setMask(QRegion(RoundedOutline(rect(), width() / 10.0, height() / 10.0).toFillPolygon().toPolygon()));
}

void TFrmDebugMsg::showEvent(QShowEvent *event)
{
    for (QWidget *picture : std::as_const(pages_))
        static_cast<PagePicture *>(picture)->SetHighlighted(false);
    SelectPage(Page::General);
    QDialog::showEvent(event);
    CentreOnScreen(*this);
}

void ShowErrorMessage(const QString &title, const QString &message, const QString &details)
{
    if (!CanShowWindows()) {
        WriteToStandardError({title + QStringLiteral(": ") + message, details});
        return;
    }
    TfrmMessage form(QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                                                       : QApplication::activeWindow());
    form.SetMessage(title, message, details);
    ShowModal(form);
}

void ShowErrorMessage(const QString &title, const QString &message, const QStringList &details)
{
    ShowErrorMessage(title, message, details.join(QLatin1Char('\n')));
}

void ShowDebugMessage(const QString &title, const QStringList &mainText, const QStringList &parameters,
                      const QStringList &additional, const QString &parametersTitle)
{
    if (!CanShowWindows()) {
        WriteToStandardError(QStringList{title} + Masked(mainText) + QStringList{parametersTitle} + Masked(parameters)
                             + Masked(additional));
        return;
    }
    TFrmDebugMsg form(QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                                                        : QApplication::activeWindow());
    form.SetTexts(title, mainText, parameters, additional, parametersTitle);
    ShowModal(form);
}

} // namespace tavrin
