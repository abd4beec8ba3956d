#include "support/browser/recordingbrowser.h"

namespace lt {

RecordingBrowser::RecordingBrowser() {
    Browser::setBackend([this](const QUrl& url) {
        opened_.append(url);
        return true;
    });
}

RecordingBrowser::~RecordingBrowser() { Browser::setBackend({}); }

}  // namespace lt
