// The baseline of the start of a screen: an empty Qt window that, once it takes keys, answers the first one with a
// second window, as the employee screen answers F3 with its query window.

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {

class EmptyWindow : public QWidget {
protected:
    void keyPressEvent(QKeyEvent *) override
    {
        if (!answer_.isVisible()) {
            answer_.resize(320, 200);
            answer_.show();
        }
    }

private:
    QWidget answer_;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    EmptyWindow window;
    window.resize(816, 545);
    window.show();
    return QApplication::exec();
}
