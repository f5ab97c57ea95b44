#include "engine/core/TextEncoding.h"

#include <iconv.h>

#include <cerrno>

namespace engine {

namespace {

class Converter {
public:
    explicit Converter(const std::string& from) : _cd(iconv_open("UTF-8", from.c_str())) {}
    ~Converter() {
        if (Valid()) iconv_close(_cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool Valid() const { return _cd != reinterpret_cast<iconv_t>(-1); }
    iconv_t Get() const { return _cd; }

private:
    iconv_t _cd;
};

}  // namespace

std::optional<std::string> TextEncoding::Decode(std::string_view bytes, const std::string& encodingName) {
    // iconv reads "//IGNORE" and "//TRANSLIT" after a name as ways to pass over bad bytes, which
    // must fail here instead.
    if (encodingName.empty() || encodingName.find('/') != std::string::npos) return std::nullopt;
    Converter converter(encodingName);
    if (!converter.Valid()) return std::nullopt;

    std::string out(bytes.size() * 2 + 16, '\0');
    char* in = const_cast<char*>(bytes.data());  // iconv's signature; it never writes the input
    size_t inLeft = bytes.size();
    size_t written = 0;
    bool flushing = false;
    while (true) {
        char* to = out.data() + written;
        size_t toLeft = out.size() - written;
        const size_t rc = flushing ? iconv(converter.Get(), nullptr, nullptr, &to, &toLeft)
                                   : iconv(converter.Get(), &in, &inLeft, &to, &toLeft);
        written = out.size() - toLeft;
        if (rc != static_cast<size_t>(-1)) {
            if (flushing) break;
            flushing = true;  // a stateful encoding may still owe its closing bytes
            continue;
        }
        if (errno != E2BIG) return std::nullopt;  // EILSEQ: not text; EINVAL: cut short
        out.resize(out.size() * 2);
    }
    out.resize(written);
    return out;
}

}  // namespace engine
