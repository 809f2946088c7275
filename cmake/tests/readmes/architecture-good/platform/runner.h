// A thread class declared here, named in its own file.
class Runner : public QThread { public: Runner(); };
QThreadPool& sharedPool();
