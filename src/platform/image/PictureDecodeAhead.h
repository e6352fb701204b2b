#pragma once
// Decodes JPEG files on the worker pool ahead of the moment they are shown,
// so a player's frame loop only picks up finished pictures. Main-thread API;
// the threads and the lock stay inside.
//
//     ahead.Request(7, path);          // starts decoding in the background
//     auto d = ahead.Take(7, path);    // the picture, waiting if still busy
//     ...
//     ahead.Recycle(oldPicture);       // its memory serves a later decode
//
// Pictures are decoded into recycled ones where possible, so a steady stream
// of equal-sized frames allocates nothing after the first few.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/image/Picture.h"

namespace cvx {

class PictureDecodeAhead {
public:
    struct Decoded {
        Picture picture;      // none on failure
        bool missing = false; // the file does not exist
        std::string error;    // why it failed, for the log
    };

    PictureDecodeAhead();
    ~PictureDecodeAhead();
    PictureDecodeAhead(const PictureDecodeAhead&) = delete;
    PictureDecodeAhead& operator=(const PictureDecodeAhead&) = delete;

    // Starts decoding `path` under `key` unless that key is already asked for.
    void Request(int key, const std::filesystem::path& path);
    bool IsRequested(int key) const;
    // The picture of `key`: the requested one (waiting for it when it is not
    // finished), or `path` decoded now when `key` was not requested or was
    // requested for another file. Requests for keys below `key` are dropped:
    // a player never goes back.
    Decoded Take(int key, const std::filesystem::path& path);
    // Gives back a picture nobody shows any more, to decode into later.
    void Recycle(Picture picture);
    // Forgets every request and recycled picture (pending decodes finish
    // unseen and free their pictures themselves).
    void Clear();
    // Requests not yet taken.
    size_t pending() const { return m_slots.size(); }

    // One decode, on the calling thread.
    static Decoded DecodeFile(const std::filesystem::path& path, const Picture& reuse);

private:
    struct Slot;
    struct Entry {
        int key;
        std::filesystem::path path;
        std::shared_ptr<Slot> slot;
    };
    static Decoded Wait(Slot& slot);

    std::vector<Entry> m_slots;  // in request order
    std::vector<Picture> m_free;
};

}  // namespace cvx
