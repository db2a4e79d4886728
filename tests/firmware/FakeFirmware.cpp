/*
 * Plays the firmware side of the fake device from a few maps that the tests fill. The constructor
 * installs `answer` as the device's callback, and each evaluation request is then looked up by its
 * method word, and by its first argument word where it carries arguments. Descriptors are kept
 * under the method name alone, while the group lists only say which names a group reports.
 */
#include "FakeFirmware.h"

#include "firmware/ByteOrder.h"
#include "firmware/EvalRequest.h"

#include <cstring>

namespace {

uint32_t nameWord(const std::string& method) {
    return byteorder::readU32(reinterpret_cast<const uint8_t*>(method.data()), method.size());
}

fake::Answer ok(const fake::Reply& reply) {
    return fake::Answer{true, 0, reply.bytes()};
}
fake::Answer failed() {
    return fake::Answer{false, ERROR_INVALID_FUNCTION, {}};
}

}  // namespace

FakeFirmware::FakeFirmware() {
    fake::device() = fake::FakeDevice();
    // The callback holds `this`, so the destructor has to reset the device before the object is
    // gone.
    fake::device().answer = [this](const fake::Request& r) { return answer(r); };
}

FakeFirmware::~FakeFirmware() {
    fake::device() = fake::FakeDevice();
}

// Adding a name again replaces its descriptor but appends a second list entry.
void FakeFirmware::add(uint32_t group, const std::string& method, const fake::Reply& descriptor) {
    listOnly(group, fake::Reply().string(method));
    descriptors_[nameWord(method)] = descriptor.bytes();
}

void FakeFirmware::listOnly(uint32_t group, const fake::Reply& entry) {
    // Appends the entry's arguments (past its 12-byte head) to the group's list.
    fake::Reply& list = groups_[group];
    // `entry` must hold exactly one argument: its type and length sit at offsets 12 and 14, and
    // everything from 16 on is taken as its data.
    const std::vector<uint8_t> bytes = entry.bytes();
    list.raw(byteorder::readU16(&bytes[12]), byteorder::readU16(&bytes[14]),
             std::vector<uint8_t>(bytes.begin() + 16, bytes.end()));
}

void FakeFirmware::setGroupReply(uint32_t group, const fake::Reply& reply) {
    groups_[group] = reply;
    groupOverridden_[group] = true;
}

void FakeFirmware::setValue(uint32_t id, uint32_t value, uint32_t status) {
    values_[id] = {status, value};
}

bool FakeFirmware::poisonEvaluated() const {
    for (const fake::Request& r : fake::device().evalRequests()) {
        const uint32_t m = r.method();
        char name[5] = {};
        std::memcpy(name, &m, 4);
        // Two X's are enough, so a name that overlaps the poison only partly is noticed too.
        if (std::strstr(name, "XX")) return true;
    }
    return false;
}

fake::Answer FakeFirmware::answer(const fake::Request& r) {
    if (r.command() == 1) {
        auto it = descriptors_.find(r.method());
        return it == descriptors_.end() ? failed() : fake::Answer{true, 0, it->second};
    }
    const std::vector<uint32_t> words = r.argumentWords();
    if (words.empty()) return failed();
    if (r.method() == METHOD_GGRP) {
        auto it = groups_.find(words[0]);
        return it == groups_.end() ? failed() : ok(it->second);
    }
    if (r.method() == METHOD_GITM) {
        auto it = values_.find(words[0]);
        return it == values_.end() ? ok(fake::Reply().buffer({0, 0}))
                                   : ok(fake::Reply().buffer({it->second.first, it->second.second}));
    }
    // Stores the option with status 1, so the next "GITM" of the item reads it back. The third
    // word is required but ignored.
    if (r.method() == METHOD_SITM && words.size() == 3) {
        values_[words[0]] = {1, words[1]};
        return ok(fake::Reply().buffer({1, words[1]}));
    }
    return failed();
}

fake::Reply numericDescriptor(uint32_t id, const std::string& name, uint32_t defaultOption, uint32_t base, int exponent,
                              int32_t step, uint32_t count, const std::vector<std::string>& named) {
    fake::Reply r;
    r.integer(id).string(name).integer(0).integer(defaultOption);
    // Base in the low 24 bits, exponent as a signed byte on top: 1333 with exponent -1 becomes
    // 0xFF000535.
    r.integer((base & 0x00FFFFFF) | static_cast<uint32_t>(static_cast<uint8_t>(exponent)) << 24);
    r.integer(static_cast<uint32_t>(step)).integer(count);
    if (id & 0x00800000) {
        r.integer(static_cast<uint32_t>(named.size()));
        for (const std::string& text : named) r.string(text);
    }
    return r;
}

fake::Reply listDescriptor(uint32_t id, const std::string& name, const std::vector<std::string>& texts) {
    fake::Reply r;
    r.integer(id).string(name).integer(0).integer(0).integer(static_cast<uint32_t>(texts.size()));
    for (const std::string& text : texts) r.string(text);
    return r;
}
