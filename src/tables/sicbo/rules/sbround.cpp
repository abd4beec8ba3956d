/*
 * Builds the requests for the round state, the round id and the winnings, and reads their answers.
 * The three requests share one head, and each reader checks the length, then the "ok" form and the
 * field count before it takes any field by index. Failures come back as values: an error text in
 * the state reading, a ParseError from the other two. The last two functions choose texts and
 * codes by language.
 */
#include "tables/sicbo/rules/sbround.h"

#include "platform/text/numbertext.h"
#include "tables/sicbo/rules/dice.h"

#include <QDebug>

namespace lt::sicbo {

namespace {

// The highest index read below is 11, so twelve fields make every at() call valid.
constexpr int kStateFields = 12;
// Tested before an answer is split, so an overlong one costs no field list.
constexpr qsizetype kMaxAnswer = 4096;

FormFields head(const RoundAsk& a) {
    return {{QStringLiteral("Usid"), a.usid},
            {QStringLiteral("GameType"), a.gameType},
            {QStringLiteral("Tbid"), QString::number(a.tbid)}};
}

}  // namespace

namespace sbstate {

FormFields request(const RoundAsk& ask) { return head(ask); }

RoundStateReading read(const QString& results) {
    RoundStateReading r;
    // The bare word is a refusal, which is a kind of its own. The two error returns after it leave
    // the kind at its default, and only an "ok" answer with too few fields is Broken.
    if (results == QLatin1String("no")) {
        r.kind = RoundStateReading::Kind::Refused;
        return r;
    }
    if (results.size() > kMaxAnswer) {
        r.error = QStringLiteral("a state answer of %1 characters").arg(results.size());
        return r;
    }
    const auto fields = answer::accepted(results, kHash);
    if (!fields) {
        r.error = QStringLiteral("not a state answer: \"%1\"").arg(results.left(40));
        return r;
    }
    if (fields->size() < kStateFields) {
        r.kind = RoundStateReading::Kind::Broken;
        r.error = QStringLiteral("a state answer of %1 fields").arg(fields->size());
        return r;
    }
    r.kind = RoundStateReading::Kind::Accepted;
    r.stateId = answer::whole(fields->at(1));
    // The seconds are kept twice, as received and as a number.
    r.secondsText = fields->at(2);
    r.seconds = answer::whole(fields->at(2));
    SbState s;
    s.win_haoma = fields->at(3);
    for (int i = 4; i <= 10; ++i) {
        s.pools << fields->at(i);
        const double v = answer::number(fields->at(i));
        // The text of each pool is kept above whatever it holds, but only a finite value joins the
        // sum, since a single NaN or infinity would spoil the whole total.
        if (qIsFinite(v)) s.poolSum += v;
    }
    s.videoTime = fields->at(11);
    // An unreadable result does not reject the answer: the state id, the seconds and the pools
    // still reach the caller, with hasResult false.
    r.hasResult = readThrow(s.win_haoma).has_value();
    if (!r.hasResult && s.win_haoma != QLatin1String("0"))
        qDebug().noquote() << "sic bo state: a result that is not three dice:" << s.win_haoma.left(40);
    r.value = s;
    return r;
}

}  // namespace sbstate

namespace sbgamenum {

FormFields request(const RoundAsk& ask) { return head(ask); }

Parsed<RoundIds> read(const QString& results) {
    if (results.size() > kMaxAnswer) return ParseError{QStringLiteral("a round-id answer too long")};
    const auto fields = answer::accepted(results, kHash);
    if (!fields || fields->size() < 2)
        return ParseError{QStringLiteral("not a round-id answer: \"%1\"").arg(results.left(40))};
    RoundIds ids;
    ids.blid = answer::whole(fields->at(1));
    ids.roundText = fields->at(1);
    return ids;
}

}  // namespace sbgamenum

namespace sbwonmoney {

FormFields request(const RoundAsk& ask) {
    FormFields f = head(ask);
    // Only this request uses blid and xh of the RoundAsk, so the caller must have set both before
    // asking for winnings.
    f.append({QStringLiteral("Blid"), QString::number(ask.blid)});
    f.append({QStringLiteral("Xh"), numberText(ask.xh)});
    return f;
}

Parsed<WonMoney> parse(const QString& results) {
    if (results.size() > kMaxAnswer) return ParseError{QStringLiteral("a winnings answer too long")};
    const auto fields = answer::accepted(results, kHash);
    if (!fields || fields->size() < 3)
        return ParseError{QStringLiteral("not a winnings answer: \"%1\"").arg(results.left(40))};
    const auto balance = answer::money(fields->at(1));
    const auto won = answer::money(fields->at(2));
    // Both amounts must read before a WonMoney is built, so the caller never gets a balance
    // without its winnings.
    if (!balance || !won) return ParseError{QStringLiteral("winnings that are not numbers")};
    return WonMoney{*balance, *won};
}

}  // namespace sbwonmoney

std::optional<QString> yinCurrentText(const QString& lng, bool won) {
    if (lng == QLatin1String("cn")) return won ? QStringLiteral("您赢了") : QStringLiteral("您输了");
    if (lng == QLatin1String("tw")) return won ? QStringLiteral("您赢了") : QStringLiteral("您輸了");
    if (lng == QLatin1String("en"))
        return won ? QStringLiteral("You have won") : QStringLiteral("You have lost");
    if (lng == QLatin1String("vn"))
        return won ? QStringLiteral("Bạn đã chiến thắng") : QStringLiteral("Bạn đã mất");
    // Reached by "kn" and by any code not listed above.
    return std::nullopt;
}

QString sndLng(const QString& lng) {
    if (lng == QLatin1String("tw")) return QStringLiteral("cn");
    if (lng == QLatin1String("kn")) return QStringLiteral("en");
    return lng;
}

}  // namespace lt::sicbo
