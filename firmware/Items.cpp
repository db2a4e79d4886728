/*
 * Turns an item id into its descriptor, option count and display texts, and keeps results in three
 * caches. The search through the item's group comes first, since the method it finds is what the
 * later reads evaluate. getOptionName checks the option against the cached record before it looks
 * up the text slots, and cacheItemText keeps the current text for itemOptionText. Firmware is read
 * outside the cache locks, so two threads may repeat a read; for records and slots the first
 * stored result wins.
 */
#include "firmware/Items.h"

#include "base/MemoLog.h"
#include "firmware/AcpiDriver.h"
#include "firmware/ItemCatalog.h"
#include "firmware/ItemDescriptor.h"
#include "firmware/OptionFormat.h"
#include "firmware/ReplyReader.h"
#include "vcl/SysUtils.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace {

// A program-wide map from item id to V; every lookup and insertion is serialised.
template <typename V>
class ItemCache {
public:
    // Returns a copy, so the caller holds no reference into the map once the lock is released.
    std::optional<V> find(uint32_t id) {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = map_.find(id);
        if (it == map_.end()) return std::nullopt;
        return it->second;
    }
    // Stores `value` unless another thread stored one first; returns the stored one.
    V insert(uint32_t id, V value) {
        std::lock_guard<std::mutex> lock(mutex_);
        return map_.emplace(id, std::move(value)).first->second;
    }
    // Replaces an earlier value, unlike insert, because an item's current text can change.
    void set(uint32_t id, V value) {
        std::lock_guard<std::mutex> lock(mutex_);
        map_[id] = std::move(value);
    }

private:
    std::mutex mutex_;
    std::map<uint32_t, V> map_;
};

using OptionSlots = std::shared_ptr<const std::vector<char>>;

ItemCache<tagNEWCOMMONDATA> itemInfoCache;
ItemCache<OptionSlots> optionNameCache;
ItemCache<AnsiString> itemOptionTextCache;

// A firmware count that cannot be real; larger items get no texts.
constexpr int kMaxCachedOptions = 65536;

// Copies `text` into a slot, cut to kOptionTextSlot - 1 characters and a zero.
void putSlot(char* slot, const std::string& text) {
    const size_t n = std::min(text.size(), kOptionTextSlot - 1);
    std::memcpy(slot, text.data(), n);
    slot[n] = '\0';
}

// Fills `slots` (room for `count`) from the descriptor; see getOptionNames.
void fillOptionTexts(uint32_t itemId, const ItemDescriptor& d, char* slots, int count) {
    int k = 0;
    if (d.hasNamedOptions()) {
        // Named texts take the first slots and numeric options follow from slot k: after 2 named
        // ones, the first numeric option is option 2.
        for (size_t i = 8; i < d.size() && k < count; ++i, ++k)
            putSlot(slots + k * kOptionTextSlot, d.element(i).text());
    }
    switch (d.kind()) {
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
        case 6: {
            const uint32_t word = d.integer(4);
            const uint32_t base = word & 0x00FFFFFF;
            // The top byte is signed: the word 0xFE000064 holds base 100 and exponent -2.
            const int exponent = static_cast<int8_t>(word >> 24);
            const uint32_t step = d.integer(5);
            for (int m = 0; m < count - k; ++m) {
                // 32-bit signed arithmetic, wrapping as the firmware's would.
                const auto value = static_cast<int32_t>(base + step * static_cast<uint32_t>(m));
                formatOptionValue(itemId, static_cast<float>(value), slots + (k + m) * kOptionTextSlot, exponent);
            }
            break;
        }
        case 7: {
            const char* texts[2] = {"Disable", "Enable"};
            for (int i = 0; i < std::min(count, 2); ++i) putSlot(slots + i * kOptionTextSlot, texts[i]);
            break;
        }
        case 8:
            // Stops at the last text the reply holds, leaving further slots as the caller prepared
            // them.
            for (int i = 0; i < count && 5 + static_cast<size_t>(i) < d.size(); ++i)
                putSlot(slots + i * kOptionTextSlot, d.element(5 + i).text());
            break;
        default:
            break;
    }
}

}  // namespace

int findItemMethod(uint32_t itemId, uint32_t* method) {
    std::vector<uint8_t> group(kReplyBytes);
    uint32_t size = 0;
    if (getGroup(itemGroup(itemId), group.data(), kReplyBytes, &size) != 0) return 1;
    ReplyReader reader(group.data(), size);
    if (reader.count() == 0) return 2;
    ReplyArgument arg;
    while (reader.next(arg)) {
        if (!arg.is(AcpiArgumentType::String)) continue;
        const uint32_t name = arg.integer();  // the first four characters
        ItemDescriptor d;
        // The size check matters for id 0, which an empty descriptor would otherwise match, as its
        // missing elements read as 0.
        if (d.read(name, kSmallReplyBytes) && d.size() > 0 && d.integer(0) == itemId) {
            if (method) *method = name;
            return 0;
        }
    }
    return 3;
}

bool isItemSupported(uint32_t itemId) {
    uint32_t method = 0;
    return findItemMethod(itemId, &method) == 0;
}

int getOptionCount(uint32_t method) {
    ItemDescriptor d;
    return d.read(method, kReplyBytes) ? d.optionCount() : 0;
}

