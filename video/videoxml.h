#pragma once
// The video parts of the XML state document: per input its layer overlays and
// its picture settings (position, crop, colour correction), and one element
// per Mix input with the inputs its extra mix shows on preview and on air.
// Written by hand like the rest of the document: fixed names, attributes in a
// fixed order, neutral values left out.
//
// Threads: GUI thread, where the engine lives; the builders only read.

#include <QtCore/QRectF>
#include <QtCore/QString>

#include <array>
#include <optional>

namespace tolv {

class Engine;
struct InputItem;
struct VideoPosition;

// The overlay elements of the input's placed layers, then its own position,
// crop and colour correction; empty when all of them are neutral.
QString videoInputXml(const Engine& engine, const InputItem& item);
// One "mix" element per Mix input, numbered from 2 in input-list order.
QString videoMixXml(const Engine& engine);

// The "position" element (pan and zoom, then the pixel rectangle when given);
// empty when pan and zoom are neutral, rectangle or not.
QString positionElement(const VideoPosition& position, const std::optional<QRectF>& pixels = std::nullopt);
// The "crop" element; empty unless cropping is on and an edge cuts in.
QString cropElement(const VideoPosition& position);
// Appends the four R, G, B, Y attributes of a colour correction group unless
// R, G and B all equal the neutral value.
void colourCorrectionAttributes(QString& out, QLatin1StringView group, const std::array<double, 4>& values,
                                double neutral);

} // namespace tolv
