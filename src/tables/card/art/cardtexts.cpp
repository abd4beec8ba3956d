/*
 * Holds the wording of the card art in one table and answers lookups by label and language code.
 * The table is built on the first call and shared from then on; the other functions pass their
 * question to TextTable or to this table and keep no state of their own. Callers name labels as
 * plain strings, so renaming a row means changing those strings too, and the compiler will not
 * point out one that was left behind.
 */
#include "tables/card/art/cardtexts.h"

#include "platform/text/texttable.h"

namespace lt::cardart {

// label -> texts in the order of languages(): cn, tw, en, kn, vn.
const TextTable& textTable() {
    // A row's texts are matched to languages by position alone, so a new text must go in the same
    // column in every row. Spaces at the end of a text, as in "Bac ", are part of it, because
    // addLanguageFrames joins prefix, text and suffix without adding any. The win banners repeat
    // the English in the last two columns, since makeBanner asks only for "cn" and "en".
    static const TextTable t{
        "card art",
        {
            // Toolbar, top row
            {"back", {"大厅", "大廳", "Lobby", "로비", "Sảnh"}},
            {"lng", {"语言", "語言", "Language", "언어", "Ngôn ngữ"}},
            {"video", {"线路", "線路", "Line", "회선", "Đường"}},
            {"game", {"换桌", "換桌", "Tables", "테이블", "Đổi bàn"}},
            {"bet", {"注单", "注單", "My bets", "베팅", "Cược"}},
            {"record", {"报表", "報表", "Report", "기록", "Báo cáo"}},
            {"rute", {"规则", "規則", "Rules", "규칙", "Luật"}},
            // Toolbar, right
            {"service", {"客服", "客服", "Service", "고객센터", "Hỗ trợ"}},
            {"sound", {"音效", "音效", "Sound", "사운드", "Âm thanh"}},
            {"mute", {"声音开关", "聲音開關", "Sound on/off", "소리 켬/끔", "Bật/tắt tiếng"}},
            {"exit", {"退出", "退出", "Log out", "로그아웃", "Thoát"}},
            {"full", {"全屏", "全屏", "Full", "전체화면", "Toàn màn"}},
            {"multi", {"多台", "多台", "Multi", "멀티", "Đa bàn"}},
            {"table", {"号桌", "號桌", "Bac ", "바카라 ", "Bàn "}},
            // Betting
            {"confirm", {"确定", "確定", "Confirm", "확인", "Xác nhận"}},
            {"repeat", {"重复", "重複", "Repeat", "반복", "Lặp lại"}},
            {"cancel", {"取消", "取消", "Cancel", "취소", "Hủy"}},
            // Roads
            {"ask_b", {"庄问路", "莊問路", "Banker next", "뱅커 예측", "Nhà cái tiếp"}},
            {"ask_p", {"闲问路", "閒問路", "Player next", "플레이어 예측", "Người chơi tiếp"}},
            {"ask_d", {"龙问路", "龍問路", "Dragon next", "드래곤 예측", "Rồng tiếp"}},
            {"ask_t", {"虎问路", "虎問路", "Tiger next", "타이거 예측", "Hổ tiếp"}},
            {"lu1", {"大小", "大小", "Big/Small", "빅/스몰", "Lớn/Nhỏ"}},
            {"lu2", {"编号", "編號", "Numbers", "번호", "Số"}},
            {"pool_btn", {"信息", "信息", "Info", "정보", "Thông tin"}},
            {"road_btn", {"路单", "路單", "Roads", "로드", "Cầu"}},
            // Info panel
            {"game_num", {"局号", "局號", "Game", "게임", "Ván"}},
            {"tb_num", {"桌号", "桌號", "Table", "테이블", "Bàn"}},
            {"user", {"账号", "帳號", "Player", "계정", "Tài khoản"}},
            {"balance", {"余额", "餘額", "Balance", "잔액", "Số dư"}},
            {"bets", {"下注", "下注", "Bets", "베팅액", "Đã cược"}},
            {"won", {"派彩", "派彩", "Won", "당첨", "Thắng"}},
            {"time", {"倒计时", "倒計時", "Time", "남은 시간", "Thời gian"}},
            // Limits panel
            {"limits", {"限红", "限紅", "Limits", "한도", "Hạn mức"}},
            {"pool", {"彩池", "彩池", "Pool", "풀", "Tổng"}},
            {"player", {"闲", "閒", "Player", "플레이어", "Con"}},
            {"banker", {"庄", "莊", "Banker", "뱅커", "Cái"}},
            {"tie", {"和", "和", "Tie", "타이", "Hòa"}},
            {"ppair", {"闲对", "閒對", "P. pair", "P 페어", "Đôi con"}},
            {"bpair", {"庄对", "莊對", "B. pair", "B 페어", "Đôi cái"}},
            {"dragon", {"龙", "龍", "Dragon", "드래곤", "Rồng"}},
            {"tiger", {"虎", "虎", "Tiger", "타이거", "Hổ"}},
            {"tel", {"电话", "電話", "Tel.", "전화", "ĐT"}},
            // Road counts
            {"total", {"总数", "總數", "Total", "합계", "Tổng"}},
            {"big", {"大", "大", "Big", "빅", "Lớn"}},
            {"small", {"小", "小", "Small", "스몰", "Nhỏ"}},
            {"counts", {"路单统计", "路單統計", "Road counts", "로드 통계", "Thống kê"}},
            // Right column backdrop
            {"title_bjl", {"百家乐", "百家樂", "Baccarat", "바카라", "Baccarat"}},
            {"title_lh", {"龙虎", "龍虎", "Dragon Tiger", "드래곤 타이거", "Rồng Hổ"}},
            // Card display banners (segments "cn" and "en" only)
            {"bankerwin", {"庄赢", "莊贏", "BANKER WINS", "BANKER WINS", "BANKER WINS"}},
            {"playwin", {"闲赢", "閒贏", "PLAYER WINS", "PLAYER WINS", "PLAYER WINS"}},
            {"tiewin", {"和局", "和局", "TIE", "TIE", "TIE"}},
            {"dragonwin", {"龙赢", "龍贏", "DRAGON WINS", "DRAGON WINS", "DRAGON WINS"}},
            {"tigerwin", {"虎赢", "虎贏", "TIGER WINS", "TIGER WINS", "TIGER WINS"}},
        }};
    return t;
}

// The order matters beyond this table: addLanguageFrames turns index i into frame i + 1, so moving
// a code also moves its frame in every clip labelled that way.
const QStringList& languages() { return TextTable::languages(); }

QString language(const QString& lng) { return TextTable::language(lng); }

// For example, "tie" with "kn" gives "타이", and "bankerwin" with "vn" gives "BANKER WINS" from its
// own column, not through the fallback. A misspelt label does not stop the screen from being
// built; it shows up as the raw label in the caption.
QString text(const QString& label, const QString& lng) { return textTable().text(label, lng); }

// Returned by value, unlike languages(), so the caller may sort or change the list without
// touching the table.
QStringList labels() { return textTable().labels(); }

}  // namespace lt::cardart