int getItemInfo(uint32_t itemId, tagNEWCOMMONDATA* record) {
    if (!record) return 1;
    uint32_t method = 0;
    if (findItemMethod(itemId, &method) != 0) return 0;
    ItemDescriptor d;
    // A failed read leaves the descriptor empty, so the fields taken from it become 0 and the name
    // blank.
    d.read(method, kReplyBytes);
    record->dwMethodName = method;
    record->dwItemId = d.integer(0);
    std::memset(record->szItemName, 0, sizeof record->szItemName);
    if (d.size() > 1) {
        // A name of 30 characters fills the field without a zero, so readers must bound the
        // length.
        const std::string name = d.element(1).text(sizeof record->szItemName);
        std::memcpy(record->szItemName, name.data(), name.size());
    }
    record->dwElement2 = d.integer(2);
    record->dwDefaultValue = d.integer(3);
    record->dwOptionCount = static_cast<uint32_t>(getOptionCount(method));
    return 0;
}

int getItemRange(uint32_t itemId, uint32_t& base, int32_t& step) {
    base = 0;
    step = 0;
    uint32_t method = 0;
    ItemDescriptor d;
    if (findItemMethod(itemId, &method) != 0 || !d.read(method, kReplyBytes)) return 0;
    // Tests the kind byte with its flag, so 0x81 to 0x86 do not match and both results stay 0.
    if (d.kindByte() >= 1 && d.kindByte() <= 6) {
        base = d.integer(4);
        step = static_cast<int32_t>(d.integer(5));
    }
    return 0;
}

int getOptionNames(uint32_t itemId, char* slots, uint32_t capacity) {
    uint32_t method = 0;
    if (findItemMethod(itemId, &method) != 0) return 0;
    const int count = getOptionCount(method);
    if (!slots) return count;
    // Widened to 64 bits so that a huge count cannot wrap and pass: 143,165,577 x 30 would be 14
    // in 32 bits.
    if (static_cast<int64_t>(count) * static_cast<int64_t>(kOptionTextSlot) > capacity) return -1;
    ItemDescriptor d;
    // On failure the count is still returned with the slots untouched, so the caller should clear
    // them beforehand.
    if (!d.read(method, kSmallReplyBytes)) return count;
    fillOptionTexts(itemId, d, slots, count);
    return d.kind() == 7 ? 2 : count;
}

int formatOptionValue(uint32_t itemId, float value, char* text, int exponent) {
    std::string out;
    if (!formatOptionNumber(itemKind(itemId), value, exponent, DecimalSeparator(), out)) return 1;
    putSlot(text, out);
    return 0;
}

uint32_t getCurrentOption(uint32_t itemId) {
    uint32_t value = 0;
    readCurrentOption(itemId, &value);
    return value;
}

bool readCurrentOption(uint32_t itemId, uint32_t* option) {
    return getItem(itemId, option) == 0;
}

tagNEWCOMMONDATA itemRecord(uint32_t itemId) {
    if (std::optional<tagNEWCOMMONDATA> record = itemInfoCache.find(itemId)) return *record;
    // Zeroed because getItemInfo leaves the record alone when the item is not found. That zero
    // record is cached too, and its option count of 0 makes getOptionName answer with the plain
    // number.
    tagNEWCOMMONDATA fresh{};
    getItemInfo(itemId, &fresh);
    return itemInfoCache.insert(itemId, fresh);
}

AnsiString getOptionName(uint32_t itemId, int option) {
    const tagNEWCOMMONDATA record = itemRecord(itemId);
    if (option < 0 || static_cast<uint32_t>(option) >= record.dwOptionCount) {
        addLog(" ** " + AnsiString().sprintf("Wrong option number(%d) of item(0x%.8x)[%.30s]", option, itemId,
                                             record.szItemName));
        return IntToStr(option);
    }
    std::optional<OptionSlots> slots = optionNameCache.find(itemId);
    if (!slots) {
        // The clamp bounds the allocation. For 65,537 options the buffer is 65,536 x 30 =
        // 1,966,080 bytes, too small for the fill, which then writes nothing, and blank slots are
        // cached.
        const int count = std::clamp(getOptionNames(itemId, nullptr, 0), 0, kMaxCachedOptions);
        auto texts = std::make_shared<std::vector<char>>(count * kOptionTextSlot, '\0');
        getOptionNames(itemId, texts->data(), static_cast<uint32_t>(texts->size()));
        slots = optionNameCache.insert(itemId, std::move(texts));
    }
    const std::vector<char>& texts = **slots;
    const size_t at = static_cast<size_t>(option) * kOptionTextSlot;
    // Covers a slot buffer with fewer slots than the record's option count, as after clamping; the
    // text is then empty.
    if (at >= texts.size()) return AnsiString();
    return AnsiString(std::string(&texts[at], strnlen(&texts[at], kOptionTextSlot)));
}

void cacheItemText(uint32_t itemId) {
    // A failed read counts as option 0 here. A value above 0x7FFFFFFF turns negative as an int and
    // is handled as out of range.
    itemOptionTextCache.set(itemId, getOptionName(itemId, getCurrentOption(itemId)));
}

AnsiString itemOptionText(uint32_t itemId) {
    return itemOptionTextCache.find(itemId).value_or(AnsiString());
}
