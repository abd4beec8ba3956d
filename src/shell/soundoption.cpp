#include "shell/soundoption.h"

#include "platform/stage/artkit.h"
#include "platform/stage/numericstepper.h"
#include "platform/stage/textfield.h"
#include "platform/stage/uikit.h"
#include "shell/menu.h"
#include "shell/sounds.h"

#include <QHash>
#include <QPainterPath>

#include <algorithm>

namespace lt {

namespace {

constexpr qreal kWidth = 300;
constexpr qreal kHeight = 240;
constexpr int kGaugeFrames = 100;

const QColor kPanel("#1b2836");
const QColor kEdge = artkit::kGold;
const QColor kTrack("#34475c");
const QColor kFill("#e0b84a");
const char* const kCaption = "#f2e6c8";

struct Captions {
    QString tune, musicVolume, effectsVolume, ok;
};

Captions captionsFor(const QString& lng) {
    static const QHash<QString, Captions> table{
        {"cn",
         {QStringLiteral("背景音乐"), QStringLiteral("设定背景音乐的音量"),
          QStringLiteral("设定界面音效的音量"), QStringLiteral("确 定")}},
        {"tw",
         {QStringLiteral("背景音樂"), QStringLiteral("設定背景音樂的音量"),
          QStringLiteral("設定界面音效的音量"), QStringLiteral("確 認")}},
        {"kn",
         {QStringLiteral("배경음악"), QStringLiteral("배경음악 볼륨설정"), QStringLiteral("음악 볼륨설정"),
          QStringLiteral("O K")}},
    };
    static const Captions other{"Backgroud Music", "Backgroud Music Volume Setting",
                                "Front Music Volume Setting", "O K"};
    return table.value(lng, other);
}

TextField* caption(const QString& name, qreal y) {
    auto* t = new TextField(name);
    t->setStyle(kCaption, 15, true, Qt::AlignLeft, kWidth - 40);
    t->setPos(20, y);
    return t;
}

// A wedge that fills from the left: frame n shows n percent.
Clip* gauge(const QString& name, qreal x, qreal y) {
    constexpr qreal w = 176, h = 24;
    QPainterPath wedge;
    wedge.moveTo(0, h);
    wedge.lineTo(w, h);
    wedge.lineTo(w, 0);
    wedge.lineTo(0, h - 3);
    wedge.closeSubpath();

    auto* g = new Clip(name);
    g->drawPath(wedge, kTrack);
    auto* fill = new Clip("fill");
    fill->drawPath(wedge, kFill);
    g->addChild(fill);
    g->setTotalFrames(kGaugeFrames);
    g->lookOn(1, kGaugeFrames,
              [fill](int frame) { fill->setMaskRect(QRectF(0, 0, w * frame / kGaugeFrames, h)); });
    g->setPos(x, y);
    return g;
}

NumericStepper* volumeStepper(const QString& name, qreal y) {
    auto* s = new NumericStepper(name);
    s->setRange(0, 100);
    s->setStepSize(1);
    s->setValue(100);
    s->setFontSize(15);
    s->setSize(70, 28);
    s->setPos(20, y);
    return s;
}

}  // namespace

Choose_song::Choose_song() : Clip("chooseSong") {
    drawRoundRect(QRectF(0, 0, kWidth, kHeight), 14, kPanel, kEdge, 2);
    drawLine(QPointF(16, 72), QPointF(kWidth - 16, 72), kTrack);
    setBlocksMouse(true);

    music_txt1 = caption("music_txt1", 12);
    addChild(music_txt1);
    comboBox = new ComboBox("comboBox");
    QList<ComboBox::Item> tunes;
    for (int n = 1; n <= 9; ++n) tunes.append({QString("Music %1").arg(n), QString("bgm%1").arg(n)});
    comboBox->setItems(tunes);
    comboBox->setSelectedIndex(0);
    comboBox->setFontSize(15);
    comboBox->setSize(kWidth - 40, 28);
    comboBox->setPos(20, 36);
    addChild(comboBox);
    // Its open list lies above everything else of the panel (captions, steppers, OK).
    comboBox->setZValue(1);

    music_txt2 = caption("music_txt2", 78);
    addChild(music_txt2);
    my_nstep1 = volumeStepper("my_nstep1", 100);
    addChild(my_nstep1);
    s_v1 = gauge("s_v1", 104, 102);
    addChild(s_v1);

    music_txt3 = caption("music_txt3", 138);
    addChild(music_txt3);
    my_nstep2 = volumeStepper("my_nstep2", 160);
    addChild(my_nstep2);
    s_v2 = gauge("s_v2", 104, 162);
    addChild(s_v2);

    ok_btn = new PushButton("ok_btn");
    ok_btn->setFontSize(15);
    ok_btn->setSize(100, 32);
    ok_btn->setPos((kWidth - 100) / 2, 200);
    addChild(ok_btn);
}

SoundOption::SoundOption(sounds& snd, Menu& menu) : Clip("SoundOption"), snd_(snd), menu_(menu) {
    chooseSong = new Choose_song();
    addChild(chooseSong);
    chooseSong->s_v1->gotoAndStop(kGaugeFrames);
    chooseSong->s_v2->gotoAndStop(kGaugeFrames);
    setLng();

    chooseSong->comboBox->onChange([this] { comboBoxChange(); });
    NumericStepper* steppers[] = {chooseSong->my_nstep1, chooseSong->my_nstep2};
    for (NumericStepper* s : steppers) s->onChange([this, s] { nstepChange(s); });
    chooseSong->ok_btn->onClick([this] { okClick(); });
}

void SoundOption::setLng(const QString& lng) {
    const Captions c = captionsFor(lng);
    chooseSong->music_txt1->setText(c.tune);
    chooseSong->music_txt3->setText(c.musicVolume);
    chooseSong->music_txt2->setText(c.effectsVolume);
    chooseSong->ok_btn->setLabel(c.ok);
}

void SoundOption::comboBoxChange() {
    // Before any tune has started the channel is empty and stopping it does nothing.
    snd_.channelBGM.stop();
    snd_.getBGM(chooseSong->comboBox->selectedValue());
}

void SoundOption::nstepChange(NumericStepper* stepper) {
    const int v = stepper->value();
    // Frames start at 1: a volume of 0 shows the first (all but empty) frame.
    const int frame = std::clamp(v, 1, kGaugeFrames);
    if (stepper->name() == "my_nstep1") {
        snd_.setSoundVolome(v / 100.0);
        chooseSong->s_v1->gotoAndStop(frame);
        snd_.setST();
    } else {
        snd_.setSoundVolomeBGM(v / 100.0);
        snd_.setSTBGM();
        chooseSong->s_v2->gotoAndStop(frame);
    }
}

void SoundOption::okClick() { menu_.hideSO(); }

}  // namespace lt
