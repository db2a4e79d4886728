/*
 * Shows one state picture on an image layer: the LED copies it into its figure, which draws
 * through the painter, and OnChange reports edits.
 */
#include "vessa/Component/TBmpLEDCtrl.h"

#include <vector>

namespace vessa {

namespace {
constexpr const char* kTBmpLEDCtrlSource = "Tessen\\include\\vessa\\Component\\Source\\TBmpLEDCtrl";

int checkedStateCount(int stateCount) {
    Assert(stateCount > 0, "stateCount > 0", kTBmpLEDCtrlSource, 21);
    return stateCount;
}
}  // namespace

TBmpLEDCtrl::TBmpLEDCtrl(TComponent* owner, TWinControl* parent, int stateCount) {
    // Checked before the cast, which would turn -1 into a huge size.
    const std::vector<TBitmap*> none(size_t(checkedStateCount(stateCount)), nullptr);
    m_layer = std::make_unique<StdLayer>(owner, parent);
    m_painter = std::make_unique<StdPainter>(m_layer.get());
    m_LED = std::make_unique<TBitmapLED<StdPainter>>(0, 0, none.data(), none.data() + none.size(), m_painter.get());
    for (int i = 0; i < stateCount; ++i) GetBitmap(i)->OnChange = Bind(this, &TBmpLEDCtrl::BitmapChanged);
}

TBmpLEDCtrl::~TBmpLEDCtrl() {
    m_layer.reset();
    m_painter.reset();
    m_LED.reset();
}

void TBmpLEDCtrl::SetState(int state) {
    if (state == State()) return;
    m_LED->SetState(state);
    m_LED->Figure()->Draw();
}

void TBmpLEDCtrl::Update() {
    // The figure holds a copy, so an edited picture must be copied again before drawing.
    m_LED->Update();
    m_LED->Figure()->Draw();
    m_layer->Repaint();
}

void TBmpLEDCtrl::BitmapChanged(TObject* sender) {
    int index = 0;
    while (index < StateCount() && GetBitmap(index) != sender) ++index;
    // An unknown sender leaves index at StateCount(), which no state equals, so nothing is
    // redrawn.
    if (index == State()) Update();
}

}  // namespace vessa
