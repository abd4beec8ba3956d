#pragma once
// The latch that keeps a poll-failure notice from playing again while it is up: the screen's
// killyouflag. A failure plays the notice only while the flag is set and clears it; a good answer stops
// the notice at "hide" (when a failure notice is up; in the lobby on every good answer) and sets the
// flag again.
#include <QString>

namespace lt {

class Notice;

class FailureLatch {
public:
    enum class HideOn { AfterFailure, EveryGoodAnswer };

    explicit FailureLatch(Notice& notice, HideOn hideOn = HideOn::AfterFailure)
        : notice_(notice), hideOn_(hideOn) {}

    bool killyouflag = true;

    // A failed request: plays from label (e.g. "killagent_" + lng) unless a failure notice is up.
    void failed(const QString& label);
    // A good answer.
    void answered();

private:
    Notice& notice_;
    HideOn hideOn_;
};

}  // namespace lt
