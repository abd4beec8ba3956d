/*
 * Routes Browser's page opens into opened_ through a backend capturing this, which the destructor
 * replaces with an empty one.
 */
#include "support/browser/recordingbrowser.h"

namespace lt {

RecordingBrowser::RecordingBrowser() {
    Browser::setBackend([this](const QUrl& url) {
        if (noBrowser_) return false;
        opened_.append(url);
        return true;
    });
}

RecordingBrowser::~RecordingBrowser() { Browser::setBackend({}); }

}  // namespace lt
