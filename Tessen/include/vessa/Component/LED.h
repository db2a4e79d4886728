// LED.h - LEDs, which show one of a fixed number of states through a figure of their
// own at a position, and LED collectors, which keep an ordered group of LEDs with one
// figure that stands for all of them.
//
//   vessa::BasicLED_Collector<vessa::ScalableLED_Collector, vessa::CompositeScalableFig> row;
//   row.SetOriginalWidth(72);
//   row.SetOriginalHeight(22);
//   row.Add(cell);                   // the cell's figure joins the row's figure
//   row.SetStateOf(0, 3);
//   row.Figure()->Draw();
//
// Nothing here paints, and no LED or collector owns the other: LEDs are deleted by
// whoever made them, after they left every collector.
#pragma once

#include "vessa/Graphics/Assert.h"
#include "vessa/Graphics/Figure.h"
#include "vessa/Graphics/FigureBase.h"
#include "vessa/Graphics/GraphicUtility.h"

#include <memory>
#include <vector>

namespace vessa {

inline constexpr const char* kLEDFile = "..\\..\\TESSEN\\INCLUDE\\vessa/Component/LED";

// Moves the figure to (x, y) unless it stands there; returns it.
inline vessa::Figure* PlaceFigure(vessa::Figure* figure, int x, int y) {
    if (figure->Left() != x || figure->Top() != y) figure->MoveBy(x - figure->Left(), y - figure->Top());
    return figure;
}

class LED {
public:
    LED(int x, int y) : m_x(x), m_y(y) {}
    virtual ~LED() = default;
    LED(const LED&) = delete;
    LED& operator=(const LED&) = delete;

    virtual int StateCount() = 0;
    // The current state; -1 until the first SetState.
    virtual int State() = 0;
    virtual void SetState(int state) = 0;
    // Brings the figure in line with the state, without painting.
    virtual void Update() = 0;
    // The raw figure placed at the LED's position.
    virtual vessa::Figure* Figure() { return PlaceFigure(RawFigure(), m_x, m_y); }
    virtual int Width() { return RawFigure()->Width(); }
    virtual int Height() { return RawFigure()->Height(); }
    // The LED's own figure, wherever it stands.
    virtual vessa::Figure* RawFigure() = 0;

    int X() const { return m_x; }
    int Y() const { return m_y; }
    // Moves nothing: the next Figure call does.
    void SetX(int x) { m_x = x; }
    void SetY(int y) { m_y = y; }

private:
    int m_x;
    int m_y;
};

// An LED whose figure scales; its Width and Height are the unscaled size.
class ScalableLED : public LED {
public:
    using LED::LED;
    int Width() override { return RawFigure()->OriginalWidth(); }
    int Height() override { return RawFigure()->OriginalHeight(); }
    ScalableFigure* RawFigure() override = 0;
};

class LED_Collector {
public:
    LED_Collector(int x, int y) : m_x(x), m_y(y) {}
    virtual ~LED_Collector() = default;
    LED_Collector(const LED_Collector&) = delete;
    LED_Collector& operator=(const LED_Collector&) = delete;

    virtual void Add(LED* led) { m_LEDs.push_back(led); }
    // Erases the first entry of the LED; one that is not in the list changes nothing.
    virtual void Remove(LED* led);
    // REQUIRES: index <= LEDCount().
    virtual void Insert(LED* led, unsigned index) {
        Assert(index <= LEDCount(), "index <= LEDCount()", kLEDFile, 341);
        m_LEDs.insert(m_LEDs.begin() + index, led);
    }
    // REQUIRES: index < LEDCount().
    virtual LED* Remove(unsigned index) {
        Assert(index < LEDCount(), "index < LEDCount()", kLEDFile, 347);
        LED* led = m_LEDs[index];
        m_LEDs.erase(m_LEDs.begin() + index);
        return led;
    }
    virtual int Width() { return RawFigure()->Width(); }
    virtual int Height() { return RawFigure()->Height(); }
    // The raw figure placed at the collector's position.
    virtual vessa::Figure* Figure() { return PlaceFigure(RawFigure(), m_x, m_y); }
    virtual vessa::Figure* RawFigure() = 0;

