// PngReader.h - skin pictures (PNG files) read through Pictra.dll into bitmaps.
//
//   LoadPNG(background, "\\logo01.png");  // res\logo01.png beside the executable,
//                                         // 32-bit premultiplied, cached by path
//   layeredWindow.Update(this, background);
//
// Main thread only.
#pragma once

#include "companions/Pictra/Pictra.h"
#include "vcl/Classes.h"
#include "vcl/Graphics.h"

#include <windows.h>

// The PNG library, loaded from the program's folder on first use and kept loaded.
class PngManager {
public:
    static PngManager* Instance();

    // A manager over the given library functions (either may be null: no library).
    PngManager(ReadPngExProc readPngEx, FreePngDataProc freePngData)
        : m_readPngEx(readPngEx), m_freePngData(freePngData) {}
    PngManager(const PngManager&) = delete;
    PngManager& operator=(const PngManager&) = delete;

    // Reads a PNG file from `stream` into `target` as 32-bit pixels blue, green, red,
    // alpha (not premultiplied; alpha 255 without an alpha channel, all four bytes 0
    // where alpha is 0). False, with the target as it was, when there is no library,
    // the library cannot read the file, or its width or height is 0 or above 16,384.
    bool Read(TStream* stream, TBitmap* target);

    static constexpr uint32_t maxSide = 16384;

private:
    static void CopyRows(const PngData& data, TBitmap* target);

    HMODULE m_hinst = nullptr;
    ReadPngExProc m_readPngEx = nullptr;
    FreePngDataProc m_freePngData = nullptr;
};

// The PNG file `path` into `target`, 32 bits a pixel, not premultiplied; false when the
// file is absent or was not read, and then the target keeps its picture (in 32 bits).
// Raises the stream's EFOpenError when the file cannot be opened.
bool LoadPng(const AnsiString& path, TBitmap* target);

// The skin picture res\<name> beside the executable (name "\logo01.png") into `target`,
// 32-bit premultiplied. A picture read once is kept for the life of the program and
// later calls copy it without touching the file. An absent or unreadable file leaves
// the target as it was (in 32 bits) and is looked for again at the next call; an
// exception is written to the program log: "LoadPNG - LoadPng() exception....." and
// its message.
void LoadPNG(TBitmap* target, const AnsiString& name);
