/*
 * Unpacks a zip archive into a new directory that appears under its final name only when complete.
 * ExtractZip first checks the target, the entry plan, overlaps and the declared sizes, all before
 * it writes anything. Extractor then fills a scratch directory beside the target, counting the
 * bytes as they inflate, and flushes it. A rename that refuses to replace puts the result in
 * place. Errors travel back as ArchiveStatus values, and a failure after the scratch directory is
 * made removes it again.
 */
#include "platform/archive/ZipExtract.h"

#include <fcntl.h>
#include <stdio.h>  // renameat2
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "platform/archive/DurableFiles.h"
#include "platform/archive/ZipExtractPlan.h"
#include "platform/archive/ZipHandles.h"
#include "platform/archive/ZipOverlap.h"

namespace cvx {

namespace fs = std::filesystem;
using namespace zipdetail;

namespace {

// Size of the one buffer that entries pass through, so memory use doesn't grow with the size of an
// entry.
constexpr size_t kChunk = 256 * 1024;

// The most bytes the entries may declare together. The flag only selects the wording of the error.
struct Budget {
    uint64_t limit = 0;
    bool byFreeSpace = false;  // the free space, not maxTotalBytes, set the limit
};

std::string BudgetText(const Budget& budget) {
    return budget.byFreeSpace ? "the " + std::to_string(budget.limit) + " bytes the free disk space allows"
                              : "the limit of " + std::to_string(budget.limit) + " bytes";
}

// Writes the entries under `scratch`, creating the directories they need.
class Extractor {
public:
    Extractor(zip_t* zip, const fs::path& archive, const fs::path& scratch)
        : m_zip(zip), m_where("cannot extract " + archive.string() + ": "), m_scratch(scratch), m_buffer(kChunk) {}

    ArchiveStatus Run(const std::vector<PlannedEntry>& plan) {
        // The scratch directory exists already; having it in the set is what ends the upward walk
        // in MakeDirectories.
        m_directories.insert(m_scratch);
        for (const auto& entry : plan) {
            const fs::path path = m_scratch / entry.path;
            // Archives may list a file before its folder or omit the folder entry, so parents are
            // made on demand. A folder entry that comes later finds its path in the set and does
            // nothing.
            if (auto made = MakeDirectories(entry.directory ? path : path.parent_path(), entry); !made)
                return made;
            if (!entry.directory)
                if (auto written = WriteFile(entry, path); !written) return written;
        }
        // One flush of the file system for every file and directory written:
        // as durable as a flush of each, without a disk round trip per file
        // (an archive of a film holds hundreds).
        const int fd = ::open(m_scratch.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const bool synced = fd >= 0 && ::syncfs(fd) == 0;
        // Saved before close, which may overwrite errno.
        const int err = errno;
        if (fd >= 0) ::close(fd);
        if (!synced) return Fail(m_scratch.string(), "cannot flush: " + SystemErrorText(err));
        return {};
    }

private:
    ArchiveError Fail(const std::string& what, const std::string& why) const {
        return ArchiveError{m_where + what + ": " + why};
    }
    ArchiveError Fail(const PlannedEntry& entry, const std::string& why) const {
        return Fail("entry " + QuoteEntryName(entry.name), why);
    }

    // Iterative: the missing folders are collected up to the first one
    // that exists, then made from the top down.
    ArchiveStatus MakeDirectories(const fs::path& directory, const PlannedEntry& entry) {
        // For "a/b/c.jpg" in a fresh scratch directory this collects a/b, then a, and the second
        // loop makes a, then a/b. The next file in a/b stops at once.
        std::vector<fs::path> missing;
        for (fs::path d = directory; !m_directories.count(d); d = d.parent_path()) {
            // A path with nothing above it is its own parent, so without this check the walk would
            // never end.
            if (d == d.parent_path()) return Fail(entry, "lies outside the target");
            missing.push_back(d);
        }
        for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
            // The scratch directory is new and only holds what we made, so
            // no link can redirect this.
            if (::mkdir(it->c_str(), 0755) != 0)
                return Fail(entry, "cannot create directory: " + SystemErrorText(errno));
            // Recorded once it exists; a second mkdir of the same path would fail with EEXIST.
            m_directories.insert(*it);
        }
        return {};
    }

