#pragma once
// tolv::ui::DiagnosticsDialog ("진단"): looks for running programs known to
// hook into the graphics or audio path (render-time spikes, flicker,
// dropped frames) and for power conditions that limit the GPU and CPU, and
// lists what to do about each. It only reports and changes nothing. Each
// opening makes a new, non-modal dialog; the first scan runs at once.
//
// Threads: GUI thread only.

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QLabel;
class QTableWidget;

namespace tolv::ui {

class DiagnosticsDialog : public QDialog {
    Q_OBJECT

public:
    struct Finding {
        QString program;
        QString process; // as the system reported it; "-" for a power condition
        QString action;
    };
    // What a scan asks of the platform; by default the machine's own
    // answers (tests give their own).
    struct Platform {
        std::function<QStringList()> processes;
        std::function<int()> powerSource; // 0 unknown, 1 mains, 2 battery
        std::function<bool()> lowPowerMode;
    };

    // graphicsAdapter: the compositor's device name (or its name), shown
    // under the explanation; "(알 수 없음)" when empty.
    explicit DiagnosticsDialog(const QString& graphicsAdapter, QWidget* parent = nullptr);
    DiagnosticsDialog(const QString& graphicsAdapter, Platform platform, QWidget* parent = nullptr);

    QString graphicsAdapter() const { return graphicsAdapter_; }

    // The known interfering programs among the process names: exact names
    // in any case, one finding per program name however many run.
    static QList<Finding> findInterfering(const QStringList& processNames);
    // The names of the running processes, as the machine reports them.
    static QStringList runningProcesses();

    // Runs every check and replaces the table.
    void scan();
    int findingCount() const;
    QString statusText() const;
    // A finding's cell (column 0 program, 1 process, 2 action).
    QString cellText(int row, int column) const;

private:
    QString graphicsAdapter_;
    Platform platform_;
    QTableWidget* table_ = nullptr;
    QLabel* status_ = nullptr;
};

} // namespace tolv::ui
