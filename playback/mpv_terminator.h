#pragma once

#include <chrono>
#include <memory>

struct mpv_handle;

// Ends libmpv players away from the user-interface thread. Ending one waits until libmpv has
// closed its streams, which lasts as long as a stalled server keeps it waiting; the window must
// not wait with it. Players handed over end one after another on the terminator's own thread.
//
// Destroying the terminator (at the end of the program, once no player is left to hand over)
// waits for the players still ending, at most `exitWait`; one that takes longer is left to end
// with the process.
class MpvTerminator
{
public:
    static constexpr std::chrono::seconds exitWait{5};

    MpvTerminator();
    ~MpvTerminator();
    MpvTerminator(const MpvTerminator &) = delete;
    MpvTerminator &operator=(const MpvTerminator &) = delete;

    // Any thread.
    void terminate(mpv_handle *handle);

private:
    struct Queue;
    // Shared with the thread, which may outlive the terminator (see above).
    std::shared_ptr<Queue> _queue;
};