    ArchiveStatus WriteFile(const PlannedEntry& entry, const fs::path& path) {
        zip_file_t* file = zip_fopen_index(m_zip, entry.index, 0);
        if (!file) return Fail(entry, ZipErrorText(zip_get_error(m_zip)));
        // O_EXCL makes a second entry with the same path fail instead of overwriting the first.
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0) {
            int err = errno;
            zip_fclose(file);
            return Fail(entry, "cannot create file: " + SystemErrorText(err));
        }
        ArchiveStatus status = Inflate(entry, file, fd);
        int closed = zip_fclose(file);
        // Closing the entry can report an error of its own, which counts only when inflating went
        // well: the first failure is the one returned.
        if (status && closed != 0) status = Fail(entry, ZipErrorText(closed));
        // The close stands first in the condition so that it runs after a failure too.
        if (::close(fd) != 0 && status) status = Fail(entry, "cannot close: " + SystemErrorText(errno));
        return status;
    }

    // Declared sizes are not trusted: the bytes are counted as they come and
    // an entry may not exceed its declared size. As the declared sizes
    // together fit the budget, so do the bytes written.
    ArchiveStatus Inflate(const PlannedEntry& entry, zip_file_t* file, int fd) {
        uint64_t inflated = 0;
        for (;;) {
            zip_int64_t n = zip_fread(file, m_buffer.data(), m_buffer.size());
            if (n < 0) return Fail(entry, ZipErrorText(zip_file_get_error(file)));
            if (n == 0) break;
            const auto count = static_cast<uint64_t>(n);
            inflated += count;
            // Checked before the write: if an entry declares 10 bytes and the first read brings
            // 12, none of them reach the file.
            if (inflated > entry.declaredSize)
                return Fail(entry, "inflates past its declared size of " + std::to_string(entry.declaredSize) +
                                       " bytes");
            if (auto written = WriteAll(entry, fd, static_cast<size_t>(n)); !written) return written;
        }
        // Catches the short case: an entry that declares 100 bytes and ends after 60 fails as
        // well.
        if (inflated != entry.declaredSize)
            return Fail(entry, "holds " + std::to_string(inflated) + " bytes but declares " +
                                   std::to_string(entry.declaredSize));
        return {};
    }

    ArchiveStatus WriteAll(const PlannedEntry& entry, int fd, size_t size) {
        size_t done = 0;
        while (done < size) {
            // A write may take only part of the data, so the next one goes on from where it
            // stopped.
            ssize_t n = ::write(fd, m_buffer.data() + done, size - done);
            if (n < 0) {
                if (errno == EINTR) continue;
                return Fail(entry, "cannot write: " + SystemErrorText(errno));
            }
            done += static_cast<size_t>(n);
        }
        return {};
    }

