/*
 * Writes the two roulette bet requests, reads the answer layout they share and carries it into the
 * session and the slip. spots::lpBetGroups() drives both directions: its order is the order of the
 * stake fields sent, and its answerField tells where an amount stands in the reply. Parsing
 * finishes before anything is changed, so an answer that fails halfway leaves balance and slip as
 * they were; applyBetAnswer() works only on one that was read whole.
 */
#include "tables/roulette/rules/lpwire.h"

#include "games/spots.h"
#include "platform/text/numbertext.h"
#include "shell/state/session.h"
#include "tables/round/betgrouplist.h"

#include <QDebug>

namespace lt {

LpRequestIds lpRequestIds(const SessionState& session, int tbid, int blid) {
    // Filled by position, so the order must follow the fields of LpRequestIds.
    return {session.usid, session.GAMETYPE, tbid, blid, session.limit("lpLimit_up"), session.HueiLi};
}

namespace {

FormFields head(const LpRequestIds& ids) {
    return {{QStringLiteral("Usid"), ids.usid},
            {QStringLiteral("GameType"), ids.gameType},
            {QStringLiteral("Tbid"), QString::number(ids.tbid)},
            {QStringLiteral("Blid"), QString::number(ids.blid)},
            {QStringLiteral("Xh"), numberText(ids.xh)}};
}

int pendingOf(const BetSlip& slip, const QString& field) { return slip.pendingStakes({field}).first(); }

}  // namespace

LpApplied applyBetAnswer(const LpBetAnswer& a, SessionState& session, BetSlip& slip, BetSlip::Answer kind) {
    // insert() replaces an earlier entry, so a spot named twice ends with its last amount.
    QHash<QString, int> named;
    for (const auto& [field, amount] : a.listed) named.insert(field, amount);
    for (const auto& [field, amount] : a.singles) named.insert(field, amount);
    LpApplied out;
    out.redraw = slip.setConfirmedWhereNamed(
        [&](const QString& field) -> std::optional<int> {
            const auto it = named.constFind(field);
            // No value and 0 differ here: a spot absent from the answer is left alone, while one
            // named with 0 has its confirmed amount set to 0.
            if (it == named.cend()) return std::nullopt;
            return it.value();
        },
        kind);
    session.money_left = a.balance;
    session.money_output = a.total;
    out.rows = a.rows;
    out.xz_current = a.total;
    return out;
}

namespace lpwire {

Parsed<LpBetAnswer> parseAccepted(const QString& results) {
    if (results.size() > kMaxResults) return ParseError{QStringLiteral("answer too long")};
    const auto f = answer::accepted(results, kCaret);
    if (!f) return ParseError{QStringLiteral("not accepted")};
    // "ok", balance, total and six lists make nine fields. The single amounts after them may be
    // missing, and value() then yields an empty string.
    if (f->size() < 9) return ParseError{QStringLiteral("accepted answer without its six lists")};
    LpBetAnswer a;
    const std::optional<double> balance = answer::money(f->at(1));
    const std::optional<double> total = answer::money(f->at(2));
    if (!balance || !total) return ParseError{QStringLiteral("balance or total is not a number")};
    a.balance = *balance;
    a.total = *total;

    const QList<spots::LpBetGroup>& groups = spots::lpBetGroups();
    for (const spots::LpBetGroup& g : groups) {
        const QString field = f->value(g.answerField);
        if (g.list) {
            const auto items = betgrouplist::read(field, betgrouplist::Reading::SkipPiecesWithoutHash);
            if (!items) return ParseError{"unreadable list " + g.variable + ": " + field.left(80)};
            for (const betgrouplist::Item& item : *items) {
                // Lists carry bare digits: "0912" becomes "zm_0912" here, and request() cuts the
                // prefix off again with mid(3).
                const QString spot = "zm_" + item.key;
                if (!spots::isLpField(spot)) return ParseError{"a list names no spot: " + item.key.left(40)};
                a.listed.append({spot, stakeOf(item.amount)});
                // The int stake decides whether there is a row, but the row keeps the money as
                // received.
                if (stakeOf(item.amount) > 0) a.rows.append({spots::lpTitle(spot), item.amount});
            }
        } else {
            const std::optional<double> amount = answer::money(field);
            if (!amount) return ParseError{"amount of " + g.variable + " is not a number"};
            // Kept at 0 too, so that applyBetAnswer() finds the spot named and brings an amount
            // confirmed earlier back to 0.
            a.singles.append({g.spots.first(), stakeOf(*amount)});
        }
    }
    // The first four, then the outside spots in board order.
    QHash<QString, int> single;
    for (const auto& [spot, amount] : a.singles) single.insert(spot, amount);
    QStringList order{QStringLiteral("zm_00010203")};
    order += spots::rouletteOutsideNames();
    for (const QString& spot : order)
        if (single.value(spot) > 0) a.rows.append({spots::lpTitle(spot), double(single.value(spot))});
    return a;
}

}  // namespace lpwire

namespace lpbet {

FormFields request(const LpRequestIds& ids, const BetSlip& slip) {
    FormFields f = head(ids);
    for (const spots::LpBetGroup& g : spots::lpBetGroups()) {
        if (!g.list) {
            f.append({g.variable, QString::number(pendingOf(slip, g.spots.first()))});
            continue;
        }
        QList<betgrouplist::Item> items;
        for (const QString& spot : g.spots) {
            // Lists leave out spots without a pending stake, while the single amounts above are
            // sent even at 0.
            const int p = pendingOf(slip, spot);
            if (p > 0) items.append({spot.mid(3), double(p)});
        }
        f.append({g.variable, betgrouplist::write(items)});
    }
    // Added here and not in head(), because the lpbetmoney request uses head() and goes without
    // it.
    f.append({QStringLiteral("Hl"), numberText(ids.hl)});
    return f;
}

Parsed<Reply> parse(const QString& results) {
    if (results.size() > lpwire::kMaxResults) return ParseError{QStringLiteral("answer too long")};
    if (results == QLatin1String("max")) return Reply{Form::Max, {}};
    if (results == QLatin1String("no1")) return Reply{Form::No1, {}};
    if (results == QLatin1String("no2")) return Reply{Form::No2, {}};
    // A text that does not begin with "ok" is a reply of its own, Other; one that does but cannot
    // be read is an error. LpBets reopens the controls after the first if Betting still runs, and
    // leaves them closed after the second.
    if (answer::firstField(results, kCaret) != QLatin1String("ok")) return Reply{Form::Other, {}};
    Parsed<LpBetAnswer> a = lpwire::parseAccepted(results);
    if (!a) return ParseError{a.error()};
    return Reply{Form::Accepted, *a};
}

}  // namespace lpbet

namespace lpbetmoney {

FormFields request(const LpRequestIds& ids) { return head(ids); }

Parsed<LpBetAnswer> parse(const QString& results) { return lpwire::parseAccepted(results); }

}  // namespace lpbetmoney
}  // namespace lt
