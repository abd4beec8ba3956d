#pragma once
// The loading screen: the background BG and LoadMC with its percent text, "Loading..." and a 100-frame
// bar (frame n = n percent).
#include "platform/stage/clip.h"

namespace lt {

Clip* makeLoadingBackground();  // "BG"
Clip* makeLoadMC();             // "LoadMC": loading_txt, loading, loading_bar

// Percent of a load, rounded to the nearest whole number, halves upwards; 0 when the total is unknown.
int loadPercent(qint64 received, qint64 total);

}  // namespace lt
