// Plays one sound file once through the application's mixer at a volume and exits when it has ended.
// With SDL_AUDIODRIVER=disk the mixer's output lands in SDL_DISKAUDIOFILE (raw signed 16-bit stereo
// at 44.1 kHz), which measure-levels.sh reads. Usage: lt-playlevel <file> [volume 0..1]
#include "platform/sound/mixer.h"

#include <QCoreApplication>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: lt-playlevel <file> [volume]\n");
        return 2;
    }
    const double volume = args.size() > 2 ? args.at(2).toDouble() : 1.0;
    std::unique_ptr<lt::Mixer> mixer = lt::Mixer::openDefault();
    int rc = 1;
    mixer->load(args.at(1), &app, [&](lt::SampleId id) {
        if (id < 0) {
            std::fprintf(stderr, "cannot load %s\n", qPrintable(args.at(1)));
            app.exit(1);
            return;
        }
        const lt::SoundChannel ch = mixer->play(id, 0, volume);
        auto* poll = new QTimer(&app);
        QObject::connect(poll, &QTimer::timeout, &app, [&app, &rc, ch] {
            if (ch.isPlaying()) return;
            rc = 0;
            app.exit(0);
        });
        poll->start(20);
    });
    QTimer::singleShot(60000, &app, [&app] { app.exit(1); });
    app.exec();
    return rc;
}
