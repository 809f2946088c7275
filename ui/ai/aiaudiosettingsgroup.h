#pragma once
// tolv::ui::AiAudioSettingsGroup ("AI 오디오"): the AI audio group of the
// settings window's audio page. Edits a working copy of the production's
// AI audio configuration ("audio/ai"): the speech target, automix and the
// background-music types, each lowered under speech either by the AI
// (music presence and a range) or by fixed levels and times. Nothing
// reaches the engine until the settings window applies its copy; an
// untouched default configuration is never written out.
//
// Threads: GUI thread only.

#include "audio/aiaudioconfig.h"

#include <QGroupBox>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;
class QStackedWidget;

namespace tolv {

struct Settings;

namespace ui {

class AiAudioSettingsGroup : public QGroupBox {
public:
    explicit AiAudioSettingsGroup(QWidget* parent = nullptr);

    void load(const Settings& settings);
    void apply(Settings& settings) const;
    // The fields apply writes, from one value into another: what the page
    // gives before it is built (ui/kit/parts/settingspages.h).
    static void carry(const Settings& from, Settings& to);

    // Refills the type list and selects row (clamped; -1 when empty).
    void rebuildList(int row);
    // Makes row the current type and shows its fields.
    void showType(int row);
    // Copies the controls into the current type.
    void storeType();
    // The AI and fixed-values summaries of the current type.
    void updateInfo();
    void addType(const QString& name);
    void renameCurrent(const QString& name);
    void removeCurrent();

    // The working list of types.
    const QList<BgmPreset>& types() const { return types_; }

private:
    // An untouched default configuration into an empty field stays unwritten.
    static void write(const AiAudioConfig& config, Settings& settings);
    void askAdd();
    void askRename();

    QList<BgmPreset> types_;
    int current_ = -1;
    bool loading_ = false;

    QSpinBox* target_ = nullptr;
    QCheckBox* automix_ = nullptr;
    QListWidget* list_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* rename_ = nullptr;
    QPushButton* remove_ = nullptr;
    QComboBox* mode_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    QComboBox* intent_ = nullptr;
    QSpinBox* lowest_ = nullptr;
    QSpinBox* highest_ = nullptr;
    QLabel* aiInfo_ = nullptr;
    QSpinBox* normal_ = nullptr;
    QSpinBox* duck_ = nullptr;
    QDoubleSpinBox* down_ = nullptr;
    QDoubleSpinBox* hold_ = nullptr;
    QDoubleSpinBox* up_ = nullptr;
    QLabel* fixedInfo_ = nullptr;
};

} // namespace ui
} // namespace tolv
