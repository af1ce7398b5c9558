#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QAbstractButton;
class QLineEdit;
class QTableWidget;
class QWidget;

namespace tavrin {

// Window tests drive real windows offscreen, as a person would, and look at what that person would see.
//
// Every test runs under a guard (the test main starts it): a modal dialog that the test did not announce fails the
// test with the dialog's text and is closed, so that no test waits for an answer that never comes. A test announces
// a dialog before the call that shows it, and answers it from inside:
//
//     ExpectDialog confirm("Cancelar");            // presses "Cancelar" on the next modal dialog
//     EXPECT_EQ(message.MostrarMensaje("Borrar", "¿Borrar la fila?", "confirmation"), 2);
//
//     ExpectDialog look([](QWidget &dialog) {       // or looks at it first
//         Screenshot(dialog, "borrar-fila");
//         EXPECT_THAT(WindowText(dialog).toStdString(), testing::HasSubstr("¿Borrar la fila?"));
//         Press(dialog, "Aceptar");
//     });
//
// Dialogs are answered in the order in which they were announced. An announced dialog that never comes fails the
// test when the ExpectDialog goes out of scope; one that stays open after its answer fails it and is closed.

/// Answers the next modal dialog that nobody answered yet.
class ExpectDialog {
public:
    using Handler = std::function<void(QWidget &dialog)>;

    /// Presses the button with this caption; "&" marks are ignored.
    explicit ExpectDialog(const QString &button);
    explicit ExpectDialog(const char *button) : ExpectDialog(QString::fromUtf8(button)) {}
    /// The handler must close the dialog, usually through `Press`.
    explicit ExpectDialog(Handler handler);
    ~ExpectDialog();
    ExpectDialog(const ExpectDialog &) = delete;
    ExpectDialog &operator=(const ExpectDialog &) = delete;

    [[nodiscard]] bool Seen() const { return seen_; }
    /// The window title and text of the dialog, as `WindowText` read it before it was answered.
    [[nodiscard]] const QString &Text() const { return text_; }

private:
    friend class DialogWatch;
    void Answer(QWidget &dialog);

    Handler handler_;
    bool seen_ = false;
    QString text_;
};

/// Clicks the visible button with this caption ("&" marks ignored), or fails the test naming those there are.
void Press(QWidget &window, const QString &caption);
/// The visible, enabled button with this caption, or null.
[[nodiscard]] QAbstractButton *FindButton(const QWidget &window, const QString &caption);
/// What a person reads on the window: its title, then its labels, buttons and texts, top to bottom.
[[nodiscard]] QString WindowText(const QWidget &window);

/// Where the focus goes as a person puts it on `first` and presses Tab `presses` times, each stop named: its object
/// name, else its accessible name, else its caption without "&", else its class. The first entry is `first`.
[[nodiscard]] QStringList TabStops(QWidget &first, int presses);

/// Opens the cell for editing as a person does, with F2, and answers its editor; null when none opened.
[[nodiscard]] QLineEdit *OpenCellEditor(QTableWidget &table, int row, int column);

/// Saves what the widget shows as "<build>/screenshots/<name>.png", outside a window's mask transparent, and
/// answers the path. Look at it.
QString Screenshot(const QWidget &widget, const QString &name);

/// Starts the guard for one test, and ends it closing what modal windows are left; the test main calls them.
void StartDialogGuard();
void StopDialogGuard();

} // namespace tavrin
