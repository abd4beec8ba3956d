#pragma once
// The art of the video panes and the video-line chooser, drawn by us, added to a module's symbol
// library on first use:
//   "VideoLevel"  the roulette pane's quality indicator, 34 x 20: segments "level0" to "level5"
//                 (five bars, as many lit as the level; level 0 a red cross).
//   "maskbbc"     the sic bo close-up's mask, a rounded rectangle of 240 x 150.
//   "VideoSelect" the video-line chooser window, 300 x 214: text "title", line buttons b_select1 to
//                 b_select4 (each with a text "label"), their marks anniu_1 to anniu_4 (frame 1 lit,
//                 frame 2 dark) and the close button bt_close.
#include <QString>

namespace lt {

class SymbolLibrary;

namespace videoart {

SymbolLibrary& library(const QString& moduleName);

}  // namespace videoart
}  // namespace lt
