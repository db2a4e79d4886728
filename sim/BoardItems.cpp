// BoardItems.cpp - the items of the reference board and its tuning lists.
#include "sim/SimBoard.h"

#include "firmware/ItemCatalog.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace simboard {
namespace {

// Items of the board that the program does not name.
constexpr uint32_t ITEM_TURBO = 0x00070001;
constexpr uint32_t ITEM_PCIE_FREQ = 0x03040034;
constexpr uint32_t ITEM_PLL_VOLTAGE = 0x03820033;  // with an "Auto" option
constexpr uint32_t ITEM_OC_PROFILE = 0x05080001;
constexpr uint32_t ITEM_BOOT_LOG = 0x09070001;
constexpr uint32_t ITEM_FAN_DUTY = 0x11050001;

// Fills the fields that every kind shares. Used alone it serves the kind 7 items, whose two
// options need no base, count or texts. `method` must point at four readable characters; the fifth
// byte of the field stays zero from its initializer and ends the string.
ItemDef item(uint32_t id, const char* method, const char* catalogName, const char* name, uint32_t defaultOption) {
    ItemDef d;
    d.id = id;
    std::memcpy(d.method, method, 4);
    d.catalogName = catalogName;
    d.name = name;
    d.defaultOption = defaultOption;
    return d;
}

// Takes options by position. CPU Voltage, with base 800, step 5 and count 141, runs from 800
// (option 0) to 1500 (option 140), and its default 70 is 1150. Named texts push the numbers up:
// for CPU PLL Voltage option 0 is "Auto" and option 1 is 1800.
ItemDef numeric(uint32_t id, const char* method, const char* catalogName, const char* name, uint32_t defaultOption,
                uint32_t base, int32_t step, uint32_t count, std::vector<std::string> namedTexts = {}) {
    ItemDef d = item(id, method, catalogName, name, defaultOption);
    d.base = base;
    d.step = step;
    d.numericCount = count;
    d.texts = std::move(namedTexts);
    return d;
}

ItemDef list(uint32_t id, const char* method, const char* catalogName, const char* name, uint32_t defaultOption,
             std::vector<std::string> texts) {
    ItemDef d = item(id, method, catalogName, name, defaultOption);
    d.texts = std::move(texts);
    return d;
}

// A socket-1366 board with a 133 MHz base clock and a x20 processor (2,660 MHz).
std::vector<ItemDef> makeItems() {
    // The clock defaults have to agree with kStockMhz: BCLK option 33 is 10000 + 33 x 100 = 13300,
    // which is 133 MHz, and ratio option 13 is 7 + 13 = 20, giving 2,660 MHz.
    std::vector<ItemDef> items = {
        item(ITEM_TURBO, "TURB", "", "CPU Turbo Mode", 1),
        numeric(ITEM_IXTU_A, "IXTA", "ITEM_IXTU_A", "IXTU Realtime Support", 0, 0, 1, 8),
        numeric(ITEM_IXTU_B, "IXTB", "ITEM_IXTU_B", "IXTU Realtime Mode", 0, 0, 1, 8),

        numeric(ITEM_PCIE_FREQ, "PCIF", "", "PCIE Frequency", 0, 100, 1, 51),
        numeric(ITEM_PLL_VOLTAGE, "VPLL", "", "CPU PLL Voltage", 0, 1800, 20, 11, {"Auto"}),
        numeric(ITEM_BCLK, "BCLK", "ITEM_BCLK", "BCLK Frequency", 33, 10000, 100, 150),
        numeric(ITEM_CPU_RATIO, "RATO", "ITEM_CPU_RATIO", "CPU Ratio", 13, 7, 1, 24),
        numeric(ITEM_VCORE, "VCOR", "ITEM_VCORE", "CPU Voltage", 70, 800, 5, 141),
        numeric(ITEM_VOLTAGE_4, "VVTT", "ITEM_VOLTAGE_4", "QPI/VTT Voltage", 5, 1100, 10, 41),
        numeric(ITEM_VOLTAGE_3, "VIOH", "ITEM_VOLTAGE_3", "IOH Voltage", 0, 1100, 20, 21),
        numeric(ITEM_VOLTAGE_2, "VDRM", "ITEM_VOLTAGE_2", "DRAM Voltage", 0, 1500, 10, 51),
        list(ITEM_DRAM_FREQ, "DRMF", "ITEM_DRAM_FREQ", "DRAM Frequency", 2, {"800", "1066", "1333", "1600"}),
        numeric(ITEM_SAFEBOOT, "SFBT", "ITEM_SAFEBOOT", "Safe Boot BCLK Margin", 5, 0, 100, 31),

        list(ITEM_OC_PROFILE, "OCPF", "", "OC Profile", 0, {"Standard", "Performance", "Extreme"}),
        list(ITEM_TUNING_TABLE, "TUNT", "ITEM_TUNING_TABLE", "Voltage Tuning Table", 0, {"Auto"}),

        item(ITEM_BOOT_LOG, "BLOG", "", "Boot Log", 0),
        list(ITEM_AGING_RESTART, "AGRS", "ITEM_AGING_RESTART", "Aging Restart", 0, {"No", "Yes"}),

        numeric(ITEM_FAN_DUTY, "FAND", "", "CPU Fan Duty", 12, 20, 5, 17),
        numeric(ITEM_WATCHDOG, "WDOG", "ITEM_WATCHDOG", "Watchdog Timer", 0, 0, 1, 65536),
    };
    // 255 switches the safe boot off.
    for (ItemDef& d : items)
        if (d.id == ITEM_SAFEBOOT) d.offValue = 255;
    return items;
}

// How a voltage of the tuning list rises: one option per `mhzPerOption` above `fromMhz`.
struct Rise {
    uint32_t id;
    uint32_t fromMhz;
    uint32_t mhzPerOption;
};

constexpr uint32_t kStockMhz = 2660;
// Each id here must also be in makeItems, since tuningList dereferences what findItem returns. The
// row order is the order of the pairs in the reply.
constexpr Rise kRises[] = {
    {ITEM_VCORE, kStockMhz, 40},      {ITEM_VOLTAGE_4, kStockMhz, 100}, {ITEM_VOLTAGE_3, kStockMhz, 400},
    {ITEM_VOLTAGE_2, kStockMhz, 250}, {ITEM_PLL_VOLTAGE, 3000, 200},
};

// The value of digit `c` in `base` (10 or 16); -1 when it is none.
int digitValue(char c, int base) {
    int digit = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                       : -1;
    // Letters are decoded whatever the base, so 'a' gives 10 and is turned down here for base 10;
    // -1 passes through.
    return digit < base ? digit : -1;
}

}  // namespace

