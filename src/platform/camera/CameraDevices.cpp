/*
 * Builds the camera list by putting the source held in CameraSetting first and then adding the
 * nodes that the V4L2 probe reports as usable. The list and the permission check each probe anew
 * and keep nothing between calls. Both start from the same setting, so a chosen source that is not
 * a webcam also settles the permission question.
 */
#include "platform/camera/CameraDevices.h"

#include <algorithm>

#include "platform/camera/V4l2Probe.h"

namespace cvx::CameraDevices {

namespace {
std::string NodeName(const V4l2Node& node) { return node.card.empty() ? node.path.string() : node.card; }
}  // namespace

std::string DisplayName(const CameraSource& source) {
    switch (source.kind) {
        case CameraSourceKind::Synthetic: return "Synthetic studio";
        case CameraSourceKind::Lavfi: return "Test source " + source.argument;
        case CameraSourceKind::Folder: return "Pictures in " + source.argument;
        case CameraSourceKind::V4l2: return NodeName(ProbeV4l2Node(source.argument));
    }
    return source.settingText();
}

std::vector<CameraDevice> List() {
    std::vector<CameraDevice> devices;
    const auto chosen = CameraSetting::Source();
    if (chosen) devices.push_back({DisplayName(*chosen), *chosen, false});
    for (const auto& node : ProbeV4l2Nodes()) {
        if (!node.usable) continue;
        CameraSource source{CameraSourceKind::V4l2, node.path.string()};
        // The chosen webcam already stands at the front: with v4l2:/dev/video0 chosen, that node
        // is not added a second time.
        if (chosen && *chosen == source) continue;
        devices.push_back({NodeName(node), std::move(source), false});
    }
    if (devices.empty()) devices.push_back({"Synthetic studio", CameraSource{}, false});
    return devices;
}

bool AccessGranted() {
    const auto chosen = CameraSetting::Source();
    if (chosen) return chosen->kind != CameraSourceKind::V4l2 || !ProbeV4l2Node(chosen->argument).accessDenied;
    const auto nodes = ProbeV4l2Nodes();
    const bool anyUsable = std::any_of(nodes.begin(), nodes.end(), [](const V4l2Node& n) { return n.usable; });
    const bool anyDenied = std::any_of(nodes.begin(), nodes.end(), [](const V4l2Node& n) { return n.accessDenied; });
    // One usable node outweighs a denied one. With no nodes both flags are false, which gives
    // true.
    return anyUsable || !anyDenied;
}

}  // namespace cvx::CameraDevices
