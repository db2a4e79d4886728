// TyNumLed_imp.h - the engine of the numeric LED display: a row of LED cells built from
// a format text, showing a number, a time of day or a date, drawn on an image layer of
// its own (a TImage on the parent window).
//
//   vessa::TyNumLed_imp led(owner, form, 96, 44);
//   led.SetFormat("88.8");         // digit, digit, point, digit
//   led.SetValue(3.14159);         // blank, 3, point, 1
//   led.Off(2);                    // the 3 goes dark
//
// Format characters: "8" (a number's digit), "H"/"h", "M"/"m", "S"/"s" (time), "D"/"d",
// "M"/"m", "Y"/"y" (date) make digit cells; "." a point, "^" a degree sign, "C" a
// letter C, "&" an RPM label. A format with any other character is refused.
#pragma once

#include "vessa/Component/LED.h"
#include "vessa/Graphics/Color.h"
#include "vessa/Graphics/FigureBase.h"
#include "vessa/Graphics/Layer.h"
#include "vessa/Graphics/SimplePainter.h"

#include "vcl/Controls.h"
#include "vcl/SysUtils.h"

#include <array>
#include <memory>
#include <vector>

// What the display shows.
enum TyNumLedType : unsigned char { nledFloat, nledTime, nledDate };
// Which cells the display is built of.
enum TyNumLedStyle : unsigned char { nledRectangle7_s };

namespace vessa {

// The segment colours at construction.
constexpr TColor kNumLedDark = TColor(0x003E260E);   // red 14, green 38, blue 62
constexpr TColor kNumLedLight = TColor(0x000AF00A);  // red 10, green 240, blue 10

class TyNumLed_imp {
public:
    // A "8888" row showing 0 on a new width x height layer owned by `owner`.
    TyNumLed_imp(TComponent* owner, TWinControl* parent, int width, int height);
    ~TyNumLed_imp();
    TyNumLed_imp(const TyNumLed_imp&) = delete;
    TyNumLed_imp& operator=(const TyNumLed_imp&) = delete;

    void SetParent(TWinControl* parent);
    void SetVisible(bool visible);
    void MoveTo(int left, int top);
    // Stretches the row to width x height, or with KeepRatio fits it inside with the
    // glyphs' proportions (the layer then takes the fitted size); negative sizes are 0.
    void SetSize(int width, int height);
    // The layer's size.
    int Width() const;
    int Height() const;
    // The figure of the whole row.
    CompositeScalableFig* Figure() { return static_cast<CompositeScalableFig*>(m_cells.Figure()); }

    // A refused format changes and draws nothing.
    void SetFormat(const AnsiString& format);
    void SetType(TyNumLedType type);
    // A style without cells keeps the old ones.
    void SetStyle(TyNumLedStyle style);
    void SetZeroLeading(bool value);
    void SetKeepRatio(bool value) { m_keepRatio = value; }
    void SetTransparent(bool value);
    const AnsiString& GetFormat() const { return m_format; }
    TyNumLedType GetType() const { return m_type; }
    TyNumLedStyle GetStyle() const { return m_style; }
    bool GetZeroLeading() const { return m_zeroLeading; }
    bool GetKeepRatio() const { return m_keepRatio; }
    bool GetTransparent() const;

    // A number for nledFloat, a time or date for the other types; a value of the
    // other kind, or the one shown, changes nothing.
    void SetValue(const double& v);
    void SetValue(const TDateTime& t);
    // False, and `v` or `t` untouched, while the type shows the other kind.
    bool GetValue(double& v) const;
    bool GetValue(TDateTime& t) const;
    // Shows the stored value again.
    void Refresh();

    // Cell n (from 1) shows its state again, or, for n = 0, every cell lights every
    // segment; a cell number above the count changes nothing. Draws.
    void On(unsigned n);
    // Cell n (from 1), or every cell for n = 0, goes dark until On. Draws.
    void Off(unsigned n);

    // The lit and unlit segment colours as set; system colours are resolved when drawn.
    void SetLightColor(TColor c);
    void SetDarkColor(TColor c);
    TColor GetLightColor() const { return m_colorsAsSet[1]; }
    TColor GetDarkColor() const { return m_colorsAsSet[0]; }
    // Resolved when set; repaints the whole layer.
    void SetBackgroundColor(TColor c);
    TColor GetBackgroundColor() const;
    // The image's key colour; nothing is repainted.
    void SetTransparentColor(TColor c);
    TColor GetTransparentColor() const;

    // Clears the layer and draws every cell anew.
    void Repaint();

    unsigned CellCount() const { return unsigned(m_owned.size()); }
    // The state cell `index` (from 0) is shown in. REQUIRES: index < CellCount().
    int CellState(unsigned index) const { return m_owned[index]->State(); }

private:
    using Cells = std::vector<std::unique_ptr<CompositeScalableLED>>;

    // Null once the parent destroyed the image before the engine: nothing is drawn then.
    StdLayer* Surface() const { return m_layer->HasImage() ? m_layer.get() : nullptr; }
    void Draw();
    bool BuildCells(const AnsiString& format);
    void DeleteCells();
    void InstallCells(int width, int height, Cells cells);
    void ApplyStates();
    void ShowNumber(double v);
    void ShowDateTime(const TDateTime& t);
    void ShowTime(const TDateTime& t);
    void ShowDate(const TDateTime& t);
    // Each digit cell of a field, from the right, shows the field's lowest digit left.
    void ShowFields(const char* letters, std::array<unsigned, 3> values);
    void ResolveColors();

    std::unique_ptr<StdLayer> m_layer;
    std::unique_ptr<StdPainter> m_painter;
    BasicLED_Collector<ScalableLED_Collector, CompositeScalableFig> m_cells;
    Cells m_owned;  // the collector's cells, in its order
    Color m_colors[2];
    TColor m_colorsAsSet[2];
    AnsiString m_format;
    TyNumLedType m_type = nledFloat;
    TyNumLedStyle m_style = nledRectangle7_s;
    bool m_zeroLeading = false;
    bool m_keepRatio = false;
    std::vector<int> m_states;
    std::vector<bool> m_on;
    double m_value = 0;
    TDateTime m_dateTime;
};

}  // namespace vessa
