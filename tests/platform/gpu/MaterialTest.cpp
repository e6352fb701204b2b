// Materials: ids once per name, independent instances, passes that bind the
// source and cover every row whatever the thread limit.
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "platform/gpu/Graphics.h"
#include "platform/gpu/ShaderProperty.h"

namespace cvx {
namespace {

// Property ids map both ways: a repeated name gives the same id, and an id that was never issued
// reads back as an empty name.
TEST(ShaderProperty, OneIdPerNameForTheProcess) {
    const int a = Shader::PropertyToID("_TestA");
    EXPECT_EQ(Shader::PropertyToID("_TestA"), a);
    EXPECT_NE(Shader::PropertyToID("_TestB"), a);
    EXPECT_EQ(Shader::PropertyName(a), "_TestA");
    EXPECT_EQ(Shader::PropertyName(-1), "");
}

// Working memory for the kernel below. Scratch creates it on first request, so a material that has
// run no pass reads 0.
struct Counter {
    int passes = 0;
};

TEST(Material, InstancesCopyParametersButNotWorkingMemory) {
    const int tint = Shader::PropertyToID("_Tint"), size = Shader::PropertyToID("_Size");
    Material original("Counting", [](PassContext& pass) { ++pass.material.Scratch<Counter>().passes; });
    original.SetColor(tint, {1, 0, 0, 1});
    // Set by name here and read by id from the copy below, so both forms must reach the same slot.
    original.SetFloat("_Size", 2);
    RenderTexture target = CreateRenderTexture(2, 2, RenderTextureFormat::R8);
    Graphics::Blit({}, target, original);

    Material copy = original;
    EXPECT_EQ(copy.GetColor(tint), (Color{1, 0, 0, 1}));
    EXPECT_EQ(copy.GetFloat(size), 2);
    EXPECT_EQ(copy.Scratch<Counter>().passes, 0);
    copy.SetColor(tint, {0, 1, 0, 1});
    EXPECT_EQ(original.GetColor(tint), (Color{1, 0, 0, 1}));
    EXPECT_EQ(original.Scratch<Counter>().passes, 1);
    // Unset, or set as another kind, reads as zero.
    EXPECT_EQ(copy.GetVector(tint), (Vec4{}));
    EXPECT_FALSE(copy.GetTexture(Shader::PropertyToID("_Nothing")));
}

TEST(Material, BlitBindsTheSourceAsMainTexAndRunsTheKernelIntoTheTarget) {
    Picture source = CreatePicture(3, 2, PixelFormat::RGB24, false);
    // Writes the source width into each output pixel. R8 has one byte per pixel, so a 3 by 2
    // target uses bytes 0 to 5, and checking byte 5 for the value 3 proves the last pixel was
    // reached.
    Material m("Fill", [](PassContext& pass) {
        const PictureData* src = pass.source.pixels();
        uint8_t* out = pass.target.picture().pixels();
        for (int i = 0; i < pass.target.width() * pass.target.height(); ++i) out[i] = static_cast<uint8_t>(src->width());
    });
    RenderTexture target = CreateRenderTexture(3, 2, RenderTextureFormat::R8);
    Graphics::Blit(source, target, m);
    EXPECT_EQ(m.GetTexture(Graphics::MainTexId()), Texture(source));
    EXPECT_EQ(target->picture().pixels()[5], 3);
    Graphics::Blit(source, {}, m);  // no target: nothing
}

TEST(Material, BandsCoverEveryRowOnceAtAnyThreadLimit) {
    for (size_t limit : {size_t{0}, size_t{1}, size_t{2}}) {
        Graphics::SetPassThreadLimit(limit);
        for (int rows : {1, 15, 16, 17, 1080}) {
            // Bands may run on several threads at once, so the counters are atomic.
            std::vector<std::atomic<int>> seen(static_cast<size_t>(rows));
            // A band covers first up to but not including end. A count of exactly 1 per row rules
            // out both gaps and overlaps between bands.
            Graphics::ForBands(rows, [&](int first, int end) {
                for (int r = first; r < end; ++r) seen[static_cast<size_t>(r)]++;
            });
            for (int r = 0; r < rows; ++r) ASSERT_EQ(seen[static_cast<size_t>(r)].load(), 1) << rows << " row " << r;
        }
    }
    // The limit is not tied to this test, so it is set back to 0 for whatever runs next.
    Graphics::SetPassThreadLimit(0);
}

}  // namespace
}  // namespace cvx
