// Pictra.dll as the program loads it: the record's bytes in both layouts, pictures
// decoded through the read call-back, and damaged or endless input refused.
#include "../screens/PngFile.h"
#include "companions/Pictra/Pictra.h"
#include "companions/Pictra/PngRecord.h"
#include "support/TestSupport.h"

#include <vcl/Handle.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

TEST(PngRecordTest, BothLayoutsByteForByte) {
    // The five 32-bit fields come first, little-endian, and the pointer-sized rows last. With
    // 4-byte pointers rows starts at offset 20 and keeps only its low half, 0x05060708, for 24
    // bytes in all. With 8-byte pointers four zero bytes of padding bring it to offset 24, which
    // makes 32.
    PngRecordFields fields;
    fields.width = 0x11223344;
    fields.height = 2;
    fields.bitDepth = 8;
    fields.colorType = 6;
    fields.rowBytes = 0x0C;
    fields.rows = 0x0102030405060708ull;
    const std::vector<uint8_t> narrow = {0x44, 0x33, 0x22, 0x11, 2,    0, 0, 0, 8,    0,    0,    0,
                                         6,    0,    0,    0,    0x0C, 0, 0, 0, 0x08, 0x07, 0x06, 0x05};
    const std::vector<uint8_t> wide = {0x44, 0x33, 0x22, 0x11, 2,    0,    0,    0,    8,    0,   0,
                                       0,    6,    0,    0,    0,    0x0C, 0,    0,    0,    0,   0,
                                       0,    0,    0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01};
    EXPECT_EQ(buildPngRecord(fields, 4), narrow);
    EXPECT_EQ(buildPngRecord(fields, 8), wide);
}

TEST(PngRecordTest, TheProcesssLayoutIsTheStruct) {
    PngRecordFields fields;
    fields.width = 7;
    fields.height = 5;
    fields.colorType = 2;
    uint8_t* table[1] = {};
    fields.rows = reinterpret_cast<uintptr_t>(table);
    const std::vector<uint8_t> bytes = buildPngRecord(fields, sizeof(void*));
    // Must hold before the memcpy, which takes sizeof(PngData) bytes out of the vector.
    ASSERT_EQ(bytes.size(), sizeof(PngData));
    PngData data;
    std::memcpy(&data, bytes.data(), sizeof data);
    EXPECT_EQ(data.width, 7u);
    EXPECT_EQ(data.height, 5u);
    EXPECT_EQ(data.colorType, 2u);
    EXPECT_EQ(data.rows, table);
}

// The bytes of a file handed out in pieces of at most 1000 bytes.
struct MemoryFile {
    std::string bytes;
    size_t at = 0;
    // Copies the smallest of the wanted count, 1000 and what is left, and moves on by that much. A
    // 2500-byte file read with large counts gives 1000, 1000, 500 and then 0, so the decoder has
    // to cope with short reads.
    static uint32_t __cdecl read(void* user, void* buffer, uint32_t count) {
        auto* file = static_cast<MemoryFile*>(user);
        const size_t n = std::min<size_t>({count, 1000, file->bytes.size() - file->at});
        std::memcpy(buffer, file->bytes.data() + file->at, n);
        file->at += n;
        return static_cast<uint32_t>(n);
    }
};

// Fills every request completely and so never signals an end; the user pointer is not used, so
// null will do.
uint32_t __cdecl endless(void*, void* buffer, uint32_t count) {
    std::memset(buffer, 0x55, count);
    return count;
}

// The two function pointers are valid only while module_ keeps the DLL loaded. A missing DLL or
// export is a fatal failure in SetUp, and the test body then does not run.
class PictraDll : public ::testing::Test {
protected:
    void SetUp() override {
        module_.reset(LoadLibraryA((testsupport::binDir() + "Pictra.dll").c_str()));
        ASSERT_TRUE(module_);
        readPngEx = vcl::libraryFunction<ReadPngExProc>(module_.get(), "ReadPngEx");
        freePngData = vcl::libraryFunction<FreePngDataProc>(module_.get(), "FreePngData");
        ASSERT_NE(readPngEx, nullptr);
        ASSERT_NE(freePngData, nullptr);
    }
    // The file lives only as long as this call, and each call starts at its first byte. After a
    // nonzero result the caller has to release data with freePngData.
    int read(const std::string& bytes, PngData& data) {
        MemoryFile file{bytes};
        return readPngEx(&data, MemoryFile::read, &file);
    }
    vcl::unique_hmodule module_;
    ReadPngExProc readPngEx = nullptr;
    FreePngDataProc freePngData = nullptr;
};

TEST_F(PictraDll, DecodesBothColourTypes) {
    // The third pixel has alpha 0 but the colour 9, 10, 11, so the comparison fails if colours are
    // multiplied by alpha or cleared. A row is 2 pixels of 4 bytes.
    const std::vector<uint8_t> rgba = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0, 250, 251, 252, 255};
    PngData data;
    ASSERT_NE(read(pngfile::encode(2, 2, 6, rgba), data), 0);
    EXPECT_EQ(data.width, 2u);
    EXPECT_EQ(data.height, 2u);
    EXPECT_EQ(data.colorType, 6u);
    EXPECT_EQ(std::vector<uint8_t>(data.rows[0], data.rows[0] + 8),
              std::vector<uint8_t>(rgba.begin(), rgba.begin() + 8));
    EXPECT_EQ(std::vector<uint8_t>(data.rows[1], data.rows[1] + 8), std::vector<uint8_t>(rgba.begin() + 8, rgba.end()));
    freePngData(&data);
    EXPECT_EQ(data.rows, nullptr);

    const std::vector<uint8_t> rgb = {10, 20, 30, 40, 50, 60, 70, 80, 90};
    ASSERT_NE(read(pngfile::encode(3, 1, 2, rgb), data), 0);
    EXPECT_EQ(data.width, 3u);
    EXPECT_EQ(data.colorType, 2u);
    EXPECT_EQ(std::vector<uint8_t>(data.rows[0], data.rows[0] + 9), rgb);
    freePngData(&data);
}

TEST_F(PictraDll, DamagedOrEndlessInputGivesZero) {
    // Cutting off 30 bytes takes more than the 12-byte IEND chunk, so what comes before it is
    // damaged too. The wrong signature differs only in its fourth byte, X for G.
    const std::string whole = pngfile::encode(8, 8, 6, std::vector<uint8_t>(8 * 8 * 4, 200));
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"signature only", whole.substr(0, 8)},
        {"truncated", whole.substr(0, whole.size() - 30)},
        {"wrong signature", "\x89PNX" + whole.substr(4)},
        {"not a picture", std::string(5000, 'x')},
        {"huge size", pngfile::claimingSize(100000, 100000)},
        {"zero size", pngfile::claimingSize(0, 5)},
    };
    for (const auto& c : cases) {
        PngData data;
        // Filled with a nonzero byte, so the null rows and zero width checked below must have been
        // written by the call.
        std::memset(&data, 0xCC, sizeof data);
        EXPECT_EQ(read(c.bytes, data), 0) << c.what;
        EXPECT_EQ(data.rows, nullptr) << c.what;
        EXPECT_EQ(data.width, 0u) << c.what;
    }
    PngData data;
    EXPECT_EQ(readPngEx(&data, endless, nullptr), 0) << "an endless file";
}

}  // namespace
