// Names given in other spellings: bare in a thread class declared in the
// header, as a Qt 6 string literal, on a pool a function returns, in a
// struct that is a thread, and through prctl.
#include "platform/runner.h"
Runner::Runner() { setObjectName(QStringLiteral("fixture runner")); }
void start(QThread* helper) { helper->setObjectName(u"fixture helper"_s); }
void pool() { sharedPool().setObjectName(QLatin1StringView("fixture shared")); }
struct Ticker : QThread { Ticker() { setObjectName(QString::fromLatin1("fixture ticker")); } };
void run() { prctl(PR_SET_NAME, "fixture prctl", 0, 0, 0); }
