// What a field's text reads as: a number written the classic way, or nothing, in which case the value
// the caller held stays.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "platform/field_number.h"

using namespace platform;

namespace {

TEST(FieldNumber, ATextThatIsNoNumberLeavesTheHeldValue) {
    const struct {
        std::string text;
        std::optional<double> real;
        std::optional<int64_t> integer;
    } cases[] = {
        {"12", 12, 12},
        {" 12\t", 12, 12},
        {"+3", 3, 3},
        {"-7", -7, -7},
        {"2.5", 2.5, std::nullopt},
        {"1e3", 1000, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {" ", std::nullopt, std::nullopt},
        {"-", std::nullopt, std::nullopt},
        {"+", std::nullopt, std::nullopt},
        {"+-3", std::nullopt, std::nullopt},
        {"abc", std::nullopt, std::nullopt},
        {"12px", std::nullopt, std::nullopt},
        {"1 2", std::nullopt, std::nullopt},
        {"\xef\xbc\x91\xef\xbc\x92", std::nullopt, std::nullopt},  // full-width "１２" in UTF-8
        {"\x82\x50\x82\x51", std::nullopt, std::nullopt},          // and in Shift-JIS
        {"1e400", std::nullopt, std::nullopt},
        {"inf", std::nullopt, std::nullopt},
        {"nan", std::nullopt, std::nullopt},
        {"0x10", std::nullopt, std::nullopt},
        {"1,5", std::nullopt, std::nullopt},
        {"99999999999", 99999999999.0, 99999999999},
    };
    for (const auto& c : cases) {
        double real = -1;
        EXPECT_EQ(ReadFieldReal(c.text, &real), c.real.has_value()) << c.text;
        EXPECT_EQ(real, c.real.value_or(-1)) << c.text;
        int64_t wide = -1;
        EXPECT_EQ(ReadFieldInteger(c.text, &wide), c.integer.has_value()) << c.text;
        EXPECT_EQ(wide, c.integer.value_or(-1)) << c.text;
    }
    // Beyond 32 bits a 32-bit field keeps its value.
    int32_t narrow = -1;
    EXPECT_FALSE(ReadFieldInteger("99999999999", &narrow));
    EXPECT_EQ(narrow, -1);
}

}  // namespace
