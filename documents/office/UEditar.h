#pragma once

#include "documents/office/UCrear.h"

namespace tavrin {

// The report catalogue has dialogs of the same names; the units keep the two apart.
namespace UElimina {

/// Deletes chosen mail-merge definitions of a program, with their template and data files.
class TAVRIN_API TFrmEliminar : public QDialog {
    Q_OBJECT

public:
    TFrmEliminar(TFrmCrear &catalogue, QWidget *owner = nullptr);

    /// One item per stored definition: its name, with its number as the code.
    void Fill();
    void BitBtn1Click();

    TKsListCodigo *KLC;
    QPushButton *BitBtn1;
    QPushButton *BitBtn2;
    /// A definition was deleted during this call.
    bool deleted = false;

private:
    TFrmCrear &catalogue_;
};

} // namespace UElimina

namespace UEditar {

/// Renames a definition and changes the folders and names of its two files; the files themselves stay.
class TAVRIN_API TFrmEditar : public QDialog {
    Q_OBJECT

public:
    TFrmEditar(TFrmCrear &catalogue, QWidget *owner = nullptr);

    void Fill();
    void KLCClick();
    void BitBtnAceptarClick();

    TKsListCodigo *KLC;
    QLineEdit *EdtNomRepo;
    QLabel *LblDireDatos;
    QToolButton *SBFileData;
    QLineEdit *EdtFileDatos;
    QLabel *LblDirePlantilla;
    QToolButton *SBFilePlantilla;
    QLineEdit *EdtFilePlantilla;
    QPushButton *BitBtnAceptar;
    QPushButton *BitBtn2;
    /// Edits by the user may enable "Actualizar"; false while the program fills the boxes.
    bool gBoEnabled = false;

private:
    TFrmCrear &catalogue_;
};

} // namespace UEditar

} // namespace tavrin
