#pragma once
// Opening a web address or a mail address with the desktop's handler
// (xdg-open), started from an argument vector without a shell and without
// waiting for it.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace cvx::UrlOpener {

// Only http, https, mailto and file addresses are opened: http and https
// with a host ("https://host..."), mailto with an address, file with an
// absolute path. Addresses holding spaces or control characters are
// refused too. False, with the reason in `why`, for anything else.
bool IsAllowed(std::string_view url, std::string* why = nullptr);

// {"xdg-open", url}. A permitted address starts with its scheme's letters,
// so it can never pass for an option.
std::vector<std::string> BuildCommand(std::string_view url);

// "file://" and an absolute path, every byte but letters, digits and
// "-._~/" percent-encoded, so the address holds no blank.
std::string FileUrl(const std::filesystem::path& absolutePath);

// Local pages open as a static web server would serve them: a file address
// naming a directory opens its "index.html", one naming nothing opens the
// same name with ".html" when that exists. Anything else comes back as it is.
std::string ResolveLocalPage(std::string_view url);

// Opens the address (a local page resolved as above) when it is allowed;
// returns at once. False when it was
// refused or the handler could not start (both logged).
bool OpenURL(std::string_view url);

// Tests: receives the argument vector instead of starting it; returns
// whether it "started". An empty launcher restores the real one.
using Launcher = std::function<bool(const std::vector<std::string>& argv, std::string* error)>;
void SetLauncherForTests(Launcher launcher);

}  // namespace cvx::UrlOpener
