// The tests' data files, found where the build was configured from, whatever folder the tests
// run in.
#pragma once

#include <string>

inline std::string TestData(const std::string& name) {
    return std::string(KESTRELWAVE_TEST_DATA) + "/" + name;
}
