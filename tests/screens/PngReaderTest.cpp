// Skin pictures through Pictra.dll: pixels premultiplied as worked out by hand, the
// cache, absent, damaged and locked files, and the library's record handed back on
// every path.
#include "PngFile.h"
#include "screens/PngReader.h"
#include "support/TestSupport.h"

#include "base/ProgramFiles.h"

#include <psapi.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The byte order of a 32-bit bitmap in memory. Expected values are therefore written blue first,
// the reverse of the RGBA lists the files are made from.
struct Bgra {
    uint8_t b, g, r, a;
    bool operator==(const Bgra& o) const { return b == o.b && g == o.g && r == o.r && a == o.a; }
};

Bgra pixel(TBitmap& bmp, int x, int y) {
    // Steps four bytes a pixel, so it is valid only for a pf32bit bitmap.
    return static_cast<Bgra*>(bmp.ScanLine(y))[x];
}

// 3 x 2 RGBA, rows top first.
const std::vector<uint8_t> rgbaPixels = {
    255, 0, 0, 255, /**/ 255, 128, 64,  128, /**/ 10,  20,  30, 0,  //
    1,   2, 3, 128, /**/ 0,   0,   255, 255, /**/ 200, 100, 50, 1,  //
};

size_t privateBytes() {
    PROCESS_MEMORY_COUNTERS_EX counters{};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters), sizeof counters);
    // Memory committed to this process alone. Unlike the working set it does not shrink when pages
    // are swapped out, so a leak stays visible.
    return counters.PrivateUsage;
}

// Picture files under res\ beside the test program, removed afterwards.
class PngReaderTest : public ::testing::Test {
protected:
    // The call fails when the folder already exists, which is fine, so its result is ignored.
    PngReaderTest() { CreateDirectoryA((programFolder() + "res").c_str(), nullptr); }
    ~PngReaderTest() override {
        // A name written twice is listed twice; the second delete finds no file and does nothing.
        for (const std::string& name : written) DeleteFileA(path(name).c_str());
    }
    std::string path(const std::string& name) { return (programFolder() + "res\\" + name).str(); }
    // Writes res\<name> and gives the name as LoadPNG takes it ("\name").
    AnsiString write(const std::string& name, const std::string& contents) {
        testsupport::writeFile(path(name), contents);
        written.push_back(name);
        return AnsiString("\\" + name);
    }
    std::vector<std::string> written;
};

TEST_F(PngReaderTest, AlphaPicturesArePremultiplied) {
    // Each test uses file names of its own, because the cache outlives a test and would answer for
    // a name loaded earlier.
    const AnsiString name = write("pr_rgba.png", pngfile::encode(3, 2, 6, rgbaPixels));
    TBitmap bmp;
    LoadPNG(&bmp, name);
    ASSERT_EQ(bmp.Width(), 3);
    ASSERT_EQ(bmp.Height(), 2);
    EXPECT_EQ(bmp.PixelFormat(), pf32bit);
    EXPECT_EQ(pixel(bmp, 0, 0), (Bgra{0, 0, 255, 255}));
    EXPECT_EQ(pixel(bmp, 1, 0), (Bgra{32, 64, 128, 128}));  // 64*128/255, 128*128/255, 255*128/255
    // Alpha 0 wipes the colour: the file holds 10, 20, 30 here.
    EXPECT_EQ(pixel(bmp, 2, 0), (Bgra{0, 0, 0, 0}));
    // Shows that the division truncates: 3*128/255 is 1.51 and must give 1, not 2.
    EXPECT_EQ(pixel(bmp, 0, 1), (Bgra{1, 1, 0, 128}));  // 3*128/255, 2*128/255, 1*128/255
    EXPECT_EQ(pixel(bmp, 1, 1), (Bgra{255, 0, 0, 255}));
    EXPECT_EQ(pixel(bmp, 2, 1), (Bgra{0, 0, 0, 1}));
}

