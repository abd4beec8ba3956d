#include "shell/refusalnotice.h"

#include "platform/stage/textfield.h"

namespace lt {

namespace {

struct Segment {
    const char* lng;
    const char* text;
};

const Segment kSegments[] = {
    {"cn", "登录失败：账号或密码错误"},
    {"tw", "登錄失敗：賬號或密碼錯誤"},
    {"en", "Login failed: wrong account or password"},
    {"kn", "로그인 실패: 계정 또는 비밀번호 오류"},
    {"vn", "Đăng nhập thất bại: sai tài khoản hoặc mật khẩu"},
};

// Our own: the login request ended without an answer.
const Segment kNoServer[] = {
    {"cn", "无法连接服务器，请稍后再试"},
    {"tw", "無法連接伺服器，請稍後再試"},
    {"en", "Cannot reach the server, please try again later"},
    {"kn", "서버에 연결할 수 없습니다. 잠시 후 다시 시도하세요"},
    {"vn", "Không thể kết nối máy chủ, vui lòng thử lại sau"},
};

}  // namespace

RefusalNotice::RefusalNotice() : Clip("Xz_ok_big2") {
    auto* panel = new Clip("panel");
    panel->drawRoundRect(QRectF(-210, -45, 420, 90), 14, QColor("#7a1010"), QColor("#f0c040"), 2);
    addChild(panel);
    auto* text = new TextField("test_txt");
    text->setStyle("#ffffff", 20, true, Qt::AlignHCenter);
    text->setFieldWidth(400);
    text->setWordWrap(true);
    text->setPos(-200, -14);
    addChild(text);

    addLabel("hide", 1);
    addStop(1);
    int frame = 2;
    const auto add = [&](const char* prefix, const Segment& s) {
        const int first = frame, last = frame + kSegmentFrames - 1;
        addLabel(QString(prefix) + s.lng, first);
        textOn("test_txt", first, last, QString::fromUtf8(s.text));
        addFrameAction(last, [this] { gotoAndStop("hide"); });
        frame = last + 1;
    };
    for (const Segment& s : kSegments) add("xzok_", s);
    for (const Segment& s : kNoServer) add("noserver_", s);
    showOn("panel", 2, frame - 1);
    showOn("test_txt", 2, frame - 1);
    gotoAndStop(1);
}

}  // namespace lt
