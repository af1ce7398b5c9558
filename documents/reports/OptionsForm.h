#pragma once

#include "platform/report/ReportDesigner.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;

namespace tavrin {

/// How the designer shows and places elements: ruler and units of the report, band names and their font, element
/// frames, the grid and the keyboard steps. It writes them back only when the user accepts.
class TAVRIN_API TOptionsForm : public QDialog {
    Q_OBJECT

public:
    TOptionsForm(ReportDefinition &report, ReportDesigner &designer, QWidget *parent = nullptr);

    QCheckBox *RulerCheckBox = nullptr;
    QComboBox *UnitsComboBox = nullptr;
    QCheckBox *BandnameCheckBox = nullptr;
    QCheckBox *FrameCheckBox = nullptr;
    QButtonGroup *StyleRadioGroup = nullptr;
    QLineEdit *GridXEdit = nullptr;
    QLineEdit *GridYEdit = nullptr;
    QLineEdit *KeyXEdit = nullptr;
    QLineEdit *KeyYEdit = nullptr;
    /// The band-name font that the font dialog holds; applied only on "Aceptar".
    QFont fontDialogFont;
    QColor FrameColor;

    void BandnameFontButtonClick();
    void BitBtn7Click();
    static void SpinButtonUp(QLineEdit &edit);
    static void SpinButtonDown(QLineEdit &edit);
    /// Writes the choices back, as "Aceptar" does.
    void Apply();

private:
    ReportDefinition &report_;
    ReportDesigner &designer_;
};

/// Shows the options for the report and its designer, modally, and applies them when accepted.
TAVRIN_API void ShowDesignerOptions(ReportDefinition &report, ReportDesigner &designer, QWidget *owner);

} // namespace tavrin
