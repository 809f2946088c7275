#pragma once
// The built-in virtual sets as pictures: tolv::VirtualSetDef names one set,
// and tolv::render::virtualSetBackground paints its background.
//
// A stand-in until virtual sets land: no set is defined (see
// tolv::virtualsets::find), and the background of a set is a transparent
// picture of the size asked for.
//
// Threads: no shared state; any thread.

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

namespace tolv {

struct VirtualSetDef {
    QString id;
    QString name;
};

namespace render {

// The set's background at size without the layers named in hiddenLayers.
QImage virtualSetBackground(const VirtualSetDef& set, QSize size, const QList<QString>& hiddenLayers);

} // namespace render
} // namespace tolv
