// Writing every template and working image of the skin as picture files, to look at them.
#pragma once

#include <string>

// Writes the images, in the default colours, as BMP files into `folder` (made when missing);
// returns how many. Raises Exception when a file cannot be written.
int DumpSkin(const std::string& folder);
