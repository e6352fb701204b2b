/*
 * Gives libsndfile a set of callbacks that work on memory, so that it can parse or produce a sound
 * file without touching the disk. Open passes the object itself as the user pointer, and each
 * callback casts it back to reach the bytes and the current position. The reader works on a fixed
 * span and the writer on a vector that grows as needed; both share the same seek rules.
 */
#include "platform/audio/SndfileMemoryIo.h"

#include <algorithm>
#include <cstring>

namespace cvx {
namespace {
// New position for a seek, or -1 when it would land before the start.
sf_count_t SeekTarget(sf_count_t offset, int whence, sf_count_t position, sf_count_t length) {
    sf_count_t base = 0;
    switch (whence) {
        case SEEK_SET: base = 0; break;
        case SEEK_CUR: base = position; break;
        case SEEK_END: base = length; break;
        default: return -1;
    }
    // Compares before adding, so a target before the start is refused without being formed. With
    // base 10, an offset of -10 gives 0 and -11 is refused. Targets past the end are allowed.
    if (offset < -base) return -1;
    return base + offset;
}
}  // namespace

SndfileHandle SndfileMemoryReader::Open(SF_INFO& info) {
    // One table serves all readers, since the object travels separately as the user pointer. That
    // pointer is kept by the open file, so the reader must not be moved meanwhile.
    static SF_VIRTUAL_IO io{&Length, &Seek, &Read, &Write, &Tell};
    // libsndfile expects a zeroed format when it is to detect the type by itself.
    info = SF_INFO{};
    m_position = 0;
    return SndfileHandle(sf_open_virtual(&io, SFM_READ, &info, this));
}

sf_count_t SndfileMemoryReader::Length(void* self) {
    return static_cast<sf_count_t>(static_cast<SndfileMemoryReader*>(self)->m_bytes.size());
}

sf_count_t SndfileMemoryReader::Seek(sf_count_t offset, int whence, void* self) {
    auto* r = static_cast<SndfileMemoryReader*>(self);
    const sf_count_t target = SeekTarget(offset, whence, r->m_position, Length(self));
    if (target < 0) return -1;
    r->m_position = target;
    return target;
}

sf_count_t SndfileMemoryReader::Read(void* ptr, sf_count_t count, void* self) {
    auto* r = static_cast<SndfileMemoryReader*>(self);
    const sf_count_t length = Length(self);
    // A position at or past the end reads nothing, which libsndfile takes as the end of the file;
    // a request that crosses the end is cut short.
    if (count <= 0 || r->m_position >= length) return 0;
    const sf_count_t n = std::min(count, length - r->m_position);
    std::memcpy(ptr, r->m_bytes.data() + r->m_position, static_cast<size_t>(n));
    r->m_position += n;
    return n;
}

sf_count_t SndfileMemoryReader::Write(const void*, sf_count_t, void*) { return 0; }

sf_count_t SndfileMemoryReader::Tell(void* self) { return static_cast<SndfileMemoryReader*>(self)->m_position; }

// Unlike the reader, this leaves `info` as the caller filled it, because it describes the file to
// create. Clearing the buffer lets a writer be used again.
SndfileHandle SndfileMemoryWriter::Open(SF_INFO& info) {
    static SF_VIRTUAL_IO io{&Length, &Seek, &Read, &Write, &Tell};
    m_bytes.clear();
    m_position = 0;
    return SndfileHandle(sf_open_virtual(&io, SFM_WRITE, &info, this));
}

sf_count_t SndfileMemoryWriter::Length(void* self) {
    return static_cast<sf_count_t>(static_cast<SndfileMemoryWriter*>(self)->m_bytes.size());
}

sf_count_t SndfileMemoryWriter::Seek(sf_count_t offset, int whence, void* self) {
    auto* w = static_cast<SndfileMemoryWriter*>(self);
    const sf_count_t target = SeekTarget(offset, whence, w->m_position, Length(self));
    if (target < 0) return -1;
    w->m_position = target;
    return target;
}

sf_count_t SndfileMemoryWriter::Read(void* ptr, sf_count_t count, void* self) {
    auto* w = static_cast<SndfileMemoryWriter*>(self);
    const sf_count_t length = Length(self);
    if (count <= 0 || w->m_position >= length) return 0;
    const sf_count_t n = std::min(count, length - w->m_position);
    std::memcpy(ptr, w->m_bytes.data() + w->m_position, static_cast<size_t>(n));
    w->m_position += n;
    return n;
}

sf_count_t SndfileMemoryWriter::Write(const void* ptr, sf_count_t count, void* self) {
    auto* w = static_cast<SndfileMemoryWriter*>(self);
    if (count <= 0) return 0;
    const auto end = static_cast<size_t>(w->m_position + count);
    // Grows only when the write passes the end, so a header rewritten at position 0 replaces bytes
    // in place. After a seek past the end the gap is zero: with 40 bytes and position 50, writing
    // 4 gives 54 bytes, with 40 to 49 zero.
    if (end > w->m_bytes.size()) w->m_bytes.resize(end);
    std::memcpy(w->m_bytes.data() + w->m_position, ptr, static_cast<size_t>(count));
    w->m_position += count;
    return count;
}

sf_count_t SndfileMemoryWriter::Tell(void* self) { return static_cast<SndfileMemoryWriter*>(self)->m_position; }

}  // namespace cvx
