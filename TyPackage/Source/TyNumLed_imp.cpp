/*
 * Draws a number, a time or a date as a row of LED cells, one cell per format character.
 * BuildCells turns the format into cells; the Show methods turn the value into one state per cell
 * in m_states; ApplyStates passes these to the cells, with 0 for a cell switched off in m_on; Draw
 * paints the row on the layer. These arrays and the cells share one index, the format position
 * minus 1. The cells are built with the painter and the painter with the layer, so they are made
 * in the order layer, painter, cells and destroyed in reverse.
 */
#include "TyNumLed_imp.h"

#include "vessa/Component/LED/ShapeLED.h"
#include "vessa/Component/Numled.h"
#include "vessa/Graphics/Assert.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

namespace vessa {

namespace {

constexpr const char* kTyNumLedSource = "Projects\\TyPackage\\Source\\TyNumLed_imp";

// Makes the cells of one style; each operation returns a new cell at x (the caller owns it).
class Builder {
public:
    // Virtual because BuildCells deletes the concrete builder through a pointer to this base.
    virtual ~Builder() = default;
    virtual CompositeScalableLED* BuildDigit(int x, StdPainter* painter, Color* colours, int colourCount) = 0;
    virtual CompositeScalableLED* BuildPoint(int x, StdPainter* painter, Color* colours, int colourCount) = 0;
    virtual CompositeScalableLED* BuildDegree(int x, StdPainter* painter, Color* colours, int colourCount) = 0;
    virtual CompositeScalableLED* BuildLetterC(int x, StdPainter* painter, Color* colours, int colourCount) = 0;
    virtual CompositeScalableLED* BuildRpm(int x, StdPainter* painter, Color* colours, int colourCount) = 0;
};

// The shape-LED cells of the glyph tables.
class Builder_r7_s : public Builder {
public:
    CompositeScalableLED* BuildDigit(int x, StdPainter* painter, Color* colours, int colourCount) override {
        return Build(DigitGlyph, &SevenSegDirector, x, painter, colours, colourCount);
    }
    CompositeScalableLED* BuildPoint(int x, StdPainter* painter, Color* colours, int colourCount) override {
        return Build(PointGlyph, &SingleSegDirector, x, painter, colours, colourCount);
    }
    CompositeScalableLED* BuildDegree(int x, StdPainter* painter, Color* colours, int colourCount) override {
        return Build(DegreeGlyph, &FourSegDirector, x, painter, colours, colourCount);
    }
    CompositeScalableLED* BuildLetterC(int x, StdPainter* painter, Color* colours, int colourCount) override {
        return Build(LetterCGlyph, &FourSegDirector, x, painter, colours, colourCount);
    }
    CompositeScalableLED* BuildRpm(int x, StdPainter* painter, Color* colours, int colourCount) override {
        return Build(RpmGlyph, &ThirteenSegDirector, x, painter, colours, colourCount);
    }

private:
    CompositeScalableLED* Build(const int* glyph, LED_Director* director, int x, StdPainter* painter, Color* colours,
                                int colourCount) {
        // Set by Create through its last parameter. SetX then puts the cell at its place in the
        // row.
        CompositeScalableLED* cell;
        m_factory.Create(glyph, director, painter, colours, colourCount, cell);
        cell->SetX(x);
        return cell;
    }

