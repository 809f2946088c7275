#pragma once
// The per-input picture settings record that every input item carries and
// copies by value. The engine reads its ten layers (which input each layer
// shows); the picture processing adds its placement, colour, key and effect
// members to this same record.
//
// Threads: a plain value; any thread may use its own copy.

#include <QUuid>
#include <array>

namespace tolv {

// One of an input's layers: another input drawn over this input's picture.
struct VideoLayer {
    QUuid input;  // null = empty layer
    bool visible = true;
    bool operator==(const VideoLayer&) const = default;
};

struct InputVideo {
    static constexpr int kLayerCount = 10;

    std::array<VideoLayer, kLayerCount> layers{};  // numbered 1 to 10 outside, 0 to 9 here

    // True when at least one layer has an input and is visible.
    bool hasLayers() const;

    bool operator==(const InputVideo&) const = default;
};

} // namespace tolv
