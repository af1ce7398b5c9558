#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace tavrin {

/// An outside program replaced by one that writes down its arguments, for tests of what the product starts.
///
///     const ProgramRecorder browser("firefox");         // first on the PATH while the recorder lives
///     EjecutarUrl("http://servidor/a b", "firefox", nullptr);
///     EXPECT_EQ(browser.Arguments(), QStringList{"http://servidor/a%20b"});
class ProgramRecorder {
public:
    /// A program of that name in a folder put first on the PATH.
    explicit ProgramRecorder(const QString &name);
    /// A program at exactly that path; its folder is created.
    static ProgramRecorder At(const QString &path);
    ~ProgramRecorder();
    ProgramRecorder(ProgramRecorder &&other) noexcept;
    ProgramRecorder &operator=(ProgramRecorder &&) = delete;
    ProgramRecorder(const ProgramRecorder &) = delete;
    ProgramRecorder &operator=(const ProgramRecorder &) = delete;

    [[nodiscard]] const QString &Path() const { return path_; }
    /// Makes every later run wait this long before it ends.
    void Delay(int milliseconds) const;

    /// The arguments of each run so far, in order.
    [[nodiscard]] QList<QStringList> Runs() const;
    /// Waits up to `milliseconds` for the first run, and answers its arguments; fails the test when there was none.
    [[nodiscard]] QStringList Arguments(int milliseconds = 5000) const;
    /// Waits until there are `count` runs, or up to `milliseconds`; answers whether there are.
    bool WaitForRuns(qsizetype count, int milliseconds = 5000) const;

private:
    struct AtPath {};
    ProgramRecorder(AtPath, QString path);

    QString path_;
    QByteArray oldPath_;
    bool onPath_ = false;
};

} // namespace tavrin
