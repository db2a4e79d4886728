// BmpFigure.h - a figure that draws its own copy of a bitmap, one to one, through a
// painter it does not own.
//
//   vessa::TBitmapFigure<vessa::StdPainter> face(&painter);
//   face.SetBitmap(picture);     // copied
//   face.MoveBy(4, 0);
//   face.Draw();                 // the copy at (4, 0)
#pragma once

#include "vessa/Graphics/Assert.h"
#include "vessa/Graphics/Figure.h"
#include "vessa/Graphics/GraphicUtility.h"
#include "vessa/Graphics/SimplePainter.h"

#include "vcl/Graphics.h"

#include <memory>

namespace vessa {

inline constexpr const char* kBmpFigureFile = "..\\..\\TESSEN\\INCLUDE\\vessa/Graphics/Figure/BmpFigure";

// The position of a bitmap figure.
class BitmapFigure : public Figure {
public:
    void MoveBy(int dx, int dy) override {
        m_left += dx;
        m_top += dy;
    }
    int Left() override { return m_left; }
    int Top() override { return m_top; }

private:
    int m_left = 0;
    int m_top = 0;
};

template <class Painter>
class TBitmapFigure : public BitmapFigure {
public:
    explicit TBitmapFigure(Painter* painter) : m_painterPtr(painter) {}
    TBitmapFigure(const TBitmapFigure&) = delete;
    TBitmapFigure& operator=(const TBitmapFigure&) = delete;

    // Takes a copy of the bitmap (a 24-bit bitmap of its own on the first call).
    void SetBitmap(TBitmap* source) {
        if (!m_bitmap) {
            m_bitmap = std::make_unique<TBitmap>();
            m_bitmap->SetPixelFormat(pf24bit);
        }
        m_bitmap->Assign(source);
    }
    // Draws nothing while there is no bitmap or an empty one.
    void Draw() override {
        Assert(m_painterPtr != nullptr, "m_painterPtr", kBmpFigureFile, 123);
        if (m_bitmap && m_bitmap->Handle())
            m_painterPtr->DrawBitmap(m_bitmap->Handle(), MakeRect(0, 0, m_bitmap->Width(), m_bitmap->Height()), Left(),
                                     Top());
    }
    void Erase() override {
        Assert(m_painterPtr != nullptr, "m_painterPtr", kBmpFigureFile, 136);
        if (m_bitmap)
            m_painterPtr->Erase(MakeRect(Left(), Top(), Left() + m_bitmap->Width(), Top() + m_bitmap->Height()));
    }
    int Width() override { return m_bitmap ? m_bitmap->Width() : 0; }
    int Height() override { return m_bitmap ? m_bitmap->Height() : 0; }

private:
    std::unique_ptr<TBitmap> m_bitmap;
    Painter* m_painterPtr;
};

extern template class TBitmapFigure<StdPainter>;

}  // namespace vessa
