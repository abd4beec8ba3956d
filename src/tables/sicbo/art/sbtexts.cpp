/*
 * Finds the word for a label in one of five languages. text() picks the label's row from a
 * constant hash, then the column whose position equals that of the language code in languages().
 * The order of that list and the order of the entries in each row therefore form one contract and
 * must change together. An unlisted code is first turned into "en" by language(), and a label with
 * no row comes back unchanged.
 */
#include "tables/sicbo/art/sbtexts.h"

#include <QDebug>
#include <QHash>
#include <array>

namespace lt::sbart {

namespace {

// label -> texts in the order of languages(): cn, tw, en, kn, vn.
using Row = std::array<const char*, 5>;

// Built on the first call and constant afterwards. Each row needs all five texts: a shorter one
// still compiles, but its last entries are null pointers, which text() would return as empty
// strings.
const QHash<QString, Row>& table() {
    static const QHash<QString, Row> t{
        // Board words
        {"small", {"小", "小", "SMALL", "스몰", "XỈU"}},
        {"big", {"大", "大", "BIG", "빅", "TÀI"}},
        {"odd", {"单", "單", "ODD", "홀", "LẺ"}},
        {"even", {"双", "雙", "EVEN", "짝", "CHẴN"}},
        {"anytriple", {"全围", "全圍", "ANY TRIPLE", "애니 트리플", "BỘ BA BẤT KỲ"}},
        {"triplesLose", {"围骰通吃", "圍骰通吃", "Lose on any triple", "트리플 시 패", "Thua khi ra bộ ba"}},
        // Money
        {"balance", {"余额", "餘額", "Balance", "잔액", "Số dư"}},
        {"betamount", {"下注", "下注", "Bet", "베팅", "Cược"}},
        {"win", {"派彩", "派彩", "Win", "당첨", "Thắng"}},
        // Info panel
        {"usid", {"账号", "賬號", "Player", "계정", "Tài khoản"}},
        {"gameid", {"局号", "局號", "Round", "회차", "Ván"}},
        {"gametime", {"倒计时", "倒計時", "Time left", "남은 시간", "Thời gian"}},
        {"table", {"骰宝", "骰寶", "Sic Bo", "식보", "Tài Xỉu"}},
        // Pool panel: the total, then the seven pools in answer order
        {"pools", {"彩池", "彩池", "Pools", "풀", "Tổng cược bàn"}},
        {"pool0", {"总额", "總額", "Total", "합계", "Tổng"}},
        {"pool1", {"大小单双", "大小單雙", "Big/Small/Odd/Even", "빅/스몰/홀/짝", "Tài/Xỉu/Chẵn/Lẻ"}},
        {"pool2", {"三军", "三軍", "Single faces", "단일 숫자", "Mặt đơn"}},
        {"pool3", {"短牌", "短牌", "Combinations", "조합", "Cặp hai mặt"}},
        {"pool4", {"长牌", "長牌", "Pairs", "페어", "Đôi"}},
        {"pool5", {"围骰", "圍骰", "Triples", "트리플", "Bộ ba"}},
        {"pool6", {"全围", "全圍", "Any triple", "애니 트리플", "Bộ ba bất kỳ"}},
        {"pool7", {"点数", "點數", "Totals", "합계 숫자", "Tổng điểm"}},
        // Toolbar
        {"sound", {"音效", "音效", "Sound", "사운드", "Âm thanh"}},
        {"mute", {"声音", "聲音", "Mute", "음소거", "Tắt tiếng"}},
        {"lng", {"语言", "語言", "Language", "언어", "Ngôn ngữ"}},
        {"video", {"线路", "線路", "Line", "회선", "Đường"}},
        {"game", {"换桌", "換桌", "Tables", "테이블", "Đổi bàn"}},
        {"bet", {"注单", "注單", "My bets", "베팅", "Cược"}},
        {"rute", {"规则", "規則", "Rules", "규칙", "Luật"}},
        {"record", {"报表", "報表", "Report", "기록", "Báo cáo"}},
        {"exit", {"退出", "退出", "Log out", "로그아웃", "Thoát"}},
        {"back", {"大厅", "大廳", "Lobby", "로비", "Sảnh"}},
        {"panels", {"面板", "面板", "Panels", "패널", "Bảng"}},
        {"confirm", {"确定", "確定", "Confirm", "확인", "Xác nhận"}},
        {"repeat", {"重复", "重複", "Repeat", "반복", "Lặp lại"}},
        {"cancel", {"取消", "取消", "Cancel", "취소", "Hủy"}},
        {"cancelOne", {"撤销一注", "撤銷一注", "Undo one spot", "한 곳 취소", "Bỏ một ô"}},
        // The stream looks of the HD button (Latin and Chinese lettering)
        {"sd", {"标清", "標清", "SD", "SD", "SD"}},
        {"hd", {"高清", "高清", "HD", "HD", "HD"}},
        {"closeup", {"骰盅特写", "骰盅特寫", "Dice close-up", "주사위 클로즈업", "Cận cảnh xúc xắc"}},
        {"road", {"路单", "路單", "Last throws", "최근 결과", "Kết quả gần đây"}},
    };
    return t;
}

}  // namespace

// The position in this list is the column in a Row, so "cn" reads entry 0 and "vn" entry 4. A
// sixth code without a sixth column would make at() throw in text().
const QStringList& languages() {
    static const QStringList l{"cn", "tw", "en", "kn", "vn"};
    return l;
}

// The match is exact and case-sensitive, so "CN" gives "en", not "cn".
QString language(const QString& lng) { return languages().contains(lng) ? lng : QStringLiteral("en"); }

// For example, "big" in "kn" takes column 3, "빅", while "big" in "fr" falls back to column 2,
// "BIG".
QString text(const QString& label, const QString& lng) {
    const auto it = table().constFind(label);
    if (it == table().constEnd()) {
        qDebug().noquote() << "sic bo art: no text" << label;
        return label;
    }
    // language() returns a listed code, so the index is never -1 and the cast to size_t cannot
    // wrap.
    const qsizetype i = languages().indexOf(language(lng));
    return QString::fromUtf8(it->at(size_t(i)));
}

// The keys come in the hash's own order, not in the order the rows are written above.
QStringList labels() { return table().keys(); }

}  // namespace lt::sbart