    zip_t* m_zip;
    std::string m_where;
    fs::path m_scratch;
    // Filled by Inflate and drained by WriteAll before the next read, so one Extractor handles one
    // entry at a time.
    std::vector<char> m_buffer;
    // Directories known to exist: the scratch directory and those made below it.
    std::set<fs::path> m_directories;
};

ArchiveResult<Budget> MakeBudget(const fs::path& parent, const ZipExtractLimits& limits) {
    std::error_code ec;
    const fs::space_info space = fs::space(parent, ec);
    if (ec) return ArchiveError{"cannot query the free space of " + parent.string() + ": " + ec.message()};
    // With 1000 bytes available and a margin of 200, 800 are free: a maxTotalBytes of 500 gives a
    // limit of 500, one of 900 gives 800 with byFreeSpace set. Space at or below the margin gives
    // 0 instead of wrapping around, and then only entries declaring no bytes fit.
    const uint64_t free = space.available > limits.freeSpaceMargin ? space.available - limits.freeSpaceMargin : 0;
    Budget budget;
    budget.limit = std::min(limits.maxTotalBytes, free);
    budget.byFreeSpace = free < limits.maxTotalBytes;
    return budget;
}

ArchiveStatus CheckTarget(const fs::path& target, const fs::path& parent) {
    std::error_code ec;
    if (target.filename().empty() || target.filename() == "." || target.filename() == "..")
        return ArchiveError{"cannot extract into " + target.string() + ": not a directory name"};
    // The link itself is examined, not what it points to, so a dangling link at the target also
    // counts as existing.
    const fs::file_status status = fs::symlink_status(target, ec);
    if (status.type() != fs::file_type::not_found)
        return ArchiveError{"cannot extract into " + target.string() + ": " +
                            (ec ? ec.message() : std::string("it exists already"))};
    if (!fs::is_directory(parent, ec))
        return ArchiveError{"cannot extract into " + target.string() + ": " + parent.string() +
                            " is not a directory"};
    return {};
}

// No replacing: something may have appeared at the target meanwhile (a plain
// rename would replace an empty directory). File systems without the flag
// get a check and a plain rename.
bool MoveIntoPlace(const fs::path& scratch, const fs::path& target) {
    if (::renameat2(AT_FDCWD, scratch.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL) return false;
    struct stat st;
    if (::lstat(target.c_str(), &st) == 0) {
        // The caller builds its message from errno, so a taken target has to be reported through
        // it.
        errno = EEXIST;
        return false;
    }
    return ::rename(scratch.c_str(), target.c_str()) == 0;
}

}  // namespace

ArchiveStatus ExtractZip(const fs::path& archive, const fs::path& givenTarget, const ZipExtractLimits& limits) {
    // A trailing slash leaves the file name empty: "out/" becomes "out", whose name and parent can
    // then be used.
    const fs::path target = givenTarget.filename().empty() ? givenTarget.parent_path() : givenTarget;
    const fs::path parent = ParentDirectory(target);
    if (auto checked = CheckTarget(target, parent); !checked) return checked;

    auto opened = OpenZipForReading(archive);
    if (!opened) return opened.status();
    // Borrowed from opened, which has to stay alive until the extraction is over.
    zip_t* zip = opened.value().get();
    auto plan = PlanExtraction(zip, archive, limits.maxEntries, limits.maxDepth);
    if (!plan) return plan.status();
    if (auto apart = CheckEntriesDoNotOverlap(archive); !apart) return apart;

    auto budget = MakeBudget(parent, limits);
    if (!budget) return budget.status();
    uint64_t declared = 0;
    for (const auto& entry : plan.value()) {
        // With a limit of 100, an entry declaring 60 and one declaring a huge number add up to 60
        // + 101 = 161, which is refused. The cap keeps the sum small yet still over the limit.
        declared += std::min(entry.declaredSize, budget.value().limit + 1);  // no overflow
        if (declared > budget.value().limit)
            return ArchiveError{"cannot extract " + archive.string() + ": its entries declare more than " +
                                BudgetText(budget.value())};
    }

    std::string hidden = ".";  // built by appending: GCC 12 misreads "." + string (-Wrestrict)
    hidden += target.filename().string();
    hidden += ".partial-XXXXXX";
    // For a target named Film this is ".Film.partial-XXXXXX", and mkdtemp replaces the X's in the
    // string itself. Lying in the same parent keeps the final rename within one file system.
    std::string pattern = (parent / hidden).string();
    if (!::mkdtemp(pattern.data()))
        return ArchiveError{"cannot extract into " + target.string() + ": cannot create a scratch directory: " +
                            SystemErrorText(errno)};
    const fs::path scratch = pattern;

    ArchiveStatus status = Extractor(zip, archive, scratch).Run(plan.value());
    // mkdtemp creates the directory with mode 0700, which would otherwise stay on the finished
    // target.
    if (status && ::chmod(scratch.c_str(), 0755) != 0)
        status = ArchiveError{"cannot extract into " + target.string() + ": " + SystemErrorText(errno)};
    if (status && !MoveIntoPlace(scratch, target))
        status = ArchiveError{"cannot move the extracted files to " + target.string() + ": " +
                              SystemErrorText(errno)};
    if (!status) {
        std::error_code ec;
        // An error in the cleanup is dropped so that the caller sees the failure that led here.
        fs::remove_all(scratch, ec);
        return status;
    }
    // Makes the rename itself durable; the contents were flushed by Run. The result is ignored, as
    // the files are already in place.
    SyncPath(parent);
    return {};
}

}  // namespace cvx
