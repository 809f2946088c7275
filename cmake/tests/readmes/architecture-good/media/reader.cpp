// A plain thread named.
void run() { pthread_setname_np(pthread_self(), "fixture reader"); }
