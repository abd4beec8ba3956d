#pragma once
// BJLVideoMC: the live-video pane of the card tables ("tb_bjl", "tb_lh") and, at a sic bo table
// screen (Game::SicBo), its sic bo variant with the dice close-up.
//
// Card tables: plays the session state's stream3 into a picture of the size given to init, buffer
// 0.1 s (at most 0.3 s), and shows its status texts in the table's language (lng read at every text:
// "cn" and "tw" Chinese, any other English). Sic bo: plays "myvideo1" and, on the same connection, the
// close-up "myvideo5" (320 x 250, in displayMC2 at (435, 105) under the mask maskbbc at (498, 195)),
// both with a buffer of 0.3 s (at most 0.6 s); no texts.
//
// A table screen creates it, adds it as its back-most child, calls setVideoURL with the table's
// address (DianXin_D<tbid>, at sic bo DianXin_X<tbid>) and then init(800, 480). It closes itself when
// it leaves the display.
#include "utils/video/videopane.h"

namespace lt {

class BJLVideoMC : public LiveVideoPane {
    Q_OBJECT
public:
    BJLVideoMC(TableMain& table, SessionState& session);
    ~BJLVideoMC() override;

    bool isSicBo() const { return game() == Game::SicBo; }

    // Closes the main stream and plays name on it, on the same connection; the picture, the close-up
    // and the status text stay. Nothing when no stream is open.
    void reCallStream(const QString& name);
    // Sic bo: 1 shows the close-up holder, any other value hides it (its stream keeps playing).
    void closesmallvideo(int n);
    // Stream metadata is ignored.
    void onMetaData(const QVariantMap& info);

    bool reconnFlag() const { return reconnFlag_; }
    Clip* displayMC2() const { return displayMC2_; }
    Clip* maskbbc() const { return maskbbc_; }
    VideoPicture* closeUpPicture() const { return closeUpPicture_; }
    LiveVideoStream* closeUpStream() const { return closeUp_; }

    static constexpr QSize kCloseUpSize{320, 250};

protected:
    QString mainStreamName() const override;
    void buildExtras() override;
    void openExtras() override;
    void closeExtras() override;

private:
    QPointer<Clip> displayMC2_;
    QPointer<Clip> maskbbc_;
    QPointer<VideoPicture> closeUpPicture_;
    LiveVideoStream* closeUp_ = nullptr;
};

}  // namespace lt
