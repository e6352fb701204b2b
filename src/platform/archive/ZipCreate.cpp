/*
 * Builds an archive in stages: list and check the files, write them to a temporary file beside the
 * destination, then set its mode, flush it and rename it over the destination. Each stage runs
 * only if the earlier ones succeeded, and a failure after the temporary file exists ends in its
 * removal. The helpers return their outcome as a value whose message names the final archive, not
 * the temporary file.
 */
#include "platform/archive/ZipCreate.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <system_error>
#include <vector>

#include "platform/archive/DurableFiles.h"
#include "platform/archive/ZipCompressionChoice.h"
#include "platform/archive/ZipEntryName.h"
#include "platform/archive/ZipHandles.h"

namespace cvx {

namespace fs = std::filesystem;
using namespace zipdetail;

namespace {

// The end-of-central-directory record of an archive without entries; libzip
// writes no file at all for an empty archive.
constexpr unsigned char kEmptyZip[22] = {0x50, 0x4b, 0x05, 0x06};

ArchiveError Failure(const fs::path& archive, const std::string& why) {
    return ArchiveError{"cannot write archive " + archive.string() + ": " + why};
}

// Returns the sorted paths to pack. It runs before the temporary file is created, so that file
// cannot turn up in the listing when the archive lies in the packed directory.
ArchiveResult<std::vector<fs::path>> FilesToPack(const fs::path& directory, const fs::path& archive) {
    std::error_code ec;
    fs::directory_iterator it(directory, ec);
    if (ec) return Failure(archive, "cannot read directory " + directory.string() + ": " + ec.message());
    const fs::path archiveAbsolute = fs::absolute(archive, ec).lexically_normal();
    std::vector<fs::path> files;
    // On an error increment turns the iterator into the end iterator, so the loop stops and the
    // check of ec after it tells a failed listing from a finished one.
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        // Links are not followed: an archive of a directory holds that
        // directory's own files and nothing they point to.
        if (it->symlink_status(ec).type() != fs::file_type::regular) continue;
        // An earlier archive at the destination must not be packed into its successor. Both paths
        // are made absolute and normalized, so "./out.zip" and "out.zip" compare equal.
        if (fs::absolute(it->path(), ec).lexically_normal() == archiveAbsolute) continue;
        files.push_back(it->path());
    }
    if (ec) return Failure(archive, "cannot read directory " + directory.string() + ": " + ec.message());
    // Directory order is unspecified; sorting gives the entries a repeatable order.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::string name = file.filename().string();
        if (auto problem = ZipEntryNameProblem(name))
            return Failure(archive, "file " + QuoteEntryName(name) + " cannot be archived: " + *problem);
    }
    return files;
}

// Registers the files with libzip without reading their contents yet. On failure the caller still
// owns the zip handle and has to discard it.
ArchiveStatus AddEntries(zip_t* zip, const std::vector<fs::path>& files, ZipCompression compression,
                         const fs::path& archive) {
    for (const auto& file : files) {
        const std::string name = file.filename().string();
        // Offset 0 and length -1 stand for the whole file.
        zip_source_t* source = zip_source_file(zip, file.c_str(), 0, -1);
        if (!source) return Failure(archive, "file " + file.string() + ": " + ZipErrorText(zip_get_error(zip)));
        zip_int64_t index = zip_file_add(zip, name.c_str(), source, ZIP_FL_ENC_GUESS);
        if (index < 0) {
            // zip_file_add takes ownership of the source only when it succeeds, so after a failure
            // it has to be freed here.
            zip_source_free(source);
            return Failure(archive, "file " + file.string() + ": " + ZipErrorText(zip_get_error(zip)));
        }
        const auto entry = static_cast<zip_uint64_t>(index);
        const bool store = compression == ZipCompression::Auto && IsCompressedFormat(name);
        // The upper 16 bits of the external attributes carry the Unix mode, hence the shift: each
        // entry is marked as a regular file with mode 0644, whatever the mode on disk.
        if (zip_set_file_compression(zip, entry, store ? ZIP_CM_STORE : ZIP_CM_DEFAULT, 0) != 0 ||
            zip_file_set_external_attributes(zip, entry, 0, ZIP_OPSYS_UNIX, (S_IFREG | 0644u) << 16) != 0)
            return Failure(archive, "file " + file.string() + ": " + ZipErrorText(zip_get_error(zip)));
    }
    return {};
}

