#include "QuitSignals.h"

namespace engine {

namespace {

volatile std::sig_atomic_t g_caught = 0;

extern "C" void onQuitSignal(int signal) {
    g_caught = signal;
}

} // namespace

QuitSignals::QuitSignals() {
    g_caught = 0;
    struct sigaction sa {};
    sa.sa_handler = onQuitSignal;
    // Once only: a second Ctrl-C ends a run that is stuck before it could quit.
    sa.sa_flags = SA_RESETHAND;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, &oldInt_);
    sigaction(SIGTERM, &sa, &oldTerm_);
}

QuitSignals::~QuitSignals() {
    sigaction(SIGINT, &oldInt_, nullptr);
    sigaction(SIGTERM, &oldTerm_, nullptr);
}

int QuitSignals::take() {
    const int s = g_caught;
    g_caught = 0;
    return s;
}

} // namespace engine
