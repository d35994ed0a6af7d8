// The skin dump: each file holds the image it is named after, in the default colours.
#include <gtest/gtest.h>

#include "app/RegistryLayout.h"
#include "platform/gdi/BmpFile.h"
#include "skin/SkinDump.h"
#include "skin/SkinImages.h"
#include "tests/support/TempFolder.h"

namespace {

// Dumps the skin into a temporary folder and compares five of the files, byte for byte, with
// images of a second skin that is prepared here in the default colours and written with
// gdi::WriteBmp.
TEST(SkinDump, EachFileHoldsTheImageItIsNamedAfter) {
    TTempFolder folder;
    EXPECT_GT(DumpSkin(folder.Path()), 0);
    TSkinImages skin;
    skin.Prepare(layout::DefaultColors());
    struct TNamed {
        const char* Name;
        const gdi::TBitmap24& Image;
    };
    for (const TNamed& n :
         {TNamed{"imVolume", skin.imVolume}, TNamed{"ilVolume0", skin.ilVolume.Image(0)},
          TNamed{"ilVolume1", skin.ilVolume.Image(1)}, TNamed{"imCharset", skin.imCharset},
          TNamed{"ilMuted2", skin.ilMuted.Image(2)}}) {
        // The prefix keeps the file written here from overwriting the dumped one, as both lie in
        // the same folder.
        const std::string expected = folder.File(std::string("expected-") + n.Name + ".bmp");
        gdi::WriteBmp(expected, n.Image);
        EXPECT_EQ(ReadWholeFile(folder.File(std::string(n.Name) + ".bmp")), ReadWholeFile(expected))
            << n.Name;
    }
    EXPECT_EQ(skin.imVolume, skin.ilVolume.Image(1)) << "the working image is the dimmed dial";
}

} // namespace
