/*
 * Each case runs the message box from call to answer. Show turns the Qt texts into the wide
 * strings that KMessageDlg takes, and that call returns only when the box is closed. The
 * ExpectDialog that presses the button therefore has to exist before Show is called.
 */
#include "companions/elvarth/KMessageDlg.h"

#include "tests/support/core/Sandbox.h"
#include "tests/support/widgets/WindowTest.h"

#include <QMessageBox>
#include <QTest>

#include <gmock/gmock.h>

namespace tavrin {
namespace {

/// The captions as a caller hands them over, freed when done.
class Captions {
public:
    explicit Captions(const QStringList &captions)
    {
        for (const QString &caption : captions) {
            owners_.emplace_back(caption);
            texts_.append(owners_.back().Get());
        }
    }

    // An empty list becomes a null pointer with a count of 0, which is what the last case below
    // passes.
    [[nodiscard]] const TavrinWideString *Data() const { return texts_.isEmpty() ? nullptr : texts_.constData(); }
    [[nodiscard]] int Count() const { return int(texts_.size()); }

private:
    // Keeps the wide strings alive for as long as texts_ refers to them.
    std::vector<WideText> owners_;
    QList<TavrinWideString> texts_;
};

int Show(const QString &message, std::uint8_t kind, const QStringList &captions)
{
    // A named object, so that the captions outlive the call that reads them.
    const Captions buttons(captions);
    return KMessageDlg(WideText(message).Get(), kind, buttons.Data(), buttons.Count());
}

TEST(MessageDialog, ShowsTheMessageWithTheCallersButtonAndWaitsForIt)
{
    ExpectDialog dialog([](QWidget &box) {
        Screenshot(box, "elvarth-mensaje");
        EXPECT_THAT(WindowText(box).toStdString(), testing::HasSubstr("No fue posible abrir el archivo adjunto."));
        const auto *message = qobject_cast<QMessageBox *>(&box);
        ASSERT_TRUE(message);
        EXPECT_EQ(message->icon(), QMessageBox::Critical);
        Press(box, "Aceptar");
    });
    EXPECT_EQ(Show("No fue posible abrir el archivo adjunto.", KMessageError, {"&Aceptar"}), 0);
    EXPECT_TRUE(dialog.Seen());
}

TEST(MessageDialog, AnswersWhichButtonThePersonPressed)
{
    // The answer is the zero-based place of the button: "No" is second of three, so 1. With a
    // single button Escape and Return both give 0, and without captions the box still offers
    // "Aceptar".
    const struct {
        QStringList captions;
        std::function<void(QWidget &)> answer;
        int pressed;
    } cases[] = {
        {{"Sí", "No", "Cancelar"}, [](QWidget &box) { Press(box, "No"); }, 1},
        {{"Sí", "No", "Cancelar"}, [](QWidget &box) { Press(box, "Cancelar"); }, 2},
        {{"Aceptar"}, [](QWidget &box) { QTest::keyClick(&box, Qt::Key_Escape); }, 0},
        {{"Aceptar"}, [](QWidget &box) { QTest::keyClick(&box, Qt::Key_Return); }, 0},
        {{}, [](QWidget &box) { Press(box, "Aceptar"); }, 0},
    };
    for (const auto &[captions, answer, pressed] : cases) {
        const ExpectDialog dialog(answer);
        EXPECT_EQ(Show("¿Desea continuar?", KMessageQuestion, captions), pressed) << captions.join(",").toStdString();
    }
}

} // namespace
} // namespace tavrin
