#pragma once
// The news layers of the programme and preview scenes: the source label of
// every boxed picture right above it (look layers' labels at the bottom of
// the layer list, under every overlay), the sign-language window drawn from
// the sign input through a look of its own, the source labels of the
// full-frame pictures in the place the coordinator keeps for them, and on the
// preview the guides on top. Also the source masks each input's look gets.
//
// The label and guide pictures behind the layers' keys are kept in the media
// cache by tolv::NewsLayers (newslayerpictures.h); this decides only which
// layers exist, where and how strongly.
//
// Threads: GUI thread only, inside the engine's scene building.

namespace tolv {

struct InputItem;
struct InputLook;
struct Scene;

namespace news {

class NewsArea;

// Adds the news layers to a scene of the programme (program true) or the
// preview, after the video steps. Nothing at an output size below 1x1.
void addNewsToScene(const NewsArea& area, Scene& scene, bool program);
// Appends the input's switched-on source masks with a size to the look.
void addNewsMasks(const InputItem& input, InputLook& look);

} // namespace news
} // namespace tolv
