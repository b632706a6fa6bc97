/*
 * Records SIGTERM or SIGINT in a flag that only the handler writes. TerminationRequested reads the
 * flag, and TerminationEventSource turns it into one Terminate event ahead of its wrapped source's
 * events.
 */
#include "platform/posix/termination_signals.h"

#include <csignal>

namespace vellum {
namespace {

volatile std::sig_atomic_t terminationSignal = 0;

void NoteTermination(int signal) {
    terminationSignal = signal;
}

}  // namespace

void InstallTerminationHandler() {
    struct sigaction action {};
    action.sa_handler = NoteTermination;
    sigemptyset(&action.sa_mask);
    // SA_RESETHAND restores the default action after the first signal, so a second signal ends the
    // process. SA_RESTART keeps interrupted system calls going.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool TerminationRequested() {
    return terminationSignal != 0;
}

bool TerminationEventSource::Poll(InputEvent& event) {
    if (!reported_ && TerminationRequested()) {
        reported_ = true;
        event = InputEvent{};
        event.type = InputEvent::Type::Terminate;
        return true;
    }
    return inner_->Poll(event);
}

}  // namespace vellum
