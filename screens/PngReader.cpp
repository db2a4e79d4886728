/*
 * Reads PNG files into 32-bit bitmaps with functions from Pictra.dll and caches the results.
 * LoadPNG looks in its cache first; on a miss LoadPng opens the file and PngManager::Read has the
 * library decode it, pulling bytes through readPngStream, before CopyRows converts the rows.
 * LoadPNG then premultiplies the pixels and stores the picture. The cache and the manager are
 * function statics, set up on first use.
 */
#include "screens/PngReader.h"

#include "base/AgingLog.h"
#include "base/LibraryLoader.h"
#include "base/ProgramFiles.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace {

uint32_t __cdecl readPngStream(void* user, void* buffer, uint32_t count) {
    try {
        const long got = static_cast<TStream*>(user)->Read(buffer, static_cast<long>(count));
        return got > 0 ? static_cast<uint32_t>(got) : 0;
    } catch (...) {
        // The library sees the end of the file; no exception may cross into it.
        return 0;
    }
}

// A filled record, given back to the library on destruction.
class PngDataOwner {
public:
    explicit PngDataOwner(FreePngDataProc freePngData) : free_(freePngData) {}
    ~PngDataOwner() {
        // Only a record the library reported as filled is given back to it.
        if (filled) free_(&data);
    }
    PngDataOwner(const PngDataOwner&) = delete;
    PngDataOwner& operator=(const PngDataOwner&) = delete;

    PngData data{};
    bool filled = false;

private:
    FreePngDataProc free_;
};

}  // namespace

PngManager* PngManager::Instance() {
    static PngManager* instance = [] {
        HMODULE library = loadProgramLibrary("Pictra.dll");
        auto* manager = new PngManager(library ? libraryFunction<ReadPngExProc>(library, "ReadPngEx") : nullptr,
                                       library ? libraryFunction<FreePngDataProc>(library, "FreePngData") : nullptr);
        manager->m_hinst = library;
        return manager;
    }();
    return instance;
}

bool PngManager::Read(TStream* stream, TBitmap* target) {
    // Both functions are required, since a record read without the free function could not be
    // given back.
    if (!m_readPngEx || !m_freePngData) return false;
    PngDataOwner owner(m_freePngData);
    owner.filled = m_readPngEx(&owner.data, readPngStream, stream) != 0;
    const PngData& data = owner.data;
    // These checks come before the target is touched, so a rejected picture leaves it unchanged;
    // the owner still frees a filled record on return.
    if (!owner.filled || data.width == 0 || data.height == 0 || data.width > maxSide || data.height > maxSide ||
        uint64_t{data.width} * data.height > SIZE_MAX / 4 || !data.rows)
        return false;
    target->SetPixelFormat(pf32bit);
    target->SetSize(static_cast<int>(data.width), static_cast<int>(data.height));
    CopyRows(data, target);
    return true;
}

void PngManager::CopyRows(const PngData& data, TBitmap* target) {
    // PNG colour type 6 is RGB with alpha, 4 bytes a pixel; every other type is taken as 3-byte
    // RGB.
    const bool alpha = data.colorType == 6;
    const uint32_t step = alpha ? 4 : 3;
    for (uint32_t y = 0; y < data.height; ++y) {
        const uint8_t* from = data.rows[y];
        auto* to = static_cast<uint8_t*>(target->ScanLine(static_cast<int>(y)));
        for (uint32_t x = 0; x < data.width; ++x, from += step, to += 4) {
            const uint8_t a = alpha ? from[3] : 255;
            // Swaps the library's red, green, blue order into the bitmap's blue, green, red: FF 80
            // 00 with alpha 255 becomes 00 80 FF FF.
            to[0] = a ? from[2] : 0;
            to[1] = a ? from[1] : 0;
            to[2] = a ? from[0] : 0;
            to[3] = a;
        }
    }
}

bool LoadPng(const AnsiString& path, TBitmap* target) {
    target->SetPixelFormat(pf32bit);
    if (!FileExists(path)) return false;
    TFileStream stream(path, fmOpenRead | fmShareDenyWrite);
    return PngManager::Instance()->Read(&stream, target);
}

void LoadPNG(TBitmap* target, const AnsiString& name) {
    static std::map<std::string, std::unique_ptr<TBitmap>> pngCache;
    const AnsiString path = programFolder() + "res\\" + name;
    auto cached = pngCache.find(path.str());
    if (cached != pngCache.end() && cached->second) {
        target->Assign(cached->second.get());
        return;
    }
    target->SetPixelFormat(pf32bit);
    if (!FileExists(path)) return;
    try {
        if (!LoadPng(path, target)) return;
    } catch (const std::exception& e) {
        agingLog(AnsiString("LoadPNG - LoadPng() exception.....") + e.what());
        return;
    }
    for (int y = 0; y < target->Height(); ++y) {
        try {
            auto* pixel = static_cast<uint8_t*>(target->ScanLine(y));
            for (int x = 0; x < target->Width(); ++x, pixel += 4) {
                const unsigned a = pixel[3];
                // Premultiplies with truncation: 200 at alpha 128 gives 25600 / 255 = 100, while
                // alpha 255 leaves the value as it is.
                for (int c = 0; c < 3; ++c) pixel[c] = static_cast<uint8_t>(pixel[c] * a / 255);
            }
        } catch (const std::exception&) {
            agingLog("LoadPNG - clear alpha loop exception.....");
        }
    }
    auto copy = std::make_unique<TBitmap>();
    // Stored after premultiplying, so a cache hit returns before the loop above; a second pass
    // would darken translucent pixels.
    copy->Assign(target);
    pngCache[path.str()] = std::move(copy);
}
