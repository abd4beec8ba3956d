/*
 * Reads the clip table and checks decoded pictures against the colours listed there. testClips()
 * turns each usable row into a TestClip, the region functions give the rectangles to look at for a
 * given picture size, and regionHasColour() compares samples inside one of them with an expected
 * colour.
 */
#include "support/media/test_clips.h"

#include <QDir>
#include <QFile>
#include <QTextStream>
#include <algorithm>
#include <cstdlib>

namespace lt::test {

QString clipDir() { return QStringLiteral(LT_BINARY_DIR "/streaming/clips"); }

// The table is read again on each call. A file that cannot be opened gives an empty list, and rows
// with fewer than four tab-separated columns are skipped.
QList<TestClip> testClips() {
    QList<TestClip> clips;
    QFile f(QStringLiteral(LT_SOURCE_DIR "/tools/streaming/clips.tsv"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return clips;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.isEmpty() || line.startsWith(u'#')) continue;
        const QStringList cols = line.split(u'\t');
        if (cols.size() < 4) continue;
        clips.append({cols[0], cols[1], QColor(cols[2]), QColor(cols[3]),
                      clipDir() + u'/' + cols[0] + QStringLiteral(".flv")});
    }
    return clips;
}

TestClip testClip(const QString& name) {
    for (const auto& c : testClips())
        if (c.name == name) return c;
    return {};
}

// The halves fill the top 160 of 240 rows; a margin keeps scaling blur and chroma edges out.
QRect leftSolidRegion(QSize size) {
    // Both corners are inclusive and divisions round down: 320x240 gives (16, 12) to (134, 139),
    // short of the middle at 160 and of row 160 where the pattern begins.
    return QRect(QPoint(size.width() * 5 / 100, size.height() * 5 / 100),
                 QPoint(size.width() * 42 / 100, size.height() * 58 / 100));
}

QRect rightSolidRegion(QSize size) {
    // For 320x240 this is (185, 12) to (304, 139).
    return QRect(QPoint(size.width() * 58 / 100, size.height() * 5 / 100),
                 QPoint(size.width() * 95 / 100, size.height() * 58 / 100));
}

bool regionHasColour(const QImage& image, QRect region, QColor colour, int tolerance, QString* why) {
    if (image.isNull() || !image.rect().contains(region)) {
        if (why) *why = QStringLiteral("region outside the picture");
        return false;
    }
    // About 16 samples along the shorter side: a 119x128 region gives a step of 7. The lower limit
    // of 1 keeps the loops advancing in regions narrower than 16 pixels.
    const int step = std::max(1, std::min(region.width(), region.height()) / 16);
    for (int y = region.top(); y <= region.bottom(); y += step) {
        for (int x = region.left(); x <= region.right(); x += step) {
            const QColor c = image.pixelColor(x, y);
            // The tolerance is inclusive: with 10, a channel that is off by exactly 10 still
            // passes.
            if (std::abs(c.red() - colour.red()) > tolerance ||
                std::abs(c.green() - colour.green()) > tolerance ||
                std::abs(c.blue() - colour.blue()) > tolerance) {
                if (why)
                    *why = QStringLiteral("pixel (%1, %2) is %3, not %4")
                               .arg(x)
                               .arg(y)
                               .arg(c.name(), colour.name());
                return false;
            }
        }
    }
    return true;
}

}  // namespace lt::test
