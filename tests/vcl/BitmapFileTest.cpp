// BMP files and streams: the checked reader, the writer, and memory streams.
#include "support/TestSupport.h"

#include <vcl/Graphics.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Stores the low byte first, as BMP files do: 0x0102 becomes 02 01. The string must already reach
// past at + 1, as the index is not checked.
void put16(std::string& s, size_t at, unsigned value) {
    s[at] = static_cast<char>(value & 0xFF);
    s[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

// Low half first, so 78 becomes 4E 00 00 00.
void put32(std::string& s, size_t at, std::uint32_t value) {
    put16(s, at, value & 0xFFFF);
    put16(s, at + 2, value >> 16);
}

// One palette entry or pixel: blue, green, red (and a fourth byte).
std::string quad(int b, int g, int r, int a = 0) {
    // The braces build the string from four single characters, so zero bytes are kept instead of
    // ending it.
    return std::string{static_cast<char>(b), static_cast<char>(g), static_cast<char>(r), static_cast<char>(a)};
}

// A BMP file with a 40-byte info header, `table` (masks or palette) after it, then
// `pixels` as they lie in the file.
std::string bmpFile(int width, int height, int bits, std::uint32_t compression, const std::string& table,
                    std::uint32_t colorsUsed, const std::string& pixels) {
    // 14 bytes of file header and 40 of info header, all zero at first. Fields that are not set
    // below, such as the resolution, stay zero.
    std::string s(54, '\0');
    s[0] = 'B';
    s[1] = 'M';
    put32(s, 2, static_cast<std::uint32_t>(54 + table.size() + pixels.size()));
    // The pixels start straight after the table: at 54 without one, at 62 with a palette of two
    // colours.
    put32(s, 10, static_cast<std::uint32_t>(54 + table.size()));
    put32(s, 14, 40);
    put32(s, 18, static_cast<std::uint32_t>(width));
    // A negative height marks a top-down file. The cast keeps its bit pattern, so -2 is stored as
    // 0xFFFFFFFE.
    put32(s, 22, static_cast<std::uint32_t>(height));
    put16(s, 26, 1);
    put16(s, 28, static_cast<unsigned>(bits));
    put32(s, 30, compression);
    put32(s, 34, static_cast<std::uint32_t>(pixels.size()));
    put32(s, 46, colorsUsed);
    return s + table + pixels;
}

void loadBytes(TBitmap& bmp, const std::string& bytes) {
    TMemoryStream stream;
    stream.Write(bytes.data(), static_cast<long>(bytes.size()));
    // Writing leaves the position at the end of the stream; without going back, the load would
    // find nothing to read.
    stream.Seek(0, TStream::soFromBeginning);
    bmp.LoadFromStream(&stream);
}

std::string savedBytes(TBitmap& bmp) {
    TMemoryStream stream;
    bmp.SaveToStream(&stream);
    // The length is passed along because the bytes contain zeros, at which a plain C string would
    // stop.
    return std::string(stream.Memory(), static_cast<size_t>(stream.Size()));
}

// The bytes of row `row` (0 the top) as far as the pixels go.
std::string rowBytes(TBitmap& bmp, int row) {
    // Counts 4, 3 or 1 bytes a pixel and leaves out the padding: a row of 3 pixels at 24 bits
    // gives 9 bytes, although 12 are stored.
    const int bytes = bmp.Width() * (bmp.PixelFormat() == pf32bit ? 4 : bmp.PixelFormat() == pf24bit ? 3 : 1);
    return std::string(static_cast<const char*>(bmp.ScanLine(row)), static_cast<size_t>(bytes));
}

// Bytes stand in blue, green, red order. The explicit lengths are needed because a zero byte would
// otherwise cut the constant short.
const std::string kBlue("\xFF\x00\x00", 3), kWhite("\xFF\xFF\xFF", 3), kBlack(3, '\0'), kRed("\x00\x00\xFF", 3),
    kGreen("\x00\xFF\x00", 3);

// A file and what loading it must give. The rows are the bytes in memory after the load, so for
// palette files they hold colours, not indices.
struct GoodCase {
    const char* name;
    std::string file;
    TPixelFormat format;
    int width, height;
    std::vector<std::string> rows;  // top first
};

TEST(BitmapFileTest, ReadsEachBitCountAndRowOrder) {
    // In the 1-bit case the file's first row is 0xA0, bits 1 0 1, which is white, blue, white and
    // belongs at the bottom; 0x60, bits 0 1 1, is the top row. In the 4-bit case 0x12 0x00 gives
    // indices 1, 2, 0, so red, green, black, and the negative height makes that row the top one.
    // Palette files come out as 24 bits.
    const GoodCase cases[] = {
        {"1 bit, bottom-up",
         bmpFile(3, 2, 1, BI_RGB, quad(0xFF, 0, 0) + quad(0xFF, 0xFF, 0xFF), 2,
                 std::string("\xA0\0\0\0", 4) + std::string("\x60\0\0\0", 4)),
         pf24bit,
         3,
         2,
         {kBlue + kWhite + kWhite, kWhite + kBlue + kWhite}},
        {"4 bits, top-down, 3 colours",
         bmpFile(3, -2, 4, BI_RGB, quad(0, 0, 0) + quad(0, 0, 0xFF) + quad(0, 0xFF, 0), 3,
                 std::string("\x12\x00\0\0", 4) + std::string("\x22\x10\0\0", 4)),
         pf24bit,
         3,
         2,
         {kRed + kGreen + kBlack, kGreen + kGreen + kRed}},
        {"8 bits, palette of 2",
         bmpFile(2, 1, 8, BI_RGB, quad(10, 20, 30) + quad(40, 50, 60), 2, std::string("\x01\x00\0\0", 4)),
         pf24bit,
         2,
         1,
         {"\x28\x32\x3C\x0A\x14\x1E"}},
        {"24 bits, rows padded",
         bmpFile(1, 2, 24, BI_RGB, "", 0,
                 "\x01\x02\x03" + std::string(1, '\0') + "\x04\x05\x06" + std::string(1, '\0')),
         pf24bit,
         1,
         2,
         {"\x04\x05\x06", "\x01\x02\x03"}},
        {"32 bits with alpha",
         bmpFile(2, 1, 32, BI_RGB, "", 0, quad(1, 2, 3, 4) + quad(5, 6, 7, 0xFF)),
         pf32bit,
         2,
         1,
         {quad(1, 2, 3, 4) + quad(5, 6, 7, 0xFF)}},
        {"32 bits, BGR bit fields",
         bmpFile(1, 1, 32, BI_BITFIELDS, quad(0, 0, 0xFF) + quad(0, 0xFF, 0) + quad(0xFF, 0, 0), 0, quad(9, 8, 7, 6)),
         pf32bit,
         1,
         1,
         {quad(9, 8, 7, 6)}},
    };
    for (const GoodCase& c : cases) {
        SCOPED_TRACE(c.name);
        TBitmap bmp;
        loadBytes(bmp, c.file);
        // The sizes are asserted, not just expected, because the loop below reads rows from the
        // bitmap by them.
        ASSERT_EQ(bmp.Width(), c.width);
        ASSERT_EQ(bmp.Height(), c.height);
        EXPECT_EQ(bmp.PixelFormat(), c.format);
        for (int row = 0; row < c.height; ++row) EXPECT_EQ(rowBytes(bmp, row), c.rows[static_cast<size_t>(row)]) << row;
    }
}

TEST(BitmapFileTest, WritesAnUncompressedBottomUpFileThatReadsBack) {
    TBitmap bmp;
    bmp.SetSize(3, 2);
    // A TColor holds red in its lowest byte, so 0x030201 is red 1, green 2, blue 3, and the file
    // must show it as 03 02 01.
    bmp.Canvas()->SetPixel(0, 0, static_cast<TColor>(0x030201));
    bmp.Canvas()->SetPixel(2, 1, static_cast<TColor>(0x0A0B0C));
    const std::string bytes = savedBytes(bmp);
    // Three pixels take 9 bytes, padded to 12 because rows end on a multiple of four. This is
    // asserted because the substr calls below rely on the length.
    ASSERT_EQ(bytes.size(), 78u);  // 14 + 40 + 2 rows of 12 bytes
    // The expected header comes from the test's own builder, so each field is compared, including
    // the image size of 24 and the zeros.
    std::string header = bmpFile(3, 2, 24, BI_RGB, "", 0, std::string(24, '\0')).substr(0, 54);
    EXPECT_EQ(bytes.substr(0, 54), header);
    // The bottom row comes first: its last pixel is (2, 1).
    EXPECT_EQ(bytes.substr(54 + 6, 3), "\x0A\x0B\x0C");
    // The second row in the file starts 12 bytes after the first and is the top one; its first
    // pixel is (0, 0).
    EXPECT_EQ(bytes.substr(54 + 12, 3), "\x03\x02\x01");

    TBitmap back;
    loadBytes(back, bytes);
    EXPECT_EQ(back.Width(), 3);
    EXPECT_EQ(back.Height(), 2);
    EXPECT_EQ(rowBytes(back, 0), rowBytes(bmp, 0));
    EXPECT_EQ(rowBytes(back, 1), rowBytes(bmp, 1));

    TBitmap alpha;
    alpha.SetPixelFormat(pf32bit);
    alpha.SetSize(1, 1);
    *static_cast<std::uint32_t*>(alpha.ScanLine(0)) = 0x80112233;
    // The 32-bit value 0x80112233 lies in memory as 33 22 11 80. The last byte is the alpha, which
    // must survive writing and reading.
    TBitmap alphaBack;
    loadBytes(alphaBack, savedBytes(alpha));
    EXPECT_EQ(alphaBack.PixelFormat(), pf32bit);
    EXPECT_EQ(rowBytes(alphaBack, 0), quad(0x33, 0x22, 0x11, 0x80));
}

TEST(BitmapFileTest, AnEmptyBitmapWritesAHeaderThatReadsBackEmpty) {
    TBitmap empty;
    const std::string bytes = savedBytes(empty);
    EXPECT_EQ(bytes, bmpFile(0, 0, 24, BI_RGB, "", 0, ""));
    TBitmap bmp;
    // The target starts out as 4 x 4, so it can be empty afterwards just because the load made it
    // so.
    bmp.SetSize(4, 4);
    loadBytes(bmp, bytes);
    EXPECT_TRUE(bmp.Empty());
    EXPECT_EQ(bmp.Width(), 0);
}

TEST(BitmapFileTest, EightBitBitmapsWriteTheirPalette) {
    TBitmap bmp;
    bmp.SetPixelFormat(pf8bit);
    bmp.SetSize(1, 1);
    *static_cast<BYTE*>(bmp.ScanLine(0)) = 0x40;
    const std::string bytes = savedBytes(bmp);
    // 256 palette entries of 4 bytes make 1024, and the single one-byte row is padded to 4.
    ASSERT_EQ(bytes.size(), 54u + 1024 + 4);
    EXPECT_EQ(bytes.substr(46, 4), std::string("\x00\x01\0\0", 4)) << "256 colours used";
    // Entry 0x40 of the palette is the grey 40 40 40, so the pixel's index and its colour value
    // are the same number.
    EXPECT_EQ(bytes.substr(54 + 4 * 0x40, 4), quad(0x40, 0x40, 0x40));
    TBitmap back;
    loadBytes(back, bytes);
    // The file is read back as 24 bits, so the one index byte has become three colour bytes.
    EXPECT_EQ(rowBytes(back, 0), "\x40\x40\x40");
}

struct ChangeCounter : TObject {
    int count = 0;
    void Changed(TObject*) { ++count; }
};

// A valid 2 x 2, 4-bit file with 2 colours (54 + 8 + 8 bytes), damaged by `damage`.
std::string damaged(void (*damage)(std::string&)) {
    // The undamaged file has 70 bytes: the palette at 54 to 61, then the pixels from 62 in two
    // padded rows of 4. The damage is chosen against these numbers.
    std::string s =
        bmpFile(2, 2, 4, BI_RGB, quad(0, 0, 0) + quad(0xFF, 0xFF, 0xFF), 2, std::string("\x01\0\0\0\x10\0\0\0", 8));
    // A plain function pointer is enough, because the lambdas in the table capture nothing.
    damage(s);
    return s;
}

TEST(BitmapFileTest, DamagedFilesAreRefusedAndLeaveTheBitmapAsItWas) {
    struct BadCase {
        const char* name;
        std::string file;
    };
    // Most cases change one field of the 70-byte file. A stated size of 71 is one byte more than
    // there is, and 66 cuts off the second row. Offset 58 falls between the two palette entries.
    // The pixels need 8 bytes, so an image size of 4 is too small and 12 runs past the end. Four
    // bits can index 16 colours, so 17 are too many. The byte 0x21 at 62 asks for index 2 of a
    // palette that holds 0 and 1.
    const BadCase cases[] = {
        {"too short for the headers", "BM\x10\0\0\0"},
        {"not BM", damaged([](std::string& s) { s[1] = 'A'; })},
        {"truncated pixels", damaged([](std::string& s) { s.resize(s.size() - 3); })},
        {"file size beyond the stream", damaged([](std::string& s) { put32(s, 2, 71); })},
        {"file size smaller than the headers", damaged([](std::string& s) { put32(s, 2, 40); })},
        {"pixels beyond the file size", damaged([](std::string& s) { put32(s, 2, 66); })},
        {"pixel offset inside the palette", damaged([](std::string& s) { put32(s, 10, 58); })},
        {"pixel offset past the end", damaged([](std::string& s) { put32(s, 10, 0x7FFFFFF0); })},
        {"core header", damaged([](std::string& s) { put32(s, 14, 12); })},
        {"info header longer than the file", damaged([](std::string& s) { put32(s, 14, 124); })},
        {"two planes", damaged([](std::string& s) { put16(s, 26, 2); })},
        {"16 bits", damaged([](std::string& s) { put16(s, 28, 16); })},
        {"2 bits", damaged([](std::string& s) { put16(s, 28, 2); })},
        {"run-length compressed", damaged([](std::string& s) { put32(s, 30, BI_RLE4); })},
        {"bit fields on 4 bits", damaged([](std::string& s) { put32(s, 30, BI_BITFIELDS); })},
        {"negative width", damaged([](std::string& s) { put32(s, 18, 0xFFFFFFFE); })},
        {"absurd width", damaged([](std::string& s) { put32(s, 18, 100000); })},
        {"absurd picture", damaged([](std::string& s) { put32(s, 18, 5000), put32(s, 22, 5000); })},
        {"most negative height", damaged([](std::string& s) { put32(s, 22, 0x80000000); })},
        {"more colours than 4 bits hold", damaged([](std::string& s) { put32(s, 46, 17); })},
        {"image size below the pixels", damaged([](std::string& s) { put32(s, 34, 4); })},
        {"image size beyond the file", damaged([](std::string& s) { put32(s, 34, 12); })},
        {"index past the palette", damaged([](std::string& s) { s[62] = '\x21'; })},
        {"bit fields of another order",
         bmpFile(1, 1, 32, BI_BITFIELDS, quad(0xFF, 0, 0) + quad(0, 0xFF, 0) + quad(0, 0, 0xFF), 0, quad(1, 2, 3))},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        TBitmap bmp;
        // The bitmap gets a size and a red pixel that none of the files would produce, so a partly
        // done load would show.
        bmp.SetSize(2, 1);
        bmp.Canvas()->SetPixel(1, 0, clRed);
        ChangeCounter changes;
        // Connected after the setup, so the count starts at zero and must stay there: a refused
        // file may not even report a change.
        bmp.OnChange = Bind(&changes, &ChangeCounter::Changed);
        try {
            loadBytes(bmp, c.file);
            ADD_FAILURE() << "no exception";
        } catch (const EInvalidGraphic& e) {
            // The text is the same whatever the damage was.
            EXPECT_EQ(e.Message(), "Bitmap image is not valid");
        }
        EXPECT_EQ(changes.count, 0);
        EXPECT_EQ(bmp.Width(), 2);
        EXPECT_EQ(bmp.Height(), 1);
        EXPECT_EQ(bmp.PixelFormat(), pf24bit);
        // Pixel (0,0) was never set and is black; (1,0) is still the red from before the load.
        EXPECT_EQ(rowBytes(bmp, 0), kBlack + kRed);
    }
}

TEST(BitmapFileTest, FilesRoundTripAndAMissingFileRaisesTheOpenError) {
    testsupport::TempDir dir;
    TBitmap bmp;
    bmp.SetSize(2, 2);
    bmp.Canvas()->SetPixel(1, 1, clLime);
    bmp.SaveToFile(dir.file("a.bmp").c_str());
    TBitmap back;
    ChangeCounter changes;
    back.OnChange = Bind(&changes, &ChangeCounter::Changed);
    back.LoadFromFile(dir.file("a.bmp").c_str());
    // One load gives one notification, however many properties it changes.
    EXPECT_EQ(changes.count, 1);
    EXPECT_EQ(rowBytes(back, 1), kBlack + kGreen);
    EXPECT_THROW(back.LoadFromFile(dir.file("missing.bmp").c_str()), EFOpenError);
    // The failed open left the bitmap loaded before it in place.
    EXPECT_EQ(back.Width(), 2);
}

TEST(MemoryStreamTest, WritesGrowReadsStopAtTheEndAndSeeksFromEachOrigin) {
    TMemoryStream stream;
    EXPECT_EQ(stream.Write("abcdef", 6), 6);
    EXPECT_EQ(stream.Size(), 6);
    // Two bytes back from the end of six is position 4, so the read of 8 below gets just the 2
    // bytes that are left and returns that count.
    EXPECT_EQ(stream.Seek(-2, TStream::soFromEnd), 4);
    char buffer[8] = {};
    EXPECT_EQ(stream.Read(buffer, 8), 2);
    EXPECT_EQ(std::string(buffer, 2), "ef");
    EXPECT_EQ(stream.Read(buffer, 8), 0);
    // The reads stopped at 6, so three back is position 3.
    EXPECT_EQ(stream.Seek(-3, TStream::soFromCurrent), 3);
    // Overwrites "def" and adds one byte: the stream grows from 6 to 7.
    EXPECT_EQ(stream.Write("XYZW", 4), 4);
    EXPECT_EQ(std::string(stream.Memory(), 7), "abcXYZW");
    // A seek to before the start is refused and returns -1.
    EXPECT_EQ(stream.Seek(-1, TStream::soFromBeginning), -1);
    stream.Clear();
    EXPECT_EQ(stream.Size(), 0);
}

}  // namespace
