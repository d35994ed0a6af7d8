// Image lists: sized storage of image and mask copies.
#include "platform/gdi/ImageList.h"

#include <stdexcept>
#include <string>

namespace gdi {

// Keeps image and mask pairs of one size under running indices and paints them through DrawMasked.
// SetSize sets the size that Add then demands and drops the old entries, since they would no
// longer match it. Reads by index go through Entry, which holds the range check.
void TImageList::SetSize(int width, int height) {
    FWidth = width;
    FHeight = height;
    FEntries.clear();
}

int TImageList::Add(const TBitmap24& image, const TBitmap24& mask) {
    auto fits = [this](const TBitmap24& b) {
        return b.Width() == FWidth && b.Height() == FHeight;
    };
    if (!fits(image) || !fits(mask))
        throw std::invalid_argument("image list of " + std::to_string(FWidth) + " x " +
                                    std::to_string(FHeight) + " cannot take an image of " +
                                    std::to_string(image.Width()) + " x " +
                                    std::to_string(image.Height()));
    FEntries.push_back({image, mask});
    // Entries are only appended, so an index stays good until SetSize or Clear; references from
    // Image or Mask may end with the next Add, which can move the storage.
    return Count() - 1;
}

const TImageList::TEntry& TImageList::Entry(int index) const {
    if (index < 0 || index >= Count())
        throw std::out_of_range("image list has no entry " + std::to_string(index));
    return FEntries[index];
}

void TImageList::Draw(TBitmap24& dest, int x, int y, int index) const {
    const TEntry& entry = Entry(index);
    DrawMasked(dest, x, y, entry.Image, entry.Mask);
}

} // namespace gdi
