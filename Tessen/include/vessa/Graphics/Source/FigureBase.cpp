/*
 * Moves and resizes groups of figures as one. A composite shifts its children by the same distance
 * and keeps a rectangle that must enclose them; the scalable composite also resizes them in
 * proportion. SetSize works from the recorded original sizes and offsets, not the current ones, so
 * rounding does not build up over repeated resizing. The offsets match the group's children by
 * index, and Add and Remove must keep it so.
 */
#include "vessa/Graphics/FigureBase.h"

#include "vessa/Graphics/GraphicUtility.h"

#include <algorithm>
#include <cmath>

namespace vessa {
namespace {
constexpr const char* kFigureBaseSource = "Tessen\\include\\vessa\\Graphics\\Source\\FigureBase";

// An integer scaled by a 32-bit ratio, the product formed in double and truncated.
int scaled(int value, float ratio) {
    // Truncation is toward zero: 5 at ratio 0.5 gives 2, and -5 gives -2.
    return int(std::trunc(double(value) * double(ratio)));
}
}  // namespace

void CompositeFigure::MoveBy(int dx, int dy) {
    for (Figure* child : m_children) child->MoveBy(dx, dy);
    m_left += dx;
    m_top += dy;
}

// Returns the index the child had, so that CompositeScalableFig can drop the offset at the same
// index, or -1 if it was not a child. The figure itself is not deleted.
int CompositeFigure::Remove(Figure* figurePtr) {
    const auto it = std::find(m_children.begin(), m_children.end(), figurePtr);
    if (it == m_children.end()) return -1;
    const int position = int(it - m_children.begin());
    m_children.erase(it);
    return position;
}

void CompositeFigure::SetRect(const TRect& rect) {
    m_left = rect.left;
    m_top = rect.top;
    m_width = rect.right - rect.left;
    m_height = rect.bottom - rect.top;
    Assert(m_width >= 0 && m_height >= 0, "m_width >=0 && m_height >=0", kFigureBaseSource, 61);
    // Children must already lie inside the new rectangle, touching edges allowed. This is why
    // SetSize places them before it calls SetRect.
    for (auto first = m_children.begin(); first != m_children.end(); ++first)
        Assert((*first)->Left() >= rect.left && (*first)->Top() >= rect.top &&
                   (*first)->Width() + (*first)->Left() <= rect.right &&
                   (*first)->Height() + (*first)->Top() <= rect.bottom,
               "(*first)->Left() >= rect.left && (*first)->Top() >= rect.top && (*first)->Width() + "
               "(*first)->Left() <= rect.right && (*first)->Height() + (*first)->Top() <= rect.bottom",
               kFigureBaseSource, 72);
}

// With an original width of 100 and a new width of 50 the ratio is 0.5, so a child at offset 20
// with original width 30 goes to Left() + 10 with width 15.
void CompositeScalableFig::SetSize(int width, int height) {
    Assert(m_originalWidth > 0 && m_originalHeight > 0, "m_originalWidth > 0 && m_originalHeight > 0",
           kFigureBaseSource, 120);
    const float xRatio = float(double(width) / m_originalWidth);
    const float yRatio = float(double(height) / m_originalHeight);
    for (size_t i = 0; i < m_offsets.size(); ++i) {
        ScalableFigure* child = Child(i);
        const int dx = Left() + scaled(m_offsets[i].X(), xRatio) - child->Left();
        const int dy = Top() + scaled(m_offsets[i].Y(), yRatio) - child->Top();
        const int newWidth = scaled(child->OriginalWidth(), xRatio);
        const int newHeight = scaled(child->OriginalHeight(), yRatio);
        child->MoveBy(dx, dy);
        child->SetSize(newWidth, newHeight);
    }
    m_group.SetRect(MakeRect(Left(), Top(), Left() + width, Top() + height));
}

// Makes the present layout the new base for scaling, children first, so the next SetSize to the
// same size uses ratio 1.
void CompositeScalableFig::ResetOriginalSize() {
    m_offsets.clear();
    for (size_t i = 0; i < m_group.Children().size(); ++i) {
        ScalableFigure* child = Child(i);
        child->ResetOriginalSize();
        m_offsets.emplace_back(child->Left() - Left(), child->Top() - Top());
    }
    m_originalWidth = Width();
    m_originalHeight = Height();
}

// The existing children are rebased before the new one joins, so all offsets refer to the group's
// current size.
void CompositeScalableFig::Add(ScalableFigure* child) {
    ResetOriginalSize();
    m_group.Add(child);
    m_offsets.emplace_back(child->Left() - Left(), child->Top() - Top());
}

void CompositeScalableFig::Remove(ScalableFigure* child) {
    const int position = m_group.Remove(child);
    if (position >= 0) m_offsets.erase(m_offsets.begin() + position);
    ResetOriginalSize();
}

void CompositeScalableFig::SetOriginalRect(const TRect& rect) {
    m_originalWidth = RectWidth(rect);
    m_originalHeight = RectHeight(rect);
    m_group.SetRect(MakeRect(rect.left, rect.top, Left() + Width(), Top() + Height()));
}

}  // namespace vessa
