/*
 * Parses one fixed shape of request, front to back, with no general XML reading. parseInvoke()
 * drives a Reader, whose position only moves forward, through the tags in their expected order,
 * and gives up at the first piece that does not fit. The name and the argument are first cut out
 * raw and decoded only once the whole request has matched, so an entity can never be taken for
 * markup.
 */
#include "companions/Vidora/InvokeRequest.h"

#include <cwctype>
#include <utility>

namespace {

// Reads a request from the front, each step taking exactly the text it expects.
class Reader {
public:
    explicit Reader(const std::wstring& text) : text_(text) {}

    void skipSpace() {
        while (pos_ < text_.size() && iswspace(text_[pos_])) ++pos_;
    }
    // Spaces before the literal stay skipped even when it does not match, but the literal itself
    // is not consumed, so the caller can try another one at the same place.
    bool take(const wchar_t* literal) {
        skipSpace();
        const std::wstring expected(literal);
        if (text_.compare(pos_, expected.size(), expected) != 0) return false;
        pos_ += expected.size();
        return true;
    }
    // The text up to `end` (not included), which is then skipped.
    std::optional<std::wstring> until(wchar_t end) {
        const size_t found = text_.find(end, pos_);
        if (found == std::wstring::npos) return std::nullopt;
        std::wstring part = text_.substr(pos_, found - pos_);
        pos_ = found + 1;
        return part;
    }
    bool atEnd() {
        skipSpace();
        return pos_ == text_.size();
    }

private:
    // A reference, not a copy: the request must outlive the reader.
    const std::wstring& text_;
    size_t pos_ = 0;
};

// The text with its entities decoded; nothing for an unknown entity or a bare "<".
std::optional<std::wstring> decode(const std::wstring& text) {
    static const std::pair<const wchar_t*, wchar_t> entities[] = {
        {L"&amp;", L'&'}, {L"&lt;", L'<'}, {L"&gt;", L'>'}, {L"&quot;", L'"'}, {L"&apos;", L'\''}};
    std::wstring out;
    for (size_t i = 0; i < text.size();) {
        // Matters for the name, which may hold this character between its quotes; the argument was
        // already cut at the first one.
        if (text[i] == L'<') return std::nullopt;
        if (text[i] != L'&') {
            out += text[i++];
            continue;
        }
        bool known = false;
        // One pass, and decoded text is not looked at again: "&amp;lt;" gives "&lt;", not "<".
        for (const auto& [entity, character] : entities) {
            const std::wstring name(entity);
            if (text.compare(i, name.size(), name) == 0) {
                out += character;
                i += name.size();
                known = true;
                break;
            }
        }
        if (!known) return std::nullopt;
    }
    return out;
}

// name="value" or name='value'.
std::optional<std::wstring> attribute(Reader& reader, const wchar_t* name) {
    if (!reader.take(name) || !reader.take(L"=")) return std::nullopt;
    if (reader.take(L"\"")) return reader.until(L'"');
    if (reader.take(L"'")) return reader.until(L'\'');
    return std::nullopt;
}

}  // namespace

std::optional<InvokeCall> parseInvoke(const std::wstring& request) {
    Reader reader(request);
    if (!reader.take(L"<invoke")) return std::nullopt;
    const auto name = attribute(reader, L"name");
    if (!name || name->empty()) return std::nullopt;
    // The returntype attribute is optional; its value is read past and dropped.
    if (!reader.take(L">")) {
        if (!attribute(reader, L"returntype") || !reader.take(L">")) return std::nullopt;
    }
    if (!reader.take(L"<arguments>") || !reader.take(L"<string>")) return std::nullopt;
    // Spaces inside the argument are kept, since until() skips none. It consumes the "<", so the
    // closing tag is matched from its slash on.
    const auto raw = reader.until(L'<');
    if (!raw || !reader.take(L"/string>") || !reader.take(L"</arguments>") || !reader.take(L"</invoke>") ||
        !reader.atEnd())
        return std::nullopt;
    auto argument = decode(*raw);
    auto decodedName = decode(*name);
    if (!argument || !decodedName) return std::nullopt;
    return InvokeCall{std::move(*decodedName), std::move(*argument)};
}
