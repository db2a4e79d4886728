// The texts of a program log's lines (AgingLog.h), their time stamps cut off.
#pragma once

#include "support/TestSupport.h"

#include <algorithm>
#include <string>
#include <vector>

// The lines of the log file `path` without "MM-DD HH:NN:SS - "; none for no file.
inline std::vector<std::string> programLogTexts(const std::string& path) {
    constexpr size_t kStamp = 17;
    std::vector<std::string> texts;
    const std::string log = testsupport::readFile(path);
    for (size_t start = 0; start < log.size();) {
        size_t end = log.find("\r\n", start);
        if (end == std::string::npos) end = log.size();
        texts.push_back(log.substr(std::min(start + kStamp, end), end - std::min(start + kStamp, end)));
        start = end + 2;
    }
    return texts;
}
