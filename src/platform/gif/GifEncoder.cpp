/*
 * Streams quantised frames through giflib into a hidden temporary file and renames it over the
 * target at the end. AddFrame checks and quantises a picture before it writes, and the first frame
 * also brings the header. m_file is set exactly while a GIF is open, and a giflib write error goes
 * through Failed, which records the reason and drops the file. Finish closes the stream, patches
 * in the final screen size, syncs and renames, in that order.
 */
#include "platform/gif/GifEncoder.h"

#include <fcntl.h>
#include <gif_lib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace cvx {

namespace fs = std::filesystem;

struct GifEncoder::File {
    // Also owns the file descriptor: EGifCloseFile closes both.
    GifFileType* gif = nullptr;
    fs::path target;
    std::string temp;
    bool headerWritten = false;
};

namespace {

constexpr int LOGICAL_SCREEN_OFFSET = 6;  // width and height follow "GIF89a"

std::string Quoted(const fs::path& path) {
    std::string quoted(1, '"');
    quoted += path.string();
    quoted += '"';
    return quoted;
}

// The system's reason is added only for write and close errors, where errno is meaningful. The
// caller passes it in because later calls could overwrite it.
std::string GiflibMessage(int code, int savedErrno) {
    const char* text = GifErrorString(code);
    std::string message = text ? text : "giflib error " + std::to_string(code);
    if ((code == E_GIF_ERR_WRITE_FAILED || code == E_GIF_ERR_CLOSE_FAILED) && savedErrno != 0)
        message += std::string(" (") + std::strerror(savedErrno) + ")";
    return message;
}

struct ColorMapDeleter {
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

// Syncing the directory makes the rename itself survive a crash. Errors are ignored because the
// finished file is already in place.
void SyncDirectory(const fs::path& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Rewrites the logical screen size once the largest frame is known, then
// makes the file durable before it is renamed into place.
bool PatchScreenAndSync(const std::string& temp, int width, int height, std::string& error) {
    int fd = ::open(temp.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        error = std::string("cannot reopen the temporary file: ") + std::strerror(errno);
        return false;
    }
    // Low byte first: 480x270 becomes E0 01 0E 01. CheckFrame's limit of 65535 keeps each side
    // within two bytes.
    const uint8_t size[4] = {static_cast<uint8_t>(width & 0xff), static_cast<uint8_t>(width >> 8),
                             static_cast<uint8_t>(height & 0xff), static_cast<uint8_t>(height >> 8)};
    bool ok = ::pwrite(fd, size, sizeof size, LOGICAL_SCREEN_OFFSET) == static_cast<ssize_t>(sizeof size);
    if (!ok) error = std::string("cannot write the screen size: ") + std::strerror(errno);
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        error = std::string("cannot flush: ") + std::strerror(errno);
    }
    // The descriptor is closed in any case, but a close error is reported only if no earlier step
    // failed, so the first cause is kept.
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = std::string("cannot close: ") + std::strerror(errno);
    }
    return ok;
}

}  // namespace

GifEncoder::GifEncoder(GifEncoderOptions options)
    : m_quantizer(GifQuantizerSettings{options.speed, options.dithering, options.maxThreads,
                                       options.paletteSampling}) {}

GifEncoder::~GifEncoder() { Abandon(); }

bool GifEncoder::isOpen() const { return m_file != nullptr; }

GifResult GifEncoder::Open(const fs::path& path) {
    if (m_file) return GifResult::Fail("a GIF is already open for " + Quoted(m_file->target));
    if (!path.has_filename()) return GifResult::Fail("no file name in the GIF path " + Quoted(path));

    // The temporary file must share the target's directory, since rename cannot cross file
    // systems. A bare "a.gif" has no parent path and uses ".".
    const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
    std::string name = path.filename().string();
    name.insert(name.begin(), '.');  // hidden while it grows
    name += ".tmp-XXXXXX";
    std::string temp = (dir / name).string();
    // mkstemp replaces the X's in place, so temp holds the real name from here on.
    int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return GifResult::Fail("cannot create a temporary file in " + Quoted(dir) + ": " + std::strerror(errno));
    ::fchmod(fd, 0644);

    int error = 0;
    GifFileType* gif = EGifOpenFileHandle(fd, &error);
    if (!gif) {
        ::close(fd);
        ::unlink(temp.c_str());
        return GifResult::Fail("cannot start the GIF " + Quoted(path) + ": " + GiflibMessage(error, 0));
    }
    // Streamed writing cannot see the extensions ahead; they need GIF89a.
    EGifSetGifVersion(gif, true);

    m_file = std::make_unique<File>(File{gif, path, std::move(temp), false});
    // Cleared so that an earlier GIF's failure is not reported for this one. The counters restart
    // here too, and so stay readable after Finish until the next successful Open.
    m_failure.clear();
    m_frameCount = 0;
    m_screenWidth = 0;
    m_screenHeight = 0;
    return GifResult::Ok();
}

