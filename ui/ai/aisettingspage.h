#pragma once
// tolv::ui::AiSettingsPage ("AI 연결"): the settings window's page on which
// the operator chooses, section by section, the cloud AI services and local
// AI runtimes the AI features use. Each catalogue row has its enable box and
// model box; a service's key is entered once, on its first row, and shared
// by its other rows; "모델 불러오기" and "연결 확인" send the typed or stored
// key to the service with one request. Each section's local row offers the
// models its detector finds on this computer; detection starts only when the
// page is first shown. The page opens with its first section's rows and
// builds the others a section a turn of the event loop.
//
// The per-row choices travel with the settings value (load, apply). Keys
// never do: they are read from the secret store when the page is built and
// written or removed there only by commitKeys, which the settings window runs
// when it is accepted.
//
// Threads: GUI thread only. Answers of the AI client and the detectors come
// through the event loop, and only while the page exists.

#include "ai/localruntimes.h"
#include "engine/settings/aicatalogue.h"
#include "engine/settings/aisettings.h"
#include "platform/secrets.h"

#include <QHash>
#include <QScrollArea>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace tolv {

struct Settings;

namespace ai {
class AiClient;
} // namespace ai

namespace ui {

class AiSettingsPage : public QScrollArea {
public:
    // An empty folder opens the secret store's default folder.
    explicit AiSettingsPage(const QString& secretFolder, QWidget* parent = nullptr);
    ~AiSettingsPage() override;

    void load(const Settings& settings);
    void apply(Settings& settings) const;
    // The rows come a section a turn of the event loop after the first
    // (finishRows builds the rest at once); a row not built yet takes the
    // value loaded when it comes, and apply gives that value for it.
    bool rowsBuilt() const;
    void finishRows();
    // The fields apply writes, from one value into another: what the page
    // gives before it is built (ui/kit/parts/settingspages.h).
    static void carry(const Settings& from, Settings& to);
    // Writes the typed keys and removes the cleared ones; false when one
    // failed, with the reason of the last failure in *error.
    bool commitKeys(QString* error);

    // Test seams: the client (for loopback base addresses), a section's
    // detector (for loopback ports and folders) and the folder question.
    ai::AiClient& clientForTest() { return *client_; }
    ai::LocalDetector* detectorForTest(ai::Section section) const { return detectors_.value(int(section)); }
    using FolderChooser = std::function<QString(QWidget* parent, const QString& title, const QString& start)>;
    void setFolderChooserForTest(FolderChooser chooser) { chooseFolder_ = std::move(chooser); }

    struct RowUi {
        const ai::Row* row = nullptr;
        QWidget* container = nullptr;
        QCheckBox* enable = nullptr;
        QWidget* body = nullptr;
        QLineEdit* keyEdit = nullptr;
        QAction* eye = nullptr;
        QPushButton* clear = nullptr;
        QLabel* keyState = nullptr;
        QComboBox* model = nullptr;
        QPushButton* loadModels = nullptr;
        QPushButton* check = nullptr;
        QPushButton* redetect = nullptr;
        QPushButton* folderButton = nullptr;
        QLabel* folderLabel = nullptr;
        QString folder;      // local rows: the chosen folder
        QString wantedModel; // local rows: "runtime|name" to keep selected
        QLabel* status = nullptr;
    };
    struct KeyState {
        bool stored = false;
        bool readable = false;
        QString tail;
        bool cleared = false;
    };

protected:
    void showEvent(QShowEvent* event) override;

private:
    void readKeyStates();
    void buildNextSection();
    void loadRow(RowUi& row, const ai::AiSettings& settings);
    QWidget* buildRow(const ai::Row& row, QWidget* parent);
    void updateKeyUi(ai::Service service);
    void updateEnabled(RowUi& row);
    QByteArray keyFor(ai::Service service) const;
    void setStatus(RowUi& row, const QString& text, int level);
    void loadModels(RowUi& row);
    void checkConnection(RowUi& row);
    void goToOwner(ai::Service service);
    void chooseFolderFor(RowUi& row);

    // The local rows.
    void fillLocal(RowUi& row);
    void detectSection(ai::Section section);
    void detectLocalModels();
    void localFound(ai::Section section, const QList<ai::LocalModel>& models);

    RowUi* ownerUi(ai::Service service) const;
    bool localRow(const RowUi& row) const;

    platform::secrets::SecretStore store_;
    ai::AiClient* client_;
    std::vector<std::unique_ptr<RowUi>> rows_;
    QHash<int, KeyState> keys_;
    QHash<int, ai::LocalDetector*> detectors_;
    QHash<int, QList<ai::LocalModel>> found_;
    QHash<int, bool> searched_;
    bool detectionStarted_ = false;
    FolderChooser chooseFolder_;
    QVBoxLayout* sections_ = nullptr;
    int sectionsBuilt_ = 0;
    std::optional<ai::AiSettings> loaded_;
};

} // namespace ui
} // namespace tolv
