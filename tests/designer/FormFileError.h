// The message of the EFormFileError that reading a form file raises.
#pragma once

#include <vcl/FormFiles.h>

#include <gtest/gtest.h>

#include <string>

// Reads `text` into `root`; the error's message, or "" (and a test failure) when it reads.
inline std::string formFileError(const AnsiString& text, TComponent* root) {
    try {
        ReadComponentText(text, root);
    } catch (const EFormFileError& e) {
        return e.Message().str();
    }
    ADD_FAILURE() << "no exception";
    return "";
}
