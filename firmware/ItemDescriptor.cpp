/*
 * Evaluates an item's method and indexes the arguments of the reply, so that integer() gives 0 for
 * whatever a failed or short reply lacks.
 */
#include "firmware/ItemDescriptor.h"

#include "firmware/AcpiDriver.h"
#include "firmware/ItemCatalog.h"

bool ItemDescriptor::read(uint32_t method, uint32_t capacity) {
    // Cleared first, as the old elements point into the buffer replaced next.
    elements_.clear();
    reply_.assign(capacity, 0);
    uint32_t size = capacity;
    if (!evalMethod(method, reply_.data(), size)) return false;
    ReplyReader reader(reply_.data(), size);
    ReplyArgument arg;
    while (reader.next(arg)) elements_.push_back(arg);
    return true;
}

uint32_t ItemDescriptor::kindByte() const {
    return itemKindByte(integer(0));
}

int ItemDescriptor::optionCount() const {
    const uint32_t kind = kindByte();
    if (kind >= 1 && kind <= 6) return static_cast<int>(integer(6));
    // Named options add to the numeric ones: 10 numeric and 2 named give 12.
    if (kind >= 0x81 && kind <= 0x86) return static_cast<int>(integer(6) + integer(7));
    if (kind == 7) return 2;
    if (kind == 8) return static_cast<int>(integer(4));
    return 0;
}
