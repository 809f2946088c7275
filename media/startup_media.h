#pragma once
// The load test's options. The programme recorder is media/recorder.h, the
// output manager media/outputmanager.h, the recording router
// media/recordingrouter.h, the input source manager
// media/inputsourcemanager.h, the FFmpeg output layer media/libavoutput.h.
//
// Threads: plain values; any thread.

#include "media/encodeconfig.h"

#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QList>

namespace tolv {
namespace media {

// The load test's options with their defaults.
struct StressOptions {
    QString clip;
    QList<int> stages{1, 2, 4, 6, 8, 10, 12, 16, 20, 24};
    int stageSeconds = 30;
    int settleSeconds = 8;
    QStringList streams;
    bool record = true;
    int soakMinutes = 0;
    double lowestClockShare = 0.85;
    QString resultFile;
};

} // namespace media
} // namespace tolv
