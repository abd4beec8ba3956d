/*
 * Splits an FLV file into its tags by walking the bytes from the header to the end. parseFlv()
 * checks each length against the file size before reading, and one malformed tag discards the
 * whole result. readFlvVideo() loads a file, parses it and keeps the video tags, putting the path
 * in front of any error.
 */
#include "support/media/flv_file.h"

#include <QFile>

namespace lt::test {

namespace {
// Reads n bytes as a big-endian number, n being at most 4: 01 02 03 gives 0x010203.
quint32 be(const uchar* p, int n) {
    quint32 v = 0;
    for (int i = 0; i < n; ++i) v = (v << 8) | p[i];
    return v;
}
}  // namespace

std::optional<QList<FlvTag>> parseFlv(const QByteArray& file, QString* error) {
    auto fail = [&](const QString& why) -> std::optional<QList<FlvTag>> {
        if (error) *error = why;
        return std::nullopt;
    };
    const auto* b = reinterpret_cast<const uchar*>(file.constData());
    const qsizetype n = file.size();
    if (n < 9 || !file.startsWith("FLV")) return fail(QStringLiteral("not an FLV file"));
    qsizetype at = be(b + 5, 4);
    if (at < 9 || at + 4 > n) return fail(QStringLiteral("bad FLV header size"));
    // With the usual 9-byte header, the first tag starts at offset 13.
    at += 4;  // PreviousTagSize0
    QList<FlvTag> tags;
    while (at < n) {
        if (at + 11 > n) return fail(QStringLiteral("truncated tag header at %1").arg(at));
        FlvTag t;
        t.type = b[at] & 0x1f;
        const qsizetype size = be(b + at + 1, 3);
        // The fourth timestamp byte holds the highest bits, so 00 00 10 followed by 01 gives
        // 0x01000010.
        t.timestamp = be(b + at + 4, 3) | (quint32(b[at + 7]) << 24);
        if (at + 11 + size + 4 > n) return fail(QStringLiteral("truncated tag at %1").arg(at));
        t.body = file.mid(at + 11, size);
        tags.append(t);
        at += 11 + size + 4;
    }
    return tags;
}

QList<FlvTag> readFlvVideo(const QString& path, QString* error) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error) *error = path + QStringLiteral(": ") + f.errorString();
        return {};
    }
    const auto tags = parseFlv(f.readAll(), error);
    QList<FlvTag> video;
    if (tags) {
        for (const auto& t : *tags)
            if (t.type == 9) video.append(t);
    } else if (error) {
        *error = path + QStringLiteral(": ") + *error;
    }
    return video;
}

}  // namespace lt::test
