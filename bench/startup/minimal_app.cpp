// The peer of the start-up benchmark: a minimal Qt Widgets app that opens a 1000 x 700 window and
// says so once its first paint is done. With the argument "text" it also draws one line of text in the
// client's font, so the font set-up that any form with text needs is counted on both sides.
#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace {
class Window : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor("#1d3b2a"));
        if (text_) {
            QFont f(QStringLiteral("WenQuanYi Micro Hei"));
            f.setPixelSize(16);
            p.setFont(f);
            p.setPen(QColor("#f2e6c8"));
            p.drawText(QRect(0, 300, 1000, 40), Qt::AlignCenter, QStringLiteral("Account  Password  LOG IN"));
        }
        if (!painted_) {
            painted_ = true;
            QTimer::singleShot(0, [] { std::fprintf(stderr, "minimal: first paint\n"); });
        }
    }

public:
    bool text_ = false;

private:
    bool painted_ = false;
};
}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Window w;
    w.text_ = argc > 1 && QByteArray(argv[1]) == "text";
    w.resize(1000, 700);
    w.show();
    return app.exec();
}
