// The peer of the start-up benchmark: a minimal Qt Widgets app that opens a 1000 x 700 window and
// says so once its first paint is done.
#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace {
class Window : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), QColor("#1d3b2a"));
        if (!painted_) {
            painted_ = true;
            QTimer::singleShot(0, [] { std::fprintf(stderr, "minimal: first paint\n"); });
        }
    }

private:
    bool painted_ = false;
};
}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Window w;
    w.resize(1000, 700);
    w.show();
    return app.exec();
}
