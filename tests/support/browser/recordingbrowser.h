#pragma once
// Test seam: while alive, pages are recorded instead of opened.
#include "platform/browser/browser.h"

#include <QList>
#include <QUrl>

namespace lt {

class RecordingBrowser {
public:
    RecordingBrowser();
    ~RecordingBrowser();
    RecordingBrowser(const RecordingBrowser&) = delete;
    RecordingBrowser& operator=(const RecordingBrowser&) = delete;

    const QList<QUrl>& opened() const { return opened_; }
    void clear() { opened_.clear(); }
    // While on, no browser takes a page: nothing is recorded and the open fails.
    void setNoBrowser(bool on) { noBrowser_ = on; }

private:
    QList<QUrl> opened_;
    bool noBrowser_ = false;
};

}  // namespace lt
