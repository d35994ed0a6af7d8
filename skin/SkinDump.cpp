// The skin's images by name, written as BMP files.
#include "skin/SkinDump.h"

#include <filesystem>
#include <utility>
#include <vector>

#include "app/RegistryLayout.h"
#include "platform/gdi/BmpFile.h"
#include "skin/SkinImages.h"

// Builds a skin of its own, prepares it in the default colours and writes each image it lists to a
// file named after the member. The list pairs names with pointers into the local skin, so the skin
// has to outlive the writing loop. Preparation comes first, because it colours the working images
// and fills the dial's image list, whose entries 0 and 1 are read here. The count returned is the
// length of the list.
int DumpSkin(const std::string& folder) {
    std::filesystem::create_directories(folder);
    TSkinImages skin;
    skin.Prepare(layout::DefaultColors());
    std::vector<std::pair<std::string, const gdi::TBitmap24*>> images = {
        {"imPreBkg", &skin.imPreBkg},
        {"imBkg", &skin.imBkg},
        {"imPrePresets", &skin.imPrePresets},
        {"imPresets", &skin.imPresets},
        {"imPreMinimize", &skin.imPreMinimize},
        {"imMinimize", &skin.imMinimize},
        {"imPreNormalize", &skin.imPreNormalize},
        {"imPreNormalizePressed", &skin.imPreNormalizePressed},
        {"imNormalize", &skin.imNormalize},
        {"imNormalizePressed", &skin.imNormalizePressed},
        {"imNormalizeMask", &skin.imNormalizeMask},
        {"imPreMute", &skin.imPreMute},
        {"imPreMutePressed", &skin.imPreMutePressed},
        {"imMute", &skin.imMute},
        {"imMutePressed", &skin.imMutePressed},
        {"imMuteMask", &skin.imMuteMask},
        {"imPreKnob", &skin.imPreKnob},
        {"imKnob", &skin.imKnob},
        {"imKnobMask", &skin.imKnobMask},
        // The working image of the dial holds the dimmed dial once the list is made.
        {"imVolume", &skin.imVolume},
        {"ilVolume0", &skin.ilVolume.Image(0)},
        {"ilVolume1", &skin.ilVolume.Image(1)},
        {"imVolumeMask", &skin.imVolumeMask},
        {"imTone", &skin.imTone},
        {"imToneMuted", &skin.imToneMuted},
        {"imPreCharset", &skin.imPreCharset},
        {"imCharset", &skin.imCharset},
    };
    // One index serves both tray lists, so ilMuted must hold at least as many images as
    // ilOriginal. The number becomes part of the file name, as in ilOriginal0.
    for (int i = 0; i < skin.ilOriginal.Count(); ++i) {
        images.emplace_back("ilOriginal" + std::to_string(i), &skin.ilOriginal.Image(i));
        images.emplace_back("ilMuted" + std::to_string(i), &skin.ilMuted.Image(i));
    }
    // An exception from a write leaves the loop at once, so the images after it are not written
    // and no count is returned.
    for (const auto& [name, image] : images)
        gdi::WriteBmp(folder + "/" + name + ".bmp", *image);
    return static_cast<int>(images.size());
}
