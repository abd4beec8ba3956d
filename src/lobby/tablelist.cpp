#include "lobby/tablelist.h"

#include "games/catalogue.h"
#include "platform/text/numbers.h"
#include "shell/state/session.h"
#include "utils/roads/roadcode.h"

#include <QDebug>
#include <optional>
#include <stdexcept>

namespace lt {

namespace {

constexpr int kSections = 8;
constexpr int kRouletteSection = 6;
constexpr int kSicboSection = 7;

class AnswerError : public std::runtime_error {
public:
    explicit AnswerError(const QString& what) : std::runtime_error(what.toStdString()) {}
};

// Lists that end with their separator: split and drop the last element, whatever it holds.
QStringList splitDropLast(const QString& text, QChar sep) {
    QStringList parts = text.split(sep);
    parts.removeLast();
    return parts;
}

// Fields read by position, untrimmed. A field the server left out writes nothing (the lobby keeps what it
// had), with a trace; the answer goes on.
class Fields {
public:
    Fields(QStringList fields, QString where) : f_(std::move(fields)), where_(std::move(where)) {}
    std::optional<QString> at(int i) const {
        if (i < f_.size()) return f_.at(i);
        qWarning().noquote() << "table list:" << where_ << "has no field" << i;
        return std::nullopt;
    }

private:
    QStringList f_;
    QString where_;
};

int tableIdOf(const Fields& record) {
    const std::optional<QString> text = record.at(0);
    if (text)
        for (int id : lobbyTables())
            if (*text == QString::number(id)) return id;
    throw AnswerError("unknown table id \"" + text.value_or(QString()) + "\"");
}

// The card tables' slot in the shoe and plate arrays: their lobby plate, from 0.
int cardIndex(int tableId) {
    const TableRow* r = tableRow(tableId);
    return r && r->lobbyTile >= 0 && r->plate > 0 ? r->plate - 1 : -1;
}

bool isClosed(const QString& status) { return toNumber(status) == 2; }

// TableLimit<id>: a finite number, or the answer is refused from here on.
double tableLimit(int id, const QString& text) {
    const std::optional<double> v = toFinite(text);
    if (!v)
        throw AnswerError(QString("table %1 limit is not a finite number: %2").arg(id).arg(text.left(24)));
    return *v;
}

}  // namespace

TableList::TableList(SessionState& session, LobbyView& view)
    : s_(session), view_(view), plates_(kCardPlates, BeadPlate(kPlateColumns, kPlateRows)) {}

bool TableList::isTable(int tableId) { return lobbyTables().contains(tableId); }
bool TableList::isCardTable(int tableId) { return cardIndex(tableId) >= 0; }

QString TableList::shoe(int tableId) const {
    const int i = cardIndex(tableId);
    return i < 0 ? QString() : shoes_[i];
}

const BeadPlate& TableList::plate(int k) const { return plates_.at(k - 1); }

TableList::Result TableList::apply(const QString& results) {
    const QStringList sections = results.split('^');
    if (sections.first().split('#').first() == "ok") {
        try {
            applyGood(sections);
            return {Status::Applied, {}};
        } catch (const std::exception& e) {
            const QString what = QString::fromStdString(e.what());
            qWarning().noquote() << "table list: bad answer, applied up to:" << what;
            return {Status::Failed, what};
        }
    }
    if (results == "no") return {Status::No, {}};
    return {Status::NotOk, {}};
}

void TableList::applyGood(const QStringList& sections) {
    const Fields jb(sections.at(0).split('#'), "player section");
    const std::optional<QString> user = jb.at(1), balance = jb.at(2), server = jb.at(3), line = jb.at(4),
                                 fms = jb.at(5), rate = jb.at(6), right = jb.at(7);
    // Money is finite: a balance or rate that is not refuses the answer before anything is applied.
    const std::optional<double> balanceValue = balance ? toFinite(*balance) : std::optional<double>(0);
    if (!balanceValue) throw AnswerError("balance is not a finite number: " + balance->left(24));
    const std::optional<double> rateValue = rate ? toFinite(*rate) : std::optional<double>(0);
    if (!rateValue) throw AnswerError("exchange rate is not a finite number: " + rate->left(24));

    view_.resetPollState();
    if (user) s_.usid = *user;
    if (balance) s_.CriteMoney = *balanceValue;
    if (server) s_.videoIP = *server;
    if (user) view_.setUserName(*user);
    if (balance) view_.setBalance(*balance);
    if (balance) s_.money_left = *balanceValue;
    if (line && s_.videoHostName.isEmpty()) s_.videoHostName = *line;
    if (fms) s_.FmsUri = *fms;
    if (rate) s_.HueiLi = *rateValue;
    if (right) s_.userInfo = toWhole(*right);

    if (sections.size() < 2) throw AnswerError("no limit-set section");
    const QStringList sets = splitDropLast(sections.at(1), '|');
    for (int i = 0; i < sets.size(); ++i) s_.root_taihong_array.at(i + 1) = splitDropLast(sets.at(i), '#');

    s_.tbFlag.at(8) = false;

    // Video addresses are filled once, from the first answer that finds them empty and names the stream.
    auto fillVideo = [&](int id, const std::optional<QString>& stream, bool withX) {
        if (!s_.DianXin_D.at(id).isEmpty() || !server || !stream) return;
        const QString address = "rtmp://" + *server + "/" + *stream;
        s_.WangTong_D.at(id) = "rtmp://" + *server;
        if (withX) {
            s_.BenDi_D.at(id) = *stream;
            s_.BenDi_X.at(id) = *stream;
            s_.DianXin_D.at(id) = address;
            s_.DianXin_X.at(id) = address;
        } else {
            s_.DianXin_D.at(id) = address;
            s_.BenDi_D.at(id) = *stream;
        }
    };
    auto setOpen = [&](int id, bool open) {
        s_.tbFlag.at(id) = open;
        view_.setTableOpen(id, open);
    };

    // Card tables: plates by position, everything else by the record's table id.
    for (int k = 1; k <= kCardPlates && k + 1 < sections.size(); ++k) {
        const QString& section = sections.at(k + 1);
        const QString where = QString("card-table section %1").arg(k);
        if (!section.contains('|')) throw AnswerError(where + " has no \"|\"");
        const QStringList parts = section.split('|');
        const Fields record(splitDropLast(parts.at(0), '#'), where);
        const QStringList road = splitDropLast(parts.at(1), '#');

        const int id = tableIdOf(record);
        if (auto v = record.at(3)) view_.setRound(id, *v);
        if (auto v = record.at(4)) s_.TableLimit.at(id) = tableLimit(id, *v);
        if (auto v = record.at(1)) {
            if (isClosed(*v)) {
                setOpen(id, false);
            } else {
                s_.tbFlag.at(8) = true;
                setOpen(id, true);
            }
        }
        fillVideo(id, record.at(5), false);
        if (!isCardTable(id)) throw AnswerError(QString("table %1 has no shoe text").arg(id));
        if (auto v = record.at(2); v && shoes_[cardIndex(id)] != *v) {
            shoes_[cardIndex(id)] = *v;
            view_.setShoe(id, *v);
            plates_[k - 1].clear();
            view_.clearPlate(k);
        }
        // A road longer than the plate's 90 cells is drawn cut to the plate and the answer goes on: stopping
        // here would freeze the later tiles and replay the connection notice on every poll.
        view_.drawPlate(k, plates_[k - 1].draw(road));
    }

    for (int index : {kRouletteSection, kSicboSection}) {
        if (index >= sections.size())
            throw AnswerError(QString("%1 sections, %2 needed").arg(sections.size()).arg(kSections));
        const Fields record(sections.at(index).split('#'), QString("section %1").arg(index));
        const int id = tableIdOf(record);
        if (auto v = record.at(3)) view_.setRound(id, *v);
        if (auto v = record.at(1)) setOpen(id, !isClosed(*v));
        if (auto v = record.at(4)) s_.TableLimit.at(id) = tableLimit(id, *v);
        fillVideo(id, record.at(5), true);
    }
}

}  // namespace lt
