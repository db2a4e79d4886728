// The skin files beside both programs (bin and bin/sim) of this build and, when it has
// been built beside it, of the i686 build: every picture at the size the screens need,
// every movie a movie of the size the program gives it.
#include "screens/PngReader.h"
#include "support/TestSupport.h"

#include "companions/Vidora/Movie.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Picture {
    std::string name;
    int width, height;
};

// The status panel's pictures fit its 250 x 43 frame: the first row's digits are at
// most 20 high (the second row starts at y 20), the frequency digits at most 23; two
// countdown digits side by side fill the 90 x 46 strip.
std::vector<Picture> pictures() {
    std::vector<Picture> all = {{"bg_smoke02.png", 1920, 1200},
                                {"logo01.png", 260, 64},
                                {"logo02.png", 325, 80},
                                {"logo03.png", 390, 96},
                                {"successful.png", 460, 240},
                                {"status\\01\\x.png", 12, 14},
                                {"status\\02\\mhz.png", 30, 14},
                                {"status\\03\\up_pic.png", 12, 16},
                                {"status\\03\\percent.png", 12, 16}};
    for (const char* digit : {"00", "01", "02", "03", "04", "05", "06", "07", "08", "09"}) {
        all.push_back({std::string("status\\01\\") + digit + ".png", 16, 20});
        all.push_back({std::string("status\\02\\") + digit + ".png", 16, 22});
        all.push_back({std::string("status\\03\\") + digit + ".png", 14, 16});
        all.push_back({std::string("Frenquency\\size01\\") + digit + ".png", 45, 46});
    }
    return all;
}

struct MovieSize {
    const wchar_t* file;
    const wchar_t* kind;
    const wchar_t* design;
};
const MovieSize movies[] = {{L"motherboard001.swf", L"stage", L"800 600"}, {L"clock_big.swf", L"dial", L"130 130"},
                            {L"clock_small.swf", L"dial", L"85 85"},       {L"progressBar.swf", L"progress", L"560 30"},
                            {L"number.swf", L"number", L"300 200"},        {L"number3.swf", L"number", L"300 200"},
                            {L"number2.swf", L"number", L"350 200"},       {L"voltage03.swf", L"voltage", L"800 155"},
                            {L"stop02.swf", L"button", L"130 30"},         {L"successful02.swf", L"button", L"115 30"}};

// The program folders to look in: this build's two, and the i686 build's when it is there.
std::vector<std::string> programFolders() {
    const std::string bin = testsupport::binDir();
    std::vector<std::string> folders = {bin, bin + "sim\\"};
    const std::string narrow = bin + "..\\..\\i686\\bin\\";
    if (GetFileAttributesA(narrow.c_str()) != INVALID_FILE_ATTRIBUTES) {
        folders.push_back(narrow);
        folders.push_back(narrow + "sim\\");
    }
    return folders;
}

TEST(SkinFiles, EveryPictureAtItsSize) {
    for (const std::string& folder : programFolders()) {
        for (const Picture& p : pictures()) {
            SCOPED_TRACE(folder + "res\\" + p.name);
            TBitmap picture;
            ASSERT_TRUE(LoadPng((folder + "res\\" + p.name).c_str(), &picture)) << "missing or unreadable";
            EXPECT_EQ(picture.Width(), p.width);
            EXPECT_EQ(picture.Height(), p.height);
        }
    }
}

TEST(SkinFiles, EveryMovieAtItsSize) {
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    ASSERT_EQ(Gdiplus::GdiplusStartup(&token, &input, nullptr), Gdiplus::Ok);
    for (const std::string& folder : programFolders()) {
        for (const MovieSize& m : movies) {
            const std::wstring path = std::wstring(folder.begin(), folder.end()) + L"res2\\" + m.file;
            SCOPED_TRACE(std::string(path.begin(), path.end()));
            const auto sheet = MovieSheet::read(path);
            ASSERT_TRUE(sheet) << "missing or not a movie file";
            EXPECT_EQ(sheet->text("kind"), m.kind);
            EXPECT_EQ(sheet->text("design"), m.design);
            EXPECT_NE(loadMovie(path), nullptr) << "damaged";
        }
    }
    Gdiplus::GdiplusShutdown(token);
}

}  // namespace
