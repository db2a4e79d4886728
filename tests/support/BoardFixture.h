// A simulated board of the test's own, in a temporary folder.
//
//   testsupport::BoardFixture board;   // PELLAM_BOARD = <temporary folder>\board.ini
//   board.reset();                     // the reference board
//   ASSERT_TRUE(board.openDevice());   // the firmware transport on it
//   board.setOptions({{ITEM_BCLK, 40}});
//   EXPECT_EQ(board.load().values(ITEM_BCLK).applied, 40u);
//
// While the object lives, the environment variable PELLAM_BOARD names its board file
// (for this process and the children it starts); afterwards the variable is as it
// was and the folder is gone. The file is written by reset(), or as a fresh board by
// the first device open or setOptions.
#pragma once

#include "sim/SimBoard.h"
#include "support/TestSupport.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

class BoardFixture {
public:
    BoardFixture();
    ~BoardFixture();
    BoardFixture(const BoardFixture&) = delete;
    BoardFixture& operator=(const BoardFixture&) = delete;

    const std::string& path() const { return path_; }
    const TempDir& dir() const { return dir_; }

    // Writes the reference board: every item at its default option.
    void reset() const;
    // openAcpiDevice() on this board; the firmware keeps the device open for the
    // rest of the process.
    bool openDevice() const;
    // The board as its file holds it.
    simboard::Board load() const;
    // Sets {item id, option} pairs with `mode` (SET_ITEM_APPLY or SET_ITEM_STORE).
    // When the board refuses one, the test fails and the file stays as it was.
    void setOptions(const std::vector<std::pair<uint32_t, uint32_t>>& options, uint32_t mode = SET_ITEM_APPLY) const;

private:
    std::optional<std::string> previous_;  // PELLAM_BOARD before; none when it was not set
    TempDir dir_;
    std::string path_ = dir_.file("board.ini");
};

}  // namespace testsupport
