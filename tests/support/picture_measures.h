// Coarse measures of whole screenshots, for the tests that ask only whether a picture is a real
// picture and whether two pictures differ.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <set>
#include <vector>

#include "platform/render/image_file.h"

namespace testing_support {

// Distinct colours of every seventh pixel, in coarse steps so that noise does not count.
inline std::size_t CoarseColours(const engine::RgbImage& image) {
    std::set<int> colours;
    for (std::size_t i = 0; i + 2 < image.rgb.size(); i += 3 * std::size_t{7}) {
        colours.insert((image.rgb[i] / 16) << 8 | (image.rgb[i + 1] / 16) << 4 | (image.rgb[i + 2] / 16));
    }
    return colours.size();
}

// The mean difference of two pictures' channel values, 0 to 255; 0 when their sizes differ or both
// are empty.
inline double MeanDifference(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    if (a.size() != b.size() || a.empty()) return 0;
    double sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        sum += std::abs(static_cast<int>(a[i]) - static_cast<int>(b[i]));
    return sum / static_cast<double>(a.size());
}

}  // namespace testing_support
