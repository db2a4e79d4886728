// AcpiRequests.cpp - the board's side of the ACPI driver device: parses evaluation
// requests, runs the firmware methods and lays the replies out as the driver does.
#include "sim/SimBoard.h"

#include "firmware/ItemCatalog.h"

#include <atomic>
#include <cstring>

namespace simboard {
namespace {

std::atomic<uint32_t> g_unreadable{0};  // failItemReads

uint32_t wordAt(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

uint16_t halfAt(const uint8_t* p) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

// A reply buffer: {signature, length, count}, then the arguments, each {u16 type,
// u16 data length, data} taking 8 bytes when the data fits in 4, else length + 4.
class Reply {
public:
    void integer(uint32_t value) { add(AcpiArgumentType::Integer, &value, 4); }
    void string(const std::string& text) { add(AcpiArgumentType::String, text.c_str(), text.size() + 1); }
    void buffer(const std::vector<uint32_t>& words) { add(AcpiArgumentType::Buffer, words.data(), words.size() * 4); }

    const std::vector<uint8_t>& finish() {
        uint32_t head[3] = {kReplySignature, static_cast<uint32_t>(bytes_.size()), count_};
        std::memcpy(bytes_.data(), head, sizeof head);
        return bytes_;
    }

private:
    void add(AcpiArgumentType type, const void* data, size_t length) {
        size_t at = bytes_.size();
        bytes_.resize(at + (length <= 4 ? 8 : length + 4));
        uint16_t head[2] = {static_cast<uint16_t>(type), static_cast<uint16_t>(length)};
        std::memcpy(&bytes_[at], head, 4);
        std::memcpy(&bytes_[at + 4], data, length);
        ++count_;
    }

    std::vector<uint8_t> bytes_ = std::vector<uint8_t>(12);
    uint32_t count_ = 0;
};

// The descriptor of an item, as its own method returns it.
void describe(const ItemDef& d, Reply& reply) {
    reply.integer(d.id);
    reply.string(d.name);
    reply.integer(1);  // access: writable
    reply.integer(d.defaultOption);
    uint32_t kind = kindOf(d);
    if (kind == 8) {
        reply.integer(optionCount(d));
        for (const std::string& text : d.texts) reply.string(text);
    } else if (kind != 7) {
        reply.integer((d.base & 0x00FFFFFF) | static_cast<uint32_t>(static_cast<uint8_t>(d.exponent)) << 24);
        reply.integer(static_cast<uint32_t>(d.step));
        reply.integer(d.numericCount);
        if (itemHasNamedOptions(d.id)) {
            reply.integer(static_cast<uint32_t>(d.texts.size()));
            for (const std::string& text : d.texts) reply.string(text);
        }
    }
}

// True when [p, p + size) is committed memory this process may read.
bool isReadable(const void* p, size_t size) {
    constexpr DWORD kReadable = PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READ |
                                PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
    uintptr_t at = reinterpret_cast<uintptr_t>(p), end = at + size;
    if (!p || end < at) return false;
    while (at < end) {
        MEMORY_BASIC_INFORMATION info;
        if (!VirtualQuery(reinterpret_cast<void*>(at), &info, sizeof info)) return false;
        if (info.State != MEM_COMMIT || !(info.Protect & kReadable) || (info.Protect & PAGE_GUARD)) return false;
        at = reinterpret_cast<uintptr_t>(info.BaseAddress) + info.RegionSize;
    }
    return true;
}

struct Evaluation {
    uint32_t method = 0;
    bool withArgs = false;
    std::vector<uint32_t> words;
};

// The argument record {u16 type = buffer, u16 length = 4 x n, n words}, `size` bytes.
bool parseArgument(const uint8_t* record, uint32_t size, Evaluation& eval) {
    if (size < 8) return false;
    uint16_t type = halfAt(record), length = halfAt(record + 2);
    uint32_t expectedSize = length <= 4 ? 8 : length + 4u;
    if (type != static_cast<uint16_t>(AcpiArgumentType::Buffer) || length == 0 || length % 4 != 0 ||
        length / 4 > kMaxArgumentWords || size != expectedSize)
        return false;
    for (uint32_t i = 0; i < length / 4u; ++i) eval.words.push_back(wordAt(record + 4 + 4 * i));
    return true;
}

// Command 1: {1, name, 0, 0, 0}. Command 4: {4, name, 1, argument size} followed by the
// argument record inline, or by the 32-bit address of the record (20 bytes in all).
bool parseRequest(const void* in, DWORD inSize, Evaluation& eval) {
    const uint8_t* p = static_cast<const uint8_t*>(in);
    if (!p || inSize < 16) return false;
    eval.method = wordAt(p + 4);
    switch (wordAt(p)) {
        case kEvalCommand:
            return inSize == 20 && wordAt(p + 8) == 0 && wordAt(p + 12) == 0 && wordAt(p + 16) == 0;
        case kEvalCommandWithArgument: {
            eval.withArgs = true;
            uint32_t argSize = wordAt(p + 12);
            if (wordAt(p + 8) != 1 || argSize < 8) return false;
            if (inSize == 16 + argSize) return parseArgument(p + 16, argSize, eval);
            if (inSize != 20) return false;
            const uint8_t* record = reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(wordAt(p + 16)));
            return isReadable(record, argSize) && parseArgument(record, argSize, eval);
        }
        default:
            return false;
    }
}

// Runs one method on the board; 0 or a Win32 error code.
DWORD evaluate(Board& board, const Evaluation& eval, Reply& reply) {
    const std::vector<uint32_t>& w = eval.words;
    switch (eval.method) {
        case METHOD_GITM:
            if (!eval.withArgs || w.size() > 2) return ERROR_INVALID_PARAMETER;
            if (w[0] == ITEM_TUNING_TABLE && w.size() == 2)
                reply.buffer(tuningList(w[1]));
            else if (findItem(w[0]) && w[0] != g_unreadable)
                reply.buffer({1, board.values(w[0]).applied});
            else
                reply.buffer({0, 0});
            return 0;
        case METHOD_SITM:
            if (!eval.withArgs || w.size() != 3) return ERROR_INVALID_PARAMETER;
            if (w[0] != ITEM_WATCHDOG && Board::takes(w[0], w[1], w[2]) && !board.countWrite())
                return ERROR_NOT_READY;  // the power is cut
            if (board.setOption(w[0], w[1], w[2]))
                reply.buffer({1, w[1]});
            else
                reply.buffer({0, 0});
            return 0;
        case METHOD_GGRP:
            if (!eval.withArgs || w.size() != 1) return ERROR_INVALID_PARAMETER;
            for (const ItemDef& d : boardItems())
                if (itemGroup(d.id) == w[0]) reply.string(std::string(d.method, 4));
            return 0;
        default: {
            const ItemDef* d = findItemByMethod(eval.method);
            if (!d) return ERROR_FILE_NOT_FOUND;
            if (eval.withArgs) return ERROR_INVALID_PARAMETER;
            describe(*d, reply);
            return 0;
        }
    }
}

}  // namespace

void failItemReads(uint32_t itemId) {
    g_unreadable = itemId;
}

DWORD answerRequest(Board& board, DWORD code, const void* in, DWORD inSize, void* out, DWORD outSize, DWORD* returned) {
    if (returned) *returned = 0;
    if (code == IOCTL_ACPI_INIT) return 0;
    if (code != IOCTL_ACPI_EVAL) return ERROR_INVALID_FUNCTION;

    Evaluation eval;
    if (!parseRequest(in, inSize, eval)) return ERROR_INVALID_PARAMETER;
    // A refused request leaves the board as it was.
    Board next = board;
    Reply reply;
    if (DWORD error = evaluate(next, eval, reply)) {
        if (next.halted == Halt::PowerCut) board = next;  // the cut itself is kept
        return error;
    }
    const std::vector<uint8_t>& bytes = reply.finish();
    if (!out || bytes.size() > outSize) return ERROR_INSUFFICIENT_BUFFER;
    std::memcpy(out, bytes.data(), bytes.size());
    if (returned) *returned = static_cast<DWORD>(bytes.size());
    board = next;
    return 0;
}

}  // namespace simboard
