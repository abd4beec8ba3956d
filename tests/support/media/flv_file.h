#pragma once
// A small reader of FLV files, for feeding recorded video tags to the decoder in tests.
#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace lt::test {

struct FlvTag {
    int type = 0;           // 8 audio, 9 video, 18 script data
    quint32 timestamp = 0;  // milliseconds, with the extension byte
    QByteArray body;        // for video: the tag body the decoder takes
};

// All tags of a file's bytes; nullopt (and *error) when the header or a tag is malformed.
std::optional<QList<FlvTag>> parseFlv(const QByteArray& file, QString* error = nullptr);

// The video tags of the file at path; an empty list (and *error) on failure.
QList<FlvTag> readFlvVideo(const QString& path, QString* error = nullptr);

}  // namespace lt::test
