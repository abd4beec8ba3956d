#pragma once
// The notice a roulette rule asks the screen to play: the clip and its label.
#include <QString>

namespace lt {

enum class LpClip { None, StopInfo, Killyou, XzOkBig };

struct LpNotice {
    LpClip clip = LpClip::None;
    QString label;  // "no_money_en", "lp_up", "sn", "xzok_en"
    bool operator==(const LpNotice&) const = default;
};

}  // namespace lt
