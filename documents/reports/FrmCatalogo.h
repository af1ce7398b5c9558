#pragma once

#include "documents/reports/FrmCampos.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace tavrin {

class TDBGrid;
class TDataSource;

/// Deletes the stored reports that the user marks from the program's catalogue. The report files stay.
class TAVRIN_API TFrmEliminar : public QDialog {
    Q_OBJECT

public:
    explicit TFrmEliminar(QWidget *parent = nullptr);
    ~TFrmEliminar() override;

    void BitBtn1Click();

    TDBGrid *DBGrdDRepo = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;

private:
    std::unique_ptr<TDataSource> DtsDRepo;
};

/// Renames a stored report or changes the path of its file in the catalogue.
class TAVRIN_API TFrmEditar : public QDialog {
    Q_OBJECT

public:
    explicit TFrmEditar(QWidget *parent = nullptr);

    void KLCClick();
    void EdtNomRepoChange();
    void BitBtnAceptarClick();
    void SpeedButton1Click();

    CodeList *KLC = nullptr;
    QLineEdit *EdtNomRepo = nullptr;
    QLineEdit *EdtRutRepo = nullptr;
    QPushButton *BitBtnAceptar = nullptr;
    QPushButton *BitBtn2 = nullptr;
    /// Edits of the two boxes count as the user's only while it is set.
    bool gBoEnabled = false;
};

/// Asks whether a stored report is to be previewed or designed.
class TAVRIN_API TFrmDialog : public QDialog {
    Q_OBJECT

public:
    /// The result of "&Diseño"; "&Preview" accepts.
    static constexpr int Design = 2;
    explicit TFrmDialog(QWidget *parent = nullptr);
};

/// The header of the library's windows: the product's mark and two lines of title.
[[nodiscard]] QWidget *CatalogueHeader(QWidget *parent, const QString &first, const QString &second);

} // namespace tavrin
