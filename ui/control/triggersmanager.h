#pragma once
// tolv::ui::TriggersManagerDialog ("트리거 관리자"): the read-only overview
// of every input's triggers, one row per trigger in input-list order, rebuilt
// on every inputsChanged (the selection is not kept). "입력 설정으로 이동"
// hands the key of the selected row's input to the go-to handler (one for
// the process, set by the main window), which opens that input's triggers;
// the window itself changes nothing.
//
// Threads: GUI thread only.

#include "ui/kit/dialog.h"

#include <QUuid>

#include <functional>

class QTableWidget;

namespace tolv::ui {

class TriggersManagerDialog : public Dialog {
    Q_OBJECT

public:
    explicit TriggersManagerDialog(PanelContext& context, QWidget* parent = nullptr);
    ~TriggersManagerDialog() override;

    void refresh();

    using GoToHandler = std::function<void(const QUuid& input)>;
    // Replaces the handler (an empty one removes it).
    static void setGoToHandler(GoToHandler handler);
    static const GoToHandler& goToHandler();

private:
    void goToInput();

    QTableWidget* table_ = nullptr;
};

} // namespace tolv::ui
