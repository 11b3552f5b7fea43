// Writes the preference store given as its argument in a loop, for ever: one step of the loop of
// store_state.h at a time, printing "<playlists> <minutes> <offline records> <queued downloads> <favourites>" once each write is
// complete. The killed-writer test kills it at random moments.

#include "store_state.h"

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fputs("usage: velmo-test-store-writer PREFERENCES_FILE\n", stderr);
        return 2;
    }
    PreferenceStore store(QString::fromLocal8Bit(argv[1]));
    std::optional<StoreState::State> state = StoreState::read(store);
    if (!state) {
        std::fputs("the store holds no state of the loop\n", stderr);
        return 1;
    }
    for (;;) {
        StoreState::writeNext(store, *state);
        *state = state->next();
        std::printf("%lld %lld %lld %lld %lld\n", static_cast<long long>(state->playlists),
                    static_cast<long long>(state->historyMinutes), static_cast<long long>(state->offlineItems),
                    static_cast<long long>(state->queuedDownloads), static_cast<long long>(state->favorites));
        std::fflush(stdout);
    }
}
