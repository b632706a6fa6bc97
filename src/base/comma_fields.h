#pragma once
#include <string_view>
#include <vector>

namespace vellum {

// How SplitAtCommas treats the edges of each field and of the whole text.
struct CommaSplit {
    // Spaces (not tabs) at the start of each field are left out.
    bool trimLeadingSpaces = false;
    // The text after the last comma is a field only when it is not empty, as
    // reading items up to each comma gives: "a,b," holds two fields and ""
    // none. Otherwise every comma opens one more field: "a,b," holds three
    // and "" one, the empty field.
    bool dropEmptyLastField = false;
};

// The fields of a comma-separated text, in order, empty ones included (but
// see CommaSplit). A comma is never the second byte of a two-byte Shift-JIS
// character, so game text is split by a plain byte scan. The fields point
// into `text`.
std::vector<std::string_view> SplitAtCommas(std::string_view text, CommaSplit how = {});

}  // namespace vellum
