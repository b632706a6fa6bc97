#include "graphics/surface.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "graphics/test_pictures.h"

namespace vellum {
namespace {

// Compares through const references: a non-const data() would give the
// surface pixels of its own and end the sharing under test.
bool SameBytes(const Surface& a, const Surface& b) {
    return a.ByteSize() == b.ByteSize() && std::memcmp(a.data(), b.data(), a.ByteSize()) == 0;
}

// Two surfaces that share pixels must behave as two copies: a write to
// either, by any route, leaves the other as it was.
TEST(SurfaceSharing, AWriteToEitherSideLeavesTheOtherAsItWas) {
    struct Write {
        const char* name;
        std::function<void(Surface&)> apply;
    };
    const Write writes[] = {
        {"row", [](Surface& s) { s.row(3)[6] = 1; }},
        {"data", [](Surface& s) { s.data()[0] = 1; }},
        {"fill", [](Surface& s) { s.fill(1, 2, 3); }},
        {"copy of another picture", [](Surface& s) { s = test::NoisePicture(8, 6, 11); }},
        {"resize", [](Surface& s) { s.resize(8, 6); }},
    };
    for (const Write& write : writes) {
        for (const bool writeTheLender : {false, true}) {
            const Surface original = test::NoisePicture(8, 6);
            Surface lender = original;
            Surface borrower;
            borrower.ShareFrom(lender);
            ASSERT_TRUE(borrower.SharesPixelsWith(lender));
            Surface& written = writeTheLender ? lender : borrower;
            const Surface& other = writeTheLender ? borrower : lender;
            write.apply(written);
            EXPECT_FALSE(borrower.SharesPixelsWith(lender)) << write.name;
            EXPECT_EQ(other.width(), 8) << write.name;
            EXPECT_TRUE(SameBytes(other, original))
                << write.name << (writeTheLender ? ", lender written" : ", borrower written");
        }
    }
}

TEST(SurfaceSharing, CopiesAndMovesOfASharedPictureStandAlone) {
    const Surface original = test::NoisePicture(5, 4);
    Surface lender = original;
    Surface borrower;
    borrower.ShareFrom(lender);
    // A copy into a picture of the same size must not write the shared pixels.
    Surface target = test::NoisePicture(5, 4, 9);
    Surface sharesWithTarget;
    sharesWithTarget.ShareFrom(target);
    const Surface targetBefore = target;
    sharesWithTarget = lender;
    EXPECT_TRUE(SameBytes(target, targetBefore));
    Surface copy = borrower;
    EXPECT_FALSE(copy.SharesPixelsWith(borrower));
    copy.row(0)[0] ^= 0xFF;
    EXPECT_TRUE(SameBytes(lender, original));
    // A moved picture takes its pixels along and leaves an empty one.
    Surface moved = std::move(borrower);
    EXPECT_TRUE(moved.SharesPixelsWith(lender));
    EXPECT_TRUE(borrower.empty());
    EXPECT_EQ(borrower.width(), 0);
    moved.row(1)[2] ^= 0xFF;
    EXPECT_TRUE(SameBytes(lender, original));
}

}  // namespace
}  // namespace vellum
