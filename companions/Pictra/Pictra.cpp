// Pictra.dll: PNG files decoded by the platform's decoder (WIC), pulled in through
// the caller's read call-back.
#include "companions/Pictra/Pictra.h"
#include "companions/Pictra/PngRecord.h"

#include <windows.h>

#include <wincodec.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr size_t maxFileBytes = 64u << 20;
constexpr uint32_t maxSide = 16384;
constexpr uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// One COM reference, given back on destruction.
template <class T>
struct ComPtr {
    T* p = nullptr;
    ~ComPtr() {
        if (p) p->Release();
    }
    T* operator->() const { return p; }
};

// COM for this thread while it lives, when the caller has not set it up already.
struct ComScope {
    HRESULT hr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    ~ComScope() {
        if (SUCCEEDED(hr)) CoUninitialize();
    }
};

// The whole file, at most maxFileBytes; empty when it is larger.
std::vector<uint8_t> readAll(PngReadProc read, void* user) {
    std::vector<uint8_t> file;
    uint8_t chunk[64 * 1024];
    for (;;) {
        const uint32_t got = read(user, chunk, sizeof chunk);
        if (got == 0) return file;
        if (got > sizeof chunk || file.size() + got > maxFileBytes) return {};
        file.insert(file.end(), chunk, chunk + got);
    }
}

// The colour type of the IHDR chunk, or -1 when the file does not start like a PNG.
int colorTypeOf(const std::vector<uint8_t>& file) {
    if (file.size() < 33 || std::memcmp(file.data(), signature, 8) != 0 || std::memcmp(&file[12], "IHDR", 4) != 0)
        return -1;
    return file[25];
}

// The decoded pixels as 32-bit RGBA, or false.
bool decode(const std::vector<uint8_t>& file, uint32_t& width, uint32_t& height, std::vector<uint8_t>& rgba) {
    ComScope com;
    ComPtr<IWICImagingFactory> factory;
    ComPtr<IWICStream> stream;
    ComPtr<IWICBitmapDecoder> decoder;
    ComPtr<IWICBitmapFrameDecode> frame;
    ComPtr<IWICBitmapSource> converted;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                reinterpret_cast<void**>(&factory.p))) ||
        FAILED(factory->CreateStream(&stream.p)) ||
        FAILED(stream->InitializeFromMemory(const_cast<BYTE*>(file.data()), static_cast<DWORD>(file.size()))) ||
        FAILED(factory->CreateDecoder(GUID_ContainerFormatPng, nullptr, &decoder.p)) ||
        FAILED(decoder->Initialize(stream.p, WICDecodeMetadataCacheOnDemand)) ||
        FAILED(decoder->GetFrame(0, &frame.p)) || FAILED(frame->GetSize(&width, &height)))
        return false;
    if (width == 0 || height == 0 || width > maxSide || height > maxSide) return false;
    if (FAILED(WICConvertBitmapSource(GUID_WICPixelFormat32bppRGBA, frame.p, &converted.p))) return false;
    rgba.resize(size_t{width} * height * 4);
    return SUCCEEDED(converted->CopyPixels(nullptr, width * 4, static_cast<UINT>(rgba.size()), rgba.data()));
}

}  // namespace

extern "C" {

__declspec(dllexport) int __cdecl ReadPngEx(PngData* data, PngReadProc read, void* user) {
    if (!data || !read) return 0;
    std::memset(data, 0, sizeof *data);
    try {
        const std::vector<uint8_t> file = readAll(read, user);
        const int colorType = colorTypeOf(file);
        uint32_t width = 0, height = 0;
        std::vector<uint8_t> rgba;
        if (colorType < 0 || !decode(file, width, height, rgba)) return 0;
        const uint32_t bytesPerPixel = colorType == 6 ? 4 : 3;
        const size_t rowBytes = size_t{width} * bytesPerPixel;
        // One block: the row table, then the rows.
        const size_t tableBytes = sizeof(uint8_t*) * height;
        auto* block = new uint8_t[tableBytes + rowBytes * height];
        auto** rows = reinterpret_cast<uint8_t**>(block);
        for (uint32_t y = 0; y < height; ++y) {
            rows[y] = block + tableBytes + rowBytes * y;
            const uint8_t* from = &rgba[size_t{width} * 4 * y];
            for (uint32_t x = 0; x < width; ++x) std::memcpy(rows[y] + bytesPerPixel * x, from + 4 * x, bytesPerPixel);
        }
        PngRecordFields fields;
        fields.width = width;
        fields.height = height;
        fields.bitDepth = 8;
        fields.colorType = static_cast<uint32_t>(colorType);
        fields.rowBytes = static_cast<uint32_t>(rowBytes);
        fields.rows = reinterpret_cast<uintptr_t>(rows);
        const std::vector<uint8_t> record = buildPngRecord(fields, sizeof(void*));
        std::memcpy(data, record.data(), sizeof *data);
        return 1;
    } catch (...) {
        // Out of memory: no picture.
        return 0;
    }
}

__declspec(dllexport) void __cdecl FreePngData(PngData* data) {
    if (!data) return;
    delete[] reinterpret_cast<uint8_t*>(data->rows);
    std::memset(data, 0, sizeof *data);
}
}
