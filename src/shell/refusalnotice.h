#pragma once
// The login refusal notice: one segment per language ("xzok_" + code) that plays to its end and then
// stops at "hide"; likewise "noserver_" + code when the login request got no answer.
#include "platform/stage/clip.h"

namespace lt {

class RefusalNotice : public Clip {
    Q_OBJECT
public:
    RefusalNotice();
    static constexpr int kSegmentFrames = 36;  // three seconds at 12 frames a second
};

}  // namespace lt
