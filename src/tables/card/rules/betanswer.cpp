/*
 * Turns the server's answer to a bet into a BetReply that says which notice to play and what to do
 * next. betForm sorts the text into one form, and readBetAnswer fills the reply for it, parsing
 * amounts only for the accepted form. Nothing is applied here; the caller acts on the returned
 * value. betFailure builds the reply for bets that ended without a readable answer.
 */
#include "tables/card/rules/betanswer.h"

namespace lt {

BetForm betForm(const QString& results) {
    const QString first = answer::firstField(results, kHash);
    if (first == u"ok") return BetForm::Accepted;
    if (first == u"no") return BetForm::No;
    if (first == u"max") return BetForm::MaxField;
    if (results == u"max") return BetForm::Max;
    if (results == u"no1") return BetForm::No1;
    if (results == u"no2") return BetForm::No2;
    return BetForm::Other;
}

BetReply betFailure(const QString& why) {
    BetReply r;
    r.failed = true;
    r.clip = NoticeClip::Killyou;
    r.kind = QStringLiteral("kill2_");
    r.error = why;
    return r;
}

BetReply readBetAnswer(Game game, const QString& results) {
    const BetForm form = betForm(results);
    BetReply r;
    switch (form) {
    case BetForm::Accepted: {
        const Parsed<ConfirmedBets> bets = cardbet::parseAccepted(game, results);
        if (!bets.ok()) {
            r = betFailure(bets.error());
            // betFailure leaves the form at Other, so the accepted form is put back; together with
            // askConfirmed it tells this case from a plain failure.
            r.form = form;
            r.askConfirmed = true;
            return r;
        }
        r.bets = *bets;
        r.clip = NoticeClip::XzOkBig;
        r.kind = QStringLiteral("xzok_");
        break;
    }
    case BetForm::No:
        r.hideXzOk = true;
        r.clip = NoticeClip::StopInfo;
        r.kind = QStringLiteral("xz_no_");
        break;
    case BetForm::MaxField:
    case BetForm::No1:
    case BetForm::No2:
        r.hideXzOk = true;
        r.clip = NoticeClip::Killyou;
        r.kind = QStringLiteral("userLimit_");
        break;
    case BetForm::Max:
        r.hideXzOk = true;
        r.clip = NoticeClip::Killyou;
        r.kind = QStringLiteral("max_");
        break;
    case BetForm::Other:
        r.clip = NoticeClip::Killyou;
        r.kind = QStringLiteral("kill2_");
        break;
    }
    r.form = form;
    return r;
}

}  // namespace lt
