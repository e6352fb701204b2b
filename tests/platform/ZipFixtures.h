#pragma once
// Archives for tests, built in the test with libzip or by patching the
// bytes libzip wrote, so that no binary fixture is needed.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace cvx::testing {

// A unique directory under the system temp dir, removed with its contents.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

struct FixtureEntry {
    FixtureEntry(std::string name_, std::string data_, std::optional<uint32_t> unixMode_ = std::nullopt,
                 bool store_ = false, const char* password_ = nullptr)
        : name(std::move(name_)), data(std::move(data_)), unixMode(unixMode_), store(store_), password(password_) {}

    std::string name;  // stored as given, however hostile
    std::string data;
    std::optional<uint32_t> unixMode;  // st_mode with type bits, in the external attributes
    bool store = false;
    const char* password = nullptr;  // traditional PKWARE encryption
};

void WriteZip(const std::filesystem::path& path, const std::vector<FixtureEntry>& entries);

std::vector<uint8_t> ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> RandomBytes(size_t size, uint32_t seed);

// Offsets of each entry's local header and central directory record, found
// through the end-of-central-directory record (archives without comment).
struct ZipRecord {
    size_t local = 0;
    size_t central = 0;
};
std::vector<ZipRecord> FindZipRecords(const std::vector<uint8_t>& zip);

// Patch both copies of a field (local header and central directory), as a
// careful forger would, so that no cross-check between them gives it away.
void PatchDeclaredSize(std::vector<uint8_t>& zip, const ZipRecord& record, uint32_t size);
void PatchCrc(std::vector<uint8_t>& zip, const ZipRecord& record, uint32_t crc);
uint32_t ReadCrc(const std::vector<uint8_t>& zip, const ZipRecord& record);
// Renames an entry in place; the new name must be as long as the old one.
void PatchName(std::vector<uint8_t>& zip, const ZipRecord& record, const std::string& name);
// Start of the entry's stored data.
size_t DataOffset(const std::vector<uint8_t>& zip, const ZipRecord& record);

// Names directly in `dir`, sorted.
std::vector<std::string> ListNames(const std::filesystem::path& dir);

}  // namespace cvx::testing
