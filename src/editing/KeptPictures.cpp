/*
 * Keeps earlier composites and thumbnails of an image in the project's trash under versioned
 * names. Keep saves the present pair and leaves it in place, Swap saves the present pair under one
 * version and brings back another, and Remove deletes a version's pair. A picture that was absent
 * is remembered by having no file under that version.
 */
#include "editing/KeptPictures.h"

#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <system_error>

#include "model/Frame.h"
#include "platform/os/Log.h"

namespace cvx::KeptPictures {

namespace fs = std::filesystem;

namespace {

std::array<std::string, 2> PicturesOf(const std::string& imageId) {
    return {imageId + Frame::COMPOSITE_SUFFIX, imageId + Frame::THUMB_SUFFIX};
}

// lstat does not follow symbolic links, so a link whose target is gone still counts as existing.
bool Exists(const fs::path& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// Where the image's present pictures live: beside its colour picture.
fs::path PlaceOf(const ProjectTrash& trash, const std::string& imageId) {
    // The trash is a folder directly inside the project. It is the place only when the colour
    // picture is in the trash and not in the project; found in neither, the project is used.
    const fs::path project = trash.folder().parent_path();
    return Exists(project / imageId) || !Exists(trash.folder() / imageId) ? project : trash.folder();
}

// A hard link where the file system has them, a copy elsewhere.
bool LinkOrCopy(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    // Creating a hard link fails when the target name is taken, so an older file goes first.
    fs::remove(to, ec);
    fs::create_hard_link(from, to, ec);
    if (ec) fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    if (ec) Log::Error("Cannot keep " + from.string() + " for undo: " + ec.message());
    return !ec;
}

}  // namespace

// For example, file "a" at version 2 becomes "a.v2".
std::string VersionName(const std::string& file, uint32_t version) {
    return file + ".v" + std::to_string(version);
}

bool Keep(const ProjectTrash& trash, const std::string& imageId, uint32_t version) {
    std::error_code ec;
    fs::create_directory(trash.folder(), ec);
    const fs::path place = PlaceOf(trash, imageId);
    bool kept = true;
    for (const auto& file : PicturesOf(imageId)) {
        const fs::path keptAs = trash.folder() / VersionName(file, version);
        // The link is made before `kept` is looked at, so the second picture is still tried after
        // the first one failed.
        if (Exists(place / file))
            kept = LinkOrCopy(place / file, keptAs) && kept;
        else
            fs::remove(keptAs, ec);  // none then: none comes back
    }
    return kept;
}

void Swap(const ProjectTrash& trash, const std::string& imageId, uint32_t from, uint32_t to) {
    if (from == to) return;
    std::error_code ec;
    fs::create_directory(trash.folder(), ec);
    const fs::path place = PlaceOf(trash, imageId);
    for (const auto& file : PicturesOf(imageId)) {
        const fs::path present = place / file;
        const fs::path wanted = trash.folder() / VersionName(file, to);
        const bool hasPresent = Exists(present);
        // A present picture that could not be saved stays where it is, as replacing it would lose
        // it.
        if (hasPresent && !LinkOrCopy(present, trash.folder() / VersionName(file, from))) continue;
        // A leftover file under `from` would wrongly reappear when that version is shown again.
        if (!hasPresent) fs::remove(trash.folder() / VersionName(file, from), ec);
        if (Exists(wanted)) {
            // The rename replaces the present file and uses up the kept one. Going from 2 to 0,
            // the present file is saved as ".v2" and ".v0" takes its place.
            fs::rename(wanted, present, ec);
            if (ec) Log::Error("Cannot bring back " + wanted.string() + ": " + ec.message());
        } else if (hasPresent) {
            // The wanted version had no such picture, so the present one goes; it was saved under
            // `from` above.
            fs::remove(present, ec);
        }
    }
}

void Remove(const ProjectTrash& trash, const std::string& imageId, uint32_t version) {
    for (const auto& file : PicturesOf(imageId)) trash.Remove(VersionName(file, version));
}

}  // namespace cvx::KeptPictures
