// BmpLED.h - the bitmap LED: one owned picture per state, shown through a bitmap
// figure that holds a copy of the current one.
//
//   TBitmap* pictures[] = {&raised, &sunken};
//   vessa::TBitmapLED<vessa::StdPainter> led(0, 0, pictures, pictures + 2, &painter);
//   led.SetState(1);            // the figure now holds a copy of `sunken`
//   led.Figure()->Draw();
#pragma once

#include "vessa/Component/LED.h"
#include "vessa/Graphics/Assert.h"
#include "vessa/Graphics/Figure/BmpFigure.h"

#include "vcl/Graphics.h"

#include <memory>
#include <vector>

namespace vessa {

inline constexpr const char* kBmpLEDFile = "..\\..\\TESSEN\\INCLUDE\\vessa/Component/LED/BmpLED";

namespace detail {

// The state and the figure of a bitmap LED, over the LED's list of pictures.
template <class Fig, class Bitmaps>
class BitmapLEDHelper {
public:
    template <class Painter>
    BitmapLEDHelper(Bitmaps* bitmaps, Painter* painter) : m_figure(painter), m_pBitmaps(bitmaps) {}

    int StateCount() const {
        Assert(m_pBitmaps != nullptr, "m_pBitmaps", kBmpLEDFile, 78);
        return int(m_pBitmaps->size());
    }
    int State() const { return m_state; }
    // REQUIRES: 0 <= state < StateCount().
    void SetState(int state) {
        Assert(state >= 0 && state < StateCount(), "state >= 0 && state < StateCount()", kBmpLEDFile, 115);
        if (state == m_state) return;
        m_state = state;
        UpdateFigure();
    }
    void Update() {
        Assert(m_state >= 0 && m_state < StateCount(), "m_state >= 0 && m_state < StateCount()", kBmpLEDFile, 87);
        UpdateFigure();
    }
    int Width() { return m_figure.Width(); }
    int Height() { return m_figure.Height(); }
    Fig* Figure() { return &m_figure; }

private:
    void UpdateFigure() {
        Assert(m_pBitmaps != nullptr, "m_pBitmaps", kBmpLEDFile, 103);
        m_figure.SetBitmap((*m_pBitmaps)[size_t(m_state)]);
    }

    int m_state = -1;
    Fig m_figure;
    Bitmaps* m_pBitmaps;
};

}  // namespace detail

template <class Painter>
class TBitmapLED : public LED {
public:
    // One picture per pointer of [first, last), each copied (null: an empty picture);
    // state 0. REQUIRES: a range that is not empty.
    TBitmapLED(int x, int y, TBitmap* const* first, TBitmap* const* last, Painter* painter)
        : LED(x, y), m_helper(&m_bitmaps, painter) {
        for (; first != last; ++first) AddBitmap(*first);
        SetState(0);
    }
    ~TBitmapLED() override {
        for (int i = int(m_bitmaps.size()) - 1; i >= 0; --i) DeleteBitmap(i);
    }

    int StateCount() override { return m_helper.StateCount(); }
    int State() override { return m_helper.State(); }
    void SetState(int state) override { m_helper.SetState(state); }
    void Update() override { m_helper.Update(); }
    int Width() override { return m_helper.Width(); }
    int Height() override { return m_helper.Height(); }
    TBitmapFigure<Painter>* RawFigure() override { return m_helper.Figure(); }

    // The picture of a state itself, which callers may change in place.
    // REQUIRES: 0 <= index < StateCount().
    TBitmap* Bitmap(int index) {
        Assert(index >= 0, "index >= 0", kBmpLEDFile, 218);
        Assert(index < (int)m_bitmaps.size(), "index < (int) m_bitmaps.size()", kBmpLEDFile, 218);
        return m_bitmaps[size_t(index)];
    }
    void AddBitmap(TBitmap* source) {
        auto bitmap = std::make_unique<TBitmap>();
        bitmap->Assign(source);
        m_bitmaps.push_back(bitmap.get());
        bitmap.release();
    }
    // REQUIRES: 0 <= index < StateCount().
    void DeleteBitmap(int index) {
        Assert(index >= 0 && index < (int)m_bitmaps.size(), "index >= 0 && index < (int) m_bitmaps.size()", kBmpLEDFile,
               289);
        delete m_bitmaps[size_t(index)];
        m_bitmaps.erase(m_bitmaps.begin() + index);
    }

private:
    std::vector<TBitmap*> m_bitmaps;
    detail::BitmapLEDHelper<TBitmapFigure<Painter>, std::vector<TBitmap*>> m_helper;
};

extern template class TBitmapLED<StdPainter>;

}  // namespace vessa
