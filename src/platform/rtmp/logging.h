#pragma once
// Traces of the RTMP client: off unless enabled, e.g. QT_LOGGING_RULES="lt.net*.debug=true".
#include <QLoggingCategory>

namespace lt::rtmp {
Q_DECLARE_LOGGING_CATEGORY(lcRtmp)
}
