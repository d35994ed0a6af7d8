// EMMError's one-line messages for every category, and the codes at the category borders.
#include <gtest/gtest.h>

#include <set>

#include "mixer/MMError.h"

namespace {

// Message is the complete expected text, so a change in wording, spacing or category shows as a
// failure.
struct TErrorCase {
    int Code;
    const char* Operation;
    const char* Message;
};

class MMErrorMessage : public testing::TestWithParam<TErrorCase> {};

TEST_P(MMErrorMessage, NamesCategoryCodeDescriptionAndCall) {
    const TErrorCase& c = GetParam();
    // The expected text is wrapped in std::string because two C strings would be compared by
    // address. The temporary error lives until the comparison is done, so the pointer from what()
    // is still valid there.
    EXPECT_EQ(EMMError(c.Code, c.Operation).what(), std::string(c.Message));
}

// The codes sit on both sides of each border: 1 to 20 are System, 1024 to 1026 are Mixer, and the
// neighbours 0, 21, 1023 and 1027 fall to Unknown, as does the negative -5. An unknown code is
// still printed with its number and the failing call.
INSTANTIATE_TEST_SUITE_P(
    Codes, MMErrorMessage,
    testing::Values(
        TErrorCase{2, "mixerOpen",
                   "Multimedia System Error 2 - Device ID out of range in mixerOpen"},
        TErrorCase{
            11, "mixerGetControlDetails",
            "Multimedia System Error 11 - Invalid parameter passed in mixerGetControlDetails"},
        TErrorCase{0, "mixerOpen", "Multimedia Unknown Error 0 - Unknown error in mixerOpen"},
        TErrorCase{1, "mixerOpen", "Multimedia System Error 1 - Unspecified error in mixerOpen"},
        TErrorCase{12, "mixerOpen",
                   "Multimedia System Error 12 - Handle being used simultaneously on another "
                   "thread (eg callback) in mixerOpen"},
        TErrorCase{20, "mixerSetControlDetails",
                   "Multimedia System Error 20 - Driver does not call DriverCallback in "
                   "mixerSetControlDetails"},
        TErrorCase{21, "mixerOpen", "Multimedia Unknown Error 21 - Unknown error in mixerOpen"},
        TErrorCase{1023, "mixerOpen", "Multimedia Unknown Error 1023 - Unknown error in mixerOpen"},
        TErrorCase{1024, "mixerGetLineControls",
                   "Multimedia Mixer Error 1024 - Invalid Mixer Line in mixerGetLineControls"},
        TErrorCase{1025, "mixerGetLineControls",
                   "Multimedia Mixer Error 1025 - Invalid Mixer Control in mixerGetLineControls"},
        TErrorCase{1026, "mixerSetControlDetails",
                   "Multimedia Mixer Error 1026 - Invalid Mixer Value in mixerSetControlDetails"},
        TErrorCase{1027, "mixerOpen", "Multimedia Unknown Error 1027 - Unknown error in mixerOpen"},
        TErrorCase{-5, "mixerOpen", "Multimedia Unknown Error -5 - Unknown error in mixerOpen"}));

TEST(MMError, EveryDescriptionOfTheSystemRangeIsItsOwn) {
    std::set<std::string> seen;
    // The bounds are the first and last System codes. insert() reports false in second when the
    // text is already in the set, so two codes sharing a description fail at the later one.
    for (int code = 1; code <= 20; ++code) {
        EXPECT_EQ(MMErrorCategory(code), "System");
        EXPECT_TRUE(seen.insert(MMErrorDescription(code)).second) << code;
    }
    // Distinct texts could still be shifted by one entry, so one code missing from the message
    // table above is also pinned to its wording.
    EXPECT_EQ(MMErrorDescription(19), "Registry value not found");
}

} // namespace
