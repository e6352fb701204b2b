/*
 * Checks an address, turns it into a command and starts that without waiting. OpenURL runs the
 * chain: IsAllowed filters by characters and scheme, ResolveLocalPage may swap a file address for
 * that of an existing page, BuildCommand makes the argument vector, and SpawnDetached or a
 * launcher set by a test takes it. The launcher slot is the one piece of changing shared state,
 * read and set under its mutex.
 */
#include "platform/desktop/UrlOpener.h"

#include <algorithm>
#include <system_error>
#include <mutex>

#include "platform/os/ChildProcess.h"
#include "platform/os/Log.h"

namespace cvx::UrlOpener {
namespace {

struct LauncherSlot {
    std::mutex mutex;
    Launcher launcher;
};
LauncherSlot& TheLauncher() {
    static LauncherSlot slot;
    return slot;
}

bool Refuse(std::string* why, std::string reason) {
    if (why) *why = std::move(reason);
    return false;
}

// Compares ranges instead of calling isalpha, so the locale plays no part; Lowered does the same.
bool IsSchemeCharacter(char c, bool first) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (first) return letter;
    return letter || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

std::string Lowered(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return out;
}

// The address as it can go into a log line: control characters shown as '?'.
std::string Printable(std::string_view url) {
    std::string out(url);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return out;
}

}  // namespace

bool IsAllowed(std::string_view url, std::string* why) {
    if (url.empty()) return Refuse(why, "empty address");
    for (char c : url) {
        // A plain char may be signed, which would put bytes from 0x80 up below 0x20. As unsigned
        // values they pass, so UTF-8 text is accepted.
        const auto b = static_cast<unsigned char>(c);
        if (b <= 0x20 || b == 0x7F) return Refuse(why, "the address holds spaces or control characters");
    }
    const size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return Refuse(why, "no scheme");
    // The first colon may belong to a path: in "host/a:b" it follows "host/a", and the '/' fails
    // this test.
    for (size_t i = 0; i < colon; ++i)
        if (!IsSchemeCharacter(url[i], i == 0)) return Refuse(why, "no scheme");
    const std::string scheme = Lowered(url.substr(0, colon));
    const std::string_view rest = url.substr(colon + 1);
    if (scheme == "http" || scheme == "https") {
        if (!rest.starts_with("//")) return Refuse(why, scheme + " address without a host");
        // find_first_of counts from the start of `rest`, hence the 2 taken off: "//host/a" finds 6
        // and leaves 4 characters, "host". When nothing is found, npos - 2 still reaches past the
        // end and substr stops there.
        const std::string_view authority = rest.substr(2, rest.find_first_of("/?#", 2) - 2);
        if (authority.empty()) return Refuse(why, scheme + " address without a host");
        return true;
    }
    if (scheme == "mailto") {
        if (rest.empty()) return Refuse(why, "mailto without an address");
        return true;
    }
    if (scheme == "file") {
        if (!rest.starts_with("/")) return Refuse(why, "file address without an absolute path");
        return true;
    }
    return Refuse(why, "scheme not allowed: " + scheme);
}

std::string FileUrl(const std::filesystem::path& absolutePath) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out = "file://";
    for (const char c : absolutePath.string()) {
        const auto b = static_cast<unsigned char>(c);
        const bool plain = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '-' ||
                           b == '.' || b == '_' || b == '~' || b == '/';
        if (plain) {
            out += c;
        } else {
            out += '%';
            // The high and low four bits pick the digits: a blank, 0x20, becomes "%20". Unsigned,
            // 0xC3 gives indexes 12 and 3.
            out += kHex[b >> 4];
            out += kHex[b & 15];
        }
    }
    return out;
}

std::string ResolveLocalPage(std::string_view url) {
    if (Lowered(url.substr(0, 7)) != "file://") return std::string(url);
    const std::string_view rest = url.substr(7);
    // The query or fragment is split off before decoding, so an encoded "%3F" stays part of the
    // file name.
    const size_t end = rest.find_first_of("?#");
    const std::string_view encoded = rest.substr(0, end);
    const std::string_view suffix = end == std::string_view::npos ? std::string_view{} : rest.substr(end);
    std::string decoded;
    for (size_t i = 0; i < encoded.size(); ++i) {
        const auto hex = [](char h) {
            if (h >= '0' && h <= '9') return h - '0';
            if (h >= 'a' && h <= 'f') return h - 'a' + 10;
            if (h >= 'A' && h <= 'F') return h - 'A' + 10;
            return -1;
        };
        // "%41" becomes 'A' (4 * 16 + 1 = 65). A '%' without two hex digits after it is kept as it
        // stands.
        if (encoded[i] == '%' && i + 2 < encoded.size() && hex(encoded[i + 1]) >= 0 && hex(encoded[i + 2]) >= 0) {
            decoded += static_cast<char>(hex(encoded[i + 1]) * 16 + hex(encoded[i + 2]));
            i += 2;
        } else {
            decoded += encoded[i];
        }
    }
    if (decoded.empty() || decoded.front() != '/' || decoded.find('\0') != std::string::npos) return std::string(url);
    std::error_code ec;
    const std::filesystem::path path(decoded);
    std::filesystem::path page;
    if (std::filesystem::is_directory(path, ec)) {
        page = path / "index.html";
    } else if (!std::filesystem::exists(path, ec)) {
        // Without the trim, "/docs/a/" would try "/docs/a/.html" instead of "/docs/a.html".
        std::string trimmed = decoded;
        while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
        page = trimmed + ".html";
    }
    // `page` is still empty when the address names an existing file, which then opens as given.
    if (page.empty() || !std::filesystem::is_regular_file(page, ec)) return std::string(url);
    return FileUrl(page) + std::string(suffix);
}

std::vector<std::string> BuildCommand(std::string_view url) { return {"xdg-open", std::string(url)}; }

bool OpenURL(std::string_view url) {
    std::string why;
    if (!IsAllowed(url, &why)) {
        Log::Warning("OpenURL refused \"" + Printable(url) + "\": " + why);
        return false;
    }
    Launcher launcher;
    {
        LauncherSlot& slot = TheLauncher();
        std::lock_guard lock(slot.mutex);
        // Copied under the lock and called after its release, so a launcher may itself call
        // OpenURL or SetLauncherForTests without a deadlock.
        launcher = slot.launcher;
    }
    const std::string page = ResolveLocalPage(url);
    const std::vector<std::string> argv = BuildCommand(page);
    std::string error;
    const bool started = launcher ? launcher(argv, &error) : SpawnDetached(argv, &error);
    if (!started) {
        // The address passed IsAllowed and so holds no control characters; Printable is needed
        // only for refused ones.
        Log::Error("OpenURL cannot open \"" + std::string(url) + "\": " + error);
        return false;
    }
    Log::Info("OpenURL " + page);
    return true;
}

void SetLauncherForTests(Launcher launcher) {
    LauncherSlot& slot = TheLauncher();
    std::lock_guard lock(slot.mutex);
    slot.launcher = std::move(launcher);
}

}  // namespace cvx::UrlOpener
