#pragma once
// The news runtime of an engine: what the news looks at on a bus (a reduced
// scene from the switcher state: base picture or transition and the overlay
// channels, without the features' layers), the pictures visible there in
// the 1920x1080 reference frame (each input, the layers of its look, the
// overlays), the source labels of pictures that fill the frame with how much
// of them is still seen, the on-air state the coordinator lays out, and where
// an input is placed. The runtime itself keeps the graphics director of the
// programme, the measurer and laid-out source labels, the broadcast day set
// by the news functions, and the revision that the news painters follow.
//
// Picture keys of the news: name-based keys in fixed namespaces, so the same
// input always maps to the same cached picture.
//
// Threads: GUI thread only, with the engine it reads; labelFor fills the
// label cache from const queries and must not run on two threads at once.

#include "engine/model/inputitem.h"
#include "engine/scene.h"
#include "news/core/coordinator.h"
#include "news/core/sourcelabel.h"
#include "news/core/text/textmeasure.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QRectF>
#include <QUuid>

namespace tolv {

class Engine;

namespace news {

struct ProductionNews;

// One picture visible on a bus, in reference pixels.
struct VisiblePicture {
    QUuid key;
    double opacity = 0.0;
    bool fullFrame = false;
    bool base = false; // the bus's programme or preview input, or a transition's
    int layerIndex = -1; // an overlay's index in the scene's layer list
    QRectF rect; // empty for full-frame pictures
    QRectF crop{0.0, 0.0, 1.0, 1.0}; // of the input's picture

    bool operator==(const VisiblePicture&) const = default;
};

// The source label of a picture that fills the frame.
struct FrameLabel {
    QUuid key;
    double opacity = 0.0;
    double width = 0.0;

    bool operator==(const FrameLabel&) const = default;
};

// Where an input is placed on the bus that shows it.
struct Placement {
    bool visible = false; // on the programme or on the preview
    bool onProgram = false;
    bool fullFrame = true;
    bool overlay = false; // shown by an overlay channel or a look layer
    QRectF rect{0.0, 0.0, 1920.0, 1080.0};
    QRectF crop{0.0, 0.0, 1.0, 1.0};
    double opacity = 0.0;

    bool operator==(const Placement&) const = default;
};

// The picture key of an input's source label.
QUuid newsLabelKey(const QUuid& input);
// The picture key of the news guides of the preview.
QUuid newsGuidesKey();
// The key of the sign-language window's look in the programme or preview scene.
QUuid newsSignKey(bool program);

// Inputs whose picture hides what lies below it (cameras, files, streams ...).
bool coversBelow(InputType type);

// The bus as the news sees it: the engine's switcher scene (base picture or
// running transition, and the overlay channels that show there, in channel
// order), without the areas' looks and layers.
Scene busSceneForNews(const Engine& engine, bool program);
// The pictures of a scene: the base inputs with their look layers, then the
// overlays; pictures of inputs that do not exist are left out.
QList<VisiblePicture> visiblePictures(const Engine& engine, const Scene& scene);
// Where the input is: its most visible picture on the programme, else on the
// preview, else visible nowhere.
Placement placementOf(const Engine& engine, const QUuid& input);
// The same from the pictures of both buses, taken once for many inputs.
Placement placementIn(const QList<VisiblePicture>& programme, const QList<VisiblePicture>& preview,
                      const QUuid& input);
// Whether any programme picture (base, overlay or look layer) shows the input.
bool onProgramme(const Engine& engine, const QUuid& input);

struct LabelCacheEntry {
    SourceInfo source;
    QDate day;
    SourceLabelLayout layout;
};

struct Runtime {
    GraphicsDirector director; // its current map is what the programme shows
    FontMeasurer measurer;
    QDate broadcastDay; // set by NewsDate; null = today
    QHash<QUuid, LabelCacheEntry> labels; // never emptied
    qint64 revision = 1;
    qint64 lastRenderRevision = 0;
    qint64 lastDayCheck = -1;
    QDate lastDay;

    // broadcastDay, or today.
    QDate day() const;
    // The input's laid-out label for the day, laid out again only when its
    // source or the day changed, or it has no width while it should show.
    // Valid until the next call.
    const SourceLabelLayout& labelFor(const QUuid& key, const SourceInfo& source, const QDate& day);
    // The labels of full-frame pictures with the part still seen: topmost
    // full-frame overlay first, base pictures last; a covering overlay at
    // full opacity drops every label below it.
    QList<FrameLabel> frameLabels(const Engine& engine, const QList<VisiblePicture>& pictures);
    // What is on air on the programme or the preview.
    OnAirState onAir(const Engine& engine, const ProductionNews& news, bool program);
};

} // namespace news
} // namespace tolv
