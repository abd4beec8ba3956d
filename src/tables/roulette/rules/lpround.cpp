/*
 * Builds the form fields of four roulette requests and reads their text answers into typed values.
 * The requests share the same three head fields, and the winnings request adds the round id. The
 * parsers check the leading "ok" and the number of fields before reading by position, so a short
 * answer ends as an error and not as an access past the end. The state parser reports through the
 * kind and error of its reading; the others return a value or a ParseError.
 */
#include "tables/roulette/rules/lpround.h"

namespace lt {

FormFields lpHead(const LpHead& h) {
    return {{QStringLiteral("Usid"), h.usid},
            {QStringLiteral("GameType"), h.gameType},
            {QStringLiteral("Tbid"), QString::number(h.tbid)}};
}

namespace {

// "0" ... "36" written plainly, without a leading zero.
bool isWinningNumber(const QString& code) {
    bool ok = false;
    const int n = code.toInt(&ok);
    // toInt() alone would take "07" or "+7" as 7; comparing with the number written back turns
    // both down.
    return ok && n >= 0 && n <= 36 && code == QString::number(n);
}

}  // namespace

namespace lpstate {

FormFields request(const LpHead& head) { return lpHead(head); }

RoundStateReading parse(const QString& results) {
    RoundStateReading r;
    // Tested before the general check, which would report this plain refusal as an answer not
    // accepted.
    if (results == u"no") {
        r.kind = RoundStateReading::Kind::Refused;
        return r;
    }
    if (results.size() > kMaxResults) {
        r.error = QStringLiteral("state answer too long");
        return r;
    }
    const auto f = answer::accepted(results, kHash);
    if (!f) {
        r.error = QStringLiteral("state answer not accepted");
        return r;
    }
    if (f->size() < 2) {
        r.kind = RoundStateReading::Kind::Broken;
        r.error = QStringLiteral("state answer without its state");
        return r;
    }
    LpState s;
    // Fields 4 to 11 are pools 1 to 8, hence i - 3 in the message. value() gives an empty string
    // past the end, so a short answer reaches money() and does not fail on the index.
    for (int i = 4; i <= 11; ++i) {
        const std::optional<double> v = answer::money(f->value(i));
        if (!v) {
            r.kind = RoundStateReading::Kind::Broken;
            r.error = QStringLiteral("pool %1 is not a number").arg(i - 3);
            return r;
        }
        s.pools.append(*v);
        s.poolSum += *v;
    }
    s.resultCode = f->value(3);
    s.videoTime = f->value(12);
    r.kind = RoundStateReading::Kind::Accepted;
    r.stateId = answer::whole(f->at(1));
    r.secondsText = f->value(2);
    r.seconds = answer::whole(r.secondsText);
    r.hasResult = isWinningNumber(s.resultCode);
    // Only explains the missing result: the reading stays Accepted, so with code "37" the state
    // and seconds still count while hasResult is false.
    if (!r.hasResult && s.resultCode != u"100")
        r.error = QStringLiteral("result code %1 is no number of the wheel: no result yet").arg(s.resultCode);
    r.value = s;
    return r;
}

}  // namespace lpstate

namespace lpgamenum {

FormFields request(const LpHead& head) { return lpHead(head); }

Parsed<RoundIds> parse(const QString& results) {
    const auto f = answer::accepted(results, kHash);
    if (!f) return ParseError{QStringLiteral("round-id answer not accepted")};
    if (f->size() < 2) return ParseError{QStringLiteral("round-id answer without the round id")};
    RoundIds ids;
    ids.roundText = f->at(1);
    ids.blid = answer::whole(ids.roundText);
    return ids;
}

}  // namespace lpgamenum

namespace lpwonmoney {

FormFields request(const LpHead& head, int blid) {
    FormFields f = lpHead(head);
    f.append({QStringLiteral("Blid"), QString::number(blid)});
    return f;
}

Parsed<WonMoney> parse(const QString& results) {
    const auto f = answer::accepted(results, kHash);
    if (!f) return ParseError{QStringLiteral("winnings answer not accepted")};
    if (f->size() < 3) return ParseError{QStringLiteral("winnings answer without balance and amount")};
    const std::optional<double> balance = answer::money(f->at(1));
    const std::optional<double> won = answer::money(f->at(2));
    if (!balance || !won) return ParseError{QStringLiteral("winnings answer: money is not a number")};
    return WonMoney{*balance, *won, f->at(2)};
}

}  // namespace lpwonmoney

namespace lpluzi {

FormFields request(const LpHead& head) { return lpHead(head); }

Parsed<QStringList> parse(const QString& results) {
    if (results.size() > kMaxResults) return ParseError{QStringLiteral("history answer too long")};
    const QStringList items = results.split(kCaret);
    if (items.value(0) != u"ok") return ParseError{QStringLiteral("history answer not accepted")};
    if (items.size() < 2) return ParseError{QStringLiteral("history answer without its numbers")};
    // "ok^7#0#" gives "7", "0" and "", and removing the last leaves two numbers. With nothing
    // after the "^" the split still yields one empty piece, so removeLast() has something to take
    // and the list comes out empty.
    QStringList numbers = items.at(1).split(kHash);
    numbers.removeLast();  // empty, after the closing "#"
    return numbers;
}

QString slotLabel(const QString& number) {
    return isWinningNumber(number) ? QStringLiteral("r_") + number : QString();
}

}  // namespace lpluzi
}  // namespace lt