TEST_F(PngReaderTest, PicturesWithoutAlphaAreOpaqueAndUnchanged) {
    const std::vector<uint8_t> rgb = {10, 20, 30, /**/ 255, 255, 255, /**/ 1, 2, 3, /**/ 0, 0, 0};
    const AnsiString name = write("pr_rgb.png", pngfile::encode(2, 2, 2, rgb));
    TBitmap bmp;
    LoadPNG(&bmp, name);
    ASSERT_EQ(bmp.Width(), 2);
    EXPECT_EQ(pixel(bmp, 0, 0), (Bgra{30, 20, 10, 255}));
    EXPECT_EQ(pixel(bmp, 1, 0), (Bgra{255, 255, 255, 255}));
    EXPECT_EQ(pixel(bmp, 0, 1), (Bgra{3, 2, 1, 255}));
    // Black in a file without alpha must still come out opaque, not as an empty pixel.
    EXPECT_EQ(pixel(bmp, 1, 1), (Bgra{0, 0, 0, 255}));
}

TEST_F(PngReaderTest, ASecondLoadTakesTheCachedPictureWithoutTheFile) {
    const AnsiString name = write("pr_cached.png", pngfile::encode(3, 2, 6, rgbaPixels));
    TBitmap first, second;
    LoadPNG(&first, name);
    // If the second load read the file again it would fail and leave its bitmap empty, which the
    // width check below would catch.
    testsupport::writeFile(path("pr_cached.png"), "not a picture any more");
    LoadPNG(&second, name);
    ASSERT_EQ(second.Width(), 3);
    EXPECT_EQ(pixel(second, 1, 0), (Bgra{32, 64, 128, 128}));
    // The copy is the target's own: changing it changes neither the cache nor the first.
    static_cast<Bgra*>(second.ScanLine(0))[0] = Bgra{9, 9, 9, 9};
    TBitmap third;
    LoadPNG(&third, name);
    EXPECT_EQ(pixel(third, 0, 0), (Bgra{0, 0, 255, 255}));
    EXPECT_EQ(pixel(first, 0, 0), (Bgra{0, 0, 255, 255}));
}

TEST_F(PngReaderTest, AbsentAndDamagedFilesLeaveTheTargetAsItWasAndAreNotCached) {
    // 94 bytes: signature 8, IHDR 25, IDAT 49, IEND 12. The truncated case keeps 47, so its header
    // is whole and the file breaks off inside the pixel data.
    const std::string whole = pngfile::encode(3, 2, 6, rgbaPixels);
    std::string wrongSignature = whole;
    wrongSignature[1] = 'Q';
    const struct {
        std::string name;
        bool present;
        std::string contents;
    } cases[] = {
        {"pr_absent.png", false, ""},
        {"pr_empty.png", true, ""},
        {"pr_truncated.png", true, whole.substr(0, whole.size() / 2)},
        {"pr_signature.png", true, wrongSignature},
        {"pr_huge.png", true, pngfile::claimingSize(100000, 100000)},
    };
    for (const auto& c : cases) {
        const AnsiString name = c.present ? write(c.name, c.contents) : AnsiString("\\" + c.name);
        // An earlier picture with half alpha: premultiplying it again would darken it.
        TBitmap bmp;
        bmp.SetPixelFormat(pf32bit);
        bmp.SetSize(1, 1);
        // Premultiplied a second time, 100 would become 100*128/255 = 50.
        static_cast<Bgra*>(bmp.ScanLine(0))[0] = Bgra{100, 100, 100, 128};
        LoadPNG(&bmp, name);
        ASSERT_EQ(bmp.Width(), 1) << c.name;
        EXPECT_EQ(pixel(bmp, 0, 0), (Bgra{100, 100, 100, 128})) << c.name;
        // Nothing was cached: the file is read once it is whole.
        write(c.name, whole);
        // Loads into the same bitmap, so the change of width from 1 to 3 shows that the file was
        // really read this time.
        LoadPNG(&bmp, name);
        EXPECT_EQ(bmp.Width(), 3) << c.name;
    }
}

