#pragma once
// Icons drawn once per size: pictures from SVG files kept by (path, width,
// height). Main thread only.
//
// A cached picture destroyed by a holder is drawn again on the next request.
// Failures are logged once per key and cached as none, so a missing icon
// costs a file probe only the first time.
#include <filesystem>
#include <map>
#include <string>
#include <tuple>

#include "platform/image/Picture.h"

namespace cvx {

class SvgIconCache {
public:
    // The picture, or none when the file cannot be drawn.
    Picture Get(const std::filesystem::path& path, int width, int height);
    // Same size both ways (icons are square).
    Picture Get(const std::filesystem::path& path, int size) { return Get(path, size, size); }

    size_t size() const { return m_entries.size(); }
    // Forgets every entry (the pictures live on with their other holders).
    void Clear() { m_entries.clear(); }

private:
    using Key = std::tuple<std::string, int, int>;
    struct Entry {
        Picture picture;
        bool failed = false;
    };
    std::map<Key, Entry> m_entries;
};

}  // namespace cvx
