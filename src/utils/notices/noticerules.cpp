#include "utils/notices/noticerules.h"

#include "games/game.h"

#include <QHash>

namespace lt {

namespace {

constexpr unsigned bit(NoticeVariant v) { return 1u << unsigned(v); }
constexpr unsigned L = bit(NoticeVariant::Lobby);
constexpr unsigned B = bit(NoticeVariant::Baccarat);
constexpr unsigned D = bit(NoticeVariant::DragonTiger);
constexpr unsigned R = bit(NoticeVariant::Roulette);
constexpr unsigned S = bit(NoticeVariant::SicBo);
constexpr unsigned T = B | D | R | S;  // every table
constexpr unsigned SH = B | D | R;     // the timeline that baccarat, dragon tiger and roulette share

using K = NoticeKind;
using Rd = NoticeRead;
using E = NoticeEnd;

constexpr int kStill = 1;
constexpr int kShort = 36;  // 3 s
constexpr int kMid = 48;    // 4 s
constexpr int kLong = 60;   // 5 s

// The decisions, in timeline order. A kick or exit notice at a table: a lost poll holds until the next
// good answer hides it; an idle warning and a refused bet go away by themselves; a lost bet request and
// an idle kick go back to the lobby; a session that the server ended quits. In the lobby every segment
// opens the logout page, after long enough for a good answer to cut a connection notice short.
const std::vector<NoticeRule> kRules = {
    // kind         variants label         text              read             end              frames
    {K::Killyou, L | T, "hide", "", Rd::None, E::Hold, kStill},
    {K::Killyou, L, "exit1_", "lobby_over", Rd::None, E::LobbyExit, kLong},
    {K::Killyou, L, "kill2_", "lobby_lost", Rd::None, E::LobbyExit, kLong},
    {K::Killyou, T, "killagent_", "lost_wait", Rd::None, E::Hold, kShort},
    {K::Killyou, B | R | S, "exit_", "session_quit", Rd::None, E::Quit, kMid},
    {K::Killyou, T, "kill2_", "lost_lobby", Rd::None, E::HideAndLobby, kMid},
    {K::Killyou, T, "kill_ts_", "idle_warning", Rd::None, E::Blank, kLong},
    {K::Killyou, T, "kill_", "idle_kick", Rd::None, E::Lobby, kMid},
    {K::Killyou, T, "userLimit_", "no_right", Rd::None, E::Hide, kShort},
    {K::Killyou, T, "max_", "over_max", Rd::None, E::Hide, kShort},

    {K::StopInfo, T, "hide", "", Rd::None, E::Hold, kStill},
    {K::StopInfo, T, "no_action_", "betting_closed", Rd::None, E::Hide, kShort},
    {K::StopInfo, T, "selectclip_", "choose_chip", Rd::None, E::Hide, kShort},
    {K::StopInfo, T, "no_money_", "no_balance", Rd::None, E::Hide, kShort},
    {K::StopInfo, SH, "zx_up_", "over_limit", Rd::None, E::Hide, kShort},
    {K::StopInfo, SH, "zx_down_", "under_limit", Rd::None, E::Hide, kShort},
    {K::StopInfo, SH, "he_up_", "tie_over", Rd::None, E::Hide, kShort},
    {K::StopInfo, SH, "he_down_", "tie_under", Rd::None, E::Hide, kShort},
    {K::StopInfo, SH, "dz_up_", "pair_over", Rd::None, E::Hide, kShort},
    {K::StopInfo, SH, "dz_down_", "pair_under", Rd::None, E::Hide, kShort},
    {K::StopInfo, SH, "big_up_", "big_over", Rd::None, E::Hide, kShort},
    {K::StopInfo, SH, "big_down_", "big_under", Rd::None, E::Hide, kShort},
    {K::StopInfo, SH, "sml_up_", "small_over", Rd::None, E::Hide, kShort},
    {K::StopInfo, SH, "sml_down_", "small_under", Rd::None, E::Hide, kShort},
    {K::StopInfo, SH, "bp_", "both_sides", Rd::None, E::Hide, kShort},
    {K::StopInfo, SH, "nobs_", "big_small", Rd::None, E::Hide, kShort},
    {K::StopInfo, SH, "dragonRed_", "dragon_colour", Rd::None, E::Hide, kShort},
    {K::StopInfo, SH, "dragonOdd_", "dragon_parity", Rd::None, E::Hide, kShort},
    {K::StopInfo, SH, "tigerRed_", "tiger_colour", Rd::None, E::Hide, kShort},
    {K::StopInfo, SH, "tigerOdd_", "tiger_parity", Rd::None, E::Hide, kShort},
    {K::StopInfo, T, "tableLimit_", "table_limit", Rd::None, E::Hide, kShort},
    {K::StopInfo, T, "xz_no_", "bet_refused", Rd::None, E::Hide, kShort},
    {K::StopInfo, T, "net_err_", "net_error", Rd::None, E::Hold, kStill},
    {K::StopInfo, SH, "lp_up", "table_over", Rd::LngText, E::Hide, kShort},
    {K::StopInfo, SH, "lp_down", "table_under", Rd::LngText, E::Hide, kShort},
    {K::StopInfo, SH, "sn", "", Rd::ErrorStrInfo, E::Hold, kShort},
    {K::StopInfo, S, "sb_up", "", Rd::StrBErrorInfo, E::Hide, kShort},
    {K::StopInfo, S, "sb_down", "", Rd::StrSErrorInfo, E::Hide, kShort},
    {K::StopInfo, S, "errorInfo", "", Rd::ErrorStrTxt, E::Hide, kShort},

    // The round banner is only stopped at: every label is a still picture.
    {K::Play_or_stop, T, "hide", "", Rd::None, E::Hold, kStill},
    {K::Play_or_stop, T, "start_", "bets_open", Rd::None, E::Hold, kStill},
    {K::Play_or_stop, T, "stop_", "bets_closed", Rd::None, E::Hold, kStill},
    {K::Play_or_stop, B | D, "kaipai_", "dealing", Rd::None, E::Hold, kStill},
    {K::Play_or_stop, R, "kaipai_", "spinning", Rd::None, E::Hold, kStill},
    {K::Play_or_stop, S, "kaipai_", "rolling", Rd::None, E::Hold, kStill},
    {K::Play_or_stop, B, "rs_b_", "banker_wins", Rd::None, E::Hold, kStill},
    {K::Play_or_stop, B, "rs_p_", "player_wins", Rd::None, E::Hold, kStill},
    {K::Play_or_stop, D, "rs_b_", "dragon_wins", Rd::None, E::Hold, kStill},
    {K::Play_or_stop, D, "rs_p_", "tiger_wins", Rd::None, E::Hold, kStill},
    {K::Play_or_stop, B | D, "rs_t_", "tie", Rd::None, E::Hold, kStill},
    {K::Play_or_stop, R, "rs_", "winning_number", Rd::WinLp, E::Hold, kStill},
    {K::Play_or_stop, S, "rs_", "dice_result", Rd::WinSb, E::Hold, kStill},

    {K::Xz_ok_big, T, "hide", "", Rd::None, E::Hold, kStill},
    {K::Xz_ok_big, T, "xzok_", "bet_accepted", Rd::XzCurrent, E::Hide, kShort},
    {K::Xz_ok_big, R | S, "vail_", "round_void", Rd::None, E::Hold, kStill},

    // The win and lose notice: one segment from frame 1 to 37.
    {K::Syjg, SH, "show", "", Rd::Yin, E::HoldAndClear, 37},
    {K::Syjg, S, "show", "", Rd::Yin, E::Hold, 37},
    {K::Syjg, T, "hide", "", Rd::None, E::Hold, kStill},
};

struct Texts {
    const char* key;
    const char* cn;
    const char* tw;
    const char* en;
    const char* kn;
    const char* vn;
};

// Every text of the notices' art. "vnn" reads the Vietnamese column.
const Texts kTexts[] = {
    {"lobby_over", "本次登录已结束，即将退出登录", "本次登入已結束，即將登出",
     "Your session has ended. You will be logged out.", "세션이 종료되었습니다. 로그아웃됩니다.",
     "Phiên đăng nhập đã kết thúc. Bạn sẽ được đăng xuất."},
    {"lobby_lost", "与服务器的连接中断，即将退出登录", "與伺服器的連線中斷，即將登出",
     "Connection to the server lost. You will be logged out.", "서버 연결이 끊어졌습니다. 로그아웃됩니다.",
     "Mất kết nối với máy chủ. Bạn sẽ được đăng xuất."},
    {"lost_wait", "与服务器的连接中断，正在重新连接", "與伺服器的連線中斷，正在重新連線",
     "Connection to the server lost. Reconnecting...", "서버 연결이 끊어졌습니다. 다시 연결하는 중입니다.",
     "Mất kết nối với máy chủ. Đang kết nối lại..."},
    {"session_quit", "您的登录已失效，游戏即将关闭", "您的登入已失效，遊戲即將關閉",
     "Your session has ended. The game will close.", "세션이 종료되었습니다. 게임을 종료합니다.",
     "Phiên đăng nhập đã kết thúc. Trò chơi sẽ đóng."},
    {"lost_lobby", "与服务器的连接中断，返回大厅", "與伺服器的連線中斷，返回大廳",
     "Connection to the server lost. Back to the lobby.", "서버 연결이 끊어졌습니다. 로비로 돌아갑니다.",
     "Mất kết nối với máy chủ. Quay về sảnh."},
    {"idle_warning", "您已连续多局未下注，再不下注将返回大厅", "您已連續多局未下注，再不下注將返回大廳",
     "You have not bet for several rounds. Bet soon or you will go back to the lobby.",
     "여러 판 동안 베팅하지 않았습니다. 베팅하지 않으면 로비로 돌아갑니다.",
     "Bạn đã nhiều ván không đặt cược. Hãy đặt cược, nếu không sẽ quay về sảnh."},
    {"idle_kick", "您长时间未下注，返回大厅", "您長時間未下注，返回大廳",
     "No bets for too long. Back to the lobby.", "오랫동안 베팅하지 않아 로비로 돌아갑니다.",
     "Quá lâu không đặt cược. Quay về sảnh."},
    {"no_right", "您的账号没有下注权限", "您的帳號沒有下注權限", "Your account may not place bets.",
     "이 계정은 베팅할 수 없습니다.", "Tài khoản của bạn không được phép đặt cược."},
    {"over_max", "下注被拒绝：超过最高限额", "下注被拒絕：超過最高限額",
     "Bet refused: above the maximum allowed.", "베팅 거부: 최대 한도를 초과했습니다.",
     "Cược bị từ chối: vượt quá mức tối đa."},

    {"betting_closed", "现在不能下注", "現在不能下注", "Betting is closed.", "지금은 베팅할 수 없습니다.",
     "Hiện không thể đặt cược."},
    {"choose_chip", "请先选择筹码", "請先選擇籌碼", "Please choose a chip first.", "먼저 칩을 선택하세요.",
     "Vui lòng chọn phỉnh trước."},
    {"no_balance", "余额不足", "餘額不足", "Not enough balance.", "잔액이 부족합니다.", "Số dư không đủ."},
    {"over_limit", "下注超过最高限额", "下注超過最高限額", "Bet above the maximum.",
     "베팅이 최대 한도를 초과했습니다.", "Tiền cược vượt mức tối đa."},
    {"under_limit", "下注低于最低限额", "下注低於最低限額", "Bet below the minimum.",
     "베팅이 최소 한도보다 적습니다.", "Tiền cược thấp hơn mức tối thiểu."},
    {"tie_over", "和局下注超过最高限额", "和局下注超過最高限額", "Tie bet above its maximum.",
     "타이 베팅이 최대 한도를 초과했습니다.", "Cược Hòa vượt mức tối đa."},
    {"tie_under", "和局下注低于最低限额", "和局下注低於最低限額", "Tie bet below its minimum.",
     "타이 베팅이 최소 한도보다 적습니다.", "Cược Hòa thấp hơn mức tối thiểu."},
    {"pair_over", "对子下注超过最高限额", "對子下注超過最高限額", "Pair bet above its maximum.",
     "페어 베팅이 최대 한도를 초과했습니다.", "Cược Đôi vượt mức tối đa."},
    {"pair_under", "对子下注低于最低限额", "對子下注低於最低限額", "Pair bet below its minimum.",
     "페어 베팅이 최소 한도보다 적습니다.", "Cược Đôi thấp hơn mức tối thiểu."},
    {"big_over", "押大超过最高限额", "押大超過最高限額", "Big bet above its maximum.",
     "빅 베팅이 최대 한도를 초과했습니다.", "Cược Lớn vượt mức tối đa."},
    {"big_under", "押大低于最低限额", "押大低於最低限額", "Big bet below its minimum.",
     "빅 베팅이 최소 한도보다 적습니다.", "Cược Lớn thấp hơn mức tối thiểu."},
    {"small_over", "押小超过最高限额", "押小超過最高限額", "Small bet above its maximum.",
     "스몰 베팅이 최대 한도를 초과했습니다.", "Cược Nhỏ vượt mức tối đa."},
    {"small_under", "押小低于最低限额", "押小低於最低限額", "Small bet below its minimum.",
     "스몰 베팅이 최소 한도보다 적습니다.", "Cược Nhỏ thấp hơn mức tối thiểu."},
    {"both_sides", "同一局不能同时押注两边", "同一局不能同時押注兩邊",
     "You may not bet on both sides in one round.", "한 판에 양쪽 모두 베팅할 수 없습니다.",
     "Không được cược cả hai bên trong một ván."},
    {"big_small", "不能同时押大和小", "不能同時押大和小", "You may not bet on both Big and Small.",
     "빅과 스몰에 동시에 베팅할 수 없습니다.", "Không được cược cả Lớn và Nhỏ."},
    {"dragon_colour", "龙：不能同时押红和黑", "龍：不能同時押紅和黑",
     "Dragon: you may not bet on both red and black.", "드래곤: 레드와 블랙에 동시에 베팅할 수 없습니다.",
     "Rồng: không được cược cả Đỏ và Đen."},
    {"dragon_parity", "龙：不能同时押单和双", "龍：不能同時押單和雙",
     "Dragon: you may not bet on both odd and even.", "드래곤: 홀과 짝에 동시에 베팅할 수 없습니다.",
     "Rồng: không được cược cả Lẻ và Chẵn."},
    {"tiger_colour", "虎：不能同时押红和黑", "虎：不能同時押紅和黑",
     "Tiger: you may not bet on both red and black.", "타이거: 레드와 블랙에 동시에 베팅할 수 없습니다.",
     "Hổ: không được cược cả Đỏ và Đen."},
    {"tiger_parity", "虎：不能同时押单和双", "虎：不能同時押單和雙",
     "Tiger: you may not bet on both odd and even.", "타이거: 홀과 짝에 동시에 베팅할 수 없습니다.",
     "Hổ: không được cược cả Lẻ và Chẵn."},
    {"table_limit", "超过本桌总限额", "超過本桌總限額", "The table's total limit would be passed.",
     "테이블 총 한도를 초과합니다.", "Vượt quá hạn mức tổng của bàn."},
    {"bet_refused", "下注未被接受", "下注未被接受", "Bet refused by the server.", "베팅이 거부되었습니다.",
     "Cược không được chấp nhận."},
    {"net_error", "网络错误，请重试", "網路錯誤，請重試", "Network error. Please try again.",
     "네트워크 오류입니다. 다시 시도하세요.", "Lỗi mạng. Vui lòng thử lại."},
    {"table_over", "超过本桌最高限额", "超過本桌最高限額", "Above the table maximum.",
     "테이블 최대 한도를 초과했습니다.", "Vượt mức tối đa của bàn."},
    {"table_under", "没有新的下注，或低于本桌最低限额", "沒有新的下注，或低於本桌最低限額",
     "Nothing new to send, or below the table minimum.", "새 베팅이 없거나 테이블 최소 한도보다 적습니다.",
     "Không có cược mới hoặc thấp hơn mức tối thiểu của bàn."},

    {"bets_open", "请下注", "請下注", "Place your bets", "베팅하세요", "Mời đặt cược"},
    {"bets_closed", "停止下注", "停止下注", "No more bets", "베팅 마감", "Ngừng đặt cược"},
    {"dealing", "开牌中", "開牌中", "Dealing", "카드 공개 중", "Đang chia bài"},
    {"spinning", "转盘中", "轉盤中", "Spinning", "룰렛 회전 중", "Đang quay"},
    {"rolling", "摇骰中", "搖骰中", "Rolling the dice", "주사위 굴리는 중", "Đang lắc xúc xắc"},
    {"banker_wins", "庄赢", "莊贏", "Banker wins", "뱅커 승", "Nhà cái thắng"},
    {"player_wins", "闲赢", "閒贏", "Player wins", "플레이어 승", "Người chơi thắng"},
    {"dragon_wins", "龙赢", "龍贏", "Dragon wins", "드래곤 승", "Rồng thắng"},
    {"tiger_wins", "虎赢", "虎贏", "Tiger wins", "타이거 승", "Hổ thắng"},
    {"tie", "和局", "和局", "Tie", "타이", "Hòa"},
    {"winning_number", "开奖号码", "開獎號碼", "Winning number", "당첨 번호", "Số trúng thưởng"},
    {"dice_result", "骰子点数", "骰子點數", "Dice", "주사위 결과", "Kết quả xúc xắc"},

    {"bet_accepted", "下注成功，本局总下注：", "下注成功，本局總下注：",
     "Bet accepted. Round total:", "베팅 완료. 이번 판 합계:", "Đặt cược thành công. Tổng ván:"},
    {"round_void", "本局无效，下注退回", "本局無效，下注退回", "Round void. Bets are returned.",
     "이번 판은 무효입니다. 베팅이 반환됩니다.", "Ván này vô hiệu. Tiền cược được hoàn lại."},
};

const QHash<QString, const Texts*>& textIndex() {
    static const QHash<QString, const Texts*> index = [] {
        QHash<QString, const Texts*> h;
        for (const Texts& t : kTexts) h.insert(QString::fromLatin1(t.key), &t);
        return h;
    }();
    return index;
}

}  // namespace

QString noticeModuleName(NoticeVariant v) {
    switch (v) {
    case NoticeVariant::Lobby: return QStringLiteral("select_tb");
    case NoticeVariant::Baccarat: return gameModule(Game::Baccarat);
    case NoticeVariant::DragonTiger: return gameModule(Game::DragonTiger);
    case NoticeVariant::Roulette: return gameModule(Game::Roulette);
    case NoticeVariant::SicBo: return gameModule(Game::SicBo);
    }
    return QString();
}

const std::vector<NoticeRule>& noticeRules() { return kRules; }

const NoticeRule* noticeRule(NoticeKind kind, NoticeVariant variant, const QString& labelWord) {
    for (const NoticeRule& r : kRules)
        if (r.kind == kind && (r.variants & bit(variant)) && labelWord == QLatin1String(r.label)) return &r;
    return nullptr;
}

QStringList noticeLanguages(const NoticeRule& rule, NoticeVariant variant) {
    if (!QByteArrayView(rule.label).endsWith('_')) return {};
    QStringList out{"cn", "tw", "en", "kn", "vn"};
    const bool shared = (rule.kind == K::StopInfo || rule.kind == K::Syjg) && (bit(variant) & SH);
    if (variant == NoticeVariant::Roulette || shared) out << "vnn";
    return out;
}

QString noticeText(const QString& key, const QString& lng) {
    const Texts* t = textIndex().value(key);
    if (!t) return QString();
    const char* s = nullptr;
    if (lng == QLatin1String("cn"))
        s = t->cn;
    else if (lng == QLatin1String("tw"))
        s = t->tw;
    else if (lng == QLatin1String("en"))
        s = t->en;
    else if (lng == QLatin1String("kn"))
        s = t->kn;
    else if (lng == QLatin1String("vn") || lng == QLatin1String("vnn"))
        s = t->vn;
    return s ? QString::fromUtf8(s) : QString();
}

QStringList noticeTextKeys() {
    QStringList out;
    for (const Texts& t : kTexts) out << QString::fromLatin1(t.key);
    return out;
}

}  // namespace lt