ArchiveStatus WriteArchive(const fs::path& temporary, const std::vector<fs::path>& files,
                           ZipCompression compression, const fs::path& archive) {
    if (files.empty()) {
        // mkstemp has created the file already, so O_CREAT is not needed.
        int fd = ::open(temporary.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        if (fd < 0) return Failure(archive, SystemErrorText(errno));
        bool written = ::write(fd, kEmptyZip, sizeof kEmptyZip) == static_cast<ssize_t>(sizeof kEmptyZip);
        // Saved before close, which may overwrite errno.
        int err = errno;
        ::close(fd);
        if (!written) return Failure(archive, SystemErrorText(err));
        return {};
    }
    int code = 0;
    zip_t* zip = zip_open(temporary.c_str(), ZIP_TRUNCATE, &code);
    if (!zip) return Failure(archive, ZipErrorText(code));
    if (auto added = AddEntries(zip, files, compression, archive); !added) {
        // Frees the handle and drops the pending entries without writing the archive.
        zip_discard(zip);
        return added;
    }
    // libzip reads and compresses the files here.
    if (zip_close(zip) != 0) {
        // The text is fetched first because zip_discard frees the handle that holds the error. A
        // failed zip_close leaves that handle open, so it still has to be discarded.
        std::string why = ZipErrorText(zip_get_error(zip));
        zip_discard(zip);
        return Failure(archive, why);
    }
    return {};
}

}  // namespace

ArchiveStatus CreateZipFromDirectory(const fs::path& directory, const fs::path& archive,
                                     const ZipCreateOptions& options) {
    auto files = FilesToPack(directory, archive);
    if (!files) return files.status();

    const fs::path folder = ParentDirectory(archive);
    std::string hidden = ".";  // built by appending: GCC 12 misreads "." + string (-Wrestrict)
    hidden += archive.filename().string();
    hidden += ".tmp-XXXXXX";
    // The temporary file shares the destination's directory and so its file system, which rename
    // requires. For "out/a.zip" the pattern is "out/.a.zip.tmp-XXXXXX".
    std::string pattern = (folder / hidden).string();
    // mkstemp replaces the X characters in place, so pattern holds the real name afterwards. The
    // descriptor is not needed, as WriteArchive opens the file by path.
    int fd = ::mkstemp(pattern.data());
    if (fd < 0) return Failure(archive, "cannot create a temporary file in " + folder.string() + ": " +
                                            SystemErrorText(errno));
    ::close(fd);
    const fs::path temporary = pattern;

    ArchiveStatus status = WriteArchive(temporary, files.value(), options.compression, archive);
    // mkstemp creates files that only their owner can access; this widens the mode before the
    // archive gets its final name.
    if (status && ::chmod(temporary.c_str(), 0644) != 0) status = Failure(archive, SystemErrorText(errno));
    // The data must reach the disk before the rename; otherwise a crash could leave the final name
    // on an incomplete file.
    if (status && !SyncPath(temporary)) status = Failure(archive, "cannot flush: " + SystemErrorText(errno));
    if (status && ::rename(temporary.c_str(), archive.c_str()) != 0)
        status = Failure(archive, "cannot move into place: " + SystemErrorText(errno));
    if (!status) {
        ::unlink(temporary.c_str());
        return status;
    }
    SyncPath(folder);  // makes the rename durable; the archive is complete either way
    return {};
}

}  // namespace cvx
