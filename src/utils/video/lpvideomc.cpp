/*
 * Gives the shared pane its roulette parts: a fixed stream name and a level clip that the base
 * moves through setLevel as the connection comes and goes.
 */
#include "utils/video/lpvideomc.h"

#include "platform/stage/symbollibrary.h"
#include "utils/tablemain.h"
#include "utils/video/videoart.h"

namespace lt {

LPVideoMC::LPVideoMC(TableMain& table, SessionState& session)
    : LiveVideoPane(Game::Roulette, table, session, QStringLiteral("bigVideo")) {}

LPVideoMC::~LPVideoMC() { teardown(); }

QString LPVideoMC::mainStreamName() const { return QStringLiteral("myvideo"); }

void LPVideoMC::buildExtras() {
    level_ = videoart::library(table_.moduleName()).create(QStringLiteral("VideoLevel"));
    if (!level_) return;
    addChild(level_);
    level_->setPos(2, 2);
    setLevel(3);
}

void LPVideoMC::setLevel(int level) {
    // The label is compared too: levelNum_ starts at 3, so by number alone the first setLevel(3)
    // would leave the clip on level0.
    if (level == levelNum_ && level_ && level_->currentLabel() == QStringLiteral("level%1").arg(level))
        return;
    levelNum_ = level;
    if (level_) level_->gotoAndStop(QStringLiteral("level%1").arg(level));
}

}  // namespace lt
