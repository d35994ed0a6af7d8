// The program's options: arguments over environment, and clear errors.
#include <gtest/gtest.h>

#include <map>

#include "app/CommandLine.h"
#include "platform/Exception.h"
#include "platform/winmm/DriverSelection.h"

namespace {

// Feeds argument lists and a made-up environment to the option parser and checks the options, the
// applet command or the exact error that comes back. Parse stands between the tests and
// ParseCommandLine, so the real environment of the test run plays no part. Simulated drivers are
// made directly from their names, and a table of cases covers the commands meant for a running
// applet.
TCommandLine Parse(std::vector<std::string> arguments,
                   std::map<std::string, std::string> environment = {}) {
    // The lookup answers as getenv does, with null for a name that is not set. It holds its own
    // copy of the map, and the pointers it returns point into that copy.
    return ParseCommandLine(arguments, [environment](const char* name) -> const char* {
        auto value = environment.find(name);
        return value == environment.end() ? nullptr : value->second.c_str();
    });
}

TEST(CommandLine, LeavesTheDeviceToTheStoredChoiceAndTheDefaultSettingsFile) {
    const TCommandLine options = Parse({});
    EXPECT_EQ(options.Mixer, "");
    EXPECT_EQ(options.Registry, "");
    EXPECT_FALSE(options.Help);
}

TEST(CommandLine, ArgumentsWinOverTheEnvironmentInBothSpellings) {
    const std::map<std::string, std::string> environment = {{"KESTRELWAVE_MIXER", "sim:mono"},
                                                            {"KESTRELWAVE_REGISTRY", "/env.reg"}};
    // With no arguments the environment decides. Below, the same environment is given again and
    // both of its values must lose, one to the "=" spelling and one to a value in the next
    // argument.
    EXPECT_EQ(Parse({}, environment).Mixer, "sim:mono");
    EXPECT_EQ(Parse({}, environment).Registry, "/env.reg");
    const TCommandLine options = Parse({"--mixer=sim:quad", "--registry", "/arg.reg"}, environment);
    EXPECT_EQ(options.Mixer, "sim:quad");
    EXPECT_EQ(options.Registry, "/arg.reg");
    EXPECT_TRUE(Parse({"--version"}).Version);
    EXPECT_TRUE(Parse({"-h"}).Help);
}

TEST(CommandLine, QtsOwnOptionsAreLeftToQtAndThePlatformOrDisplayCountsAsADisplay) {
    // The parser has to know which of Qt's options take a value: "offscreen" and "Fusion" belong
    // to the options before them, while "-reverse" stands alone. Otherwise these words would be
    // read as arguments of the program.
    const TCommandLine options =
        Parse({"-platform", "offscreen", "--mixer=sim", "-reverse", "-style", "Fusion"});
    EXPECT_EQ(options.Mixer, "sim");
    EXPECT_TRUE(options.DisplayGiven);
    EXPECT_TRUE(Parse({"--display", ":5"}).DisplayGiven);
    EXPECT_TRUE(Parse({"-display", ":5"}).DisplayGiven);
    // Only options that choose a platform or a display count, not every Qt option that is passed
    // over.
    EXPECT_FALSE(Parse({"-style", "Fusion"}).DisplayGiven);
    EXPECT_TRUE(Parse({"-v"}).Version);
    try {
        // The value is missing because the list ends here. The message repeats the option with its
        // single dash, as it was typed.
        Parse({"-display"});
        FAIL();
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message(), "Option -display needs a value");
    }
}

TEST(CommandLine, UnknownOrIncompleteOptionsAreRefusedByName) {
    try {
        Parse({"--loud"});
        // FAIL records the failure and returns from the test. It throws nothing, so the handler
        // below does not see it.
        FAIL();
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message(), "Unknown option \"--loud\"; see --help");
    }
    try {
        Parse({"--registry"});
        FAIL();
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message(), "Option --registry needs a value");
    }
}

