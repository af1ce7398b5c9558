#pragma once

#include "platform/core/Export.h"

#include <QDialog>
#include <QStringList>

#include <optional>

class QLabel;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;

namespace tavrin {

class PictureButton;

/// The window that asks for the values of an input box: a caption and an edit box per value, in the order asked,
/// inside a panel that scrolls when they do not fit. Enter goes to the next box and accepts after the last; Escape
/// cancels. Borderless, white and rounded like the framework's message window; it drags by any point.
class TAVRIN_API TRequestDialog : public QDialog {
    Q_OBJECT

public:
    /// The height kept for one caption and its edit box, and the gap between two of them.
    static constexpr int AlturaCadaLabelEdit = 32;
    static constexpr int SeparacionEntreElementos = 3;

    explicit TRequestDialog(QWidget *parent = nullptr);
    ~TRequestDialog() override;

    [[nodiscard]] QString Caption() const;
    void SetCaption(const QString &caption);
    /// The lists stay the caller's; the answers go into `values` on accepting.
    void SetLists(const QStringList &names, const QStringList &titles, QStringList &values);
    [[nodiscard]] bool Cancelled() const { return cancelled_; }
    [[nodiscard]] const QList<QLineEdit *> &Edits() const { return edits_; }

    void Accept(); // NOLINT(bugprone-virtual-near-miss): the form's own name, called from its buttons
    void Cancel();

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void BuildControls();

    QWidget *title_ = nullptr;
    QLabel *caption_ = nullptr;
    QScrollArea *scroll_ = nullptr;
    QWidget *panel_ = nullptr;
    QVBoxLayout *pairs_ = nullptr;
    PictureButton *ok_ = nullptr;
    PictureButton *cancel_ = nullptr;
    QStringList names_;
    QStringList titles_;
    QStringList *values_ = nullptr;
    QList<QLineEdit *> edits_;
    bool built_ = false;
    bool cancelled_ = true;
    std::optional<QPoint> grip_;
};

/// Asks the user for several named values in one window. A name that ends in "*" asks for a hidden value, such as a
/// password; the caller reads the answers by name.
class TAVRIN_API SInputBox : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QStringList Titles READ Titles WRITE SetTitles)
    Q_PROPERTY(QStringList Names READ Names WRITE SetNames)
    Q_PROPERTY(QStringList Values READ Values WRITE SetValues)

public:
    explicit SInputBox(QObject *parent = nullptr);
    ~SInputBox() override;

    [[nodiscard]] const QString &Caption() const { return caption_; }
    void SetCaption(const QString &caption) { caption_ = caption; }
    [[nodiscard]] const QStringList &Titles() const { return titles_; }
    void SetTitles(const QStringList &titles) { titles_ = titles; }
    [[nodiscard]] const QStringList &Names() const { return names_; }
    void SetNames(const QStringList &names) { names_ = names; }
    [[nodiscard]] const QStringList &Values() const { return values_; }
    void SetValues(const QStringList &values) { values_ = values; }

    /// Shows the window; false when the user cancelled or the window could not be made (the user is told why).
    /// `Values` changes only when the user accepts.
    bool Execute();
    /// The answer for that name, without regard to case and to the "*" of a hidden value; empty while it has not been
    /// answered. Raises "Name request not Found" for a name that was not asked.
    [[nodiscard]] QString GetValue(const QString &name) const;

private:
    QString caption_;
    QStringList titles_;
    QStringList names_;
    QStringList values_;
};

} // namespace tavrin
