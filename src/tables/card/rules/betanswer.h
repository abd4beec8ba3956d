#pragma once
// The forms of the bet answer and what each plays. The forms are tested in this order: first field
// "ok" (accepted), first field "no", first field "max", exactly "max", exactly "no1" or "no2", anything
// else. Every form then drops the pending chips (re_tip) and, while betting is open, enables the
// controls again.
#include "tables/card/rules/cardwire.h"
#include "tables/card/rules/checks.h"

#include <QString>

namespace lt {

enum class BetForm { Accepted, No, MaxField, Max, No1, No2, Other };

BetForm betForm(const QString& results);

struct BetReply {
    BetForm form = BetForm::Other;
    bool failed = false;    // the failure path: Killyou "kill2_" (dragon tiger also re_tip)
    bool hideXzOk = false;  // Xz_ok_big stops at "hide" first
    NoticeClip clip = NoticeClip::None;
    QString kind;        // "xzok_" on Xz_ok_big for the accepted form, else the refusal's kind
    ConfirmedBets bets;  // accepted: the balance, round total and confirmed amounts
    QString error;       // why the failure path was taken
    // An "ok" answer that could not be read: what the server took is unknown, so the confirmed bets
    // are asked again.
    bool askConfirmed = false;

    QString label(const QString& lng) const { return kind + lng; }
};

// The whole answer read before anything is applied. An accepted form that cannot be read (no balance
// or round total, or money that is not finite) takes the failure path and asks for the confirmed bets.
BetReply readBetAnswer(Game game, const QString& results);
// A bet that ended with an HTTP status of 400 or more, no answer, or an error while handling it.
BetReply betFailure(const QString& why);

}  // namespace lt
