// gameGG.jsp: the current announcement, in Chinese for "cn" and "tw", in English for the others. The
// announcement changes every minute of simulator time, so each refetch may bring a new one.
//
// The client reads answers in the legacy code page until it sends its first announcement request and
// as UTF-8 from then on. The simulator follows: once a logged-in account asks for announcements, this
// answer and every later one is encoded in UTF-8, until the next login (a client starting again) puts
// back the encoding the simulator had before. The encoding is the simulator's, so this holds for one
// client at a time.
#include "sim/simulator.h"

#include <memory>

namespace lt::sim {
namespace {

const QStringList& announcements(const QString& lng) {
    static const QStringList cn{
        QString::fromUtf8("欢迎光临真人娱乐厅！百家乐、龙虎、轮盘、骰宝全天候开放，祝您好运。"),
        QString::fromUtf8("温馨提示：请在倒计时结束前确认下注，开牌后结果以荷官现场为准。"),
        QString::fromUtf8("系统公告：今晚二十三点至二十三点三十分进行例行维护，届时暂停下注。")};
    static const QStringList tw{
        QString::fromUtf8("歡迎光臨真人娛樂廳！百家樂、龍虎、輪盤、骰寶全天候開放，祝您好運。"),
        QString::fromUtf8("溫馨提示：請在倒數結束前確認下注，開牌後結果以荷官現場為準。"),
        QString::fromUtf8("系統公告：今晚二十三點至二十三點三十分進行例行維護，屆時暫停下注。")};
    static const QStringList en{
        "Welcome to the live tables! Baccarat, dragon tiger, roulette and sic bo are open around the clock. "
        "Good luck.",
        "Please confirm your bets before the countdown ends; the dealer's result at the table is final.",
        "Notice: routine maintenance tonight from 23:00 to 23:30; betting pauses during that time."};
    if (lng == "cn") return cn;
    if (lng == "tw") return tw;
    return en;
}

SimAnswer announcement(Simulator& sim, const SimRequest& r) {
    if (!sim.hasSession(r.value("Usid"))) return "no";
    const QStringList& texts = announcements(r.value("lng"));
    return "ok|" + texts.at(int((sim.now() / 60000) % texts.size()));
}

}  // namespace

void installGGEndpoints(Simulator& sim) {
    sim.addEndpoint("gameGG.jsp", [&sim](const SimRequest& r) { return announcement(sim, r); });

    struct Follow {
        bool switched = false;
        AnswerDecoding::Mode before = AnswerDecoding::Mode::LegacyCodePage;
    };
    auto follow = std::make_shared<Follow>();
    // Runs when a request has arrived, before it is answered.
    QObject::connect(&sim, &Simulator::requestReceived, &sim, [&sim, follow](const SimRequest& r) {
        if (r.endpoint == "gameGG.jsp" && !follow->switched && sim.hasSession(r.value("Usid"))) {
            follow->before = sim.settings().encoding;
            follow->switched = true;
            sim.setAnswerEncoding(AnswerDecoding::Mode::Utf8);
        } else if (r.endpoint == "login.jsp" && follow->switched) {
            follow->switched = false;
            sim.setAnswerEncoding(follow->before);
        }
    });
}

}  // namespace lt::sim
