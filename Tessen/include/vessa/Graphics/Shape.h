// Shape.h - plain geometry values: point, rectangle, ellipse, round rectangle, square,
// circle and polygon over a coordinate type. They paint nothing; the painter draws them.
//
//   vessa::Rectangle r(10, 10, 10, 20);   // points (10, 10) and (20, 30)
//   r.Resize(5, 5);                        // points (10, 10) and (15, 15)
//   vessa::Polygon p;                      // two points (0, 0)
//   p.Insert(vessa::Point(3, 3), 2);       // appended
//
// The two points of a two-point shape are never put in order: a second point left of
// or above the first gives a negative Width or Height.
#pragma once

#include "vessa/Graphics/Assert.h"

#include <cmath>
#include <vector>

namespace vessa {

inline constexpr const char* kShapeFile = "..\\..\\TESSEN\\INCLUDE\\vessa/Graphics/Shape";

template <class T>
class BasicPoint {
public:
    BasicPoint() = default;
    BasicPoint(T x, T y) : m_x(x), m_y(y) {}

    BasicPoint& operator+=(const BasicPoint& other) {
        m_x += other.m_x;
        m_y += other.m_y;
        return *this;
    }
    T X() const { return m_x; }
    T Y() const { return m_y; }

private:
    T m_x = 0;
    T m_y = 0;
};

// Two control points; the rectangle runs from the first to the second.
template <class T>
class BasicRectangle {
public:
    static constexpr unsigned CONTROL_POINT_COUNT = 2;

    BasicRectangle() = default;
    BasicRectangle(T x, T y, T width, T height) : m_first(x, y), m_second(x + width, y + height) {}

    T X() const { return m_first.X(); }
    T Y() const { return m_first.Y(); }
    T Width() const { return m_second.X() - m_first.X(); }
    T Height() const { return m_second.Y() - m_first.Y(); }

    void MoveBy(T dx, T dy) {
        m_first += BasicPoint<T>(dx, dy);
        m_second += BasicPoint<T>(dx, dy);
    }
    // The second point becomes the first plus (width, height).
    void Resize(T width, T height) { m_second = BasicPoint<T>(m_first.X() + width, m_first.Y() + height); }
    unsigned ControlPointCount() const { return CONTROL_POINT_COUNT; }
    void SetControlPoint(T x, T y, unsigned index) {
        Assert(index < CONTROL_POINT_COUNT, "index < CONTROL_POINT_COUNT", kShapeFile, 141);
        (index == 0 ? m_first : m_second) = BasicPoint<T>(x, y);
    }
    void GetControlPoint(T& x, T& y, unsigned index) const {
        Assert(index < CONTROL_POINT_COUNT, "index < CONTROL_POINT_COUNT", kShapeFile, 148);
        const BasicPoint<T>& p = index == 0 ? m_first : m_second;
        x = p.X();
        y = p.Y();
    }
    bool IsSquare() const { return false; }
    void Bounds(T& left, T& top, T& right, T& bottom) const {
        left = m_first.X();
        top = m_first.Y();
        right = m_second.X();
        bottom = m_second.Y();
    }

private:
    BasicPoint<T> m_first;
    BasicPoint<T> m_second;
};

// The ellipse inscribed in its rectangle.
template <class T>
class BasicEllipse : public BasicRectangle<T> {
public:
    using BasicRectangle<T>::BasicRectangle;
};

// A rectangle whose corners are rounded by an ellipse of the corner sizes.
template <class T>
class BasicRoundRect : public BasicRectangle<T> {
public:
    using BasicRectangle<T>::BasicRectangle;

    T CornerWidth() const { return m_cornerWidth; }
    T CornerHeight() const { return m_cornerHeight; }
    void SetCornerWidth(T width) { m_cornerWidth = width; }
    void SetCornerHeight(T height) { m_cornerHeight = height; }

private:
    T m_cornerWidth = 0;
    T m_cornerHeight = 0;
};

// A rectangle whose width equals its height after every operation.
template <class T>
class BasicSquare {
public:
    BasicSquare(T x, T y, T size) : m_data(x, y, size, size) {}

    T X() const { return m_data.X(); }
    T Y() const { return m_data.Y(); }
    T Size() const { return m_data.Width(); }

