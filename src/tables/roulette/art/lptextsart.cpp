// The roulette module's one text table: label -> cn, tw, en, kn, vn.
#include "tables/roulette/art/lpart.h"

#include <QHash>

namespace lt::lpart {

namespace {

// Built on the first call and shared by every later one. A row's position is its language, in the
// order of the codes list in indexOf, so a new row needs its five entries in that order; an empty
// entry marks a text the language lacks.
const QHash<QString, QStringList>& table() {
    static const QHash<QString, QStringList> t{
        // info panel
        {"user", {"用户", "用戶", "Player", "사용자", "Người chơi"}},
        {"table", {"桌号", "桌號", "Table", "테이블", "Bàn"}},
        {"round", {"局号", "局號", "Round", "회차", "Ván"}},
        {"balance", {"余额", "餘額", "Balance", "잔액", "Số dư"}},
        {"bet", {"本局下注", "本局下注", "Bet", "베팅", "Đã cược"}},
        {"won", {"派彩", "派彩", "Won", "당첨", "Thắng"}},
        // toolbar
        {"bt_enter_pre", {"确认", "確認", "Confirm", "확인", "Xác nhận"}},
        {"bt_repeat", {"重复", "重複", "Repeat", "반복", "Lặp lại"}},
        {"bt_cancel", {"取消", "取消", "Cancel", "취소", "Hủy"}},
        {"bt_cancel_one", {"撤销", "撤銷", "Undo", "되돌리기", "Bỏ chip"}},
        {"bt_record", {"记录", "記錄", "Record", "기록", "Lịch sử"}},
        {"bt_exit", {"退出", "退出", "Log out", "로그아웃", "Thoát"}},
        {"bt_lng", {"English", "English", "中文", "中文", "中文"}},
        {"bt_back", {"大厅", "大廳", "Lobby", "로비", "Sảnh"}},
        {"bt_video", {"线路", "線路", "Video", "영상", "Đường truyền"}},
        {"bt_game", {"换桌", "換桌", "Tables", "테이블", "Đổi bàn"}},
        {"bt_bet", {"注单", "注單", "Bets", "베팅내역", "Vé cược"}},
        {"bt_rute", {"规则", "規則", "Rules", "규칙", "Luật"}},
        {"csBtn", {"客服", "客服", "Service", "고객센터", "Hỗ trợ"}},
        {"sound_setting", {"音效", "音效", "Sound", "사운드", "Âm thanh"}},
        {"full_mc", {"全屏", "全屏", "Full", "전체화면", "Toàn màn"}},
        // call-bet strip
        {"btn_big", {"零旁注", "零旁注", "Voisins", "부아쟁", "Voisins"}},
        {"btn_small", {"三分之一", "三分之一", "Tiers", "티어", "Tiers"}},
        {"btn_orph", {"孤注", "孤注", "Orphelins", "오르펠랭", "Orphelins"}},
        {"btn_zero", {"零区", "零區", "Zero game", "제로", "Zero"}},
        // board cover, history, countdown
        {"closed", {"停止下注", "停止下注", "No more bets", "베팅 마감", "Ngừng cược"}},
        {"history", {"开奖记录", "開獎記錄", "Last numbers", "최근 번호", "Kết quả"}},
        {"time", {"倒计时", "倒計時", "Time", "시간", "Thời gian"}},
        // win and lose (kn and vn keep the text the screen had)
        {"win", {"您赢了", "您赢了", "You have won", "", "You have won"}},
        {"lose", {"您输了", "您輸了", "You have lost", "", "You have lost"}},
    };
    return t;
}

// Turns a code into a column of the table. A code outside the five gives 2, the English column, so
// "vnn" reads English and not the vn text.
int indexOf(const QString& lng) {
    static const QStringList codes{"cn", "tw", "en", "kn", "vn"};
    const int i = int(codes.indexOf(lng));
    return i < 0 ? 2 : i;
}

}  // namespace

// One code more than the table has columns: "vnn" passes language() unchanged, yet its texts come
// from the English column.
const QStringList& languages() {
    static const QStringList l{"cn", "tw", "en", "kn", "vn", "vnn"};
    return l;
}

QString language(const QString& lng) { return languages().contains(lng) ? lng : QStringLiteral("en"); }

// Stricter than text(): for "win" in "kn" this is false, while text() still returns the English
// words.
bool hasText(const QString& label, const QString& lng) {
    const auto it = table().constFind(label);
    if (it == table().cend()) return false;
    const QStringList codes{"cn", "tw", "en", "kn", "vn"};
    // Of the codes without a column only "vnn" can hold a label, judged by the English entry that
    // text() would give it.
    if (!codes.contains(lng)) return lng == u"vnn" && !it->value(2).isEmpty();
    return !it->value(indexOf(lng)).isEmpty();
}

// An unknown label comes back as itself, so the result then is the key and not a translation.
QString text(const QString& label, const QString& lng) {
    const auto it = table().constFind(label);
    if (it == table().cend()) return label;
    const QString t = it->value(indexOf(lng));
    return t.isEmpty() ? it->value(2) : t;
}

}  // namespace lt::lpart
