/*
 * Carries Unix signals into the Qt event loop: the handler writes the signal number as one byte to
 * a pipe, a socket notifier wakes on the read end, and readPipe emits the Qt signal. The pipe is
 * global because a signal handler gets no object pointer.
 */
#include "unix_signal_watcher.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

int signalPipe[2] = {-1, -1}; // [0] read end, [1] written by the handler

} // namespace

UnixSignalWatcher::UnixSignalWatcher(std::initializer_list<int> signalNumbers, QObject *parent)
    : QObject(parent)
{
    // Non-blocking on both ends: the handler must not hang on a full pipe, and the read loop needs
    // read to fail once the pipe is empty.
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        qFatal("cannot create the signal pipe");
    _notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    connect(_notifier, &QSocketNotifier::activated, this, &UnixSignalWatcher::readPipe);

    struct sigaction action = {};
    action.sa_handler = &UnixSignalWatcher::handle;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signalNumber : signalNumbers)
        ::sigaction(signalNumber, &action, nullptr);
}

UnixSignalWatcher::~UnixSignalWatcher()
{
    // The notifier goes first, so that it does not watch a closed descriptor.
    delete _notifier;
    ::close(signalPipe[0]);
    ::close(signalPipe[1]);
    signalPipe[0] = signalPipe[1] = -1;
}

void UnixSignalWatcher::handle(int signalNumber)
{
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

void UnixSignalWatcher::readPipe()
{
    unsigned char byte = 0;
    // Drains all waiting bytes, since several signals may share one wake-up.
    while (::read(signalPipe[0], &byte, 1) == 1)
        Q_EMIT received(byte);
}
