#include "imaging/KeyingMaterials.h"

#include "imaging/KeyingMaterialFactory.h"

namespace cvx::KeyingMaterials {

namespace {
struct Instances {
    std::shared_ptr<Material> detection, postprocess, composition;
};
Instances& Current() {
    static Instances instances;
    return instances;
}
Material& Ensure(std::shared_ptr<Material>& slot, Material (*make)()) {
    if (!slot) slot = std::make_shared<Material>(make());
    return *slot;
}
}  // namespace

Material& AlphaDetection() { return Ensure(Current().detection, CreateAlphaDetectionMaterial); }
Material& AlphaPostprocess() { return Ensure(Current().postprocess, CreateAlphaPostprocessMaterial); }
Material& FrameComposition() { return Ensure(Current().composition, CreateFrameCompositionMaterial); }

void Use(std::shared_ptr<Material> alphaDetection, std::shared_ptr<Material> alphaPostprocess,
         std::shared_ptr<Material> frameComposition) {
    Instances& c = Current();
    if (alphaDetection) c.detection = std::move(alphaDetection);
    if (alphaPostprocess) c.postprocess = std::move(alphaPostprocess);
    if (frameComposition) c.composition = std::move(frameComposition);
}

void Reset() { Current() = {}; }

}  // namespace cvx::KeyingMaterials