// Runs before anything is quantised or written, which is why a refused picture leaves the GIF
// untouched.
GifResult GifEncoder::CheckFrame(const PictureData& picture, int delayCentiseconds) const {
    if (picture.format() != PixelFormat::RGB24 && picture.format() != PixelFormat::RGBA32)
        return GifResult::Fail(std::string("a GIF frame must be RGB24 or RGBA32, not ") +
                               PixelFormatName(picture.format()));
    const int w = picture.width(), h = picture.height();
    if (w < 1 || h < 1 || w > MAX_SIDE || h > MAX_SIDE)
        return GifResult::Fail("a GIF frame must be 1 to " + std::to_string(MAX_SIDE) + " pixels on each side, not " +
                               std::to_string(w) + "x" + std::to_string(h));
    // WriteFrame and the quantiser rely on width times height pixels, so a short buffer is refused
    // here.
    if (picture.buffer().size() < picture.LevelByteSize(0))
        return GifResult::Fail("the " + std::to_string(w) + "x" + std::to_string(h) +
                               " frame holds fewer pixels than its size needs");
    if (delayCentiseconds < 0 || delayCentiseconds > MAX_DELAY)
        return GifResult::Fail("a GIF frame delay must be 0 to " + std::to_string(MAX_DELAY) +
                               " hundredths of a second, not " + std::to_string(delayCentiseconds));
    return GifResult::Ok();
}

GifResult GifEncoder::AddFrame(const PictureData& picture, int delayCentiseconds) {
    // m_failure tells a GIF that broke off apart from one that was never opened, was completed or
    // was dropped by the caller.
    if (!m_file)
        return GifResult::Fail(m_failure.empty() ? "no GIF is open" : "the GIF was abandoned: " + m_failure);
    if (GifResult check = CheckFrame(picture, delayCentiseconds); !check) return check;

    const int w = picture.width(), h = picture.height();
    // Quantising comes before the header, so a failure here writes nothing and the GIF stays open.
    if (GifResult quantized = m_quantizer.Quantize(picture, m_frame); !quantized) return quantized;
    if (!m_file->headerWritten)
        if (GifResult header = WriteHeader(w, h); !header) return header;
    if (GifResult written = WriteFrame(m_frame, w, h, delayCentiseconds); !written) return written;

    // Counted only once the whole frame is written; Finish relies on this for its check for frames
    // and for the screen size.
    ++m_frameCount;
    m_screenWidth = std::max(m_screenWidth, w);
    m_screenHeight = std::max(m_screenHeight, h);
    return GifResult::Ok();
}

GifResult GifEncoder::WriteHeader(int width, int height) {
    // The null map means no global colour table; each frame brings its own.
    GifFileType* gif = m_file->gif;
    // The size is provisional: Finish writes the largest frame's.
    if (EGifPutScreenDesc(gif, width, height, 8, 0, nullptr) != GIF_OK) return Failed("cannot write the GIF header");

    // Application extension: repeat count 0, loop forever.
    static const char APP_ID[] = "NETSCAPE2.0";
    // The first byte is the sub-block's id, the other two are the repeat count, low byte first.
    static const GifByteType LOOP_FOREVER[3] = {1, 0, 0};
    // The length 11 leaves out the terminating null of APP_ID.
    if (EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) != GIF_OK ||
        EGifPutExtensionBlock(gif, 11, APP_ID) != GIF_OK ||
        EGifPutExtensionBlock(gif, sizeof LOOP_FOREVER, LOOP_FOREVER) != GIF_OK ||
        EGifPutExtensionTrailer(gif) != GIF_OK)
        return Failed("cannot write the GIF loop extension");
    m_file->headerWritten = true;
    return GifResult::Ok();
}

