/*
 * Builds zip archives with libzip, then edits the finished bytes so that headers can disagree with
 * the content. The usual path is WriteZip to disk, ReadBytes into memory, FindZipRecords for the
 * offsets of each entry's two headers, a patch through those offsets, and WriteBytes back. Numeric
 * fields are little-endian and go through at(), so an offset past the end throws
 * std::out_of_range. Patches never change the length, so one set of records serves several
 * patches.
 */
#include "platform/ZipFixtures.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <zip.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace cvx::testing {

namespace fs = std::filesystem;

ScratchDir::ScratchDir() {
    std::string pattern = (fs::temp_directory_path() / "cvx-zip-test-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs the string's own writable buffer.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
}

ScratchDir::~ScratchDir() {
    std::error_code ec;
    fs::remove_all(m_path, ec);
}

void WriteZip(const fs::path& path, const std::vector<FixtureEntry>& entries) {
    int code = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(zip, nullptr) << code;
    for (const auto& entry : entries) {
        // libzip does not copy this buffer and reads it only in zip_close, so the entries must
        // stay alive until then.
        zip_source_t* source = zip_source_buffer(zip, entry.data.data(), entry.data.size(), 0);
        ASSERT_NE(source, nullptr);
        zip_int64_t index = zip_file_add(zip, entry.name.c_str(), source, 0);
        ASSERT_GE(index, 0) << zip_strerror(zip);
        auto i = static_cast<zip_uint64_t>(index);
        ASSERT_EQ(zip_set_file_compression(zip, i, entry.store ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0), 0);
        // The Unix mode fills the upper 16 bits: 0100644 is 0x81A4 and becomes 0x81A40000.
        if (entry.unixMode) {
            ASSERT_EQ(zip_file_set_external_attributes(zip, i, 0, ZIP_OPSYS_UNIX, *entry.unixMode << 16), 0);
        }
        if (entry.password) {
            ASSERT_EQ(zip_file_set_encryption(zip, i, ZIP_EM_TRAD_PKWARE, entry.password), 0);
        }
    }
    // Success frees the handle; the message is evaluated only on failure, when the handle is still
    // valid.
    ASSERT_EQ(zip_close(zip), 0) << zip_strerror(zip);
}

std::vector<uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> RandomBytes(size_t size, uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<uint8_t> bytes(size);
    for (auto& b : bytes) b = static_cast<uint8_t>(random());
    return bytes;
}

namespace {
uint32_t U16(const std::vector<uint8_t>& b, size_t at) { return b.at(at) | uint32_t{b.at(at + 1)} << 8; }
uint32_t U32(const std::vector<uint8_t>& b, size_t at) { return U16(b, at) | U16(b, at + 2) << 16; }
void SetU32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (size_t i = 0; i < 4; ++i) b.at(at + i) = static_cast<uint8_t>(v >> (8 * i));
}
}  // namespace

std::vector<ZipRecord> FindZipRecords(const std::vector<uint8_t>& zip) {
    if (zip.size() < 22) throw std::runtime_error("too short for a zip");
    // Without a comment the end record is exactly the last 22 bytes, so no backward search is
    // needed.
    const size_t end = zip.size() - 22;
    if (U32(zip, end) != 0x06054b50) throw std::runtime_error("no end record (comment present?)");
    const uint32_t count = U16(zip, end + 10);
    size_t at = U32(zip, end + 16);
    std::vector<ZipRecord> records;
    for (uint32_t i = 0; i < count; ++i) {
        if (U32(zip, at) != 0x02014b50) throw std::runtime_error("bad central record");
        records.push_back({U32(zip, at + 42), at});
        // Name, extra field and comment follow the 46 fixed bytes. A 5-byte name with neither of
        // the others puts the next record 51 bytes on.
        at += 46 + U16(zip, at + 28) + U16(zip, at + 30) + U16(zip, at + 32);
    }
    return records;
}

void PatchDeclaredSize(std::vector<uint8_t>& zip, const ZipRecord& record, uint32_t size) {
    SetU32(zip, record.local + 22, size);
    SetU32(zip, record.central + 24, size);
}

void PatchCrc(std::vector<uint8_t>& zip, const ZipRecord& record, uint32_t crc) {
    SetU32(zip, record.local + 14, crc);
    SetU32(zip, record.central + 16, crc);
}

uint32_t ReadCrc(const std::vector<uint8_t>& zip, const ZipRecord& record) { return U32(zip, record.central + 16); }

// Both stored lengths are checked before either copy, so a mismatch throws with the archive
// unchanged.
void PatchName(std::vector<uint8_t>& zip, const ZipRecord& record, const std::string& name) {
    if (U16(zip, record.local + 26) != name.size() || U16(zip, record.central + 28) != name.size())
        throw std::runtime_error("name length differs");
    std::copy(name.begin(), name.end(), zip.begin() + static_cast<std::ptrdiff_t>(record.local + 30));
    std::copy(name.begin(), name.end(), zip.begin() + static_cast<std::ptrdiff_t>(record.central + 46));
}

// Uses the local header's own extra length, which may differ from the central one.
size_t DataOffset(const std::vector<uint8_t>& zip, const ZipRecord& record) {
    return record.local + 30 + U16(zip, record.local + 26) + U16(zip, record.local + 28);
}

std::vector<std::string> ListNames(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace cvx::testing
