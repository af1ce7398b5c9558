#pragma once

#include <QProcess>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tavrin {

/// One thing on a window as a screen reader tells it: a button, a label, a field with its text.
struct Element {
    int depth = 0;
    QString role;
    QString name;
    QString text;
    /// Where it stands on the screen.
    QRect place;
};

/// A window of a program with what it shows, top to bottom as the program lists it.
struct Window {
    QString program;
    QString role;
    QString title;
    QRect place;
    std::vector<Element> elements;

    /// The first element of that role whose name is `name` ("&" marks ignored), or null.
    [[nodiscard]] const Element *Find(const QString &role, const QString &name) const;
    /// The element after that one, as a table's next cell of the same row; null when there is none.
    [[nodiscard]] const Element *After(const Element *element) const;
    /// Every name and text on the window, one a line, as a person reads them.
    [[nodiscard]] QString Text() const;
};

/// A display of its own for the programs of one test, with its accessibility bus, driven as a person does: keys and
/// clicks through the X server's test extension, what is seen through pictures of the windows and what a screen
/// reader hears of them. The programs see no difference from a desktop with a screen reader running.
class Desktop {
public:
    /// Starts the display and the buses; `Ready` tells whether they came up, a test failure says why not.
    Desktop();
    ~Desktop();
    Desktop(const Desktop &) = delete;
    Desktop &operator=(const Desktop &) = delete;

    [[nodiscard]] bool Ready() const { return ready_; }
    /// What a program started on this display finds in its environment.
    [[nodiscard]] QProcessEnvironment Environment() const;

    /// Starts a program on this display; it is ended with the desktop when it is still running.
    QProcess &Start(const QString &program, const QStringList &arguments, const QProcessEnvironment &extra = {});

    /// The windows shown now.
    [[nodiscard]] std::vector<Window> Windows() const;
    // The waits only bound a hang: on a loaded machine, where the whole suite runs at once, a program that signs on
    // (a slow password hash) may take tens of seconds to show its window.
    static constexpr int Patience = 90'000;

    /// Waits, at most `milliseconds`, for a window with that title for which `also` holds.
    std::optional<Window> WaitFor(const QString &title, const std::function<bool(const Window &)> &also = {},
                                  int milliseconds = Patience) const;
    /// Waits, at most `milliseconds`, for a window for which `which` holds.
    std::optional<Window> WaitFor(const std::function<bool(const Window &)> &which, int milliseconds = Patience) const;
    /// Waits until no window has that title.
    bool WaitUntilGone(const QString &title, int milliseconds = Patience) const;

    /// Gives the window the keyboard, as clicking into it does.
    void Focus(const Window &window) const;
    /// Types the text on the keyboard. It goes to xdotool through its standard input, never its command line.
    void Type(const QString &text) const;
    /// Presses keys, such as "Tab", "Return" or "alt+a", one after the other.
    void Keys(const QStringList &keys) const;
    /// Clicks the middle of the element with the left button.
    void Click(const Element &element) const;
    /// Asks the window to close, as the close button of its title bar does.
    void Close(const Window &window) const;

    /// Saves a picture of the window as "<build>/screenshots/walk-<name>.png" and answers its path.
    QString Capture(const Window &window, const QString &name) const;

private:
    [[nodiscard]] QString WindowId(const Window &window) const;
    bool Run(const QString &program, const QStringList &arguments, const QByteArray &input = {},
             QByteArray *output = nullptr) const;
    QProcess &Background(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment);

    bool ready_ = false;
    QString display_;
    QString bus_;
    std::vector<std::unique_ptr<QProcess>> programs_;
};

} // namespace tavrin