TEST_F(PngReaderTest, AFileThatCannotBeOpenedIsLogged) {
    const AnsiString name = write("pr_locked.png", pngfile::encode(3, 2, 6, rgbaPixels));
    // Share mode 0 keeps every other open out while this handle lives, so the file exists but
    // cannot be read.
    vcl::unique_hfile lock(
        CreateFileA(path("pr_locked.png").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(lock);
    TBitmap bmp;
    LoadPNG(&bmp, name);
    EXPECT_TRUE(bmp.Empty());
    const std::string log = testsupport::readFile(programFileName(".aging.log").str());
    // The path as built: the name brings its own backslash after "res\".
    const std::string expected =
        " - LoadPNG - LoadPng() exception.....Cannot open file \"" + programFolder().str() + "res\\\\pr_locked.png\". ";
    // Searches from the end, where the newest entries are; on failure the last 400 characters of
    // the log are printed.
    EXPECT_NE(log.rfind(expected), std::string::npos) << log.substr(log.size() > 400 ? log.size() - 400 : 0);
    // Once the lock is gone the same name must load, so the failure was not remembered.
    lock.reset();
    LoadPNG(&bmp, name);
    EXPECT_EQ(bmp.Width(), 3);
}

// A library that hands out a record of the given size and counts what it gives back.
struct FakeLibrary {
    // Static, because the manager takes plain function pointers, which cannot carry an object.
    static inline uint32_t width = 0, height = 0;
    // Records handed out and not yet given back; it must be 0 after each read, refused or not.
    static inline int outstanding = 0;
    static int __cdecl read(PngData* data, PngReadProc, void*) {
        std::memset(data, 0, sizeof *data);
        data->width = width;
        data->height = height;
        data->colorType = 6;
        // The rows the library would allocate: a block big enough to show in memory.
        data->rows = reinterpret_cast<uint8_t**>(new uint8_t[64 * 1024]);
        ++outstanding;
        return 1;
    }
    static void __cdecl release(PngData* data) {
        // Cast back to the type it was allocated as, which delete[] requires.
        delete[] reinterpret_cast<uint8_t*>(data->rows);
        --outstanding;
    }
};

TEST(PngManagerTest, AbsurdSizesAreRefusedAndTheRecordGivenBack) {
    PngManager manager(FakeLibrary::read, FakeLibrary::release);
    const struct {
        uint32_t width, height;
    } sizes[] = {{0, 10}, {10, 0}, {16385, 1}, {1, 16385}, {0xFFFFFFFFu, 0xFFFFFFFFu}};
    for (const auto& s : sizes) {
        FakeLibrary::width = s.width;
        FakeLibrary::height = s.height;
        TBitmap bmp;
        bmp.SetSize(2, 2);
        EXPECT_FALSE(manager.Read(nullptr, &bmp)) << s.width << " x " << s.height;
        // The refusal must come before the target is touched, so it keeps its 2 x 2 size.
        EXPECT_EQ(bmp.Width(), 2);
        EXPECT_EQ(FakeLibrary::outstanding, 0) << s.width << " x " << s.height;
    }
}

TEST(PngManagerTest, WithoutTheLibraryNothingIsRead) {
    PngManager manager(nullptr, nullptr);
    TBitmap bmp;
    EXPECT_FALSE(manager.Read(nullptr, &bmp));
    EXPECT_TRUE(bmp.Empty());
}

TEST_F(PngReaderTest, AThousandFailedLoadsDoNotGrowTheProcess) {
    const std::string whole = pngfile::encode(64, 64, 6, std::vector<uint8_t>(64 * 64 * 4, 7));
    // The missing 40 bytes are IEND (12), the IDAT checksum (4), the zlib checksum (4) and the
    // last 20 bytes of pixel data, so decoding gets almost to the end before it fails.
    const AnsiString truncated = write("pr_leak.png", whole.substr(0, whole.size() - 40));
    PngManager fake(FakeLibrary::read, FakeLibrary::release);
    FakeLibrary::width = 20000;
    FakeLibrary::height = 20000;
    TBitmap bmp;
    // One round before measuring, so that memory allocated once and kept is not taken for growth.
    LoadPNG(&bmp, truncated);  // the library, its caches and the log warm up
    fake.Read(nullptr, &bmp);
    const size_t before = privateBytes();
    for (int i = 0; i < 1000; ++i) {
        LoadPNG(&bmp, truncated);
        fake.Read(nullptr, &bmp);
    }
    const size_t after = privateBytes();
    EXPECT_EQ(FakeLibrary::outstanding, 0);
    // The limit is 4 MiB, about 4 KiB a round. Losing the fake's 64 KiB block each time would add
    // some 62 MiB, and losing the picture's 16 KiB of pixels about 16 MiB.
    EXPECT_LT(after, before + (4u << 20)) << "grew by " << (after - before) << " bytes";
    EXPECT_TRUE(bmp.Empty());
}

}  // namespace
