#include "platform/archive/ZipExtractPlan.h"

#include <sys/stat.h>

#include <algorithm>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "platform/archive/ZipEntryName.h"
#include "platform/archive/ZipHandles.h"

namespace cvx::zipdetail {

namespace {

enum class Kind { File, Directory, ImpliedDirectory };

// What the external attributes say, when they speak for a Unix host. The
// trailing "/" marks a directory; writers differ in the mode they give it.
std::optional<std::string> KindProblem(zip_t* zip, zip_uint64_t index, bool directoryName) {
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(zip, index, 0, &opsys, &attributes) != 0)
        return "attributes cannot be read: " + ZipErrorText(zip_get_error(zip));
    if (opsys != ZIP_OPSYS_UNIX) return std::nullopt;
    switch ((attributes >> 16) & S_IFMT) {
    case 0:  // only permission bits, or none
    case S_IFREG:
        return std::nullopt;
    case S_IFDIR:
        if (!directoryName) return "is marked as a directory but its name does not end with \"/\"";
        return std::nullopt;
    case S_IFLNK:
        return "is a symbolic link";
    default:
        return "is not a regular file or directory";
    }
}

// Records `path` and the directories above it; reports a second entry for
// the same path, and a path that is both a file and a directory.
class PathTable {
public:
    std::optional<std::string> Add(const std::string& path, bool directory) {
        for (size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1)) {
            auto [it, added] = m_kinds.try_emplace(path.substr(0, slash), Kind::ImpliedDirectory);
            if (!added && it->second == Kind::File) return "lies under the file \"" + it->first + "\"";
        }
        auto [it, added] = m_kinds.try_emplace(path, directory ? Kind::Directory : Kind::File);
        if (added) return std::nullopt;
        if (it->second == Kind::ImpliedDirectory) {
            if (!directory) return "is a file, but other entries lie under it";
            it->second = Kind::Directory;
            return std::nullopt;
        }
        return "appears more than once";
    }

private:
    std::unordered_map<std::string, Kind> m_kinds;

public:
    // Every path recorded: entries and the folders they imply.
    size_t size() const { return m_kinds.size(); }
};

}  // namespace

ArchiveResult<std::vector<PlannedEntry>> PlanExtraction(zip_t* zip, const std::filesystem::path& archive,
                                                        uint64_t maxEntries, uint64_t maxDepth) {
    const std::string where = "cannot extract " + archive.string() + ": ";
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    if (count < 0) return ArchiveError{where + ZipErrorText(zip_get_error(zip))};
    if (static_cast<uint64_t>(count) > maxEntries)
        return ArchiveError{where + "it has " + std::to_string(count) + " entries, more than the limit of " +
                            std::to_string(maxEntries)};

    std::vector<PlannedEntry> plan;
    plan.reserve(static_cast<size_t>(count));
    PathTable paths;
    for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
        zip_stat_t st;
        const char* raw = zip_get_name(zip, i, ZIP_FL_ENC_RAW);
        if (zip_stat_index(zip, i, 0, &st) != 0 || !raw || !st.name)
            return ArchiveError{where + "entry " + std::to_string(i) + ": " + ZipErrorText(zip_get_error(zip))};

        PlannedEntry entry;
        entry.index = i;
        // Messages show plain ASCII names as stored, so that a control byte
        // is not hidden behind its legacy-encoding glyph.
        const std::string_view rawView = raw;
        const bool ascii = std::all_of(rawView.begin(), rawView.end(),
                                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        entry.name = ascii ? raw : st.name;
        const auto refuse = [&](const std::string& why) {
            return ArchiveError{where + "entry " + QuoteEntryName(entry.name) + " " + why};
        };

        std::string_view name = st.name, rawName = raw;
        entry.directory = !name.empty() && name.back() == '/';
        if (entry.directory) {
            name.remove_suffix(1);
            if (!rawName.empty() && rawName.back() == '/') rawName.remove_suffix(1);
        }
        // The raw bytes are checked too: the decoded name is what lands on
        // disk, but a legacy encoding must not hide a forbidden byte.
        if (auto problem = ZipEntryNameProblem(rawName)) return refuse("is refused: " + *problem);
        if (auto problem = ZipEntryNameProblem(name)) return refuse("is refused: " + *problem);
        entry.path = name;

        if (auto problem = KindProblem(zip, i, entry.directory)) return refuse(*problem);
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
            return refuse("is encrypted");
        if (!entry.directory) {
            if (!(st.valid & ZIP_STAT_COMP_METHOD) || !zip_compression_method_supported(st.comp_method, 0))
                return refuse("uses an unsupported compression method");
            entry.declaredSize = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
        }
        // Depth first: it bounds what one entry adds to the table.
        if (static_cast<uint64_t>(std::count(entry.path.begin(), entry.path.end(), '/')) + 1 > maxDepth)
            return refuse("is nested deeper than the limit of " + std::to_string(maxDepth) + " folders");
        if (auto problem = paths.Add(entry.path, entry.directory)) return refuse(*problem);
        if (paths.size() > maxEntries)
            return ArchiveError{where + "its entries and the folders they imply are more than the limit of " +
                                std::to_string(maxEntries)};
        plan.push_back(std::move(entry));
    }
    return plan;
}

}  // namespace cvx::zipdetail
