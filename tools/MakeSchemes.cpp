// Writes the colour schemes the program ships, as scheme files, into the folder given: each a
// name and its nine colours (0x00BBGGRR) in the file's order.
#include <array>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "options/SchemeFile.h"

namespace {

struct TShipped {
    const char* File;
    const char* Name;
    // Background, caption, buttons, sliders, high, mid, low, indicator background and text.
    std::array<gdi::TColor, 9> Colours;
};

const TShipped Schemes[] = {
    {"classic.kcs", "Classic",
     {0xC0C0C0, 0x800000, 0x64C864, 0x64C864, 0x9797FF, 0x00FFFF, 0x0DFF0D, 0x008000, 0x00FF00}},
    {"night.kcs", "Night",
     {0x3A3A3A, 0x202020, 0x8C5A28, 0x8C5A28, 0x4040C0, 0x3090C0, 0x40A040, 0x101010, 0x30C0FF}},
    {"ocean.kcs", "Ocean",
     {0xA08050, 0x603010, 0xD0A060, 0xD0A060, 0xFFE0A0, 0xE0B060, 0xA06020, 0x402000, 0xFFD890}},
    {"ember.kcs", "Ember",
     {0x506070, 0x102040, 0x2060C0, 0x2060C0, 0x1010FF, 0x0080FF, 0x00C0FF, 0x000030, 0x40A0FF}},
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: MakeSchemes FOLDER\n";
        return 2;
    }
    for (const TShipped& shipped : Schemes) {
        TScheme scheme{shipped.Name, shipped.Colours};
        TSchemeBuffer record{};
        EncodeScheme(scheme, record);
        std::ofstream file(std::string(argv[1]) + "/" + shipped.File, std::ios::binary);
        file.write(reinterpret_cast<const char*>(record.data()), record.size());
        if (!file) {
            std::cerr << "MakeSchemes: cannot write " << shipped.File << "\n";
            return 1;
        }
    }
    return 0;
}
