#pragma once
// A microphone whose samples the test writes: Write(n) records n samples
// of a known ramp, the recording stops by itself once the buffer is full,
// and opening can be made to fail or be refused.
#include <algorithm>
#include <memory>

#include "sound/RecorderMicrophone.h"

namespace cvx::test {

class FakeMicrophone : public RecorderMicrophone {
public:
    bool IsAuthorized() override { return !refused; }
    int DeviceRate(const DeviceName&) override { return rate; }
    AudioClip Start(const DeviceName& device, bool loop, int lengthSeconds, int frequency) override {
        ++starts;
        if (failToOpen) return {};
        lastDevice = device;
        lastLoop = loop;
        buffer = CreateAudioClip("microphone", lengthSeconds * frequency, 1, frequency);
        position = 0;
        recording = true;
        return buffer;
    }
    void End(const DeviceName&) override { recording = false; }
    bool IsRecording(const DeviceName&) override { return recording; }
    int GetPosition(const DeviceName&) override { return recording ? position : 0; }

    // Records `count` samples of Sample(i), stopping when the buffer is full.
    void Write(int count) {
        if (!recording) return;
        const int capacity = buffer->samplesPerChannel();
        const int end = std::min(capacity, position + count);
        for (int i = position; i < end; ++i) buffer->samples[static_cast<size_t>(i)] = Sample(i);
        position = end;
        if (position == capacity) recording = false;
    }
    static float Sample(int i) { return static_cast<float>(i % 1000) / 1000.0f - 0.5f; }

    bool refused = false;
    bool failToOpen = false;
    int rate = 0;
    int starts = 0;
    bool recording = false;
    bool lastLoop = true;
    DeviceName lastDevice = std::string("unset");
    int position = 0;
    AudioClip buffer;
};

}  // namespace cvx::test
