#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <functional>

namespace tavrin {

/// Types as a person does: each key goes where the focus is then, accented letters too.
inline void Type(const QString &text)
{
    for (const QChar character : text) {
        QWidget *focus = QApplication::focusWidget();
        if (character.unicode() < 0x80)
            QTest::keyClick(focus, char(character.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, focus, Qt::Key(character.toUpper().unicode()), QString(character),
                                Qt::NoModifier);
    }
}

} // namespace tavrin

namespace tavrin {

/// Lets the events run until the condition holds, as a person waits for the screen; false when it never does.
[[nodiscard]] inline bool Eventually(const std::function<bool()> &condition, int milliseconds = 3000)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > milliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QTest::qWait(5);
    }
    return true;
}

} // namespace tavrin
