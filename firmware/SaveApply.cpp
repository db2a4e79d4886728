/*
 * Stores or applies firmware options, singly or from a tuning list, and logs each one before it is
 * written. SaveTuning and DoTuning filter the list's pairs and pass the rest to saveOption and
 * applyOption, which hold writeLock and check the calling thread's gate. The notSave flags link
 * the two: SaveTuning sets an item's flag and DoTuning clears it. writeLock and notSaveLock are
 * never held together here.
 */
#include "firmware/SaveApply.h"

#include "base/AgingLog.h"
#include "base/MemoLog.h"
#include "firmware/Items.h"

#include <map>
#include <mutex>

namespace {

// Held across each write, so that closeWriteGate waits for a write in progress.
std::mutex writeLock;
// Each thread sees just the gate it bound itself; the shared pointer keeps that gate alive while
// the thread can still write.
thread_local std::shared_ptr<WriteGate> threadGate;

// REQUIRES: writeLock held.
bool writeRefused() {
    return threadGate && threadGate->closed;
}

std::mutex notSaveLock;
std::map<uint32_t, bool> notSave;  // itemNotSaveVoltageCmos, under notSaveLock

void setItemNotSaveVoltageCmos(uint32_t itemId, bool value) {
    std::lock_guard<std::mutex> lock(notSaveLock);
    notSave[itemId] = value;
}

// "<name>(0x<id>), value: <text>(<option>h)", the option text looked up anew.
AnsiString optionLine(uint32_t itemId, uint32_t option) {
    const tagNEWCOMMONDATA record = itemRecord(itemId);
    const AnsiString text = getOptionName(itemId, static_cast<int>(option));
    return AnsiString().sprintf("%.30s(0x%.8x), value: %s(%xh)", record.szItemName, itemId, text.c_str(), option);
}

// Calls handle(pair) for each pair of the list up to its end pair, within the buffer.
// A pair of item id 0 ends it too: the zeroed rest of a list whose reply lacked the
// end pair.
template <typename Handle>
void walk(const TuningList& list, Handle handle) {
    // A return inside handle ends the work on that pair alone; the walk goes on with the next one.
    for (const TuningPair& pair : list.pairs) {
        if (pair.itemId == kTuningListEnd || pair.itemId == 0) return;
        handle(pair);
    }
}

}  // namespace

bool saveOption(uint32_t itemId, uint32_t option) {
    std::lock_guard<std::mutex> lock(writeLock);
    // Tested under the same lock as the write: otherwise the gate could close between the test and
    // setItem.
    if (writeRefused()) return false;
    addLog("### Save " + optionLine(itemId, option));
    agingLog("### Save " + optionLine(itemId, option));
    return setItem(itemId, option, SET_ITEM_STORE);
}

bool applyOption(uint32_t itemId, uint32_t option) {
    std::lock_guard<std::mutex> lock(writeLock);
    if (writeRefused()) return false;
    addLog("Apply " + optionLine(itemId, option));
    agingLog("### Apply " + optionLine(itemId, option));
    setItem(itemId, option, SET_ITEM_APPLY);
    return true;
}

void SaveTuning(const TuningList& list, bool useCurrent, bool onlyIfNotLower) {
    walk(list, [&](const TuningPair& pair) {
        const uint32_t id = pair.itemId;
        uint32_t cur = 0;
        // With both switches off the current option is not needed, so an item that cannot be read
        // can still be stored at its listed option.
        if ((useCurrent || onlyIfNotLower) && !readCurrentOption(id, &cur)) {
            agingLog("### SaveTuning - " + optionLine(id, pair.option) + " - current unreadable, not save..");
            return;
        }
        const uint32_t opt = useCurrent ? cur : pair.option;
        // This mode does not consult the flag, so an item already stored can be stored again.
        if (onlyIfNotLower) {
            if (opt < cur) {
                agingLog("### SaveTuning - " + optionLine(id, opt) + " - opt <= current, not save..");
                return;
            }
        } else if (itemNotSaveVoltageCmos(id)) {
            agingLog("$$$ SaveTuning - " + optionLine(id, opt) + " - itemNotSaveVoltageCmos[idx], not save..");
            return;
        }
        setItemNotSaveVoltageCmos(id, true);
        saveOption(id, opt);
    });
}

void DoTuning(const TuningList& list, bool useCurrent) {
    walk(list, [&](const TuningPair& pair) {
        const uint32_t id = pair.itemId;
        uint32_t cur = 0;
        if (!readCurrentOption(id, &cur)) {
            agingLog("### DoTuning - " + optionLine(id, pair.option) + " - current unreadable, not apply..");
            return;
        }
        const uint32_t opt = useCurrent ? cur : pair.option;
        // With a current option of 10, a listed 11 is applied, while 10 and 9 are not.
        if (opt > cur) {
            applyOption(id, opt);
            // Lets a later SaveTuning store this item even when it was stored before.
            setItemNotSaveVoltageCmos(id, false);
        } else {
            agingLog("### DoTuning - " + optionLine(id, opt) + " - opt <= current, not apply..");
        }
    });
}

bool itemNotSaveVoltageCmos(uint32_t itemId) {
    std::lock_guard<std::mutex> lock(notSaveLock);
    // Unlike operator[], find adds no entry for an item that is merely asked about.
    auto it = notSave.find(itemId);
    return it != notSave.end() && it->second;
}

void clearItemNotSaveVoltageCmos(uint32_t itemId) {
    setItemNotSaveVoltageCmos(itemId, false);
}

void bindWriteGate(std::shared_ptr<WriteGate> gate) {
    // An empty pointer removes the gate, and the thread writes freely again.
    threadGate = std::move(gate);
}

void closeWriteGate(WriteGate& gate) {
    std::lock_guard<std::mutex> lock(writeLock);
    // This does not end a list walk under way, which runs on with its remaining writes refused.
    gate.closed = true;
}
