#pragma once
// The tabs of the input settings window that are still least forms: each
// is an empty page made for one input, with the arguments the window builds
// it with. (The Position page is ui/inputs/positiontab.h, the Layers page
// ui/inputs/layerstab.h, the copy dialog ui/inputs/copyfromdialog.h.)
//
// Threads: GUI thread only.

#include <QUuid>
#include <QWidget>

namespace tolv {

class Engine;
class MediaCache;

namespace ui {

// One input's page: the engine and the input's key.
class InputTabPage : public QWidget {
public:
    InputTabPage(Engine& engine, const QUuid& key, QWidget* parent);
    QUuid key() const { return key_; }

protected:
    Engine& engine_;
    QUuid key_;
};

class ColourAdjustTab : public InputTabPage {
public:
    using InputTabPage::InputTabPage;
};

class ColourCorrectionTab : public InputTabPage {
public:
    using InputTabPage::InputTabPage;
};

class EffectsTab : public InputTabPage {
public:
    using InputTabPage::InputTabPage;
};

// The colour key page picks colours from the picture the media cache holds
// (null without one).
class ColourKeyTab : public InputTabPage {
public:
    ColourKeyTab(Engine& engine, MediaCache* cache, const QUuid& key, QWidget* parent);
};

} // namespace ui
} // namespace tolv
