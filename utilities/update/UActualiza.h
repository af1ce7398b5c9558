#pragma once

#include <QDialog>

class QLabel;

namespace tavrin {

/// Tells the user that a program file is about to be replaced by the server's newer copy, with both versions and
/// dates. However it is closed, the answer is "accepted": the update follows.
class TFrmVersion : public QDialog {
    Q_OBJECT

public:
    explicit TFrmVersion(QWidget *parent = nullptr);

    QString FOldVersion;
    QString FNewVersion;
    QString FOldFile;
    QString FNewFile;

    QLabel *LblPrograma;
    QLabel *LblOldVersion;
    QLabel *LblOldVersionDate;
    QLabel *LblNewVersion;
    QLabel *LblNewVersionDate;

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace tavrin
