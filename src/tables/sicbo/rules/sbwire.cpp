/*
 * Writes the two bet requests and reads their answers into an SbBets, the confirmed stakes of the
 * whole board. sbbet::request takes the pending stakes from a BetSlip; both parse functions go
 * through readBets, which fills a local SbBets and returns it complete or not at all. The caller
 * passes the parsed reply to react for the screen's next step, and applyBets then writes the money
 * to the session and the stakes to the board.
 */
#include "tables/sicbo/rules/sbwire.h"

#include "games/spots.h"
#include "platform/text/numbertext.h"
#include "shell/state/session.h"
#include "tables/round/betgrouplist.h"
#include "tables/sicbo/rules/board.h"

#include <algorithm>

namespace lt::sicbo {

namespace {

FormFields head(const BetIds& ids) {
    return {
        {QStringLiteral("Usid"), ids.usid},
        {QStringLiteral("GameType"), ids.gameType},
        {QStringLiteral("Tbid"), QString::number(ids.tbid)},
        {QStringLiteral("Bl"), QString::number(ids.blid)},
        {QStringLiteral("Xh"), numberText(ids.xh)},
    };
}

// A pending value below zero is sent as 0. Both sides of max are taken as qint64, so the result is
// not narrowed.
qint64 sendable(const BetSlip& slip, const QString& spot) { return std::max<qint64>(0, slip.pending(spot)); }

}  // namespace

BetIds betIds(const SessionState& session, int tbid, int blid) {
    BetIds ids;
    ids.usid = session.usid;
    ids.gameType = session.GAMETYPE;
    ids.tbid = tbid;
    ids.blid = blid;
    ids.xh = session.limit(QStringLiteral("sbLimit_up"));
    ids.hl = session.HueiLi;
    return ids;
}

int SbBets::confirmedOf(const QString& spot) const {
    // indexOf gives -1 for an unknown name. value(i) also gives 0 past the end, so an SbBets whose
    // amounts were never filled answers 0 for every spot.
    const qsizetype i = spots::sicboNames().indexOf(spot);
    return i < 0 ? 0 : amounts.value(i);
}

Parsed<SbBets> readBets(const QStringList& f) {
    const QList<spots::SicboGroup>& groups = spots::sicboGroups();
    // The highest field any group reads sets the size needed. With the last list at field 12,
    // thirteen fields are wanted, and this one check covers every f.at() below.
    const int last = std::ranges::max(groups, {}, &spots::SicboGroup::answerField).answerField;
    if (f.size() <= last)
        return ParseError{QString("an ok answer of %1 fields, %2 wanted").arg(f.size()).arg(last + 1)};

    SbBets b;
    const std::optional<double> balance = answer::money(f.at(1));
    const std::optional<double> total = answer::money(f.at(2));
    if (!balance || !total) return ParseError{QStringLiteral("balance or total is not a finite number")};
    b.balance = *balance;
    b.roundTotal = *total;

    const QStringList& names = spots::sicboNames();
    // Runs parallel to names: a spot's position there is its index here, which confirmedOf relies
    // on.
    QList<int> amounts(names.size(), 0);
    // In answer order: the singles big, small, odd, even, dices_all, then the lists.
    QList<const spots::SicboGroup*> byField;
    for (const spots::SicboGroup& g : groups) byField.append(&g);
    // The groups' own order is that of the request, where Even comes before Odd. Sorting by answer
    // field gives the rows the order of the answer. The pointers stay valid because groups refers
    // to the list itself, not to a copy.
    std::ranges::sort(byField, {}, [](const spots::SicboGroup* g) { return g->answerField; });

    QList<SbRow> singleRows, listRows;
    for (const spots::SicboGroup* g : byField) {
        const QString& field = f.at(g->answerField);
        if (!g->isList) {
            const std::optional<double> v = answer::money(field);
            if (!v)
                return ParseError{g->variable + QStringLiteral(" is not a finite number: ") + field.left(40)};
            const int amount = stakeOf(*v);
            amounts[names.indexOf(g->spots.first())] = amount;
            // A row appears only for a stake above 0, whereas the amount above is stored either
            // way, so a zero clears the spot.
            if (amount > 0) singleRows.append({spots::sicboTitle(g->spots.first()), QString::number(amount)});
            continue;
        }
        const auto items = betgrouplist::read(field, betgrouplist::Reading::DropLastPiece);
        if (!items) return ParseError{g->variable + QStringLiteral(" is no list: ") + field.left(40)};
        // The group is cleared, then set from its items in order.
        for (const QString& s : g->spots) amounts[names.indexOf(s)] = 0;
        // If a key comes twice, the later item sets the amount, but each item adds its own row.
        for (const betgrouplist::Item& item : *items) {
            const std::optional<QString> spot = spots::sicboSpotOfKey(*g, item.key);
            if (!spot)
                return ParseError{g->variable + QStringLiteral(" names no spot: ") + item.key.left(40)};
            amounts[names.indexOf(*spot)] = stakeOf(item.amount);
            // List rows print the amount as received, while the board's amount goes through
            // stakeOf.
            listRows.append({spots::sicboTitle(*spot), numberText(item.amount)});
        }
    }
    b.amounts = amounts;
    b.rows = singleRows + listRows;
    return b;
}

QStringList applyBets(const SbBets& bets, SessionState& session, Board& board) {
    session.money_left = bets.balance;
    session.money_output = bets.roundTotal;
    return board.apply(bets);
}

namespace sbbet {

FormFields request(const BetIds& ids, const BetSlip& slip) {
    FormFields f = head(ids);
    for (const spots::SicboGroup& g : spots::sicboGroups()) {
        if (!g.isList) {
            f.append({g.variable, QString::number(sendable(slip, g.spots.first()))});
            continue;
        }
        QList<betgrouplist::Item> items;
        // Spots without a positive pending stake are left out: pending values of 50, 0 and -10
        // give a list of one item, 50. The group's variable is appended even when no item is left.
        for (const QString& s : g.spots)
            if (const qint64 p = sendable(slip, s); p > 0) items.append({spots::sicboWireKey(s), double(p)});
        f.append({g.variable, betgrouplist::write(items)});
    }
    f.append({QStringLiteral("Hl"), numberText(ids.hl)});
    return f;
}

Parsed<Reply> parse(const QString& results) {
    // An "ok" answer that readBets cannot read leaves here as a ParseError and does not fall
    // through to Refused, so react can tell the two apart.
    if (const auto fields = answer::accepted(results, kCaret)) {
        Parsed<SbBets> bets = readBets(*fields);
        if (!bets) return ParseError{bets.error()};
        return Reply{Form::Accepted, *bets};
    }
    if (results == QLatin1String("max")) return Reply{Form::Max, {}};
    if (results == QLatin1String("no1") || results == QLatin1String("no2")) return Reply{Form::NoRight, {}};
    return Reply{Form::Refused, {}};
}

Reaction react(const Parsed<Reply>& reply) {
    // Must come first, because reply-> needs a value. This is the only reaction with
    // enableIfBetting false, so the board stays off after an unreadable answer.
    if (!reply) return {false, true, NoticeClip::Killyou, QStringLiteral("kill2_"), false};
    switch (reply->form) {
    case Form::Accepted: return {true, false, NoticeClip::XzOkBig, QStringLiteral("xzok_"), true};
    case Form::Max: return {false, true, NoticeClip::Killyou, QStringLiteral("max_"), true};
    case Form::NoRight: return {false, true, NoticeClip::Killyou, QStringLiteral("userLimit_"), true};
    // Leaves the switch for the final return, so every form has its own case and no default is
    // needed.
    case Form::Refused: break;
    }
    return {false, true, NoticeClip::StopInfo, QStringLiteral("xz_no_"), true};
}

}  // namespace sbbet

namespace sbbetmoney {

FormFields request(const BetIds& ids) { return head(ids); }

Parsed<std::optional<SbBets>> parse(const QString& results) {
    const auto fields = answer::accepted(results, kCaret);
    // An empty optional is a success without bets. Callers test two layers: first the Parsed for
    // an error, then the optional for a value.
    if (!fields) return std::optional<SbBets>();
    Parsed<SbBets> bets = readBets(*fields);
    if (!bets) return ParseError{bets.error()};
    return std::optional<SbBets>(*bets);
}

}  // namespace sbbetmoney
}  // namespace lt::sicbo
