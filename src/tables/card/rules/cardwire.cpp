/*
 * Builds the form fields for each card-table request and turns the "#"-separated answers into
 * typed values. Every request starts with tableHead, and those tied to a round add addRoundFields
 * next, so the shared fields keep one order. The parsers test acceptance first, then the number of
 * fields, then convert, so a failure at any stage gives an error and no partly filled value. The
 * bet answer and the confirmed-bets answer both go through parseConfirmed. Nothing is kept between
 * calls.
 */
#include "tables/card/rules/cardwire.h"

#include "games/spots.h"
#include "tables/round/wire.h"

#include <QDebug>

namespace lt {

namespace {

QString text(int v) { return QString::number(v); }

// Usid, the baccarat table's Areaid and Serialid where the request carries them, GameType, Tbid: the
// head every card-table request starts with.
FormFields tableHead(const CardRequestIds& ids, bool withTableIds = false) {
    FormFields f;
    f.append({QStringLiteral("Usid"), ids.usid});
    if (withTableIds) {
        f.append({QStringLiteral("Areaid"), text(ids.areaId)});
        f.append({QStringLiteral("Serialid"), text(ids.serialId)});
    }
    f.append({QStringLiteral("GameType"), ids.gameType});
    f.append({QStringLiteral("Tbid"), text(ids.tbid)});
    return f;
}

}  // namespace

// ---- state

namespace cardstate {

const char* endpoint(Game game) { return game == Game::Baccarat ? kEndpointBaccarat : kEndpointDragonTiger; }

FormFields request(Game game, const CardRequestIds& ids) {
    FormFields f = tableHead(ids, game == Game::Baccarat);
    f.append({QStringLiteral("Many"), QStringLiteral("0")});
    return f;
}

bool StateAnswer::settled() const {
    // value(0) gives an empty string while the list is empty, so a default StateAnswer counts as
    // not settled instead of reading out of range.
    const QString c = resultChars.value(0);
    return c == u"1" || c == u"2" || c == u"3";
}

StateReply parse(Game game, const QString& results) {
    StateReply r;
    // Only the exact text "no" is a refusal; "no" with anything after it goes on to the acceptance
    // test below.
    if (results == QLatin1String("no")) {
        r.kind = Reply::Refused;
        return r;
    }
    if (!answer::accepted(results, kHash)) {
        r.kind = Reply::Unreadable;
        r.error = QStringLiteral("not accepted");
        return r;
    }
    // Empty pieces are kept, so a blank result code does not shift the pools: "ok#1#20##..." still
    // has its first pool at index 4.
    const QStringList f = results.split(kHash);
    const bool bjl = game == Game::Baccarat;
    const int poolCount = bjl ? 7 : 3;
    // This is the first index after the pools: 4 + 7 = 11 for baccarat, 4 + 3 = 7 for dragon
    // tiger. It therefore lies outside the required count, and an answer without a video time is
    // still accepted.
    const int videoField = bjl ? 11 : 7;
    // State id, seconds, result code and every pool value must be there.
    const int needed = 4 + poolCount;
    if (f.size() < needed) {
        r.kind = Reply::Broken;
        r.error = QStringLiteral("accepted answer with %1 of %2 fields").arg(f.size()).arg(needed);
        return r;
    }
    StateAnswer& a = r.value;
    a.stateId = answer::whole(f.at(1));
    a.secondsText = f.at(2);
    a.seconds = answer::whole(f.at(2));
    a.resultCode = f.at(3);
    const int chars = bjl ? 4 : 5;
    // Padding gives the list a fixed length whatever the code's length: at baccarat a code of "1"
    // becomes "1", "", "", "".
    for (int i = 0; i < chars; ++i)
        a.resultChars.append(i < a.resultCode.size() ? QString(a.resultCode.at(i)) : QString());
    a.pools = f.mid(4, poolCount);
    // as_const keeps the range loop from detaching the list. The texts in pools stay as received;
    // only the total is numeric.
    for (const QString& p : std::as_const(a.pools)) a.poolTotal += answer::number(p);
    a.videoTime = f.value(videoField);
    r.kind = Reply::Accepted;
    return r;
}

}  // namespace cardstate

// ---- shoe and round ids

namespace gamenum {

const char* endpoint(Game game) { return game == Game::Baccarat ? kEndpointBaccarat : kEndpointDragonTiger; }

FormFields request(const CardRequestIds& ids) {
    FormFields f = tableHead(ids);
    return f;
}

QString GameNum::gameNumber(Game game, int tbid) const {
    // Uses the received texts, not xhid and blid, so leading zeros survive: baccarat table 3 with
    // shoe "07" and round "12" reads "T03 - 07 - 12".
    return (game == Game::Baccarat ? QStringLiteral("T0") : QStringLiteral("L0")) + text(tbid) +
           QStringLiteral(" - ") + shoeText + QStringLiteral(" - ") + roundText;
}

Parsed<GameNum> parse(const QString& results) {
    const auto f = answer::accepted(results, kHash);
    if (!f) return ParseError{QStringLiteral("not accepted")};
    if (f->size() < 3) return ParseError{QStringLiteral("accepted answer without shoe and round ids")};
    GameNum g;
    g.shoeText = f->at(1);
    g.roundText = f->at(2);
    g.xhid = answer::whole(g.shoeText);
    g.blid = answer::whole(g.roundText);
    return g;
}

}  // namespace gamenum

// ---- confirmed bets and the accepted bet answer

int ConfirmedBets::spotAmount(const QString& areaName) const {
    const qsizetype i = spots.indexOf(areaName);
    // value(i) also gives 0 when amounts is shorter than spots, as in a partly filled object.
    return i < 0 ? 0 : amounts.value(i);
}

int ConfirmedBets::amountSum() const {
    // Added in 64 bits so that no step overflows a signed int; the result is exact as long as the
    // total fits an int.
    qint64 sum = 0;
    for (int a : amounts) sum += a;
    return int(sum);
}

namespace {

Parsed<ConfirmedBets> parseConfirmed(Game game, const QString& results) {
    const auto f = answer::accepted(results, kHash);
    if (!f) return ParseError{QStringLiteral("not accepted")};
    if (f->size() < 3) return ParseError{QStringLiteral("accepted answer without balance and total")};
    ConfirmedBets b;
    const std::optional<double> balance = answer::money(f->at(1));
    if (!balance) return ParseError{QStringLiteral("balance is not a finite number: ") + f->at(1).left(24)};
    const std::optional<double> total = answer::money(f->at(2));
    if (!total) return ParseError{QStringLiteral("round total is not a finite number: ") + f->at(2).left(24)};
    b.balance = *balance;
    b.roundTotal = *total;
    // Answers are read in cardAnswerOrder, while bets are sent in cardBetOrder. Match amounts to
    // stakes by spot name, through spotAmount, not by index.
    b.spots = spots::cardAnswerOrder(game);
    for (qsizetype i = 0; i < b.spots.size(); ++i) {
        // Amounts start at field 3, so the spot at index 2 reads field 5. value() gives an empty
        // string past the end instead of asserting.
        const std::optional<qint32> amount = answer::moneyAmount(f->value(3 + i));
        // One unreadable amount rejects the whole answer, so a caller never gets a list that stops
        // partway. The quoted text is cut to 24 characters to keep the message short.
        if (!amount)
            return ParseError{QStringLiteral("confirmed amount of %1 is not a finite whole number: %2")
                                  .arg(b.spots.at(i), f->value(3 + i).left(24))};
        b.amounts.append(*amount);
    }
    return b;
}

void addRoundFields(FormFields& f, const CardRequestIds& ids) {
    f.append({QStringLiteral("Xhid"), text(ids.xhid)});
    f.append({QStringLiteral("Blid"), text(ids.blid)});
    f.append({QStringLiteral("Xh"), wire::numberText(ids.xh)});
}

}  // namespace

namespace betmoney {

const char* endpoint(Game game) { return game == Game::Baccarat ? kEndpointBaccarat : kEndpointDragonTiger; }

FormFields request(const CardRequestIds& ids) {
    FormFields f = tableHead(ids);
    addRoundFields(f, ids);
    f.append({QStringLiteral("AllTable"), QStringLiteral("0")});
    return f;
}

Parsed<ConfirmedBets> parse(Game game, const QString& results) { return parseConfirmed(game, results); }

}  // namespace betmoney

namespace cardbet {

const char* endpoint(Game game) { return game == Game::Baccarat ? kEndpointBaccarat : kEndpointDragonTiger; }

FormFields requestFrom(Game game, const CardRequestIds& ids, const QList<int>& pending) {
    FormFields f = tableHead(ids, game == Game::Baccarat);
    addRoundFields(f, ids);
    // Stakes are matched to spots by position alone, so pending must be built in this same order,
    // as the request template and confirmBet do.
    const QStringList& spots = spots::cardBetOrder(game);
    for (qsizetype i = 0; i < spots.size(); ++i) {
        // A list shorter than the spots gives 0 for the rest, so every spot field is still sent.
        const int stake = pending.value(i);
        if (stake < 0) qDebug() << endpoint(game) << "negative stake on" << spots.at(i) << "sent as 0";
        f.append({spots.at(i), text(stake < 0 ? 0 : stake)});
    }
    f.append({QStringLiteral("Hl"), wire::numberText(ids.hl)});
    return f;
}

Parsed<ConfirmedBets> parseAccepted(Game game, const QString& results) {
    return parseConfirmed(game, results);
}

}  // namespace cardbet

// ---- winnings

namespace wonmoney {

const char* endpoint(Game game) { return game == Game::Baccarat ? kEndpointBaccarat : kEndpointDragonTiger; }

FormFields request(const CardRequestIds& ids) {
    FormFields f = tableHead(ids);
    addRoundFields(f, ids);
    return f;
}

Parsed<WonMoney> parse(const QString& results) {
    const auto f = answer::accepted(results, kHash);
    if (!f) return ParseError{QStringLiteral("not accepted")};
    if (f->size() < 3) return ParseError{QStringLiteral("accepted answer without balance and winnings")};
    const std::optional<double> balance = answer::money(f->at(1));
    if (!balance) return ParseError{QStringLiteral("balance is not a finite number: ") + f->at(1).left(24)};
    const std::optional<double> won = answer::money(f->at(2));
    if (!won) return ParseError{QStringLiteral("winnings are not a finite number: ") + f->at(2).left(24)};
    // Built only once both numbers have been read, so a bad winnings field also discards a good
    // balance.
    return WonMoney{*balance, *won};
}

}  // namespace wonmoney
}  // namespace lt
