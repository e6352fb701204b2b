/*
 * Saves movies and pictures into the app's folders so that a file appears under its final name
 * only when complete. Save copies the source into a hidden temporary file in the target folder,
 * flushes and closes it, then lets ClaimName try one numbered name after another until one is
 * free. Split cleans the user's title into stem and extension, which Numbered joins again, so the
 * number goes before the extension. The base directory overrides are shared state, guarded by
 * their mutex.
 */
#include "platform/desktop/Gallery.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <system_error>
#include <vector>

#include "platform/desktop/UserDirs.h"
#include "platform/os/Log.h"

namespace cvx::Gallery {
namespace {

constexpr std::string_view kAppFolder = "Clayvoxen";
// The longest final name is 200 bytes + 8 for " (10000)" + 17 for the extension with its dot =
// 225; the temporary name takes 1 + 200 + 17 + 11 = 229.
constexpr size_t kMaxStemBytes = 200;  // leaves room for " (n)" and the extension under 255
constexpr size_t kMaxExtensionBytes = 16;
constexpr int kMaxNumber = 10000;

struct Overrides {
    std::mutex mutex;
    std::filesystem::path videos;
    std::filesystem::path pictures;
};
Overrides& TheOverrides() {
    static Overrides o;
    return o;
}

// Length of the valid UTF-8 sequence at s[i], 0 when it is broken.
size_t Utf8Length(std::string_view s, size_t i) {
    const auto b = static_cast<unsigned char>(s[i]);
    size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
    // The shift leaves the payload bits of the first byte: for E2 82 AC, n is 3, the mask is 0x0F,
    // and cp goes from 0x2 over 0x82 to 0x20AC.
    uint32_t cp = n == 1 ? b : b & (0x7Fu >> n);
    for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3Fu);
    // The smallest value per length rejects overlong forms: C0 AF decodes to 0x2F, a '/', but two
    // bytes must give at least 0x80. Surrogates and values above 0x10FFFF are refused too.
    const uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < smallest[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

bool IsControl(std::string_view character) {
    const auto b = static_cast<unsigned char>(character[0]);
    if (character.size() == 1) return b < 0x20 || b == 0x7F;
    // U+0080..U+009F
    return character.size() == 2 && b == 0xC2 && static_cast<unsigned char>(character[1]) < 0xA0;
}

// Keeps whole, printable characters; '/' becomes '-'.
std::string CleanCharacters(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size();) {
        const size_t n = Utf8Length(s, i);
        if (n == 0) {
            // Skips a single byte, so that a valid character right after the broken one is still
            // found.
            ++i;
            continue;
        }
        const std::string_view c = s.substr(i, n);
        i += n;
        if (IsControl(c)) continue;
        if (c == "/") out += '-';
        else out += c;
    }
    return out;
}

// Dots go only at the front, where they would hide the file or form ".."; trailing ones stay.
std::string Trim(std::string s) {
    size_t begin = 0;
    while (begin < s.size() && (s[begin] == ' ' || s[begin] == '.')) ++begin;
    size_t end = s.size();
    while (end > begin && s[end - 1] == ' ') --end;
    return s.substr(begin, end - begin);
}

// Cuts to at most `limit` bytes without splitting a character.
std::string Bound(std::string s, size_t limit) {
    if (s.size() <= limit) return s;
    // s[cut] is the first byte to be dropped; while it continues a character, the cut moves back
    // to that character's start. If a three-byte character begins at byte 199 and the limit is
    // 200, 199 bytes remain.
    size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
    s.resize(cut);
    return s;
}

bool IsPlainExtension(std::string_view ext) {
    if (ext.empty() || ext.size() > kMaxExtensionBytes) return false;
    for (char c : ext)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

struct SplitName {
    std::string stem;
    std::string extension;  // with its dot, or empty
};

SplitName Split(std::string_view name, GalleryKind kind) {
    SplitName split;
    const size_t dot = name.rfind('.');
    // Text after the last dot that is not a plain extension stays in the stem, where it is cleaned
    // with the rest.
    if (dot != std::string_view::npos && IsPlainExtension(name.substr(dot + 1))) {
        split.extension = std::string(name.substr(dot));
        name = name.substr(0, dot);
    }
    // Trimmed again after Bound, because the cut can leave a space at the end.
    split.stem = Trim(Bound(Trim(CleanCharacters(name)), kMaxStemBytes));
    if (split.stem.empty()) split.stem = kind == GalleryKind::Movie ? "Clayvoxen Movie" : "Clayvoxen Picture";
    return split;
}

std::string Numbered(const SplitName& name, int number) {
    if (number <= 1) return name.stem + name.extension;
    return name.stem + " (" + std::to_string(number) + ")" + name.extension;
}

bool Fail(const std::string& what) {
    Log::Error("Gallery: " + what);
    return false;
}

// Copies the file's bytes into `fd` and flushes them to disk.
bool CopyInto(const std::filesystem::path& source, int fd, const std::string& target) {
    int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return Fail("cannot open " + source.string() + ": " + std::strerror(errno));
    std::vector<char> buffer(1 << 18);
    for (;;) {
        ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // Kept aside because close may change errno before the message is built.
            const int err = errno;
            ::close(in);
            return Fail("cannot read " + source.string() + ": " + std::strerror(err));
        }
        if (n == 0) break;
        // write may take fewer bytes than offered, so the loop goes on from where it stopped.
        for (ssize_t done = 0; done < n;) {
            ssize_t w = ::write(fd, buffer.data() + done, static_cast<size_t>(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w < 0) {
                const int err = errno;
                ::close(in);
                return Fail("cannot write " + target + ": " + std::strerror(err));
            }
            done += w;
        }
    }
    ::close(in);
    // Flushed before the file gets its final name, so that after a crash this name does not stand
    // for data that never reached the disk.
    if (::fsync(fd) != 0) return Fail("cannot flush " + target + ": " + std::strerror(errno));
    return true;
}

// After Done the temporary name is normally gone; after Taken or Failed the temporary file is
// still there, for Save to try under another name or remove.
enum class Claim { Done, Taken, Failed };

// Gives the complete temporary file its final name unless that name exists.
Claim ClaimName(const std::filesystem::path& temp, const std::filesystem::path& target) {
    if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
        return Claim::Done;
    if (errno == EEXIST) return Claim::Taken;
    // These three errors can mean that the kernel or file system lacks no-replace renames, so the
    // fallbacks get a try; a different error ends the attempt.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) {
        Fail("cannot name " + target.string() + ": " + std::strerror(errno));
        return Claim::Failed;
    }
    // File systems without no-replace renames: a hard link fails on an
    // existing name just as well.
    if (::link(temp.c_str(), target.c_str()) == 0) {
        ::unlink(temp.c_str());
        return Claim::Done;
    }
    if (errno == EEXIST) return Claim::Taken;
    // Neither (FAT, some network file systems): check, then rename.
    struct stat info {};
    // lstat, not stat, so that a symbolic link counts as taken even when its target is missing.
    if (::lstat(target.c_str(), &info) == 0) return Claim::Taken;
    if (::rename(temp.c_str(), target.c_str()) == 0) return Claim::Done;
    Fail("cannot name " + target.string() + ": " + std::strerror(errno));
    return Claim::Failed;
}

}  // namespace

std::filesystem::path Folder(GalleryKind kind) {
    {
        Overrides& o = TheOverrides();
        std::lock_guard lock(o.mutex);
        const std::filesystem::path& base = kind == GalleryKind::Movie ? o.videos : o.pictures;
        // The path is built while the lock is held, since base refers to the shared value. An
        // empty base means no override.
        if (!base.empty()) return base / kAppFolder;
    }
    if (kind == GalleryKind::Movie) return UserDirs::Resolve("XDG_VIDEOS_DIR", "Videos") / kAppFolder;
    return UserDirs::Resolve("XDG_PICTURES_DIR", "Pictures") / kAppFolder;
}

void SetBaseDirsOverride(const std::filesystem::path& videos, const std::filesystem::path& pictures) {
    Overrides& o = TheOverrides();
    std::lock_guard lock(o.mutex);
    o.videos = videos;
    o.pictures = pictures;
}

void ClearBaseDirsOverride() { SetBaseDirsOverride({}, {}); }

std::string SanitizeFileName(std::string_view name, GalleryKind kind) { return Numbered(Split(name, kind), 1); }

std::filesystem::path Save(const std::filesystem::path& source, std::string_view fileName, GalleryKind kind) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(source, ec)) {
        Fail("no file to save at " + source.string());
        return {};
    }
    const std::filesystem::path folder = Folder(kind);
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        Fail("cannot create " + folder.string() + ": " + ec.message());
        return {};
    }
    const SplitName name = Split(fileName, kind);
    // Placed in the target's own folder, because a rename or hard link cannot cross file systems.
    std::string temp = (folder / ("." + name.stem + name.extension + ".tmp-XXXXXX")).string();
    int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        Fail("cannot create a file in " + folder.string() + ": " + std::strerror(errno));
        return {};
    }
    ::fchmod(fd, 0644);
    bool copied = CopyInto(source, fd, temp);
    // close can still report a write error. After a failed copy its result is ignored, as the
    // reason is already logged.
    if (::close(fd) != 0 && copied) copied = Fail("cannot close " + temp + ": " + std::strerror(errno));
    if (!copied) {
        ::unlink(temp.c_str());
        return {};
    }
    // The bytes are copied once; only the naming repeats. With "Trip.mp4" and "Trip (2).mp4"
    // present, the third round gives "Trip (3).mp4".
    for (int number = 1; number <= kMaxNumber; ++number) {
        const std::filesystem::path target = folder / Numbered(name, number);
        switch (ClaimName(temp, target)) {
            case Claim::Done: {
                // Make the new name durable too.
                if (int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
                    ::fsync(dir);
                    ::close(dir);
                }
                Log::Info("Gallery: saved " + target.string());
                return target;
            }
            case Claim::Taken: continue;
            case Claim::Failed: ::unlink(temp.c_str()); return {};
        }
    }
    ::unlink(temp.c_str());
    Fail("no free name for " + Numbered(name, 1) + " in " + folder.string());
    return {};
}

}  // namespace cvx::Gallery