bool parseNumber(const std::string& text, uint64_t max, uint64_t* value) {
    // Only a lower-case "0x" selects base 16. In "0X1F" the X is not a decimal digit, so the parse
    // fails.
    const bool hex = text.compare(0, 2, "0x") == 0;
    const int base = hex ? 16 : 10;
    const std::string digits = text.substr(hex ? 2 : 0);
    if (digits.empty()) return false;
    uint64_t n = 0;
    for (char c : digits) {
        const int digit = digitValue(c, base);
        // Tests n * base + digit > max without computing it, so nothing wraps even at the largest
        // max. The digit test comes first to keep max - digit from going below zero. With max 255,
        // "256" stops at n = 25, digit 6, because 25 > 249 / 10 = 24.
        if (digit < 0 || static_cast<uint64_t>(digit) > max || n > (max - digit) / base) return false;
        n = n * base + digit;
    }
    *value = n;
    return true;
}

uint32_t kindOf(const ItemDef& item) {
    return itemKind(item.id);
}

uint32_t optionCount(const ItemDef& item) {
    switch (kindOf(item)) {
        case 7:
            return 2;
        case 8:
            return static_cast<uint32_t>(item.texts.size());
        default:
            // Numbers and named texts share one option range: CPU PLL Voltage has 11 + 1 = 12.
            return item.numericCount + static_cast<uint32_t>(item.texts.size());
    }
}

bool isValidOption(const ItemDef& item, uint32_t option) {
    // The kNoValue test keeps option 0xFFFFFFFF from matching items that have no off value. The
    // safe boot margin takes 0 to 30 and 255, but not 31 to 254.
    return option < optionCount(item) || (item.offValue != kNoValue && option == item.offValue);
}

const std::vector<ItemDef>& boardItems() {
    // Built once, on first use, and never changed, so the pointers the find functions return stay
    // valid while the program runs.
    static const std::vector<ItemDef> items = makeItems();
    return items;
}

const ItemDef* findItem(uint32_t id) {
    for (const ItemDef& d : boardItems())
        if (d.id == id) return &d;
    return nullptr;
}

const ItemDef* findItemByMethod(uint32_t name) {
    for (const ItemDef& d : boardItems())
        if (methodName(d.method) == name) return &d;
    return nullptr;
}

const ItemDef* findItemByText(const std::string& nameOrId) {
    // Items with an empty catalog name are skipped, or an empty text would match the first of
    // them; they can be found by id only.
    for (const ItemDef& d : boardItems())
        if (!d.catalogName.empty() && _stricmp(d.catalogName.c_str(), nameOrId.c_str()) == 0) return &d;
    uint64_t id = 0;
    return parseNumber(nameOrId, 0xFFFFFFFF, &id) ? findItem(static_cast<uint32_t>(id)) : nullptr;
}

std::vector<uint32_t> tuningList(uint32_t mhz) {
    std::vector<uint32_t> words = {mhz, static_cast<uint32_t>(std::size(kRises))};
    for (const Rise& rise : kRises) {
        const ItemDef& d = *findItem(rise.id);
        // Rounds up, so a started stretch already earns its option. At 2800 MHz the core voltage
        // gets (140 + 39) / 40 = 4 steps, option 74, while the PLL voltage, which starts at 3000,
        // stays at "Auto".
        uint32_t steps = mhz > rise.fromMhz ? (mhz - rise.fromMhz + rise.mhzPerOption - 1) / rise.mhzPerOption : 0;
        // Very high clocks stop at the item's last option instead of naming one it does not have.
        uint32_t option = std::min(d.defaultOption + steps, optionCount(d) - 1);
        words.push_back(d.id);
        words.push_back(option);
    }
    words.push_back(kTuningListEnd);
    words.push_back(0);
    return words;
}

}  // namespace simboard
