#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "chartfile/textfile/textfile.h"
#include "fuzzcheck.h"

// Any bytes split into lines: no line holds CR, LF or NUL, and the lines joined by LF give the
// text up to its first NUL with every line end made an LF and one final line end dropped.
namespace {

std::string withLfLineEnds(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        out += text[i] == '\r' ? '\n' : text[i];
    }
    if (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string_view kept = text.substr(0, text.find('\0'));
    std::string joined;
    bool any = false;
    for (const auto& line : chartfile::splitLines(text)) {
        const std::string_view view(line);
        fuzzcheck::check(
            view.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos,
            "a line holds CR, LF or NUL", view);
        if (any)
            joined += '\n';
        joined += view;
        any = true;
    }
    fuzzcheck::check(any == !kept.empty(), "lines of an empty text, or none of a text", text);
    fuzzcheck::check(joined == withLfLineEnds(kept), "the lines do not give back the text", text);
    return 0;
}