    void MoveBy(T dx, T dy) { m_data.MoveBy(dx, dy); }
    // REQUIRES: width == height.
    void Resize(T width, T height) {
        Assert(width == height, "width == height", kShapeFile, 398);
        m_data.Resize(width, height);
    }
    unsigned ControlPointCount() const { return m_data.ControlPointCount(); }
    // REQUIRES: the moved point keeps the width equal to the height.
    void SetControlPoint(T x, T y, unsigned index) {
        m_data.SetControlPoint(x, y, index);
        Assert(m_data.Width() == m_data.Height(), "m_data.Width() == m_data.Height()", kShapeFile, 388);
    }
    void GetControlPoint(T& x, T& y, unsigned index) const { m_data.GetControlPoint(x, y, index); }
    bool IsSquare() const { return true; }
    void Bounds(T& left, T& top, T& right, T& bottom) const { m_data.Bounds(left, top, right, bottom); }

private:
    BasicRectangle<T> m_data;
};

// The circle inscribed in its square.
template <class T>
class BasicCircle : public BasicSquare<T> {
public:
    using BasicSquare<T>::BasicSquare;
};

// An ordered list of at least two points.
template <class T>
class BasicPolygon {
public:
    BasicPolygon() : m_controlPoints(2) {}

    void MoveBy(T dx, T dy) {
        for (BasicPoint<T>& p : m_controlPoints) p += BasicPoint<T>(dx, dy);
    }
    // Scales every point about the smallest x and y, halves rounded up. An extent of 0
    // is taken as 1, with the first point moved one past the smallest x or y.
    void Resize(T width, T height) {
        T minX, minY, maxX, maxY;
        Bounds(minX, minY, maxX, maxY);
        BasicPoint<T>& first = m_controlPoints.front();
        double xFactor = width, yFactor = height;
        if (maxX == minX)
            first = BasicPoint<T>(minX + 1, first.Y());
        else
            xFactor = double(width) / double(maxX - minX);
        if (maxY == minY)
            first = BasicPoint<T>(first.X(), minY + 1);
        else
            yFactor = double(height) / double(maxY - minY);
        for (BasicPoint<T>& p : m_controlPoints)
            p = BasicPoint<T>(minX + T(std::floor(double(p.X() - minX) * xFactor + 0.5)),
                              minY + T(std::floor(double(p.Y() - minY) * yFactor + 0.5)));
    }
    unsigned ControlPointCount() const { return unsigned(m_controlPoints.size()); }
    void SetControlPoint(T x, T y, unsigned index) {
        Assert(index < ControlPointCount(), "index < ControlPointCount()", kShapeFile, 536);
        m_controlPoints[index] = BasicPoint<T>(x, y);
    }
    void GetControlPoint(T& x, T& y, unsigned index) const {
        Assert(index < ControlPointCount(), "index < ControlPointCount()", kShapeFile, 543);
        x = m_controlPoints[index].X();
        y = m_controlPoints[index].Y();
    }
    bool IsSquare() const { return false; }
    void Bounds(T& left, T& top, T& right, T& bottom) const {
        left = right = m_controlPoints.front().X();
        top = bottom = m_controlPoints.front().Y();
        for (const BasicPoint<T>& p : m_controlPoints) {
            if (p.X() < left)
                left = p.X();
            else if (p.X() > right)
                right = p.X();
            if (p.Y() < top)
                top = p.Y();
            else if (p.Y() > bottom)
                bottom = p.Y();
        }
    }
    // Inserts before position `index`; the point count appends.
    void Insert(const BasicPoint<T>& point, unsigned index) {
        Assert(index <= m_controlPoints.size(), "index <= m_controlPoints.size()", kShapeFile, 651);
        m_controlPoints.insert(m_controlPoints.begin() + index, point);
    }

private:
    std::vector<BasicPoint<T>> m_controlPoints;
};

using Point = BasicPoint<int>;
using Rectangle = BasicRectangle<int>;
using Ellipse = BasicEllipse<int>;
using RoundRect = BasicRoundRect<int>;
using Square = BasicSquare<int>;
using Circle = BasicCircle<int>;
using Polygon = BasicPolygon<int>;

extern template class BasicPoint<int>;
extern template class BasicRectangle<int>;
extern template class BasicEllipse<int>;
extern template class BasicRoundRect<int>;
extern template class BasicSquare<int>;
extern template class BasicCircle<int>;
extern template class BasicPolygon<int>;

}  // namespace vessa
