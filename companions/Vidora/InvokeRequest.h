// InvokeRequest.h - reading an ExternalInterface invoke request.
//
//   auto call = parseInvoke(L"<invoke name=\"line1\" returntype=\"xml\"><arguments>"
//                           L"<string>1.2 &lt;V&gt;</string></arguments></invoke>");
//   // call->name == L"line1", call->argument == L"1.2 <V>"
#pragma once

#include <optional>
#include <string>

struct InvokeCall {
    std::wstring name;
    std::wstring argument;
};

// The function name and its one string argument, with the entities &amp; &lt; &gt;
// &quot; and &apos; decoded; nothing when the request is not an <invoke> element with
// a name and exactly one <string> argument, or holds another entity or a bare "<".
std::optional<InvokeCall> parseInvoke(const std::wstring& request);
