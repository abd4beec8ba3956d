#include "utils/notices/failurelatch.h"

#include "utils/notices/notices.h"

namespace lt {

void FailureLatch::failed(const QString& label) {
    if (!killyouflag) return;
    notice_.playFrom(label);
    killyouflag = false;
}

void FailureLatch::answered() {
    if (killyouflag && hideOn_ == HideOn::AfterFailure) return;
    notice_.stopAt(QStringLiteral("hide"));
    killyouflag = true;
}

}  // namespace lt
