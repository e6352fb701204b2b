/*
 * Hands an address to the desktop through xdg-open, but only when its scheme is one of a short
 * list. OpenURL checks with IsAllowed, builds the argument list with BuildCommand, then gives it
 * to the installed launcher or, when none is set, to SpawnDetached. The launcher sits in one
 * process-wide slot behind a mutex, which OpenURL and SetLauncherForTests share.
 */
#include "platform/os/UrlOpener.h"

#include <algorithm>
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

// Returns false in every case, so a check can refuse and give its reason in one statement; `why`
// may be null when the caller wants the verdict alone.
bool Refuse(std::string* why, std::string reason) {
    if (why) *why = std::move(reason);
    return false;
}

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
        const auto b = static_cast<unsigned char>(c);
        // Without the unsigned cast, UTF-8 bytes from 0x80 up would be negative where char is
        // signed and would be refused as control characters.
        if (b <= 0x20 || b == 0x7F) return Refuse(why, "the address holds spaces or control characters");
    }
    const size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return Refuse(why, "no scheme");
    for (size_t i = 0; i < colon; ++i)
        if (!IsSchemeCharacter(url[i], i == 0)) return Refuse(why, "no scheme");
    const std::string scheme = Lowered(url.substr(0, colon));
    const std::string_view rest = url.substr(colon + 1);
    if (scheme == "http" || scheme == "https") {
        if (!rest.starts_with("//")) return Refuse(why, scheme + " address without a host");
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

std::vector<std::string> BuildCommand(std::string_view url) { return {"xdg-open", std::string(url)}; }

bool OpenURL(std::string_view url) {
    std::string why;
    if (!IsAllowed(url, &why)) {
        // A refused address may hold line breaks, hence Printable; one that passed the check has
        // no control characters left.
        Log::Warning("OpenURL refused \"" + Printable(url) + "\": " + why);
        return false;
    }
    Launcher launcher;
    {
        LauncherSlot& slot = TheLauncher();
        std::lock_guard lock(slot.mutex);
        // Copied under the lock and called outside it, so that a slow launcher holds up nobody and
        // one that sets a new launcher does not deadlock.
        launcher = slot.launcher;
    }
    const std::vector<std::string> argv = BuildCommand(url);
    std::string error;
    const bool started = launcher ? launcher(argv, &error) : SpawnDetached(argv, &error);
    if (!started) {
        Log::Error("OpenURL cannot open \"" + std::string(url) + "\": " + error);
        return false;
    }
    Log::Info("OpenURL " + std::string(url));
    return true;
}

void SetLauncherForTests(Launcher launcher) {
    LauncherSlot& slot = TheLauncher();
    std::lock_guard lock(slot.mutex);
    slot.launcher = std::move(launcher);
}

}  // namespace cvx::UrlOpener
