#pragma once
// The microphone as the recorder sees it: the calls of platform/audio's
// Microphone plus the permission, behind an interface so that tests can
// hand the recorder a microphone whose samples and failures they choose.
#include <memory>

#include "platform/audio/Microphone.h"

namespace cvx {

class RecorderMicrophone {
public:
    using DeviceName = Microphone::DeviceName;
    virtual ~RecorderMicrophone() = default;

    // Whether the user lets the app record.
    virtual bool IsAuthorized() = 0;
    // The device's own rate; 0 when it does not say.
    virtual int DeviceRate(const DeviceName& device) = 0;
    // The buffer the device records into; none when it cannot be opened.
    virtual AudioClip Start(const DeviceName& device, bool loop, int lengthSeconds, int frequency) = 0;
    virtual void End(const DeviceName& device) = 0;
    virtual bool IsRecording(const DeviceName& device) = 0;
    virtual int GetPosition(const DeviceName& device) = 0;
};

// The default input device through SDL, with the desktop's permissions.
std::shared_ptr<RecorderMicrophone> DeviceMicrophone();

}  // namespace cvx
