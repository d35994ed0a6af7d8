// The applet's two channels over a device's channel map: each side read as its loudest channel,
// a written pair scaling every channel together and then setting the balance between the sides.
#include <gtest/gtest.h>

#include "platform/winmm/ChannelMap.h"

namespace {

using namespace winmm;
using P = TChannelPosition;

const std::vector<P> Stereo{P::FrontLeft, P::FrontRight};
const std::vector<P> Reversed{P::FrontRight, P::FrontLeft};
const std::vector<P> CentreFirst{P::FrontCenter, P::FrontLeft, P::FrontRight};
const std::vector<P> Surround51{P::FrontLeft, P::FrontRight,  P::RearLeft,
                                P::RearRight, P::FrontCenter, P::Lfe};
const std::vector<P> Mono{P::Mono};
const std::vector<P> AuxOnly{P::Aux, P::Aux};

struct TWriteCase {
    const char* Name;
    std::vector<P> Map;
    std::vector<DWORD> Before;
    TChannelPair Pair;
    std::vector<DWORD> After;
};

class PairWrite : public testing::TestWithParam<TWriteCase> {};

TEST_P(PairWrite, ScalesEveryChannelThenSetsTheBalanceOfTheSides) {
    std::vector<DWORD> values = GetParam().Before;
    WritePair(GetParam().Map, values, GetParam().Pair);
    EXPECT_EQ(values, GetParam().After);
}

INSTANTIATE_TEST_SUITE_P(
    Maps, PairWrite,
    testing::Values(
        TWriteCase{"Stereo", Stereo, {45000, 45000}, {1000, 64000}, {1000, 64000}},
        TWriteCase{"RightListedFirst", Reversed, {45000, 45000}, {1000, 64000}, {64000, 1000}},
        // The centre is the loudest: it becomes the louder of the pair, the sides keep their
        // share of it and then take the pair's balance.
        TWriteCase{"CentreFirst",
                   CentreFirst,
                   {30000, 20000, 20000},
                   {10000, 20000},
                   {20000, 6666, 13333}},
        // Rear speakers keep half of their front, centre and LFE follow the master.
        TWriteCase{"Surround51",
                   Surround51,
                   {40000, 40000, 20000, 20000, 40000, 40000},
                   {30000, 60000},
                   {30000, 60000, 15000, 30000, 60000, 60000}},
        TWriteCase{"Mono", Mono, {45000}, {1000, 64000}, {64000}},
        TWriteCase{"AuxOnlyKeepsItsRatio", AuxOnly, {10000, 20000}, {30000, 40000}, {20000, 40000}},
        TWriteCase{"SilentChannelsRise", Stereo, {0, 0}, {0, 50000}, {0, 50000}}),
    [](const auto& info) { return std::string(info.param.Name); });

struct TReadCase {
    const char* Name;
    std::vector<P> Map;
    std::vector<DWORD> Values;
    TChannelPair Pair;
};

class PairRead : public testing::TestWithParam<TReadCase> {};

TEST_P(PairRead, TakesTheLoudestChannelOfEachSide) {
    const TChannelPair pair = ReadPair(GetParam().Map, GetParam().Values);
    EXPECT_EQ(pair.Left, GetParam().Pair.Left);
    EXPECT_EQ(pair.Right, GetParam().Pair.Right);
}

INSTANTIATE_TEST_SUITE_P(
    Maps, PairRead,
    testing::Values(
        TReadCase{"RightListedFirst", Reversed, {64000, 1000}, {1000, 64000}},
        TReadCase{"CentreIsNoSide", CentreFirst, {20000, 6666, 13333}, {6666, 13333}},
        TReadCase{"RearLouderThanFront", Surround51, {100, 200, 300, 50, 9000, 9000}, {300, 200}},
        TReadCase{"Mono", Mono, {5}, {5, 5}},
        TReadCase{"AuxOnlyReadsItsLoudestOnBoth", AuxOnly, {10000, 20000}, {20000, 20000}}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
