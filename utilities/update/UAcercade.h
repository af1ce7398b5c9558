#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;

namespace tavrin {

/// The about window of a program file: its description, path, date and version, with the notice on its protection.
class TFrmAcercade : public QDialog {
    Q_OBJECT

public:
    explicit TFrmAcercade(QWidget *parent = nullptr);

    QLabel *LblTitulo;
    QLabel *LblArchivo;
    QLabel *LblFecha;
    QLabel *LblVersion;
    QPlainTextEdit *MemoAviso;
};

} // namespace tavrin
