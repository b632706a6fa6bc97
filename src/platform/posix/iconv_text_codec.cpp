#include "platform/posix/iconv_text_codec.h"

#include <iconv.h>

#include <cerrno>

namespace vellum {
namespace {

class Converter {
  public:
    Converter(const char* to, const char* from) : cd_(::iconv_open(to, from)) {}
    ~Converter() {
        if (valid()) ::iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool valid() const { return cd_ != iconv_t(-1); }

    // Converts as much as it can; returns the bytes of input consumed.
    std::size_t Convert(std::string_view in, std::string& out) {
        char* inPtr = const_cast<char*>(in.data());
        std::size_t inLeft = in.size();
        char buffer[1024];
        while (inLeft > 0) {
            char* outPtr = buffer;
            std::size_t outLeft = sizeof buffer;
            std::size_t rc = ::iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
            out.append(buffer, std::size_t(outPtr - buffer));
            if (rc == std::size_t(-1) && errno != E2BIG) break;
        }
        return in.size() - inLeft;
    }

  private:
    iconv_t cd_;
};

// CP932 is the Windows code page (with NEC and IBM extensions); glibc names it
// "CP932". A lead byte marks a two-byte character.
bool IsLeadByte(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

}  // namespace

std::string IconvTextCodec::ToUtf8(std::string_view cp932) {
    Converter conv("UTF-8", "CP932");
    std::string out;
    if (!conv.valid()) return std::string(cp932);
    while (!cp932.empty()) {
        std::size_t used = conv.Convert(cp932, out);
        cp932.remove_prefix(used);
        if (cp932.empty()) break;
        // An invalid character: replace it and go on after it.
        out += "\xEF\xBF\xBD";
        std::size_t skip = IsLeadByte(static_cast<unsigned char>(cp932[0])) && cp932.size() > 1 ? 2 : 1;
        cp932.remove_prefix(skip);
    }
    return out;
}

std::optional<std::string> IconvTextCodec::FromUtf8(std::string_view utf8) {
    Converter conv("CP932", "UTF-8");
    if (!conv.valid()) return std::nullopt;
    std::string out;
    if (conv.Convert(utf8, out) != utf8.size()) return std::nullopt;
    return out;
}

}  // namespace vellum
