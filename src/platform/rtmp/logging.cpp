/*
 * Defines the lt.net.rtmp logging category with a warning threshold, which keeps debug output off
 * by default.
 */
#include "platform/rtmp/logging.h"

namespace lt::rtmp {
Q_LOGGING_CATEGORY(lcRtmp, "lt.net.rtmp", QtWarningMsg)
}
