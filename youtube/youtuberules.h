#pragma once
// The YouTube player rules and the reduced player boxes.
//
// The service's embedded player may be shown only unaltered: nothing drawn
// over a visible player, its picture never recoloured, keyed, cropped,
// given effects or layers, or shrunk below 200 output pixels. The rules
// enforce this on every programme and preview scene the engine builds,
// never on the stored production: applyPlayerRules runs on the scene after
// the looks, the feature layers and the Merge morph are in it and before the
// news graphics (SceneStep::PlayerRules). It resets the pixel settings of
// YouTube inputs' looks, enlarges players that are too small, switches off
// look layers that draw over a YouTube layer, drops overlay layers of
// channels 1 to 8 (kSwitchedOverlays) that would cover a visible player, and records the
// channels it dropped (Scene::heldChannels) and the players they covered
// (Scene::protectedPlayers). A scene is built afresh every frame, so an
// overlay that stops covering a player returns on the next one.
//
// Rectangles are in frame units, 0 to 1 across and down the picture they
// lie in (the output frame for overlays, an input's own picture for its
// layers). W and H are the output size in pixels; the size counts as known
// when both are at least 1.
//
// The graphics areas are the fixed places of a reduced player box that
// leave room for graphics beside the player (YouTubeWithGraphics).
//
// Threads: pure functions of the scene and state they are given; the thread
// that builds scenes (the GUI thread).

#include "engine/scene.h"

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>

namespace tolv {

struct SwitcherState;

namespace youtube {

// The reduced player boxes, 16:9 and centred across a 1920x1080 frame.
enum class GraphicsArea : int { AboveRowA = 0, AboveRowB = 1, Margins = 2, MarginsTall = 3, Centre = 4 };

// AboveRowA, AboveRowB, Margins, MarginsTall, Centre.
QList<GraphicsArea> graphicsAreas();
// "AboveRowA", "AboveRowB", "Margins", "MarginsTall", "Centre"; "AboveRowA"
// for any other value.
QString graphicsAreaId(GraphicsArea area);
// The trimmed text equals an id, or "Center", without regard to case;
// false leaves area unchanged.
bool parseGraphicsArea(const QString& text, GraphicsArea& area);
// The box in 1920x1080 reference pixels; AboveRowA's for any other value.
QRect graphicsAreaRect(GraphicsArea area);

// The least size of a player in output pixels, across and down.
constexpr int kMinimumPlayerPixels = 200;
// How deep the player search follows inputs that show other inputs.
constexpr int kPlayerSearchDepth = 5;

// True when the input's picture puts a visible pixel inside the rectangle,
// given in that picture's own frame units.
using DrawTest = std::function<bool(const QUuid& input, const QRectF& rect)>;

// A visible player while the rules run: where it lies in the output frame
// and the YouTube input shown there.
struct Player {
    QRectF rect;
    QUuid key;
};

// What one pass of the rules works with.
struct RulesContext {
    Scene& scene;
    // The keys of the YouTube inputs, in input-list order.
    QList<QUuid> youtube;
    double width = 0.0;   // W
    double height = 0.0;  // H
    DrawTest draws;       // empty: every overlap draws

    bool sized() const { return width >= 1.0 && height >= 1.0; }
    bool isYouTube(const QUuid& key) const { return !key.isNull() && youtube.contains(key); }
};

// The rules on one scene; returns at once when no input is a YouTube input.
void applyPlayerRules(Scene& scene, const SwitcherState& state, QSize output, const DrawTest& draws);
// The look of the key in the table; null when it has none.
const InputLook* findLook(const QHash<QUuid, InputLook>& looks, const QUuid& key);
// The covering rule on one stack of overlay layers (the main scene's or a
// Mix input's), whose base picture shows baseKey; players of the base count
// only while no transition runs on it.
void applyLayerRules(RulesContext& context, QList<SceneLayer>& layers, const QUuid& baseKey, bool transition);
// Appends the players visible in key's picture when that picture is placed
// at rect, following other inputs from depth up to kPlayerSearchDepth.
void collectPlayers(const RulesContext& context, const QUuid& key, const QRectF& rect, int depth,
                    QList<Player>& players);

} // namespace youtube
} // namespace tolv
