#pragma once
// The built-in backgrounds, each painted from nothing onto a canvas.
#include <vector>

#include "backgrounds/Canvas.h"

namespace bg {

struct Scene {
    const char* id;  // also the file name stem
    void (*paint)(Canvas&);
};

void PaintSky(Canvas& c);
void PaintSunset(Canvas& c);
void PaintForest(Canvas& c);
void PaintWinter(Canvas& c);
void PaintDesert(Canvas& c);
void PaintNight(Canvas& c);
void PaintCity(Canvas& c);
void PaintSpace(Canvas& c);
void PaintUnderwater(Canvas& c);
void PaintCircus(Canvas& c);

// In the order the catalogue lists them.
inline std::vector<Scene> AllScenes() {
    return {{"sky", PaintSky},         {"sunset", PaintSunset},   {"forest", PaintForest},
            {"winter", PaintWinter},   {"desert", PaintDesert},   {"underwater", PaintUnderwater},
            {"circus", PaintCircus},   {"city", PaintCity},       {"night", PaintNight},
            {"space", PaintSpace}};
}

}  // namespace bg
