#pragma once
// The notices' timelines as data: which labels each variant holds, what each segment shows and reads,
// how long it runs and how it ends. noticeRules() is the one place where these are decided;
// noticeText() is the one table of the texts, by text key and language.
#include <QString>
#include <QStringList>

#include <vector>

namespace lt {

enum class NoticeKind { Killyou, StopInfo, Play_or_stop, Xz_ok_big, Syjg };

// One variant per screen module.
enum class NoticeVariant { Lobby, Baccarat, DragonTiger, Roulette, SicBo };
QString noticeModuleName(NoticeVariant v);  // "select_tb", "tb_bjl", "tb_lh", "tb_lp", "tb_sb"

// What a segment copies from its table screen on its first frame ("show text").
enum class NoticeRead {
    None,
    LngText,        // the segment's text in the table screen's lng (labels without a language part)
    XzCurrent,      // xz_current -> test_txt
    ErrorStrInfo,   // errorStr -> info
    StrBErrorInfo,  // selectLng(lng, strBArray) -> errorInfo
    StrSErrorInfo,  // selectLng(lng, strSArray) -> errorInfo
    ErrorStrTxt,    // errorStr -> txt
    WinLp,          // win_lp -> rs_txt
    WinSb,          // win_sb joined by "," -> rs_txt
    Yin,            // yin_current -> test_txt, yin_current_txt -> rs_txt
};

// How a segment ends, on its last frame.
enum class NoticeEnd {
    Hold,          // stays as drawn
    Blank,         // goes to frame 1
    Hide,          // goes to "hide"
    Lobby,         // holds, then the table screen's backMeun
    HideAndLobby,  // hides, then backMeun
    Quit,          // holds, then the session state's exitGame (quits)
    LobbyExit,     // holds, then the lobby's own exitGame (logout page)
    HoldAndClear,  // holds and empties the text fields
};

struct NoticeRule {
    NoticeKind kind;
    unsigned variants;  // bits: 1 << int(NoticeVariant)
    const char* label;  // ending in "_": one segment per language; otherwise the label itself
    const char* text;   // text key, "" for none
    NoticeRead read;
    NoticeEnd end;
    int frames;  // 1: a still picture (the label's frame is also its end)
};

const std::vector<NoticeRule>& noticeRules();
// The rule of a label (kind word or fixed word) in a variant; nullptr when the variant lacks it.
const NoticeRule* noticeRule(NoticeKind kind, NoticeVariant variant, const QString& labelWord);

// Language codes of a rule's segments in a variant: cn tw en kn vn, and vnn at roulette and in the
// timelines that roulette shares; none for a fixed word.
QStringList noticeLanguages(const NoticeRule& rule, NoticeVariant variant);

// The text of a key in a language ("vnn" reads the Vietnamese column); "" when the key is unknown or
// the cell is empty.
QString noticeText(const QString& key, const QString& lng);
QStringList noticeTextKeys();

}  // namespace lt