    // Lives only as long as the builder, which is local to BuildCells; the cells it makes live on
    // in m_owned.
    ShapeLedFatory<StdPainter> m_factory;
};

// Null for a style without cells.
std::unique_ptr<Builder> CreateBuilder(TyNumLedStyle style) {
    if (style == nledRectangle7_s) return std::make_unique<Builder_r7_s>();
    return nullptr;
}

// The cell of one format character, or null when the character makes none.
CompositeScalableLED* BuildCell(Builder& builder, char c, int x, StdPainter* painter, Color* colours) {
    // A character not listed makes BuildCells refuse the whole format, so ":", "-", a space or a
    // lower-case "c" cannot appear in one. The 2 passed along is the length of m_colors.
    switch (c) {
        case '8':
        case 'D':
        case 'd':
        case 'H':
        case 'h':
        case 'M':
        case 'm':
        case 'S':
        case 's':
        case 'Y':
        case 'y':
            return builder.BuildDigit(x, painter, colours, 2);
        case '.':
            return builder.BuildPoint(x, painter, colours, 2);
        case '^':
            return builder.BuildDegree(x, painter, colours, 2);
        case 'C':
            return builder.BuildLetterC(x, painter, colours, 2);
        case '&':
            return builder.BuildRpm(x, painter, colours, 2);
        default:
            return nullptr;
    }
}

// The 1-based position of the first "."; the length + 1 without one.
int DecimalPointPos(const AnsiString& format) {
    // "88.8^C" gives 3. "8888" gives 5, past its last character, so each digit counts as an
    // integer digit.
    const int i = format.Pos(".");
    return i > 0 ? i : format.Length() + 1;
}

// The number of "8" characters after position p.
int FractionDigits(const AnsiString& format, int p) {
    // "88.8^C" with p = 3 gives 1. A second point does not end the count: "8.8.8" gives 2.
    int count = 0;
    for (int i = p + 1; i <= format.Length(); ++i) count += format[i] == '8';
    return count;
}

// |floor(v * 10^d + 0.5)|, of which a row shows the lowest digits, reduced to its
// lowest 18; false when that is not a finite number.
bool ScaledMagnitude(double v, int d, unsigned long long& n) {
    // Halves round upwards before the sign is dropped: with d = 0, 2.5 gives 3 but -2.5 gives 2.
    // With d = 1, 21.5 gives 215.
    const double scaled = std::floor(v * std::pow(10.0, d) + 0.5);
    if (!std::isfinite(scaled)) return false;
    // Converting a double too large for the integer type is undefined, hence the reduction first.
    n = static_cast<unsigned long long>(std::fmod(std::fabs(scaled), 1e18));
    return true;
}

bool SameNumber(double a, double b) {
    // NaN differs from itself, so without the second test setting NaN again would redraw every
    // time.
    return a == b || (std::isnan(a) && std::isnan(b));
}

// Which of three fields a format character stands for: its position in `letters`
// (upper case; either case matches), or -1.
int FieldOf(char c, const char* letters) {
    // strchr would find the terminating null for a zero character, hence the test. The cast is
    // needed because toupper is undefined for negative char values. "m" in "HMS" gives 1.
    const char* at = c ? std::strchr(letters, std::toupper(static_cast<unsigned char>(c))) : nullptr;
    return at ? int(at - letters) : -1;
}

}  // namespace

TyNumLed_imp::TyNumLed_imp(TComponent* owner, TWinControl* parent, int width, int height)
    : m_colorsAsSet{kNumLedDark, kNumLedLight}, m_dateTime(Now()) {
    // The colours are resolved before SetFormat because the cells are built with m_colors.
    m_layer = std::make_unique<StdLayer>(owner, parent);
    m_layer->SetBackgroundColor(Color(0, 0, 0));
    m_layer->Clear();
    m_layer->Resize(std::max(width, 0), std::max(height, 0));
    m_painter = std::make_unique<StdPainter>(m_layer.get());
    ResolveColors();
    SetFormat("8888");
}

TyNumLed_imp::~TyNumLed_imp() {
    DeleteCells();
    m_painter.reset();
    m_layer.reset();
}

void TyNumLed_imp::SetParent(TWinControl* parent) {
    if (StdLayer* layer = Surface()) layer->SetParent(parent);
}

void TyNumLed_imp::SetVisible(bool visible) {
    if (StdLayer* layer = Surface()) layer->SetVisible(visible);
}

void TyNumLed_imp::MoveTo(int left, int top) {
    // MoveBy takes a distance, so the target is turned into an offset from the present place: from
    // (8, 8) to (20, 8) is (12, 0).
    if (StdLayer* layer = Surface()) layer->MoveBy(left - layer->Left(), top - layer->Top());
}

void TyNumLed_imp::SetSize(int width, int height) {
    StdLayer* layer = Surface();
    if (!layer) return;
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (m_keepRatio) {
        const int originalWidth = Figure()->OriginalWidth(), originalHeight = Figure()->OriginalHeight();
        // Both sides are divisors below.
        Assert(originalWidth > 0 && originalHeight > 0,
               "Figure()->OriginalWidth() > 0 && Figure()->OriginalHeight() > 0", kTyNumLedSource, 683);
        // A size that a fit gives stays: fitting it again would truncate the side that
        // was exact (88 x 40 would become 88 x 39), and a control would shrink each time
        // its bounds are applied, as a form file's reader applies them.
        const bool fitted = int(double(originalWidth) * height / originalHeight) == width ||
                            int(double(originalHeight) * width / originalWidth) == height;
        if (!fitted) {
            // The tighter side sets the scale. A row of 88 x 27 offered 264 x 54 has ratios 3 and
            // 2, so it becomes 176 x 54; a side of 0 gives 0 x 0.
            const double f = std::min(double(width) / originalWidth, double(height) / originalHeight);
            width = int(originalWidth * f);
            height = int(originalHeight * f);
        }
    }
    // The layer gets its new size before the row is scaled to it, and is cleared so that nothing
    // of the old drawing stays around the new one.
    layer->Resize(width, height);
    Figure()->SetSize(width, height);
    layer->Clear();
    Draw();
}

int TyNumLed_imp::Width() const {
    const StdLayer* layer = Surface();
    return layer ? layer->Width() : 0;
}

int TyNumLed_imp::Height() const {
    const StdLayer* layer = Surface();
    return layer ? layer->Height() : 0;
}

void TyNumLed_imp::SetFormat(const AnsiString& format) {
    // A refused format leaves the old row and m_format as they were.
    if (format == m_format || !BuildCells(format)) return;
    // The new row may be lower or narrower than the old one and would not paint over all of it.
    if (StdLayer* layer = Surface()) layer->Clear();
    Refresh();
}

void TyNumLed_imp::SetType(TyNumLedType type) {
    if (type == m_type) return;
    // The number and the date-time are stored apart, so switching back shows the earlier value
    // again. The format stays too: cells whose characters the new type does not fill keep their
    // last state.
    m_type = type;
    Refresh();
}

void TyNumLed_imp::SetStyle(TyNumLedStyle style) {
    if (style == m_style) return;
    m_style = style;
    BuildCells(m_format);
    Refresh();
}

void TyNumLed_imp::SetZeroLeading(bool value) {
    m_zeroLeading = value;
    Refresh();
}

void TyNumLed_imp::SetTransparent(bool value) {
    if (StdLayer* layer = Surface()) layer->SetTransparent(value);
}

bool TyNumLed_imp::GetTransparent() const {
    const StdLayer* layer = Surface();
    return layer && layer->GetTransparent();
}

void TyNumLed_imp::SetValue(const double& v) {
    // The value is stored unrounded, so GetValue returns what was set and not what the row has
    // room for.
    if (m_type == nledFloat && !SameNumber(v, m_value)) ShowNumber(v);
}

void TyNumLed_imp::SetValue(const TDateTime& t) {
    if (m_type != nledFloat && !SameNumber(t, m_dateTime)) ShowDateTime(t);
}

bool TyNumLed_imp::GetValue(double& v) const {
    if (m_type != nledFloat) return false;
    v = m_value;
    return true;
}

bool TyNumLed_imp::GetValue(TDateTime& t) const {
    if (m_type == nledFloat) return false;
    t = m_dateTime;
    return true;
}

void TyNumLed_imp::Refresh() {
    // Calls the Show methods directly, since SetValue would ignore a value equal to the stored
    // one.
    if (m_type == nledFloat)
        ShowNumber(m_value);
    else
        ShowDateTime(m_dateTime);
}

void TyNumLed_imp::On(unsigned n) {
    if (n == 0) {
        m_on.assign(m_on.size(), true);
        // Shows each cell's highest state instead of its part of the value. m_states is left
        // alone, so the next ApplyStates, from Repaint or a new value for instance, brings the
        // value back.
        for (unsigned i = 0; i < m_cells.LEDCount(); ++i) m_cells.SetStateOf(i, m_cells.StateCountOf(i) - 1);
    } else if (n <= m_on.size()) {
        m_on[n - 1] = true;
        m_cells.SetStateOf(n - 1, m_states[n - 1]);
    }
    Draw();
}

void TyNumLed_imp::Off(unsigned n) {
    if (n == 0) {
        m_on.assign(m_on.size(), false);
        for (unsigned i = 0; i < m_cells.LEDCount(); ++i) m_cells.SetStateOf(i, 0);
    } else if (n <= m_on.size()) {
        // m_states keeps the cell's state and goes on following new values while the cell is off,
        // so On(n) shows the current one.
        m_on[n - 1] = false;
        m_cells.SetStateOf(n - 1, 0);
    }
    Draw();
}

void TyNumLed_imp::SetLightColor(TColor c) {
    m_colorsAsSet[1] = c;
    // The array the cells were built with is refilled in place, before UpdateAll and the drawing.
    ResolveColors();
    m_cells.UpdateAll();
    Draw();
}

void TyNumLed_imp::SetDarkColor(TColor c) {
    m_colorsAsSet[0] = c;
    ResolveColors();
    m_cells.UpdateAll();
    Draw();
}

void TyNumLed_imp::SetBackgroundColor(TColor c) {
    // Resolved once, here; the light and dark colours are kept as set and resolved again by each
    // Repaint. The layer must be cleared for the new background to show, which Repaint does.
    m_layer->SetBackgroundColor(Color::FromTColor(c));
    Repaint();
}

TColor TyNumLed_imp::GetBackgroundColor() const {
    return m_layer->BackgroundColor().ToTColor();
}

void TyNumLed_imp::SetTransparentColor(TColor c) {
    if (StdLayer* layer = Surface()) layer->SetTransparentColor(Color::FromTColor(c));
}

TColor TyNumLed_imp::GetTransparentColor() const {
    const StdLayer* layer = Surface();
    return layer ? layer->GetTransparentColor().ToTColor() : clBlack;
}

void TyNumLed_imp::Repaint() {
    StdLayer* layer = Surface();
    if (!layer) return;
    layer->Clear();
    // Ends the all-lit look of On(0), as the cells go back to m_states.
    ApplyStates();
    ResolveColors();
    m_cells.UpdateAll();
    Draw();
}

void TyNumLed_imp::Draw() {
    if (Surface()) Figure()->Draw();
}

bool TyNumLed_imp::BuildCells(const AnsiString& format) {
    // The new cells gather here first, so a bad character returns with the current row untouched
    // and the cells made so far freed.
    Cells made;
    int x = 0, maxHeight = 0;
    std::unique_ptr<Builder> builder = CreateBuilder(m_style);
    if (!builder || format.IsEmpty()) return false;
    for (int i = 1; i <= format.Length(); ++i) {
        CompositeScalableLED* cell = BuildCell(*builder, format[i], x, m_painter.get(), m_colors);
        if (!cell) return false;
        made.emplace_back(cell);
        maxHeight = std::max(maxHeight, cell->Height());
        // Cells stand side by side without a gap: the running x is the next cell's place and, at
        // the end, the row's width.
        x += cell->Width();
    }
    DeleteCells();
    InstallCells(x, maxHeight, std::move(made));
    m_format = format;
    // Positions that existed before keep their on or off switch; added ones start on.
    m_on.resize(m_owned.size(), true);
    m_states.resize(m_owned.size());
    // Points, degree signs and other cells that no value fills stay at this highest state, which
    // keeps them lit. Digit cells get theirs from the Show methods.
    for (unsigned i = 0; i < m_cells.LEDCount(); ++i) m_states[i] = m_cells.StateCountOf(i) - 1;
    ApplyStates();
    // The new row takes the layer's size as it is, KeepRatio or not: fitting it here
    // would shrink the control each time its format changed and changed back.
    Figure()->SetSize(Width(), Height());
    return true;
}

// m_cells holds plain pointers, so they are taken out before m_owned deletes the cells.
void TyNumLed_imp::DeleteCells() {
    while (m_cells.LEDCount() > 0) m_cells.Remove(0u);
    m_owned.clear();
}

void TyNumLed_imp::InstallCells(int width, int height, Cells cells) {
    m_cells.SetOriginalWidth(width);
    m_cells.SetOriginalHeight(height);
    // Ownership stays with the vector; moving it afterwards does not move the cells, so these
    // pointers remain valid.
    for (auto& cell : cells) m_cells.Add(cell.get());
    m_owned = std::move(cells);
}

void TyNumLed_imp::ApplyStates() {
    for (unsigned i = 0; i < m_cells.LEDCount(); ++i) m_cells.SetStateOf(i, m_on[i] ? m_states[i] : 0);
}

void TyNumLed_imp::ShowNumber(double v) {
    m_value = v;
    // Digits are peeled off n from the right. For 21.5 in "88.8^C", n is 215: position 4 takes 5,
    // position 2 takes 1 and position 1 takes 2, stored as states 6, 2 and 3. Digits beyond the
    // row are dropped, so 12345 in "8888" shows 2345, and no sign is shown.
    const int p = DecimalPointPos(m_format);
    unsigned long long n = 0;
    const bool shown = ScaledMagnitude(v, FractionDigits(m_format, p), n);
    bool placed = false;
    for (int i = m_format.Length(); i >= 1; --i) {
        if (m_format[i] != '8') continue;
        const int digit = int(n % 10);
        n /= 10;
        // n is already divided, so n == 0 means nothing but zeros remain to the left. `placed`
        // spares the units digit: 0 in "88.8" shows 0.0 with the first cell blank. In 105 the
        // middle zero stays because n is still 1.
        const bool leadingZero = i < p && digit == 0 && n == 0 && !m_zeroLeading && placed;
        // State 0 is blank and state d + 1 shows digit d. A value that is not finite blanks all
        // the digits.
        m_states[i - 1] = !shown || leadingZero ? 0 : digit + 1;
        if (i < p) placed = true;
    }
    ApplyStates();
    Draw();
}

void TyNumLed_imp::ShowDateTime(const TDateTime& t) {
    m_dateTime = t;
    if (m_type == nledTime)
        ShowTime(t);
    else
        ShowDate(t);
    ApplyStates();
    Draw();
}

void TyNumLed_imp::ShowTime(const TDateTime& t) {
    unsigned short hour, minute, second, millisecond;
    DecodeTime(t, hour, minute, second, millisecond);
    // Milliseconds are dropped, not rounded: 59.9 seconds shows as 59.
    ShowFields("HMS", {hour, minute, second});
}

void TyNumLed_imp::ShowDate(const TDateTime& t) {
    unsigned short year, month, day;
    DecodeDate(t, year, month, day);
    // "M" is the month here and the minute in ShowTime. Two "Y" show the year's last two digits,
    // 24 for 2024.
    ShowFields("YMD", {year, month, day});
}

void TyNumLed_imp::ShowFields(const char* letters, std::array<unsigned, 3> values) {
    // `values` is a copy that is used up from the right, each field on its own, so fields may come
    // in any order. At 9:05:30, "HHMMSS" gets states 1, 10, 1, 6, 4, 1; leading zeros show
    // whatever m_zeroLeading says.
    for (int i = m_format.Length(); i >= 1; --i) {
        const int field = FieldOf(m_format[i], letters);
        if (field < 0) continue;
        m_states[i - 1] = int(values[field] % 10) + 1;
        values[field] /= 10;
    }
}

void TyNumLed_imp::ResolveColors() {
    // Index 0 is the dark colour and 1 the light one, as in m_colorsAsSet.
    for (int i = 0; i < 2; ++i) m_colors[i] = Color::FromTColor(m_colorsAsSet[i]);
}

}  // namespace vessa
