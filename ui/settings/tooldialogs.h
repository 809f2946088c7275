#pragma once
// The settings folder's tool windows, in their least forms until they are
// built: tolv::ui::StatisticsDialog (the production's figures; the render
// engine, audio engine and recorder come through its context, the output
// manager through setOutputs) and tolv::ui::DiagnosticsDialog (shows the
// text it is given). The statistics window is an empty titled window; none
// sends a function.
//
// Threads: GUI thread only.

#include "ui/theme/dialog.h"

#include <QString>

namespace tolv {

namespace media {
class OutputManager;
}

namespace ui {

class StatisticsDialog : public Dialog {
    Q_OBJECT

public:
    explicit StatisticsDialog(PanelContext& context, QWidget* parent = nullptr);
    void setOutputs(media::OutputManager* outputs) { outputs_ = outputs; }
    media::OutputManager* outputs() const { return outputs_; }

private:
    media::OutputManager* outputs_ = nullptr;
};

class DiagnosticsDialog : public QDialog {
    Q_OBJECT

public:
    explicit DiagnosticsDialog(const QString& text, QWidget* parent = nullptr);
    QString text() const { return text_; }

private:
    QString text_;
};

} // namespace ui
} // namespace tolv
