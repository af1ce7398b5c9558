#pragma once

#include "platform/core/Export.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace tavrin {

/// What differs in the report screens' edition of the about box.
struct AboutBoxOptions {
    QString caption = QStringLiteral("Acerca de TAVRIN");
    /// The file shows as given, and only a given file changes the title; without one the running program shows,
    /// in lower case.
    bool fileAsGiven = false;
};

/// The product's about box: what the screen or library is, its file, the client's and server's dates and versions,
/// and the machine's memory and the free space of the current drive.
class TAVRIN_API TAcerca : public QDialog {
    Q_OBJECT

public:
    explicit TAcerca(QWidget *owner = nullptr, AboutBoxOptions options = {});
    ~TAcerca() override;

    QString FVersionCliente;
    QString FFechaCliente;
    QString FVersionServidor;
    QString FFechaServidor;
    QString FFileName;
    QString FApplicationName;

    QLabel *LblCaption;
    QLabel *lblArchivo;
    QLabel *LblFechaCliente;
    QLabel *LblFechaServidor;
    QLabel *nVersionCliente;
    QLabel *nVersionServidor;
    QLabel *lblLibre;
    QLabel *LblMemoriaTotal;
    QLabel *LblMemoriaUsada;
    QPushButton *OKButton;

    /// Fills the labels from the fields and the machine; runs when the box is shown.
    void FormShow();

protected:
    void showEvent(QShowEvent *event) override;

private:
    AboutBoxOptions options_;
};

/// What the title label shows: the part after the last "-", trimmed.
[[nodiscard]] TAVRIN_API QString AboutTitle(const QString &applicationName);

/// Shows the about box of a screen modally over `owner`.
TAVRIN_API void ShowAboutBox(QWidget *owner, const QString &applicationName, const QString &fileName,
                             const QString &fechaCliente, const QString &versionCliente, const QString &fechaServidor,
                             const QString &versionServidor, const AboutBoxOptions &options = {});

} // namespace tavrin
