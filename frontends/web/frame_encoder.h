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
//
// Beside the records, which of them each object drew: pairs of indices [begin, end), one for
// every run of records that one object drew. The records between (captions, a press, the ads'
// bars) lie over all and were drawn by none.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/draw/draw_list.h"

namespace fd::web {

inline constexpr int kRecordHeader = 10;

// A list of records and the runs of them that each object drew.
struct EncodedList {
    std::vector<float> data;
    std::vector<int> objects;               // begin, end of each object's run
    const engine::Object* owner = nullptr;  // of the last record

    void Clear() {
        data.clear();
        objects.clear();
        owner = nullptr;
    }
};

class FrameEncoder {
  public:
    // Starts a new frame, keeping the last one to compare with; the texts stay numbered as
    // before.
    void Clear() {
        previous_.swap(frame_.data);
        frame_.Clear();
    }
    // Whether this frame draws anything other than the last one did: when not, the picture
    // on the screen is still right and need not be painted again.
    bool Changed() const { return frame_.data != previous_; }
    void Add(const std::vector<engine::DrawItem>& items) { AddTo(frame_, items); }

    const std::vector<float>& Data() const { return frame_.data; }
    const std::vector<int>& Objects() const { return frame_.objects; }
    const std::vector<std::string>& Texts() const { return texts_; }

    // Encodes items apart from the frame (a picture to paint ahead), their texts numbered as
    // the frame's; kept until the next call.
    const EncodedList& Apart(const std::vector<engine::DrawItem>& items) {
        apart_.Clear();
        AddTo(apart_, items);
        return apart_;
    }

  private:
    void AddTo(EncodedList& out, const std::vector<engine::DrawItem>& items);
    float TextId(const std::string& text);

    EncodedList frame_;
    std::vector<float> previous_;
    EncodedList apart_;
    std::vector<std::string> texts_;
    std::unordered_map<std::string, int> ids_;
};

}  // namespace fd::web
