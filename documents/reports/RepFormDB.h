#pragma once

#include "platform/data/Provider.h"
#include "platform/report/Layout.h"
#include "platform/report/ReportDesigner.h"

#include <QDialog>
#include <QPointer>

#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QToolButton;
class QWidget;

namespace tavrin {

class SClientDataSet;
class TDataSource;
class TRemoteServer;

/// The window in which the user sees and edits a dynamic report: menus, a tool bar, an element bar, a property bar,
/// the ruler, the designer's canvas and a status line. It owns the report's live datasets, bound to the caller's
/// connection.
class TAVRIN_API TRepFormDB : public QDialog {
    Q_OBJECT

public:
    explicit TRepFormDB(QWidget *parent = nullptr);
    ~TRepFormDB() override;

    /// The report, and the designer component that edits it.
    [[nodiscard]] ReportDefinition &QuickReport() { return report_; }
    ReportDesigner *QRepDesigner1 = nullptr;
    ReportRuler *RulerPanel1 = nullptr;

    /// The file that the window is bound to; empty for a new report.
    QString ReportFileName;
    QString AppHelpFile;
    /// Recently opened report files, most recent first, at most 20.
    QStringList OpenFileHistory;
    /// While set, the report is being generated and closing never asks to save.
    bool gBoCreandoReporte = false;
    /// Where the open and save dialogs start, and the file name they propose.
    QString openFolder;
    QString openFileName;
    QString saveFolder;
    QString saveFileName;

    // The report's datasets live here, bound to the caller's connection.
    void SetServer(TRemoteServer *server);
    [[nodiscard]] TRemoteServer *Server() const { return server_; }
    /// Whether no dataset, band or element of the window is named so.
    [[nodiscard]] bool UniqueComponentName(const QString &name) const;
    /// A dataset on the provider, named, with its definition in the report; it replaces one of the same name.
    SClientDataSet &AddDataSet(const QString &name, const QString &provider, const QString &commandText);
    [[nodiscard]] SClientDataSet *FindDataSet(const QString &name) const;
    /// Drops the dataset and its definition.
    void RemoveDataSet(const QString &name);
    /// What the layout reads: every dataset of the window.
    [[nodiscard]] ReportContext Context() const;
    /// Called for the variables that the host answers, such as the user.
    std::function<std::optional<QVariant>(const QString &)> variables;

    /// Reads the report file; a file that cannot be read raises a file error and leaves the report as it was.
    void LoadReport(const QString &path);
    /// Writes the report file, keeping the earlier one as ".BAK".
    void SaveReport(const QString &path);

    /// Lays the report out; answers false (and shows the error) when it cannot.
    bool PrepareReportPrint();
    void Preview();
    void Print();
    void DoneReportPrint();
    [[nodiscard]] const PreparedReport &Prepared() const { return prepared_; }

    // The window's handlers, as its menus, buttons and the designer call them.
    void NewMIClick();
    void LoadSpeedButtonClick();
    void SaveSpeedButtonClick();
    void SaveAsMIClick();
    void PreviewSpeedButtonClick();
    void PrintSpeedButtonClick();
    void PrinterSetupMIClick();
    void ExitMIClick();
    void Normalgre1Click();
    void Vergrern1Click();
    void Verkleinern1Click();
    void Options2Click();
    void OptionsSpeedButtonClick();
    void Databases1Click();
    void Help1Click();
    void FrameSpeedButtonClick();
    void Toolbar1Click();
    void Fonttoolbar1Click();
    void Elementtoolbar1Click();
    void Statusline1Click();
    void PropMenuTopClick();
    void PropMenuBottomClick();
    void TopElementPanelMIClick();
    void LeftElementPanelMIClick();
    void AllEditChange();
    void AllComboBoxChange();
    /// Opens the property dialog of the element or band; answers whether it changed something.
    bool QRepDesigner1EditProperties(ReportElement *element, ReportBand *band);
    void QRepDesigner1SelectionChanged();
    void QRepDesigner1ShowInfo();
    /// Adds an entry to the history of opened files.
    void RememberFile(const QString &path);

    // What the window shows; named as the user knows them.
    QLabel *TypeLabel = nullptr;
    QComboBox *AllComboBox = nullptr;
    QLineEdit *AllEdit = nullptr;
    QComboBox *FontComboBox = nullptr;
    QComboBox *FontSizeComboBox = nullptr;
    QToolButton *BoldSpeedButton = nullptr;
    QToolButton *ItalicSpeedButton = nullptr;
    QToolButton *UnderlineSpeedButton = nullptr;
    QToolButton *TextLeftAlignButton = nullptr;
    QToolButton *TextCenterAlignButton = nullptr;
    QToolButton *TextRightAlignButton = nullptr;
    QToolButton *NormalSpeedButton = nullptr;
    QToolButton *TeechartSpeedButton = nullptr;
    QLabel *NameLabel = nullptr;
    QLabel *XPosLabel = nullptr;
    QLabel *YPosLabel = nullptr;
    QWidget *PropertyPanel = nullptr;
    QWidget *ToolbarPanel = nullptr;
    QWidget *ElementPanel = nullptr;
    QWidget *StatusPanel = nullptr;
    QMenuBar *MainMenu = nullptr;
    /// The menus by their captions without "&".
    [[nodiscard]] QMenu *Menu(const QString &caption) const;
    /// The action of a menu item or a button by its caption or hint, "&" ignored.
    [[nodiscard]] QAction *Action(const QString &text) const;

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Build();
    void BuildMenus();
    void BuildToolbar(QWidget *panel);
    void BuildPropertyBar(QWidget *panel);
    void BuildElementBar(QWidget *panel);
    void Arrange();
    void SetDesignState(DesignState state);
    /// Asks "Report not saved" when the designer has changes; answers whether to go on.
    [[nodiscard]] bool ConfirmDiscard();
    /// Saves through the save dialog; answers false when the user cancelled.
    bool SaveThroughDialog();
    void RefreshFields();
    [[nodiscard]] std::vector<DesignerField> Fields() const;
    void MakeLiveDataSets();
    void RebindMasters();

    ReportDefinition report_;
    PreparedReport prepared_;
    QPointer<TRemoteServer> server_;
    std::vector<std::unique_ptr<SClientDataSet>> dataSets_;
    std::vector<std::unique_ptr<TDataSource>> sources_;
    std::vector<DesignerField> fieldCache_;
    QWidget *body_ = nullptr;
    QWidget *canvasArea_ = nullptr;
    bool propertyOnTop_ = true;
    bool elementOnLeft_ = true;
    bool closing_ = false;
    std::map<DesignState, QToolButton *> elementButtons_;
    std::map<QString, QAction *> actions_;
    std::map<QString, QMenu *> menus_;
    std::vector<ReportElement *> comboTargets_;
};

} // namespace tavrin
