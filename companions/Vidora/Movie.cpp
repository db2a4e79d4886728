#include "companions/Vidora/Movie.h"

#include "companions/Vidora/MovieKinds.h"

#include <climits>
#include <cwctype>
#include <map>

using namespace Gdiplus;

Movie::Movie(const MovieSheet& sheet) : background_(sheet.color("background")) {
    const std::wstring design = sheet.text("design");
    int width = 0, height = 0;
    wchar_t extra = 0;
    if (swscanf(design.c_str(), L"%d %d %lc", &width, &height, &extra) != 2 || width < 8 || height < 8 ||
        width > 4096 || height > 4096)
        throw MovieError("bad design size");
    designWidth_ = static_cast<float>(width);
    designHeight_ = static_cast<float>(height);
}

void Movie::draw(Graphics& g, int width, int height) const {
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    g.SetTextRenderingHint(TextRenderingHintAntiAliasGridFit);
    g.SetPixelOffsetMode(PixelOffsetModeHalf);
    const GraphicsState saved = g.Save();
    g.ScaleTransform(width / designWidth_, height / designHeight_);
    drawBackground(g);
    drawDesign(g);
    g.Restore(saved);
}

void Movie::drawBackground(Graphics& g) const {
    g.Clear(Color(static_cast<ARGB>(background_)));
}

std::unique_ptr<Movie> makeMovie(const MovieSheet& sheet) {
    using Maker = std::unique_ptr<Movie> (*)(const MovieSheet&);
    static const std::map<std::wstring, Maker> kinds = {{L"stage", makeStageMovie},   {L"voltage", makeVoltageMovie},
                                                        {L"number", makeNumberMovie}, {L"progress", makeProgressMovie},
                                                        {L"dial", makeDialMovie},     {L"button", makeButtonMovie}};
    const auto kind = kinds.find(sheet.text("kind"));
    if (kind == kinds.end()) throw MovieError("unknown kind");
    return kind->second(sheet);
}

std::unique_ptr<Movie> loadMovie(const std::wstring& path) {
    const std::optional<MovieSheet> sheet = MovieSheet::read(path);
    if (!sheet) return nullptr;
    try {
        return makeMovie(*sheet);
    } catch (const MovieError&) {
        return nullptr;
    }
}

std::optional<int> integerArgument(const std::wstring& text) {
    const size_t digits = !text.empty() && text[0] == L'-' ? 1 : 0;
    if (text.size() == digits || text.size() > digits + 10) return std::nullopt;
    long long value = 0;
    for (size_t i = digits; i < text.size(); ++i) {
        if (!iswdigit(text[i]) || text[i] > L'9') return std::nullopt;
        value = value * 10 + (text[i] - L'0');
    }
    if (digits) value = -value;
    if (value < INT_MIN || value > INT_MAX) return std::nullopt;
    return static_cast<int>(value);
}
