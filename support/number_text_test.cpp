/*
 * Checks the text conversions against tables of inputs and exact results, including the texts that
 * must be refused. The number readers are tried with good texts first and then with ones that must
 * throw; the writers are compared with literal strings, so a change in rounding or notation shows
 * up. Each table loop adds its input to the failure message.
 */
#include "support/number_text.h"

#include <gtest/gtest.h>

#include <boost/lexical_cast.hpp>
#include <climits>

using namespace tavu;

TEST(StringToInt, AcceptsOnlyOneWholeDecimalInteger) {
    struct Case {
        const char* text;
        int32_t want;
    } good[] = {
        {"", 0}, {"42", 42}, {"-7", -7}, {"+7", 7}, {"2147483647", INT_MAX}, {"-2147483648", INT_MIN}};
    for (auto c : good) EXPECT_EQ(StringToInt(c.text), c.want) << c.text;
    // Covers blanks on either side, other notations, a lone sign, trailing letters and the first
    // values past both ends of the 32-bit range.
    const char* bad[] = {" 42", "42 ", "4.2", "0x10", "2147483648", "-2147483649", "-", "12a", "1e3"};
    for (const char* t : bad) EXPECT_THROW(StringToInt(t), boost::bad_lexical_cast) << t;
}

TEST(StringToReal, AcceptsOnlyOneWholeNumber) {
    struct Case {
        const char* text;
        double want;
    } good[] = {{"", 0.0}, {"1.5", 1.5}, {"-0.25", -0.25}, {"1e3", 1000.0}, {"1e-05", 1e-5}, {"7", 7.0}};
    for (auto c : good) EXPECT_EQ(StringToReal(c.text), c.want) << c.text;
    const char* bad[] = {"1.5 ", " 1.5", "1,5", "abc", "1.5x"};
    for (const char* t : bad) EXPECT_THROW(StringToReal(t), boost::bad_lexical_cast) << t;
    try {
        // The loop above already requires this text to throw, so the block only pins down the
        // wording of the exception.
        StringToReal("1,5");
    } catch (const boost::bad_lexical_cast& e) {
        EXPECT_STREQ(e.what(), "bad lexical cast: source type value could not be interpreted as target");
    }
}

TEST(IntText, AllThreeWritersAgree) {
    for (int32_t v : {0, 7, -42, INT_MAX, INT_MIN}) {
        // Starts with other content, to show that the writer replaces the text and does not
        // append.
        AnsiString a = "old";
        EXPECT_EQ(&IntToAnsiString(v, &a), &a);
        EXPECT_EQ(IntToString(v), IntToLexicalString(v));
        EXPECT_EQ(IntToString(v), a);
    }
    EXPECT_EQ(IntToString(INT_MIN), "-2147483648");
}

TEST(RealToString, SixSignificantDigits) {
    // General notation changes form by exponent: 100000 stays plain but 1000000 becomes 1e+06, and
    // 0.0001 stays plain but 0.00001 becomes 1e-05.
    struct Case {
        double v;
        const char* want;
    } cases[] = {{0.5, "0.5"},
                 {1.0, "1"},
                 {1234567.0, "1.23457e+06"},
                 {0.00001, "1e-05"},
                 {3.14159265, "3.14159"},
                 {100000.0, "100000"},
                 {1000000.0, "1e+06"},
                 {0.0001, "0.0001"},
                 {-2.5, "-2.5"}};
    for (auto c : cases) EXPECT_EQ(RealToString(c.v), c.want) << c.v;
}

TEST(RealToShortString, FewestDecimalsUpToTheLimit) {
    // 2.0004 at two decimals lies under the 0.001 limit and loses its point, while 2.0015 lies
    // over it and keeps both zeros. 2.9999 has a fraction of 0.9999, so it is rounded to 3.00 and
    // not shortened to 3.
    struct Case {
        double x;
        int n;
        const char* want;
    } cases[] = {
        {0.5, 2, "0.5"},     {1.0, 2, "1"},     {2.25, 2, "2.25"}, {0.3, 2, "0.3"},     {-1.5, 2, "-1.5"},
        {2.0004, 2, "2"},    {-0.0004, 2, "0"}, {0.001, 2, "0"},   {2.0015, 2, "2.00"}, {2.9999, 2, "3.00"},
        {12.34, 3, "12.34"}, {1.05, 1, "1.1"},  {0.09, 1, "0.1"},  {-12.5, 3, "-12.5"}, {7.125, 3, "7.125"},
    };
    for (auto c : cases) EXPECT_EQ(RealToShortString(c.x, c.n), c.want) << c.x << " n=" << c.n;
}

TEST(BoolText, ExactWordsOnly) {
    EXPECT_EQ(BoolToString(true), "true");
    EXPECT_EQ(BoolToString(false), "false");
    EXPECT_TRUE(StringToBoolDefault("true", false));
    EXPECT_FALSE(StringToBoolDefault("false", true));
    // With both defaults tried, a text that was recognised by mistake would fail one of the two
    // checks.
    for (const char* t : {"True", "1", "yes", "", "true ", "FALSE"}) {
        EXPECT_TRUE(StringToBoolDefault(t, true)) << t;
        EXPECT_FALSE(StringToBoolDefault(t, false)) << t;
    }
    EXPECT_TRUE(StringToBool("true"));
    EXPECT_FALSE(StringToBool("yes"));
}
