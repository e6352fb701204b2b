/*
 * Records by polling SDL's capture queues into clips. Start opens a device and adds a Recording to
 * a shared list; Poll drains each queue into its clip and drops the recordings that are over; End
 * drains once more before it closes the device. IsRecording and GetPosition poll first, so their
 * answers include what was captured up to the call. Start ends any recording under the same device
 * name, which keeps names unique in the list.
 */
#include "platform/audio/Microphone.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/audio/AudioOutput.h"
#include "platform/os/Log.h"

namespace cvx::Microphone {
namespace {

constexpr int kMaxSeconds = 3600;
constexpr int kMaxRate = 192000;
constexpr Uint16 kCaptureFrames = 1024;

struct Recording {
    DeviceName device;
    SDL_AudioDeviceID id = 0;
    AudioClip clip;
    bool loop = false;
    // Index of the next sample to write, counted in the clip's own samples.
    size_t position = 0;
};

struct State {
    std::vector<Recording> recordings;
    std::vector<float> scratch;  // reused for every dequeue

    ~State() {
        for (const Recording& r : recordings) SDL_CloseAudioDevice(r.id);
    }
};

State& TheState() {
    static State state;
    return state;
}

std::string Describe(const DeviceName& device) { return device ? "\"" + *device + "\"" : "the default microphone"; }

// The pointer goes into the vector, so it holds only until a recording is added or erased. An
// unset name matches only another unset one: the default microphone and the same hardware opened
// by name are two entries.
Recording* Find(const DeviceName& device) {
    for (Recording& r : TheState().recordings)
        if (r.device == device) return &r;
    return nullptr;
}

void Close(const DeviceName& device) {
    auto& list = TheState().recordings;
    auto it = std::find_if(list.begin(), list.end(), [&](const Recording& r) { return r.device == device; });
    if (it == list.end()) return;
    SDL_CloseAudioDevice(it->id);
    // `device` may refer to the very entry erased here, as when EndAll passes front().device, so
    // it must not be read after this.
    list.erase(it);
}

// Moves the queued samples into the clip; false when the recording is over.
bool Drain(Recording& r, std::vector<float>& scratch) {
    AudioClipData* clip = r.clip.get();
    // The clip was destroyed while recording, so there is nowhere left to write.
    if (!clip) return false;
    const size_t capacity = clip->samples.size();
    if (capacity == 0) return false;
    if (r.position >= capacity) {  // the clip was shortened meanwhile
        if (!r.loop) return false;
        r.position = 0;
    }
    // Repeats because the audio thread may queue more while this copies; it ends when less than
    // one whole sample is waiting.
    for (;;) {
        const Uint32 queued = SDL_GetQueuedAudioSize(r.id);
        if (queued < sizeof(float)) return true;
        // Without loop, no more is taken than still fits. With loop, one round takes at most a
        // whole clip's worth, and the copy below wraps it.
        const size_t room = r.loop ? capacity : capacity - r.position;
        const size_t want = std::min<size_t>(queued / sizeof(float), std::max<size_t>(room, 1));
        if (scratch.size() < want) scratch.resize(want);
        const Uint32 got = SDL_DequeueAudio(r.id, scratch.data(), static_cast<Uint32>(want * sizeof(float)));
        const size_t samples = got / sizeof(float);
        if (samples == 0) return true;
        // Copies in runs that stop at the clip's end. With capacity 10, position 8 and 5 samples
        // in a looping clip, the first run writes 2 at 8..9 and wraps to 0, the second writes 3 at
        // 0..2 and leaves position 3.
        for (size_t done = 0; done < samples;) {
            const size_t run = std::min(samples - done, capacity - r.position);
            std::memcpy(clip->samples.data() + r.position, scratch.data() + done, run * sizeof(float));
            done += run;
            r.position += run;
            if (r.position == capacity) {
                if (!r.loop) return false;
                r.position = 0;
            }
        }
    }
}

}  // namespace

std::vector<std::string> devices() {
    std::vector<std::string> names;
    if (!AudioOutput::EnsureOpen()) return names;
    // SDL may return -1 when it cannot count the devices; the loop then does not run and the list
    // is empty.
    const int count = SDL_GetNumAudioDevices(1);
    for (int i = 0; i < count; ++i)
        if (const char* name = SDL_GetAudioDeviceName(i, 1)) names.emplace_back(name);
    return names;
}

int DeviceRate(const DeviceName& device) {
    if (!AudioOutput::EnsureOpen()) return 0;
    SDL_AudioSpec format{};
    if (!device) {
        char* name = nullptr;
        if (SDL_GetDefaultAudioInfo(&name, &format, 1) != 0) return 0;
        // SDL allocates the name for the caller, who must free it even when only the rate is
        // wanted.
        SDL_free(name);
        // A rate above what Start accepts is reported as unknown, so a caller can pass any nonzero
        // result on to Start.
        return format.freq > 0 && format.freq <= kMaxRate ? format.freq : 0;
    }
    const int count = SDL_GetNumAudioDevices(1);
    for (int i = 0; i < count; ++i) {
        const char* name = SDL_GetAudioDeviceName(i, 1);
        if (!name || *device != name) continue;
        if (SDL_GetAudioDeviceSpec(i, 1, &format) != 0) return 0;
        return format.freq > 0 && format.freq <= kMaxRate ? format.freq : 0;
    }
    return 0;
}

AudioClip Start(const DeviceName& device, bool loop, int lengthSeconds, int frequency) {
    // Comes before the checks, so a call with bad arguments also stops the recording that was
    // running.
    End(device);
    if (lengthSeconds < 1 || lengthSeconds > kMaxSeconds || frequency < 1 || frequency > kMaxRate) {
        Log::Error("Microphone: cannot record " + std::to_string(lengthSeconds) + " s at " +
                   std::to_string(frequency) + " Hz");
        return {};
    }
    // The output decides the driver, falling back to the silent one.
    if (!AudioOutput::EnsureOpen()) return {};

    SDL_AudioSpec want{};
    want.freq = frequency;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = kCaptureFrames;
    want.callback = nullptr;  // SDL queues the samples for Poll
    SDL_AudioSpec have{};
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(device ? device->c_str() : nullptr, 1, &want, &have, 0);
    if (id == 0) {
        Log::Error("Microphone: cannot open " + Describe(device) + ": " + SDL_GetError());
        return {};
    }
    Recording r;
    r.device = device;
    r.id = id;
    r.loop = loop;
    const auto samples = static_cast<int64_t>(lengthSeconds) * frequency;
    // At the limits this is 3600 * 192,000 = 691,200,000 samples, which still fits an int.
    r.clip = CreateAudioClip("microphone", static_cast<int>(samples), 1, frequency);
    // Copied before the move below takes the handle out of r.
    AudioClip clip = r.clip;
    TheState().recordings.push_back(std::move(r));
    // Capture devices open paused too; samples start to queue here, once the recording is in the
    // list for Poll to find.
    SDL_PauseAudioDevice(id, 0);
    return clip;
}

void End(const DeviceName& device) {
    // Saves what was captured since the last poll. The result does not matter, because the device
    // is closed either way.
    if (Recording* r = Find(device)) Drain(*r, TheState().scratch);
    Close(device);
}

bool IsRecording(const DeviceName& device) {
    Poll();
    return Find(device) != nullptr;
}

int GetPosition(const DeviceName& device) {
    Poll();
    const Recording* r = Find(device);
    return r ? static_cast<int>(r->position) : 0;
}

void Poll() {
    State& s = TheState();
    // The index moves on only past a recording that stays; an erase shifts the next one into place
    // i.
    for (size_t i = 0; i < s.recordings.size();) {
        if (Drain(s.recordings[i], s.scratch)) {
            ++i;
            continue;
        }
        SDL_CloseAudioDevice(s.recordings[i].id);
        s.recordings.erase(s.recordings.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// Each End removes the front entry, found by its own name, so the list shrinks every round until
// it is empty.
void EndAll() {
    while (!TheState().recordings.empty()) End(TheState().recordings.front().device);
}

}  // namespace cvx::Microphone
