// FakeFirmware.h - firmware behind the fake device: groups of descriptor
// methods, descriptors, and item values for "GITM" and "SITM".
#pragma once

#include "FakeDevice.h"

#include <map>
#include <string>

class FakeFirmware {
public:
    FakeFirmware();   // answers through fake::device() from now on
    ~FakeFirmware();  // the device answers nothing again

    // Lists `method` in `group` ("GGRP") and gives it `descriptor`.
    void add(uint32_t group, const std::string& method, const fake::Reply& descriptor);
    // A group's "GGRP" reply as given (malformed ones included).
    void setGroupReply(uint32_t group, const fake::Reply& reply);
    // "GITM" of the item answers {status, value}; unknown items answer {0, 0}.
    void setValue(uint32_t id, uint32_t value, uint32_t status = 1);
    // Names an entry of a "GGRP" list without a descriptor behind it.
    void listOnly(uint32_t group, const fake::Reply& entry);

    size_t requestCount() const { return fake::device().requests.size(); }
    // True when a method whose name contains "XXX" (the poison after each
    // reply) was evaluated.
    bool poisonEvaluated() const;

private:
    fake::Answer answer(const fake::Request& r);

    std::map<uint32_t, fake::Reply> groups_;
    std::map<uint32_t, bool> groupOverridden_;
    std::map<uint32_t, std::vector<uint8_t>> descriptors_;
    std::map<uint32_t, std::pair<uint32_t, uint32_t>> values_;
};

// Descriptor of a numeric item (kinds 1-6): id, name, 0, default, base and
// exponent, step, numeric count, then with the flag the named count and texts.
fake::Reply numericDescriptor(uint32_t id, const std::string& name, uint32_t defaultOption, uint32_t base, int exponent,
                              int32_t step, uint32_t count, const std::vector<std::string>& named = {});
// Descriptor of a kind-8 item: id, name, 0, default, count, texts.
fake::Reply listDescriptor(uint32_t id, const std::string& name, const std::vector<std::string>& texts);
