#pragma once
// libsndfile on memory instead of files: a read-only view of bytes, or a
// growing byte buffer to write into.
#include <sndfile.h>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace cvx {

struct SndfileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};
using SndfileHandle = std::unique_ptr<SNDFILE, SndfileCloser>;

// Bytes to read from; must outlive the SNDFILE opened on it.
class SndfileMemoryReader {
public:
    explicit SndfileMemoryReader(std::span<const uint8_t> bytes) : m_bytes(bytes) {}
    // Opens for reading; `info` receives the format found. Null on failure.
    SndfileHandle Open(SF_INFO& info);

private:
    static sf_count_t Length(void* self);
    static sf_count_t Seek(sf_count_t offset, int whence, void* self);
    static sf_count_t Read(void* ptr, sf_count_t count, void* self);
    static sf_count_t Write(const void* ptr, sf_count_t count, void* self);
    static sf_count_t Tell(void* self);

    std::span<const uint8_t> m_bytes;
    sf_count_t m_position = 0;
};

// A buffer to write into; must outlive the SNDFILE opened on it. The bytes
// are complete once that SNDFILE is closed (the header is patched then).
class SndfileMemoryWriter {
public:
    // Opens for writing with the format, rate and channels in `info`.
    SndfileHandle Open(SF_INFO& info);
    std::vector<uint8_t>& bytes() { return m_bytes; }

private:
    static sf_count_t Length(void* self);
    static sf_count_t Seek(sf_count_t offset, int whence, void* self);
    static sf_count_t Read(void* ptr, sf_count_t count, void* self);
    static sf_count_t Write(const void* ptr, sf_count_t count, void* self);
    static sf_count_t Tell(void* self);

    std::vector<uint8_t> m_bytes;
    sf_count_t m_position = 0;
};

}  // namespace cvx
