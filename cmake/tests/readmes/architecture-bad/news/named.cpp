// A thread named through a helper's parameter, and one through a constant:
// neither name can be read.
static void nameThread(const char* name) { pthread_setname_np(pthread_self(), name); }
static const char kName[] = "fixture hidden";
void run(QThread* worker) { nameThread("fixture helped"); worker->setObjectName(QString::fromLatin1(kName)); }
