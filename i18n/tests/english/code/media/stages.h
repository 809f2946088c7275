#pragma once

#include <QObject>
#include <QString>

namespace tolv::media {

// The stage texts are handed over through a table; the table marks them.
QString stageText(int stage);

class Stages final : public QObject {
    Q_OBJECT

public:
    QString state() const;
    QString ready() const;
    QString off() const;
};

} // namespace tolv::media
