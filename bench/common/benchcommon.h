#pragma once
// Helpers of the timed programs under bench/ (Linux: /proc and getrusage).
#include <QSize>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <vector>

namespace lt::bench {

// Runs the event loop (waking every 5 ms) until done() or ms have passed; returns done().
bool waitUntil(const std::function<bool()>& done, int ms);
// Runs the event loop for ms on one timer, so that the wait itself costs no CPU in a measured window.
void pause(int ms);

// The frame clock's intervals between ticks, in ms, over ms of wall time.
std::vector<double> frameGaps(int ms);

// A kB field of /proc/self/status ("VmRSS:", "VmHWM:"); 0 where it cannot be read.
qint64 statusKb(const char* key);
// Resets VmHWM to the current RSS (Linux 4.0 and later); false where that is not possible.
bool resetPeak();
// The first three fields of /proc/loadavg, "?" where it cannot be read.
QString loadAverage();

// User + system CPU seconds of this process.
double processCpu();
// utime + stime in seconds of a /proc stat file (/proc/<pid>/stat); 0 where it cannot be read.
double statCpu(const QString& path);

// A 25 fps H.264 test stream of that size (main profile, a keyframe every 2 s, 20 s) under dir, made
// once with ffmpeg; its path, or "" with the reason on stderr.
QString makeClip(const QString& dir, QSize size);

}  // namespace lt::bench
