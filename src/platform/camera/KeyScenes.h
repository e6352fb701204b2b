#pragma once
// Realistic green- and blue-screen photos of our own, rendered with their
// true alpha, for judging a keyer: a cloth backdrop with vignette, folds
// and uneven, slightly warm light; a clay figure whose skin-coloured head
// carries green spill on its rim and dozens of dark hair strands 0.7 to
// 1.4 pixels wide; a soft cast shadow and a deep contact shadow; a white
// ball with a green cast; a grey block; a motion-blurred red ball; colour
// swatches; sensor noise; and a pass through JPEG at quality 75. Every
// pixel is a function of the scene and the size alone.
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/image/Picture.h"

namespace cvx::KeyScenes {

enum class Backdrop { Green, Blue };

struct Swatch {
    std::string name;
    int x0, y0, x1, y1;  // the swatch's inner pixels (away from its edge)
};

struct Scene {
    std::string name;
    Picture color;       // RGB24, after JPEG
    Picture alpha;       // R8, the true coverage of the subject (255 subject)
    Picture hair;        // R8, coverage of hair strands over bare backdrop (0 elsewhere)
    Picture shadow;      // R8, light left by the shadows on the backdrop (255 unshadowed)
    Picture whiteBall;   // R8, 255 on the white ball's inner pixels
    Color keyColor;      // the cloth's own colour at full light, as a pick would find it
    std::vector<Swatch> swatches;
};

// The scenes of the set: "green studio", "green motion" (motion blur, strong
// uneven light), "blue studio" (a blue cloth). Width and height at least 160×90.
std::vector<std::string> Names();
Scene Render(const std::string& name, int width, int height);
std::vector<Scene> RenderAll(int width, int height);

}  // namespace cvx::KeyScenes
