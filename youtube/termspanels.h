#pragma once
// tolv::youtubeconsent::TermsPanels: the YouTube terms panel (the policy
// links and the one consent box, which writes the stored record of
// consent.h) as the windows make it. The YouTube windows implement it
// (ui/youtube: youtubeui::termsPanels) and register it as a window service
// at start-up; the comment windows take it from the registry
// (ui/kit/serviceregistry.h) and do without a panel when none is there.
//
// Threads: GUI thread only.

#include <functional>

class QWidget;

namespace tolv::youtubeconsent {

class TermsPanels {
public:
    virtual ~TermsPanels() = default;
    // A new panel under parent, its links in the light colour of the dark
    // dialogs with dialogColours, else in the darker one of the add-input
    // pages; changed runs with accepted() whenever the record changes.
    virtual QWidget* create(QWidget* parent, bool dialogColours, std::function<void(bool accepted)> changed) = 0;
};

} // namespace tolv::youtubeconsent
