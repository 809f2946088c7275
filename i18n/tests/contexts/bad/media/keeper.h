#pragma once

#include <QObject>

namespace tolv {

enum class Mode : qint32;

namespace media {

class Keeper final : public QObject {
    Q_OBJECT

public:
    QString state() const;

    struct Watch {
        enum Problem : qint32 { None = 0, Stopped = 1 };
        Problem problem = None;
    };
};

// No meta-object: its tr() is the file's own wrapper.
class Plain {
public:
    QString text() const;
};

} // namespace media
} // namespace tolv
