/*
 * These tests cover the string helpers, the recursive critical section with its scoped lock, and
 * the exception's ownership of its message. FormatString writes into a string passed by the
 * caller, so results must stay independent of one another, at great length and across threads.
 * Case conversion and comparison must leave bytes outside ASCII alone.
 */
#include "foundation/util/StringUtil.h"
#include "foundation/util/CriticalSection.h"
#include "foundation/util/Exception.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

TEST(FormatStringTest, FormatsIntoOut) {
    std::string root;
    FormatString(root, "%c:\\", 'D');
    EXPECT_EQ(root, "D:\\");

    std::string a;
    std::string b;
    // Both calls finish before either result is checked, so text shared between calls would show
    // up as a holding the later "Input_Key22".
    FormatString(a, "Input_Key%i", 1);
    FormatString(b, "Input_Key%i", 22);
    EXPECT_EQ(a, "Input_Key1");
    EXPECT_EQ(b, "Input_Key22");

    FormatString(a, "%s", "");
    EXPECT_EQ(a, "");
}

TEST(FormatStringTest, LongResultIsFormattedInFull) {
    for (const std::size_t length : {32767u, 32768u, 100000u}) {
        const std::string text(length, 'x');
        std::string out;
        FormatString(out, "<%s>", text.c_str());
        // The two extra characters are the angle brackets. The size is asserted because front and
        // back must not be called on an empty string.
        ASSERT_EQ(out.size(), length + 2) << length;
        EXPECT_EQ(out.front(), '<');
        EXPECT_EQ(out.back(), '>');
        EXPECT_EQ(out.substr(1, length), text);
    }
}

TEST(FormatStringTest, ConcurrentCallsSeeTheirOwnText) {
    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // The index t is captured by value because the loop changes it while threads run. The
        // texts differ in thread or call number, so a result mixed up between calls counts as a
        // mismatch.
        threads.emplace_back([t, &mismatches] {
            for (int i = 0; i < 2000; ++i) {
                std::string out;
                FormatString(out, "thread %d call %d", t, i);
                if (out != "thread " + std::to_string(t) + " call " + std::to_string(i)) {
                    ++mismatches;
                }
            }
        });
    }
    // Joining comes before the counter is read, and before the locals that the threads refer to go
    // out of scope.
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(StringCaseTest, ConvertsOnlyAsciiLetters) {
    struct Case {
        std::string in, upper, lower;
    };
    const Case cases[] = {
        {"", "", ""},
        {"English", "ENGLISH", "english"},
        {"a-Z_09{}", "A-Z_09{}", "a-z_09{}"},
        {"\xE9t\xC9", "\xE9T\xC9", "\xE9t\xC9"},
    };
    for (const Case& c : cases) {
        std::string upper = c.in;
        std::string lower = c.in;
        StringToUpper(upper);
        StringToLower(lower);
        EXPECT_EQ(upper, c.upper) << c.in;
        EXPECT_EQ(lower, c.lower) << c.in;
    }
}

TEST(StringCaseTest, CompareNoCase) {
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    const Case cases[] = {
        {"English", "ENGLISH", 0}, {"", "", 0},      {"", "a", -1},  {"a", "", 1},
        {"abc", "ABD", -1},        {"b", "A", 1},    {"[", "a", -1}, // '[' sorts before 'a', though after 'A'
        {"ab", "abc", -1},         {"\xE9", "e", 1},
    };
    // Only the sign of a comparison is checked, so its size is reduced to -1, 0 or 1.
    auto sign = [](int v) { return (v > 0) - (v < 0); };
    for (const Case& c : cases) {
        EXPECT_EQ(sign(StringCompareNoCase(std::string(c.a), c.b)), c.sign) << c.a << " / " << c.b;
        EXPECT_EQ(sign(StringCompareNoCase(std::string(c.a), std::string(c.b))), c.sign)
            << c.a << " / " << c.b;
    }
}

TEST(CriticalSectionTest, LockIsRecursiveAndReleasedAtScopeEnd) {
    CKNCriticalSection section;
    {
        CKNLock outer(section);
        // The second lock on the same thread would block here if the section were not recursive.
        CKNLock inner(section);
    }
    bool entered = false;
    // Another thread has to try the section, since this one could enter again even if a lock had
    // been left held.
    std::thread other([&] {
        CKNLock lock(section);
        entered = true;
    });
    other.join();
    EXPECT_TRUE(entered);
    CKNLock none;
}

TEST(ExceptionTest, OwnsItsMessage) {
    EXPECT_STREQ(CKNException().GetMessage(), "");
    EXPECT_STREQ(CKNException(nullptr).GetMessage(), "");

    char text[] = "first";
    auto original = std::make_unique<CKNException>(text);
    text[0] = 'F';
    EXPECT_STREQ(original->GetMessage(), "first");

    // The copy needs its own buffer: the pointers must differ, and the text must survive the
    // destruction of the original.
    CKNException copy(*original);
    EXPECT_NE(copy.GetMessage(), original->GetMessage());
    original.reset();
    EXPECT_STREQ(copy.GetMessage(), "first");

    // The braces matter: with parentheses around CKNException() this line would declare a
    // function.
    CKNException copyOfEmpty{CKNException()};
    EXPECT_STREQ(copyOfEmpty.GetMessage(), "");
}
