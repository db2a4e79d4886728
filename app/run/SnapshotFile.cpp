/*
 * Turns the firmware's tuning list into a fixed-size record and writes it to disk. The list
 * supplies only the item ids; the options are looked up afresh while the record is built. The
 * bytes are complete before the old file is touched.
 */
#include "app/run/SnapshotFile.h"

#include "firmware/ByteOrder.h"
#include "firmware/ItemCatalog.h"
#include "firmware/Items.h"
#include "vcl/Handle.h"

namespace {

void appendPair(std::vector<uint8_t>& out, uint32_t itemId) {
    byteorder::appendU32(out, itemId);
    byteorder::appendU32(out, getCurrentOption(itemId));
}

}  // namespace

std::vector<uint8_t> snapshotRecord(const TuningList& list, const SYSTEMTIME& time) {
    std::vector<uint8_t> out;
    out.reserve(kTuningListBytes);
    for (size_t i = 0; i < kSnapshotMaxPairs && list.pairs[i].itemId != kTuningListEnd; ++i)
        appendPair(out, list.pairs[i].itemId);
    appendPair(out, ITEM_DRAM_FREQ);
    appendPair(out, ITEM_BCLK);
    byteorder::appendU32(out, kTuningListEnd);
    for (WORD part : {time.wYear, time.wMonth, time.wDayOfWeek, time.wDay, time.wHour, time.wMinute, time.wSecond,
                      time.wMilliseconds})
        byteorder::appendU16(out, part);
    // At the limit of 507 pairs the record holds 4,056 + 16 + 4 + 16 = 4,092 bytes, so this pads
    // and never cuts the time off.
    out.resize(kTuningListBytes);
    return out;
}

void writeSnapshotFile(const AnsiString& path) {
    TuningList list{};
    getTuningTable(kSnapshotMhz, &list, ITEM_TUNING_TABLE);
    SYSTEMTIME now;
    GetLocalTime(&now);
    const std::vector<uint8_t> record = snapshotRecord(list, now);

    // DeleteFileA refuses a read-only file, so the attributes are cleared first.
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(path.c_str());
    vcl::unique_hfile file(
        CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    if (file) WriteFile(file.get(), record.data(), static_cast<DWORD>(record.size()), &written, nullptr);
}
