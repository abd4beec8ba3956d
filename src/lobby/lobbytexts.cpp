#include "lobby/lobbytexts.h"

#include "platform/text/texttable.h"

namespace lt {

// label -> texts in the order of lobbyLanguages(): cn, tw, en, kn, vn.
const TextTable& lobbyTexts() {
    static const TextTable t{
        "lobby",
        {
            {"title", {"游戏大厅", "遊戲大廳", "LOBBY", "로비", "SẢNH CHỜ"}},
            {"account", {"账号", "帳號", "Account", "계정", "Tài khoản"}},
            {"balance", {"余额", "餘額", "Balance", "잔액", "Số dư"}},
            {"report", {"报表", "報表", "Report", "베팅 기록", "Báo cáo"}},
            {"password", {"修改密码", "修改密碼", "Password", "비밀번호", "Mật khẩu"}},
            {"history", {"历史公告", "歷史公告", "Notices", "공지사항", "Thông báo"}},
            {"service", {"在线客服", "線上客服", "Service", "고객센터", "Hỗ trợ"}},
            {"exit", {"退出", "退出", "Exit", "종료", "Thoát"}},
            {"shoe", {"靴", "靴", "Shoe", "슈", "Shoe"}},
            {"round", {"局", "局", "Round", "회차", "Ván"}},
            {"baccarat", {"百家乐", "百家樂", "Baccarat", "바카라", "Baccarat"}},
            {"dragontiger", {"龙虎", "龍虎", "Dragon Tiger", "드래곤 타이거", "Rồng Hổ"}},
            {"roulette", {"轮盘", "輪盤", "Roulette", "룰렛", "Roulette"}},
            {"sicbo", {"骰宝", "骰寶", "Sic Bo", "식보", "Tài Xỉu"}},
            {"enter", {"进入", "進入", "ENTER", "입장", "VÀO"}},
            {"closed", {"暂停", "暫停", "CLOSED", "마감", "ĐÓNG"}},
            // Count captions and bead letters.
            {"b", {"庄", "莊", "B", "B", "B"}},
            {"p", {"闲", "閒", "P", "P", "P"}},
            {"t", {"和", "和", "T", "T", "T"}},
            {"d", {"龙", "龍", "D", "D", "D"}},
            {"tg", {"虎", "虎", "T", "T", "T"}},
            {"dt_t", {"和", "和", "=", "=", "="}},
            // Legend
            {"legend", {"珠盘路", "珠盤路", "Bead road", "구슬 표", "Bảng kết quả"}},
            {"banker", {"庄", "莊", "Banker", "뱅커", "Nhà cái"}},
            {"player", {"闲", "閒", "Player", "플레이어", "Người chơi"}},
            {"tie", {"和", "和", "Tie", "타이", "Hòa"}},
            {"bankerPair", {"庄对", "莊對", "Banker pair", "뱅커 페어", "Đôi nhà cái"}},
            {"playerPair", {"闲对", "閒對", "Player pair", "플레이어 페어", "Đôi người chơi"}},
            {"dragon", {"龙", "龍", "Dragon", "드래곤", "Rồng"}},
            {"tiger", {"虎", "虎", "Tiger", "타이거", "Hổ"}},
            {"hint",
             {"点击开放的桌台，再选择限红", "點擊開放的桌台，再選擇限紅",
              "Click an open table, then choose a limit set", "열린 테이블을 누르고 한도를 선택하세요",
              "Chọn bàn đang mở, rồi chọn mức cược"}},
            // Limit-set chooser
            {"limits", {"选择限红", "選擇限紅", "Choose a limit set", "베팅 한도 선택", "Chọn mức cược"}},
            // Notices
            {"kill2",
             {"与服务器的连接中断", "與伺服器的連線中斷", "Connection to the server lost",
              "서버 연결이 끊어졌습니다", "Mất kết nối với máy chủ"}},
            {"kill2_sub",
             {"即将退出登录", "即將登出", "You will be logged out", "로그아웃됩니다",
              "Bạn sẽ được đăng xuất"}},
            {"exit1",
             {"您的登录已结束", "您的登入已結束", "Your session has ended", "세션이 종료되었습니다",
              "Phiên của bạn đã kết thúc"}},
            {"exit1_sub",
             {"请重新登录", "請重新登入", "Please log in again", "다시 로그인하세요",
              "Vui lòng đăng nhập lại"}},
        }};
    return t;
}

const QStringList& lobbyLanguages() { return TextTable::languages(); }

QString lobbyLanguage(const QString& lng) { return TextTable::language(lng); }

QString lobbyText(const QString& label, const QString& lng) { return lobbyTexts().text(label, lng); }

}  // namespace lt
