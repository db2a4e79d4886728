/*
 * Passes a cell's state on to its segments and instantiates the scalable collector.
 */
#include "vessa/Component/LED.h"

namespace vessa {

void CompositeScalableLED::SetState(int state) {
    Assert(state >= 0 && state < StateCount(), "state >= 0 && state < StateCount()",
           "Tessen\\include\\vessa\\Component\\Source\\LED", 33);
    if (state == m_state) return;
    m_state = state;
    // Columns follow Add order: state 4 (digit 3) gives segment 4 a 0.
    for (size_t i = 0; i < m_segments.size(); ++i) m_segments[i]->SetState(m_director->SegmentState(state, int(i)));
}

template class BasicLED_Collector<ScalableLED_Collector, CompositeScalableFig>;

}  // namespace vessa
