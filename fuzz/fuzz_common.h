#pragma once
// Shared by the fuzz targets: silence the debug traces, which would only slow the runs.
#include <QtGlobal>

inline void quietTraces() {
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
}
