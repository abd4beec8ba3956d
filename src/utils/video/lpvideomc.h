#pragma once
// LPVideoMC: the live-video pane of the roulette table ("tb_lp"). Plays "myvideo" with a buffer of
// 0.2 s (no maximum), shows English status texts whatever the language, and shows the quality
// indicator VideoLevel at (2, 2): level 3 at start and whenever a connect succeeds, level 0 while the
// connection is lost or closed.
//
// The roulette screen adds the mask art videoZZ and a holder videoMC at its child index 0, masks the
// holder with the art, adds the pane into the holder at (-3, 0), sets showTimeFlag, then calls
// setVideoURL with DianXin_D21 and init(800, 370). It closes itself when it leaves the display.
#include "utils/video/videopane.h"

namespace lt {

class LPVideoMC : public LiveVideoPane {
    Q_OBJECT
public:
    LPVideoMC(TableMain& table, SessionState& session);
    ~LPVideoMC() override;

    bool showTimeFlag = false;  // set by the screen; nothing shown depends on it

    bool reConnFlag() const { return reconnFlag_; }
    Clip* videoLevel() const { return level_; }
    int level() const { return levelNum_; }

protected:
    QString mainStreamName() const override;
    void buildExtras() override;
    void setLevel(int level) override;

private:
    QPointer<Clip> level_;
    int levelNum_ = 3;
};

}  // namespace lt
