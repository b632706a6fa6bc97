/*
 * Builds JSON text in one string as the calls arrive. Every key, value and opening bracket first
 * calls Separate, which writes ", " unless it comes right after an opening bracket (first_) or a
 * key (afterKey_). Closing brackets only clear first_, so the next sibling gets its comma. Nothing
 * checks that Begin/End and key/value calls are properly nested.
 */
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace vellum {

// A small streaming JSON writer for the state dump. Strings must be UTF-8.
class JsonWriter {
  public:
    void BeginObject() { open('{'); }
    void EndObject() { close('}'); }
    void BeginArray() { open('['); }
    void EndArray() { close(']'); }
    // Sets afterKey_ so that the value after the key gets no comma before it.
    void key(std::string_view name) {
        Separate();
        AppendString(name);
        out_ += ": ";
        afterKey_ = true;
    }
    void value(std::int64_t v) {
        Separate();
        out_ += std::to_string(v);
    }
    void value(bool v) {
        Separate();
        out_ += v ? "true" : "false";
    }
    void value(std::string_view v) {
        Separate();
        AppendString(v);
    }
    void value(const char* v) { value(std::string_view(v)); }
    template <typename T>
    void field(std::string_view name, const T& v) {
        key(name);
        value(v);
    }
    const std::string& str() const { return out_; }

  private:
    void open(char c) {
        Separate();
        out_ += c;
        first_ = true;
    }
    void close(char c) {
        // Clearing first_ makes whatever follows this closed container a sibling that needs a
        // comma.
        out_ += c;
        first_ = false;
    }
    // E.g. BeginObject, field("a", 1), field("b", 2), EndObject gives {"a": 1, "b": 2}.
    void Separate() {
        if (afterKey_) {
            afterKey_ = false;
            return;
        }
        if (!first_ && !out_.empty()) out_ += ", ";
        first_ = false;
    }
    void AppendString(std::string_view s) {
        out_ += '"';
        for (unsigned char c : s) {
            switch (c) {
                case '"':
                    out_ += "\\\"";
                    break;
                case '\\':
                    out_ += "\\\\";
                    break;
                case '\n':
                    out_ += "\\n";
                    break;
                case '\r':
                    out_ += "\\r";
                    break;
                case '\t':
                    out_ += "\\t";
                    break;
                default:
                    if (c < 0x20) {
                        static const char kHex[] = "0123456789abcdef";
                        out_ += "\\u00";
                        out_ += kHex[c >> 4];
                        out_ += kHex[c & 15];
                    } else {
                        out_ += char(c);
                    }
            }
        }
        out_ += '"';
    }

    std::string out_;
    bool first_ = true;
    bool afterKey_ = false;
};

}  // namespace vellum
