#pragma once

#include "components/notes/NoteModel.h"
#include "platform/core/WideString.h"

#include <QDialog>
#include <QPointer>

#include <array>
#include <functional>

class QLabel;
class QTabWidget;
class QToolButton;

namespace tavrin {

class NoteFilesPage;
class NotePage;
class NoteTextPage;
class SDBEdit;
class SDBNavigator;
class TDBGrid;

/// The window in which a user reads, writes, prints and deletes the notes of a screen or of one record, sets
/// alerts, chooses who receives a note by mail and attaches files. Callers create it and call one of its four entries.
class TAVRIN_API TFrmNotas : public QDialog {
    Q_OBJECT

public:
    explicit TFrmNotas(NotesEdition edition = NotesEdition::Package(), QWidget *parent = nullptr);
    ~TFrmNotas() override;

    [[nodiscard]] TNoteModel &Model() { return *model_; }

    /// The notes of the screen (empty field name) or of one field value, in a modal window.
    void PGenerarNotas(QObject *owner, TRemoteServer *server, const QString &user, const QString &form,
                       const QString &title, const QString &field, const QString &label, const QString &value);
    /// One note of the user; the navigator only deletes, edits, posts and cancels.
    void PGenerarNotaUnica(QObject *owner, TRemoteServer *server, const QString &user, const QString &form,
                           const QString &title, const QString &field, const QString &label, const QString &value,
                           int number);
    /// Whether the user can see notes there; shows nothing.
    [[nodiscard]] bool PExistenNotas(QObject *owner, TRemoteServer *server, const QString &user, const QString &form,
                                     const QString &field, const QString &value, const QString &alias);
    /// One note of the screen, whoever wrote it: "S" when a note was saved or deleted meanwhile, else "N".
    [[nodiscard]] QString PVerNota(QObject *owner, TRemoteServer *server, const QString &user, const QString &form,
                                   int number);

    /// Switches between the list and the pages.
    void SwitchView();
    /// Prints the notes shown.
    void Print();
    /// Replaces what the print button does; the notes library prints its own report.
    std::function<void()> OnPrint;

    QLabel *title;
    SDBNavigator *DBNvgNotas;
    QToolButton *SpdBttnGrilla;
    QToolButton *SpeedButton1;
    SDBEdit *tema;
    TDBGrid *DBGrid1;
    QTabWidget *PageControl1;
    NotePage *notePage;
    NoteTextPage *textPage;
    NoteFilesPage *filesPage;
    /// The page control inside the first page that the notes library gives its mail page; stored hidden.
    QTabWidget *mailTabs;
    std::array<QLabel *, 3> status{};

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void Start(TRemoteServer *server, const QString &user, const QString &form, const QString &field,
               const QString &value);
    void Show();

    TNoteModel *model_;
};

/// The notes window while a notes button has it open.
TAVRIN_API extern QPointer<TFrmNotas> FrmNotas;

/// The print entry of the notes library, as the package's window calls it.
using PImprimirNotaFunction = void(QWidget *window, TRemoteServer *server, TavrinWideString user, TavrinWideString form,
                                   TavrinWideString field, TavrinWideString value, TavrinWideString alias,
                                   TavrinWideString commandText);

} // namespace tavrin
