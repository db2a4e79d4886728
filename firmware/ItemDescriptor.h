// ItemDescriptor.h - the descriptor of a firmware item: the reply arguments of
// the item's own method, read by position.
//
//   0 item id   1 name   2 (unused)   3 default option
//   kinds 1-6:  4 base (bits 23-0) and exponent (bits 31-24, signed)
//               5 step (signed)   6 numeric option count
//               with the named-options flag: 7 named option count, 8... their texts
//   kind 7:     ends after element 3 (options "Disable", "Enable")
//   kind 8:     4 option count, 5... the option texts
#pragma once

#include "firmware/ReplyReader.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Elements point into the descriptor's own reply, so it cannot be copied.
class ItemDescriptor {
public:
    ItemDescriptor() = default;
    ItemDescriptor(const ItemDescriptor&) = delete;
    ItemDescriptor& operator=(const ItemDescriptor&) = delete;

    // Evaluates `method` into a reply of `capacity` bytes and reads its
    // arguments as far as the returned bytes go; false when the evaluation fails.
    bool read(uint32_t method, uint32_t capacity);

    size_t size() const { return elements_.size(); }
    // REQUIRES: i < size().
    const ReplyArgument& element(size_t i) const { return elements_[i]; }
    // The integer of element i; 0 when the descriptor has no element i.
    uint32_t integer(size_t i) const { return i < size() ? elements_[i].integer() : 0; }
    // Bits 23-16 of element 0: the kind with the named-options flag.
    uint32_t kindByte() const;
    uint32_t kind() const { return kindByte() & 0x7F; }
    bool hasNamedOptions() const { return (kindByte() & 0x80) != 0; }

    // The option count of the item (0 for a kind without options, and for the
    // named-options flag on kinds 7 and 8).
    int optionCount() const;

private:
    std::vector<uint8_t> reply_;
    std::vector<ReplyArgument> elements_;
};
