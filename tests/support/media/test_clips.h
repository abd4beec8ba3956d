#pragma once
// The test clips that tools/streaming/make-clips.sh encodes from tools/streaming/clips.tsv: a solid
// left half and right half over the top two thirds of the picture, a moving pattern below.
#include <QColor>
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>

namespace lt::test {

struct TestClip {
    QString name;     // file base name; the myvideo* clips are published under this stream name
    QString encoder;  // ffmpeg encoder: libx264, flv, flashsv, flashsv2
    QColor left;
    QColor right;
    QString path;  // <build>/streaming/clips/<name>.flv
};

QString clipDir();
QList<TestClip> testClips();
// The clip called name; an empty TestClip when there is none.
TestClip testClip(const QString& name);

// Regions of a picture of this size, wherever the clip is scaled to, that show only the solid halves.
QRect leftSolidRegion(QSize size);
QRect rightSolidRegion(QSize size);

// Whether every pixel of region (sampled on a fine grid) is within tolerance of colour in each channel;
// otherwise *why names the first pixel that is not.
bool regionHasColour(const QImage& image, QRect region, QColor colour, int tolerance, QString* why = nullptr);

}  // namespace lt::test