    int X() const { return m_x; }
    int Y() const { return m_y; }
    unsigned LEDCount() const { return unsigned(m_LEDs.size()); }
    // REQUIRES: indexOfLED < LEDCount().
    int StateCountOf(unsigned indexOfLED) {
        Assert(indexOfLED < m_LEDs.size(), "indexOfLED < m_LEDs.size()", kLEDFile, 319);
        return m_LEDs[indexOfLED]->StateCount();
    }
    // REQUIRES: indexOfLED < LEDCount().
    void SetStateOf(unsigned indexOfLED, int state) {
        Assert(indexOfLED < m_LEDs.size(), "indexOfLED < m_LEDs.size()", kLEDFile, 331);
        m_LEDs[indexOfLED]->SetState(state);
    }
    void UpdateAll() {
        for (LED* led : m_LEDs) led->Update();
    }

protected:
    std::vector<LED*> m_LEDs;

private:
    int m_x;
    int m_y;
};

inline void LED_Collector::Remove(LED* led) {
    for (auto it = m_LEDs.begin(); it != m_LEDs.end(); ++it)
        if (*it == led) {
            m_LEDs.erase(it);
            return;
        }
}

// A collector whose figure scales; its Width and Height are the unscaled size.
class ScalableLED_Collector : public LED_Collector {
public:
    using LED_Collector::LED_Collector;
    int Width() override { return RawFigure()->OriginalWidth(); }
    int Height() override { return RawFigure()->OriginalHeight(); }
    ScalableFigure* RawFigure() override = 0;
    virtual void SetOriginalWidth(int width) = 0;
    virtual void SetOriginalHeight(int height) = 0;
};

// The collector at (0, 0) whose figure is a composite holding the figure of every LED
// it collects. REQUIRES of every LED: a scalable LED.
template <class Base, class CompositeFig>
class BasicLED_Collector : public Base {
public:
    BasicLED_Collector() : Base(0, 0) {}

    CompositeFig* RawFigure() override { return &m_figure; }
    // The LED's figure joins the composite at the original size, so that neither the
    // group's original size nor the other children's original geometry changes; then
    // the group is scaled back to the size it had. REQUIRES: a non-zero original size,
    // and the LED's figure inside the group's rectangle.
    void Add(LED* led) override {
        Base::Add(led);
        AtOriginalSize([&] { m_figure.Add(ScalableFigureOf(led)); });
    }
    void Remove(LED* led) override {
        Base::Remove(led);
        AtOriginalSize([&] { m_figure.Remove(ScalableFigureOf(led)); });
    }
    // The figure joins at the end of the composite's children, at the current size.
    void Insert(LED* led, unsigned index) override {
        Base::Insert(led, index);
        m_figure.Add(ScalableFigureOf(led));
    }
    LED* Remove(unsigned index) override {
        LED* led = Base::Remove(index);
        m_figure.Remove(ScalableFigureOf(led));
        return led;
    }
    void SetOriginalWidth(int w) override {
        m_figure.SetOriginalRect(MakeRect(this->X(), this->Y(), this->X() + w, this->Y() + this->Height()));
    }
    void SetOriginalHeight(int h) override {
        m_figure.SetOriginalRect(MakeRect(this->X(), this->Y(), this->X() + this->Width(), this->Y() + h));
    }

private:
    static ScalableFigure* ScalableFigureOf(LED* led) { return static_cast<ScalableFigure*>(led->Figure()); }
    template <class Change>
    void AtOriginalSize(Change change) {
        const int width = m_figure.Width(), height = m_figure.Height();
        m_figure.SetSize(this->Width(), this->Height());
        change();
        m_figure.SetSize(width, height);
    }

    CompositeFig m_figure;
};

// The state table of a display cell: the colour state (0 dark, 1 light) of each
// segment in each cell state. Neither argument is checked.
class LED_Director {
public:
    virtual ~LED_Director() = default;
    virtual int StateCount() = 0;
    virtual int SegmentState(int state, int segment) = 0;
};

// A display cell: segment LEDs whose figures form one scalable composite, and one
// state that the director turns into the segments' states. It owns its segments and
// paints nothing. Segment coordinates are in the cell's own frame, corner (0, 0); the
// first Figure call moves the whole figure to the cell's position.
class CompositeScalableLED : public ScalableLED {
public:
    // The figure's original size is the box's; the director is not owned.
    CompositeScalableLED(int left, int top, int right, int bottom, LED_Director* director)
        : ScalableLED(left, top), m_figure(0, 0, right - left, bottom - top), m_director(director) {}
    // The segments go first, then the figure that held theirs.
    ~CompositeScalableLED() override { m_segments.clear(); }

    int StateCount() override { return m_director->StateCount(); }
    int State() override { return m_state; }
    // Gives each segment its state from the director's row. REQUIRES: 0 <= state < StateCount().
    void SetState(int state) override;
    void Update() override {
        for (auto& segment : m_segments) segment->Update();
    }
    CompositeScalableFig* RawFigure() override { return &m_figure; }
    // Takes the segment and adds its figure, placed at the segment's position, to the
    // cell's figure. REQUIRES: the figure lies inside the box.
    void Add(ScalableLED* segment) {
        m_segments.emplace_back(segment);
        m_figure.Add(static_cast<ScalableFigure*>(segment->Figure()));
    }

private:
    int m_state = -1;
    std::vector<std::unique_ptr<ScalableLED>> m_segments;
    CompositeScalableFig m_figure;
    LED_Director* m_director;
};

}  // namespace vessa
