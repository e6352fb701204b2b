/*
 * Passes the recorder's calls straight on to the platform's Microphone and asks Permissions
 * whether recording is allowed, keeping no state of its own.
 */
#include "sound/RecorderMicrophone.h"

#include "platform/desktop/Permissions.h"

namespace cvx {
namespace {

class SdlMicrophone final : public RecorderMicrophone {
public:
    bool IsAuthorized() override { return Permissions::HasUserAuthorizedPermission(Permissions::MICROPHONE); }
    int DeviceRate(const DeviceName& device) override { return Microphone::DeviceRate(device); }
    AudioClip Start(const DeviceName& device, bool loop, int lengthSeconds, int frequency) override {
        return Microphone::Start(device, loop, lengthSeconds, frequency);
    }
    void End(const DeviceName& device) override { Microphone::End(device); }
    bool IsRecording(const DeviceName& device) override { return Microphone::IsRecording(device); }
    int GetPosition(const DeviceName& device) override { return Microphone::GetPosition(device); }
};

}  // namespace

std::shared_ptr<RecorderMicrophone> DeviceMicrophone() {
    // One object, made on the first call, serves every caller; it can be shared because it has no
    // fields of its own.
    static const auto device = std::make_shared<SdlMicrophone>();
    return device;
}

}  // namespace cvx
