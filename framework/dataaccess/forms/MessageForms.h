#pragma once

#include "platform/core/Export.h"

#include <QDialog>
#include <QStringList>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace tavrin {

/// The framework's error window with a collapsible detail text.
TAVRIN_API void ShowErrorMessage(const QString &title, const QString &message, const QString &details);
TAVRIN_API void ShowErrorMessage(const QString &title, const QString &message, const QStringList &details);

/// The debug window of a query or client dataset. In a process without windows (the application server) the
/// same text goes to standard error instead, and the call returns at once. The values of parameters named like a
/// password ("PASSWORD", "PWD", "CLAVE", "CONTRASEÑA") are masked in the window and in the text.
TAVRIN_API void ShowDebugMessage(const QString &title, const QStringList &mainText, const QStringList &parameters,
                                 const QStringList &additional, const QString &parametersTitle);

namespace Fmessage {
/// The heights of the error window with the details hidden and shown.
inline constexpr int MinimizedHeight = 86;
inline constexpr int MaximizedHeight = 205;
} // namespace Fmessage

/// The error window: a bold message, "Aceptar", and "Detalles >>", which shows and hides the details below.
class TAVRIN_API TfrmMessage : public QDialog {
    Q_OBJECT

public:
    explicit TfrmMessage(QWidget *parent = nullptr);

    void SetMessage(const QString &title, const QString &message, const QString &details);
    [[nodiscard]] bool DetailsShown() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void ShowDetails(bool shown);

    QLabel *message_ = nullptr;
    QPushButton *details_ = nullptr;
    QPlainTextEdit *memo_ = nullptr;
};

/// The debug window: the main text, the parameters and the additional information on three pages, chosen with
/// the pictures at the top; the picture at the bottom closes it.
class TAVRIN_API TFrmDebugMsg : public QDialog {
    Q_OBJECT

public:
    enum class Page { General, Parameters, Additional };

    explicit TFrmDebugMsg(QWidget *parent = nullptr);

    void SetTexts(const QString &title, const QStringList &mainText, const QStringList &parameters,
                  const QStringList &additional, const QString &parametersTitle);
    void SelectPage(Page page);
    [[nodiscard]] Page SelectedPage() const { return page_; }
    [[nodiscard]] const QString &ParametersTitle() const { return parametersTitle_; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QLabel *title_ = nullptr;
    QList<QWidget *> pages_;
    QPlainTextEdit *memo_ = nullptr;
    QStringList mainText_;
    QStringList parameters_;
    QStringList additional_;
    QString parametersTitle_ = QStringLiteral("Parámetros:");
    Page page_ = Page::General;
};

} // namespace tavrin
