// A frame's draw list as one array of numbers, for the page's painter to read straight out of
// the module's memory. Texts go by number; each distinct text is kept once, in Texts().
//
// A record, one after another in paint order:
//   kind, r, g, b, a, clipped, clip x, clip y, clip w, clip h,  then by kind:
//   0 rect            x, y, w, h, corner radius
//   1 rect outline    x, y, w, h, corner radius, width
//   2 circle          centre x, centre y, radius
//   3 circle outline  centre x, centre y, radius, width
//   4 line            width, n, then n points x, y
//   5 polygon         n, then n points x, y (filled by the even-odd rule)
//   6 text            x, y, size, align (-1 left of x, 0 centred, 1 right of x), bold, text
// Everything in reference units; alpha already holds the object's opacity.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/draw/draw_list.h"

namespace fd::web {

inline constexpr int kRecordHeader = 10;

class FrameEncoder {
  public:
    // Starts a new frame, keeping the last one to compare with; the texts stay numbered as
    // before.
    void Clear() {
        previous_.swap(data_);
        data_.clear();
    }
    // Whether this frame draws anything other than the last one did: when not, the picture
    // on the screen is still right and need not be painted again.
    bool Changed() const { return data_ != previous_; }
    void Add(const std::vector<engine::DrawItem>& items);

    const std::vector<float>& Data() const { return data_; }
    const std::vector<std::string>& Texts() const { return texts_; }

  private:
    void Header(int kind, engine::Color c, bool clipped, const engine::ClipRect& clip);
    void Points(const std::vector<engine::Point>& points);
    float TextId(const std::string& text);

    std::vector<float> data_;
    std::vector<float> previous_;
    std::vector<std::string> texts_;
    std::unordered_map<std::string, int> ids_;
};

}  // namespace fd::web
