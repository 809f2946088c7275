#pragma once
// tolv::replay::ReplayPlayByIdDialog ("ID로 재생"): plays a typed list of
// event IDs on the replay's selected channel ("재생") or straight to the
// output ("출력으로 재생"). The text goes to the engine as typed; the engine
// splits and reads the IDs. A success closes the dialog as accepted; a
// refusal stays in the status label with the text kept.
//
// The replay panel runs it modally from its play menu.
//
// Threads: GUI thread only.

#include <QDialog>

class QLabel;
class QLineEdit;

namespace tolv {

class Engine;

namespace replay {

class ReplayPlayByIdDialog : public QDialog {
    Q_OBJECT

public:
    explicit ReplayPlayByIdDialog(Engine& engine, QWidget* parent = nullptr);

private:
    void play(const QString& function);

    Engine& engine_;
    QLineEdit* ids_ = nullptr;
    QLabel* status_ = nullptr;
};

} // namespace replay
} // namespace tolv
