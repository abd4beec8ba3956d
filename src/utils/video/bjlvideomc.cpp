/*
 * Fills in what the shared pane leaves open for the card tables and for sic bo. The base calls
 * buildExtras once from init, openExtras after it has opened the main stream, and closeExtras
 * before each new connect, so the sic bo close-up follows the main stream's life. At card tables
 * closeUp_ and displayMC2_ stay null, and the null checks turn these hooks into no-ops.
 */
#include "utils/video/bjlvideomc.h"

#include "platform/stage/symbollibrary.h"
#include "shell/state/session.h"
#include "utils/tablemain.h"
#include "utils/video/videoart.h"

namespace lt {

BJLVideoMC::BJLVideoMC(TableMain& table, SessionState& session)
    : LiveVideoPane(table.tableKind() == Game::SicBo ? Game::SicBo : Game::Baccarat, table, session,
                    QStringLiteral("bjlVideoMC")) {}

// Torn down here because closeExtras is virtual: once the base destructor runs, this class's
// override is out of reach. The base's own call then returns at once.
BJLVideoMC::~BJLVideoMC() { teardown(); }

QString BJLVideoMC::mainStreamName() const {
    return isSicBo() ? QStringLiteral("myvideo1") : session_.stream3;
}

void BJLVideoMC::buildExtras() {
    if (!isSicBo()) return;
    displayMC2_ = new Clip(QStringLiteral("displayMC2"), this);
    displayMC2_->setPos(435, 105);
    maskbbc_ = videoart::library(table_.moduleName()).create(QStringLiteral("maskbbc"));
    if (maskbbc_) {
        addChild(maskbbc_);
        // Both clips are placed in the pane, so the mask starts at (63, 90) inside the close-up
        // holder and ends at (303, 240), within the 320 x 250 picture.
        maskbbc_->setPos(498, 195);
        displayMC2_->setMask(maskbbc_);
    }
    closeUp_ = makeStream(kCloseUpSize, 0.3, 0.6);
    connect(closeUp_, &LiveVideoStream::picture, this, [this](const QImage& image) {
        if (closeUpPicture_) closeUpPicture_->setImage(image);
    });
}

void BJLVideoMC::openExtras() {
    if (!closeUp_ || !displayMC2_) return;
    auto* pic = new VideoPicture(QSizeF(kCloseUpSize), QStringLiteral("closeUp"));
    displayMC2_->destroyChildren();
    displayMC2_->addChild(pic);
    closeUpPicture_ = pic;
    closeUp_->open(connection(), QStringLiteral("myvideo5"));
    displayMC2_->setPos(435, 105);
}

void BJLVideoMC::closeExtras() {
    if (closeUp_) closeUp_->close();
}

void BJLVideoMC::reCallStream(const QString& name) {
    if (LiveVideoStream* s = mainStream(); s && s->isOpen()) s->play(name);
}

void BJLVideoMC::closesmallvideo(int n) {
    if (displayMC2_) displayMC2_->setVisible(n == 1);
}

void BJLVideoMC::onMetaData(const QVariantMap&) {}

}  // namespace lt