TEST(DriverSelection, MakesSimulatedCardsAndRefusesOthers) {
    EXPECT_EQ(winmm::CreateMixerDriver("sim")->WaveOutGetNumDevs(), 1u);
    // A card name can be known and still stand for a machine without a device, so making the
    // driver succeeds and the count is 0.
    EXPECT_EQ(winmm::CreateMixerDriver("sim:nocard")->WaveOutGetNumDevs(), 0u);
    try {
        // The prefix is known but the card is not, so the message lists the cards there are. A
        // wholly unknown kind such as "oss" is refused too, and there only the type of the error
        // is checked.
        winmm::CreateMixerDriver("sim:loud");
        FAIL();
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message(),
                  "Unknown simulated card \"loud\"; the simulated cards are full, notone, "
                  "nobass, nosynth, mono, quad, uniform, nocard");
    }
    EXPECT_THROW(winmm::CreateMixerDriver("oss"), Exception);
}

} // namespace

namespace {

// The commands for a running applet, as its socket takes them, and the values refused.
struct TCommandCase {
    // In each case one of the two pointers below is null: Command for a refusal, Refusal for a
    // line that is accepted.
    std::vector<std::string> Arguments;
    const char* Command; // nullptr: refused, with this message
    const char* Refusal;
};

class CommandOption : public testing::TestWithParam<TCommandCase> {};

TEST_P(CommandOption, IsTheLineTheAppletTakesOrARefusalNamingTheOption) {
    const TCommandCase& c = GetParam();
    // An accepted case ends here. The rest expects an exception, and a parse that returns normally
    // is itself the failure.
    if (c.Command) {
        EXPECT_EQ(Parse(c.Arguments).Command, c.Command);
        return;
    }
    try {
        Parse(c.Arguments);
        ADD_FAILURE() << "not refused";
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message(), c.Refusal);
    }
}

// Shared by the rows for --volume, since each bad value gets the same message whatever is wrong
// with it.
constexpr const char* Volume =
    "--volume takes +N, -N or N, a whole number of percent from 0 to 100";
// A switch given without a value means toggle, while an empty value after "=" is refused. "-5" is
// taken as the value of --volume although it begins with a dash. After an optional single sign
// only decimal digits pass, so "5%", "++5" and "-0x5" fail, and 101 fails for its size. A command
// may stand beside an ordinary option such as --registry, but not beside a second command.
INSTANTIATE_TEST_SUITE_P(
    Commands, CommandOption,
    testing::Values(TCommandCase{{"--volume=+5"}, "volume +5", nullptr},
                    TCommandCase{{"--volume", "-5"}, "volume -5", nullptr},
                    TCommandCase{{"--volume=40"}, "volume 40", nullptr},
                    TCommandCase{{"--volume=100"}, "volume 100", nullptr},
                    TCommandCase{{"--mute"}, "mute toggle", nullptr},
                    TCommandCase{{"--mute=on"}, "mute on", nullptr},
                    TCommandCase{{"--mic-mute=off"}, "mic-mute off", nullptr},
                    TCommandCase{{"--mic-mute"}, "mic-mute toggle", nullptr},
                    TCommandCase{{"--toggle-face", "--registry", "/a.reg"}, "toggle-face", nullptr},
                    TCommandCase{{"--status"}, "status", nullptr},
                    TCommandCase{{"--volume=101"}, nullptr, Volume},
                    TCommandCase{{"--volume=+"}, nullptr, Volume},
                    TCommandCase{{"--volume=5%"}, nullptr, Volume},
                    TCommandCase{{"--volume=++5"}, nullptr, Volume},
                    TCommandCase{{"--volume=-0x5"}, nullptr, Volume},
                    TCommandCase{{"--volume="}, nullptr, Volume},
                    TCommandCase{{"--mute=yes"}, nullptr, "--mute takes on, off or toggle"},
                    TCommandCase{{"--mic-mute="}, nullptr, "--mic-mute takes on, off or toggle"},
                    TCommandCase{{"--status", "--mute"},
                                 nullptr,
                                 "Only one of --volume, --mute, --mic-mute, --toggle-face and "
                                 "--status at a time"}));

} // namespace
