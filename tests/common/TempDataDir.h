#pragma once
// A fresh private data directory for one test: the app's paths point into
// it, the app data instance and thumbnail cache start empty, and the
// directory is removed afterwards.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "model/AppData.h"
#include "model/ThumbnailCache.h"
#include "platform/os/Clock.h"
#include "platform/os/Paths.h"

namespace cvx::test {

class TempDataDir {
public:
    TempDataDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "clayvoxen-test-XXXXXX").string();
        m_path = ::mkdtemp(tmpl.data());
        Paths::SetDataDirOverride(m_path);
        AppData::ResetDomain();
        ThumbnailCache::Instance().CleanCache();
        ThumbnailCache::Instance().setManageManually(false);
    }
    ~TempDataDir() {
        AppData::ResetDomain();
        ThumbnailCache::Instance().CleanCache();
        ThumbnailCache::Instance().setManageManually(false);
        Paths::ClearOverrides();
        Clock::SetTestUtcTicks(std::nullopt);
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    TempDataDir(const TempDataDir&) = delete;
    TempDataDir& operator=(const TempDataDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path projects() const { return m_path / "projects"; }

private:
    std::filesystem::path m_path;
};

// UTC ticks of a calendar moment (proleptic Gregorian).
inline int64_t UtcTicks(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    // Days from civil, after H. Hinnant's well-known algorithm.
    year -= month <= 2;
    const int era = (year >= 0 ? year : year - 399) / 400;
    const int yoe = year - era * 400;
    const int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const int64_t daysSinceUnix = static_cast<int64_t>(era) * 146097 + doe - 719468;
    return Clock::kTicksAtUnixEpoch + (daysSinceUnix * 86400 + hour * 3600 + minute * 60 + second) * Clock::kTicksPerSecond;
}

}  // namespace cvx::test
