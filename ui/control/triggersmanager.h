#pragma once
// tolv::ui::TriggersManagerDialog: the overview of every input's triggers,
// titled "트리거 관리자". In its least form until it is built: an empty
// window that deletes itself when closed. The go-to handler (set by the
// main window) is what the overview calls to jump to an input's triggers.
//
// Threads: GUI thread only.

#include "ui/theme/dialog.h"

#include <QUuid>

#include <functional>

namespace tolv::ui {

class TriggersManagerDialog : public Dialog {
    Q_OBJECT

public:
    explicit TriggersManagerDialog(PanelContext& context, QWidget* parent = nullptr);

    using GoToHandler = std::function<void(const QUuid& input)>;
    static void setGoToHandler(GoToHandler handler);
    static const GoToHandler& goToHandler();
};

} // namespace tolv::ui
