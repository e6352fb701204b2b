/*
 * Chooses which material instance each keying step runs, trying three sources in a fixed order on
 * every call. The handed-over and fallback instances live in one process-wide struct, while the
 * catalogue's are looked up afresh. Callers get a reference to a shared instance, so parameters
 * set through it are seen by later users.
 */
#include "imaging/KeyingMaterials.h"

#include "imaging/KeyingMaterialFactory.h"
#include "model/GreenscreenBackgroundProvider.h"

namespace cvx::KeyingMaterials {

namespace {
struct Instances {
    std::shared_ptr<Material> detection, postprocess, composition;  // handed over
    std::shared_ptr<Material> fallbackDetection, fallbackPostprocess, fallbackComposition;
};
// Built on first call, so it is ready even for code that runs during static initialisation.
Instances& Current() {
    static Instances instances;
    return instances;
}
Material& Ensure(std::shared_ptr<Material>& slot, Material (*make)()) {
    if (!slot) slot = std::make_shared<Material>(make());
    return *slot;
}

// The catalogue's copy, looked up on every use so that a catalogue made
// anew is followed; null when there is none.
Material* FromCatalogue(const std::shared_ptr<Material>& (GreenscreenBackgroundProvider::*getter)() const) {
    // Existence is checked first, so instance() is not called without a catalogue.
    if (!GreenscreenBackgroundProvider::exists()) return nullptr;
    return (GreenscreenBackgroundProvider::instance().*getter)().get();
}
Material& Pick(std::shared_ptr<Material>& handed, std::shared_ptr<Material>& fallback, Material (*make)(),
               const std::shared_ptr<Material>& (GreenscreenBackgroundProvider::*getter)() const) {
    // A fallback is made only when both other sources are empty. It is then kept, and serves again
    // if the catalogue goes away.
    if (handed) return *handed;
    if (Material* m = FromCatalogue(getter)) return *m;
    return Ensure(fallback, make);
}
}  // namespace

Material& AlphaDetection() {
    Instances& c = Current();
    return Pick(c.detection, c.fallbackDetection, CreateAlphaDetectionMaterial,
                &GreenscreenBackgroundProvider::GetAlphaDetectionMaterial);
}
Material& AlphaPostprocess() {
    Instances& c = Current();
    return Pick(c.postprocess, c.fallbackPostprocess, CreateAlphaPostprocessMaterial,
                &GreenscreenBackgroundProvider::GetAlphaPostprocessMaterial);
}
Material& FrameComposition() {
    Instances& c = Current();
    return Pick(c.composition, c.fallbackComposition, CreateFrameCompositionMaterial,
                &GreenscreenBackgroundProvider::GetFrameCompositionMaterial);
}

void Use(std::shared_ptr<Material> alphaDetection, std::shared_ptr<Material> alphaPostprocess,
         std::shared_ptr<Material> frameComposition) {
    Instances& c = Current();
    if (alphaDetection) c.detection = std::move(alphaDetection);
    if (alphaPostprocess) c.postprocess = std::move(alphaPostprocess);
    if (frameComposition) c.composition = std::move(frameComposition);
}

// Drops handed-over and fallback instances alike, so references obtained earlier may dangle. A
// catalogue's material still comes before a new fallback.
void Reset() { Current() = {}; }

}  // namespace cvx::KeyingMaterials
