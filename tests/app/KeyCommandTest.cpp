// The `key` command on a realistic scene, run as a user runs it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "common/ShellCommand.h"
#include "common/TempDir.h"
#include "model/FrameOperations.h"
#include "platform/camera/KeyScenes.h"
#include "platform/camera/KeyScore.h"
#include "platform/image/ScaledImageDecoder.h"

namespace cvx {
namespace {

// Runs the key command of the built binary on a rendered green studio scene and checks its output,
// its files and its refusals. The fixture saves the scene as photo.jpg in a temporary directory,
// and each run starts there, so relative names in the arguments land beside it. Pictures read back
// are compared with the scene's own colour and alpha, which serve as the truth. A run replaces the
// stderr file of the run before, so messages have to be read before the next one. Pixel positions
// in the tests are written for this 320 by 180 size.
constexpr int W = 320, H = 180;

class KeyCommand : public ::testing::Test {
protected:
    KeyCommand() : scene(KeyScenes::Render("green studio", W, H)) {
        // An EXPECT, because the ASSERT macros return from the function and so do not compile in a
        // constructor.
        EXPECT_TRUE(FrameOperations::SaveTextureToFile(scene.color, dir / "photo.jpg"));
    }
    test::CommandResult Run(const std::string& args) {
        return test::RunShellCommand("cd '" + dir.path().string() + "' && env HOME='" + dir.path().string() +
                                     "' XDG_DATA_HOME= '" CLAYVOXEN_BINARY "' --data-dir data key " + args + " 2>stderr.txt");
    }
    std::string Stderr() {
        std::ifstream in(dir / "stderr.txt");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static Picture Read(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
        // The limit of 4096 lies far above the 320 pixel side of these pictures, so positions
        // still match the scene.
        return DecodeImageScaled(bytes, 4096, false);
    }
    test::TempDir dir;
    KeyScenes::Scene scene;
};

int At(const Picture& p, int x, int y, int c) {
    // Rows are packed with three bytes to a pixel. At width 320, channel 0 of pixel (300, 170) is
    // byte (170 * 320 + 300) * 3 = 164100. Nothing checks the range, and a one-channel picture
    // would be read at the wrong place.
    return p->pixels()[(static_cast<size_t>(y) * static_cast<size_t>(p->width()) + static_cast<size_t>(x)) * 3 + static_cast<size_t>(c)];
}

TEST_F(KeyCommand, KeysWithAPickedColourOverABuiltInBackgroundAndWritesTheMask) {
    // A point on bare cloth right of the figure.
    const auto r = Run("photo.jpg --pick 250,75 --background forest -o out.jpg --mask mask.png");
    ASSERT_EQ(r.code, 0) << Stderr();
    int kr = 0, kg = 0, kb = 0;
    // A result of 3 means the leading text matched and all three numbers were read.
    ASSERT_EQ(std::sscanf(r.out.c_str(), "photo.jpg: key colour %d,%d,%d", &kr, &kg, &kb), 3) << r.out;
    EXPECT_GT(kg, kr + 60);
    EXPECT_GT(kg, kb + 60);

    const Picture mask = Read(dir / "mask.png");
    ASSERT_TRUE(mask);
    ASSERT_EQ(mask->width(), W);
    Picture grey = CreatePicture(W, H, PixelFormat::R8, false);
    // The mask is read back with three bytes to a pixel; the first of each three gives the
    // one-channel layout of the scene's alpha.
    for (int i = 0; i < W * H; ++i) grey->pixels()[i] = mask->pixels()[3 * i];
    EXPECT_GE(KeyScore::MaskIntersectionOverUnion(*grey, *scene.alpha), 0.85);

    // Backdrop shows the background, the figure itself.
    const Picture composite = Read(dir / "out.jpg");
    const Picture forest = FrameOperations::LoadTextureFromFile(std::filesystem::path(CLAYVOXEN_TEST_DATA_DIR) /
                                                               "../../assets/backgrounds/forest.jpg");
    ASSERT_TRUE(composite && forest);
    // Multiplying before dividing keeps the whole-number result exact enough: a background 1920
    // wide gives 1920 * 300 / 320 = 1800.
    const int fx = forest->width() * 300 / W, fy = forest->height() * 170 / H;  // same aspect ratio
    // The margins here and below leave room for JPEG loss, and here for scaling the background
    // too.
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(At(composite, 300, 170, c), At(forest, fx, fy, c), 24) << c;
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(At(composite, 128, 110, c), At(scene.color, 128, 110, c), 16) << c;
    // Nothing stored changes.
    EXPECT_FALSE(std::filesystem::exists(dir / "data" / "appdata"));
}

TEST_F(KeyCommand, RefusesBadRequestsClearlyAndLeavesThePictureAlone) {
    const auto before = std::filesystem::file_size(dir / "photo.jpg");
    struct Case {
        const char* args;
        int code;
        const char* says;
    };
    // Code 64 stands for a request that is wrong in itself, code 2 for a file that cannot be read
    // or written. The pick at 320,10 is just outside, as columns run from 0 to 319.
    for (const Case c : {Case{"--mask m.png", 64, "which picture"},
                         Case{"photo.jpg", 64, "nothing to write"},
                         Case{"photo.jpg --pick 1,1 --color 1,2,3 --mask m.png", 64, "give one"},
                         Case{"photo.jpg --tolerance 0.5 --mask m.png", 64, "0.05 to 0.35"},
                         Case{"photo.jpg --color 300,0,0 --mask m.png", 64, "0 to 255"},
                         Case{"photo.jpg --pick 320,10 --mask m.png", 64, "outside"},
                         Case{"photo.jpg --pick 10 --mask m.png", 64, "X,Y"},
                         Case{"photo.jpg -o photo.jpg", 64, "will not write over"},
                         Case{"missing.jpg --mask m.png", 2, "cannot read the picture"},
                         Case{"photo.jpg --background nowhere -o out.jpg", 2, "cannot read the background"},
                         Case{"photo.jpg --mask no/such/dir/m.png", 2, "cannot write the mask"}}) {
        const auto r = Run(c.args);
        EXPECT_EQ(r.code, c.code) << c.args;
        EXPECT_NE(Stderr().find(c.says), std::string::npos) << c.args << ": " << Stderr();
    }
    // Checked after all the cases, among them the one that names the photo as its own output.
    EXPECT_EQ(std::filesystem::file_size(dir / "photo.jpg"), before);
}

}  // namespace
}  // namespace cvx
