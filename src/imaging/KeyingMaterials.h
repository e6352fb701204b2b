#pragma once
// The three keying material instances the frame operations run: those
// handed over with Use; else the background catalogue's private copies
// while a catalogue with configured materials exists; else copies of the
// factory's templates made on first use.
#include <memory>

#include "platform/gpu/Material.h"

namespace cvx::KeyingMaterials {

Material& AlphaDetection();
Material& AlphaPostprocess();
Material& FrameComposition();

// Hands over the instances to run from now on; a null one keeps the current.
void Use(std::shared_ptr<Material> alphaDetection, std::shared_ptr<Material> alphaPostprocess,
         std::shared_ptr<Material> frameComposition);
// Back to fresh copies of the templates (tests).
void Reset();

}  // namespace cvx::KeyingMaterials