GifResult GifEncoder::WriteFrame(const QuantizedFrame& frame, int width, int height, int delayCentiseconds) {
    GifFileType* gif = m_file->gif;

    // A colour table has a power-of-two size of at least 2.
    int tableSize = 2;
    while (tableSize < static_cast<int>(frame.palette.size())) tableSize *= 2;
    // Unused entries stay black: 5 colours give a table of 8 with 3 spare. GifMakeMapObject
    // returns null for a size that is not a power of two.
    std::vector<GifColorType> colors(static_cast<size_t>(tableSize), GifColorType{0, 0, 0});
    for (size_t i = 0; i < frame.palette.size(); ++i)
        colors[i] = {frame.palette[i].r, frame.palette[i].g, frame.palette[i].b};
    std::unique_ptr<ColorMapObject, ColorMapDeleter> map(GifMakeMapObject(tableSize, colors.data()));
    // Fail, not Failed: nothing of this frame has been written yet, so the GIF can stay open.
    if (!map) return GifResult::Fail("out of memory for a GIF colour table");

    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_BACKGROUND;
    control.UserInputFlag = false;
    control.DelayTime = delayCentiseconds;
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType controlBytes[4];
    const size_t controlLength = EGifGCBToExtension(&control, controlBytes);
    // The control extension applies to the image that follows, so it must precede the image
    // descriptor.
    if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(controlLength), controlBytes) != GIF_OK)
        return Failed("cannot write a GIF frame's delay");

    if (EGifPutImageDesc(gif, 0, 0, width, height, false, map.get()) != GIF_OK)
        return Failed("cannot write a GIF frame header");
    // giflib masks the indices in place, hence the copy per row.
    std::vector<GifPixelType> row(static_cast<size_t>(width));
    for (int y = 0; y < height; ++y) {
        // Widened before multiplying, as 65535 x 65535 does not fit in an int.
        const uint8_t* src = frame.indices.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
        std::copy(src, src + width, row.begin());
        if (EGifPutLine(gif, row.data(), width) != GIF_OK) return Failed("cannot write a GIF frame");
    }
    return GifResult::Ok();
}

GifResult GifEncoder::Failed(const std::string& what) {
    // Read first, since building the message may change errno. The message in turn must be
    // complete before Abandon frees m_file, which holds the target and giflib's error code.
    const int savedErrno = errno;
    m_failure = what + " " + Quoted(m_file->target) + ": " + GiflibMessage(m_file->gif->Error, savedErrno);
    Abandon();
    return GifResult::Fail(m_failure);
}

GifResult GifEncoder::Finish() {
    if (!m_file)
        return GifResult::Fail(m_failure.empty() ? "no GIF is open" : "the GIF was abandoned: " + m_failure);
    if (m_frameCount == 0) {
        // Copied because Abandon destroys m_file. m_failure stays empty, so later calls report
        // that no GIF is open.
        const std::string target = Quoted(m_file->target);
        Abandon();
        return GifResult::Fail("the GIF " + target + " has no frames");
    }

    // Taking the file out of m_file closes the encoder on every path below.
    std::unique_ptr<File> file = std::move(m_file);
    int error = 0;
    const int closed = EGifCloseFile(file->gif, &error);  // writes the trailer
    const int savedErrno = errno;
    file->gif = nullptr;
    std::string problem;
    if (closed != GIF_OK) {
        problem = GiflibMessage(error, savedErrno);
    } else if (PatchScreenAndSync(file->temp, m_screenWidth, m_screenHeight, problem)) {
        // The data is synced before the rename, so the target's name never points to a
        // half-written file after a crash. The rename replaces an earlier file in one step.
        if (::rename(file->temp.c_str(), file->target.c_str()) == 0) {
            SyncDirectory(file->target.has_parent_path() ? file->target.parent_path() : fs::path("."));
            return GifResult::Ok();
        }
        problem = std::string("cannot move it into place: ") + std::strerror(errno);
    }
    ::unlink(file->temp.c_str());
    // Kept so that a later AddFrame or Finish repeats this reason.
    m_failure = "cannot complete the GIF " + Quoted(file->target) + ": " + problem;
    return GifResult::Fail(m_failure);
}

// Does nothing when no GIF is open, so the destructor can call it at any time. m_failure is left
// alone, which lets Failed set it beforehand.
void GifEncoder::Abandon() {
    if (!m_file) return;
    if (m_file->gif) {
        int error = 0;
        // The close result is ignored because the file is deleted next.
        EGifCloseFile(m_file->gif, &error);
    }
    ::unlink(m_file->temp.c_str());
    m_file.reset();
}

}  // namespace cvx
