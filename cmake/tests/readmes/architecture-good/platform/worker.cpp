// Two named threads, and a named timer, which is no thread.
QThread* thread_ = new QThread;
QThreadPool pool_;
QTimer timer_;
void name() { thread_->setObjectName(QStringLiteral("fixture worker")); pool_.setObjectName(QStringLiteral("fixture pool")); timer_.setObjectName(QStringLiteral("fixture timer")); }
