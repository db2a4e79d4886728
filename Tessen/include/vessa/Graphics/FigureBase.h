// FigureBase.h - composite figures: children drawn, erased and moved together inside a
// rectangle. Neither composite owns its children; a child must outlive its membership.
//
//   vessa::CompositeScalableFig cell(0, 0, 18, 22);
//   cell.Add(&segment);          // asserts that the segment lies inside
//   cell.SetSize(36, 44);        // every child moved and resized in proportion
//   cell.Draw();
#pragma once

#include "vessa/Graphics/Assert.h"
#include "vessa/Graphics/Figure.h"
#include "vessa/Graphics/Shape.h"

#include "vcl/Graphics.h"

#include <vector>

namespace vessa {

inline constexpr const char* kFigureBaseHeader = "..\\..\\TESSEN\\INCLUDE\\VESSA\\GRAPHICS\\FIGUREBASE";

// A rectangle and an ordered list of children; every operation visits the children in
// the order they were added.
class CompositeFigure : public Figure {
public:
    // REQUIRES: right >= left, bottom >= top.
    CompositeFigure(int left, int top, int right, int bottom)
        : m_left(left), m_top(top), m_width(right - left), m_height(bottom - top) {
        Assert(m_width >= 0 && m_height >= 0, "m_width >=0 && m_height >=0", kFigureBaseHeader, 107);
    }

    void Draw() override {
        for (Figure* child : m_children) child->Draw();
    }
    void Erase() override {
        for (Figure* child : m_children) child->Erase();
    }
    void MoveBy(int dx, int dy) override;
    int Left() override { return m_left; }
    int Top() override { return m_top; }
    int Width() override { return m_width; }
    int Height() override { return m_height; }

    // Appends a child; the child is neither moved nor drawn.
    // REQUIRES: the child lies inside the rectangle.
    void Add(Figure* figurePtr) {
        Assert(figurePtr->Left() >= m_left && figurePtr->Top() >= m_top &&
                   figurePtr->Left() + figurePtr->Width() <= m_left + m_width &&
                   figurePtr->Top() + figurePtr->Height() <= m_top + m_height,
               "figurePtr->Left() >= m_left && figurePtr->Top() >= m_top && figurePtr->Left() + "
               "figurePtr->Width() <= m_left + m_width && figurePtr->Top() + figurePtr->Height() <= m_top + "
               "m_height",
               kFigureBaseHeader, 128);
        m_children.push_back(figurePtr);
    }
    // Removes the first entry of the child; returns its position, or -1 when it is none.
    int Remove(Figure* figurePtr);
    // Takes the rectangle; the children are not moved. REQUIRES: every child lies inside.
    void SetRect(const TRect& rect);
    const std::vector<Figure*>& Children() const { return m_children; }

private:
    int m_left;
    int m_top;
    int m_width;
    int m_height;
    std::vector<Figure*> m_children;
};

// A composite of scalable figures that scales them all: each child keeps its offset
// from the group's corner and its original size as of the last reset, and SetSize
// places and sizes every child from those, so repeated SetSize calls do not add up
// rounding. Add and Remove reset.
class CompositeScalableFig : public ScalableFigure {
public:
    CompositeScalableFig() : CompositeScalableFig(0, 0, 0, 0) {}
    CompositeScalableFig(int left, int top, int right, int bottom)
        : m_originalWidth(right - left), m_originalHeight(bottom - top), m_group(left, top, right, bottom) {}

    void Draw() override { m_group.Draw(); }
    void Erase() override { m_group.Erase(); }
    void MoveBy(int dx, int dy) override { m_group.MoveBy(dx, dy); }
    int Left() override { return m_group.Left(); }
    int Top() override { return m_group.Top(); }
    int Width() override { return m_group.Width(); }
    int Height() override { return m_group.Height(); }

    // REQUIRES: a non-zero original size.
    void SetSize(int width, int height) override;
    void ResetOriginalSize() override;
    int OriginalWidth() override { return m_originalWidth; }
    int OriginalHeight() override { return m_originalHeight; }

    // REQUIRES: the child lies inside the rectangle.
    void Add(ScalableFigure* child);
    void Remove(ScalableFigure* child);
    // The original size becomes the rectangle's; the group takes its corner and keeps
    // its right and bottom edges. Children and offsets stay.
    void SetOriginalRect(const TRect& rect);

private:
    ScalableFigure* Child(size_t i) const { return static_cast<ScalableFigure*>(m_group.Children()[i]); }

    int m_originalWidth;
    int m_originalHeight;
    std::vector<Point> m_offsets;
    CompositeFigure m_group;
};

}  // namespace vessa
