#pragma once
// The two small habits every V4L2 caller needs: an ioctl retried when a
// signal interrupts it, and the driver's fixed-size names read up to their
// first NUL (drivers may fill the whole array without one).
#include <sys/ioctl.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <string>

namespace cvx::v4l2 {

inline int Ioctl(int fd, unsigned long request, void* arg) {
    int r;
    do {
        r = ::ioctl(fd, request, arg);
    } while (r < 0 && errno == EINTR);
    return r;
}

inline std::string FixedText(const uint8_t* bytes, size_t size) {
    size_t n = 0;
    while (n < size && bytes[n] != 0) ++n;
    return std::string(reinterpret_cast<const char*>(bytes), n);
}

}  // namespace cvx::v4l2
