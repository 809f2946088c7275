#pragma once
// Output dialogs in their least forms until they are built:
// - tolv::ui::OutputNetDialog ("출력 설정 - Output %1"), the SRT output
//   dialog of one output's network record: no fields, OK and Cancel;
//   result() is the record it was built with.
// Only the output dialog pictures build it so far.
//
// Threads: GUI thread only.

#include "engine/settings/outputconfig.h"

#include <QDialog>

namespace tolv {

namespace ui {

class OutputNetDialog : public QDialog {
    Q_OBJECT

public:
    OutputNetDialog(int index, const OutputNetConfig& record, QWidget* parent = nullptr);
    OutputNetConfig result() const { return record_; }

private:
    OutputNetConfig record_;
};

} // namespace ui
} // namespace tolv
