#pragma once
// The audio engine as the start-up sees it.
//
// tolv::media::AudioEngine is a stand-in until the audio engine lands: it
// opens no device and mixes nothing; start only remembers the device name.
//
// Threads: the audio engine is created, started and destroyed on the GUI
// thread; noOutputDevice may be read from any thread.

#include <QObject>
#include <QString>
#include <atomic>

namespace tolv {

namespace media {

class AudioEngine : public QObject {
    Q_OBJECT

public:
    explicit AudioEngine(QObject* parent = nullptr);
    ~AudioEngine() override;

    // Set before start: open no output device; mixing and taps go on.
    std::atomic<bool> noOutputDevice{false};

    void start(const QString& outputDevice);
    QString outputDevice() const { return outputDevice_; }

signals:
    // A message about the output device.
    void outputMessage(const QString& text);

private:
    QString outputDevice_;
};

} // namespace media
} // namespace tolv
