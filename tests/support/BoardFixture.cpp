/*
 * Points this process and its children at a board file through an environment variable, and puts
 * the old value back at the end. The other methods work on that file through simboard, keeping no
 * copy of the board in memory.
 */
#include "support/BoardFixture.h"

#include "firmware/AcpiDriver.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace testsupport {
namespace {

constexpr char kBoardVariable[] = "PELLAM_BOARD";

std::optional<std::string> boardVariable() {
    const DWORD size = GetEnvironmentVariableA(kBoardVariable, nullptr, 0);
    if (size == 0) return std::nullopt;
    std::string value(size, '\0');
    // The first size counts the closing null and the second call's result doesn't, so this cuts it
    // off.
    value.resize(GetEnvironmentVariableA(kBoardVariable, value.data(), size));
    return value;
}

}  // namespace

BoardFixture::BoardFixture() : previous_(boardVariable()) {
    SetEnvironmentVariableA(kBoardVariable, path_.c_str());
}

BoardFixture::~BoardFixture() {
    // A null pointer removes the variable when there was none before.
    SetEnvironmentVariableA(kBoardVariable, previous_ ? previous_->c_str() : nullptr);
}

void BoardFixture::reset() const {
    simboard::saveBoard(path_, simboard::Board::reference());
}

bool BoardFixture::openDevice() const {
    return openAcpiDevice();
}

simboard::Board BoardFixture::load() const {
    return simboard::loadBoard(path_);
}

void BoardFixture::setOptions(const std::vector<std::pair<uint32_t, uint32_t>>& options, uint32_t mode) const {
    simboard::updateBoard(
        path_,
        [&](simboard::Board& board) {
            for (auto [id, option] : options) {
                if (!board.setOption(id, option, mode)) {
                    ADD_FAILURE() << "the board refuses option " << option << " of item 0x" << std::hex << id
                                  << " (mode " << std::dec << mode << ")";
                    // Ends the update without saving, so the options already set in this loop are
                    // dropped too.
                    return false;
                }
            }
            return true;
        },
        true);
}

}  // namespace testsupport
