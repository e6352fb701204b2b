/*
 * Decodes JPEG files on background workers before they are needed, and on the caller's thread when
 * they were not requested in time. Request queues a task that fills a slot; Take waits for the
 * matching slot or decodes the file itself. Pictures handed to Recycle are the buffers later
 * decodes write into. The slot and free lists have no lock, so calls must not overlap; a task
 * touches only its own slot.
 */
#include "platform/image/PictureDecodeAhead.h"

#include <algorithm>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <utility>

#include "platform/core/WorkerPool.h"
#include "platform/image/JpegCodec.h"

namespace cvx {

// Shared by the main thread and the one task decoding into it; the task
// keeps it alive on its own, so a forgotten request never dangles.
struct PictureDecodeAhead::Slot {
    std::mutex mutex;
    std::condition_variable done;
    // Tested under the mutex, so a task that finishes before anyone waits is not missed.
    bool finished = false;
    Picture reuse;
    Decoded result;
};

PictureDecodeAhead::PictureDecodeAhead() = default;
PictureDecodeAhead::~PictureDecodeAhead() { Clear(); }

PictureDecodeAhead::Decoded PictureDecodeAhead::DecodeFile(const std::filesystem::path& path, const Picture& reuse) {
    Decoded out;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        out.missing = true;
        out.error = "File not found: " + path.string();
        return out;
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes;
    if (in) {
        in.seekg(0, std::ios::end);
        const std::streamoff size = in.tellg();
        in.seekg(0, std::ios::beg);
        // A failed tellg gives -1, which ends up as unreadable just like an empty file.
        if (size > 0) {
            bytes.resize(static_cast<size_t>(size));
            in.read(reinterpret_cast<char*>(bytes.data()), size);
            if (in.gcount() != size) bytes.clear();
        }
    }
    if (bytes.empty()) {
        out.error = "Cannot read image " + path.string();
        return out;
    }
    std::string error;
    out.picture = JpegCodec::Decode(bytes, reuse, false, &error);
    if (!out.picture) out.error = "Cannot decode image " + path.string() + ": " + error;
    return out;
}

void PictureDecodeAhead::Request(int key, const std::filesystem::path& path) {
    // The key alone decides: a second request with another path is dropped, and Take with that
    // path then decodes the file itself.
    if (IsRequested(key)) return;
    auto slot = std::make_shared<Slot>();
    if (!m_free.empty()) {
        slot->reuse = std::move(m_free.back());
        m_free.pop_back();
    }
    m_slots.push_back({key, path, slot});
    RunInBackground([slot, path] {
        // Decoded before locking; the slot's reuse picture was set before the task started and is
        // not changed afterwards.
        Decoded d = DecodeFile(path, slot->reuse);
        std::lock_guard lock(slot->mutex);
        slot->result = std::move(d);
        slot->finished = true;
        slot->done.notify_all();
    });
}

bool PictureDecodeAhead::IsRequested(int key) const {
    return std::any_of(m_slots.begin(), m_slots.end(), [key](const Entry& e) { return e.key == key; });
}

PictureDecodeAhead::Decoded PictureDecodeAhead::Wait(Slot& slot) {
    std::unique_lock lock(slot.mutex);
    slot.done.wait(lock, [&] { return slot.finished; });
    // A failed decode leaves the reused picture untouched: keep it for later.
    return std::move(slot.result);
}

PictureDecodeAhead::Decoded PictureDecodeAhead::Take(int key, const std::filesystem::path& path) {
    std::shared_ptr<Slot> mine;
    for (auto it = m_slots.begin(); it != m_slots.end();) {
        if (it->key == key && it->path == path) mine = it->slot;
        // Older keys are given up too: with 3, 4 and 5 requested, Take(4) drops 3 and 4 and keeps
        // 5. A dropped slot's reuse picture is not recycled, as its task may still be writing to
        // it.
        if (it->key <= key) {
            it = m_slots.erase(it);
        } else {
            ++it;
        }
    }
    if (mine) {
        Decoded d = Wait(*mine);
        // After a success the result is the reuse picture itself, so only a failure may put it
        // back.
        if (!d.picture && mine->reuse) Recycle(mine->reuse);
        return d;
    }
    Picture reuse;
    if (!m_free.empty()) {
        reuse = std::move(m_free.back());
        m_free.pop_back();
    }
    Decoded d = DecodeFile(path, reuse);
    if (!d.picture && reuse) Recycle(reuse);
    return d;
}

void PictureDecodeAhead::Recycle(Picture picture) {
    if (picture && m_free.size() < 4) m_free.push_back(std::move(picture));
}

void PictureDecodeAhead::Clear() {
    // Does not wait: running tasks hold their slots and finish unseen.
    m_slots.clear();
    m_free.clear();
}

}  // namespace cvx
