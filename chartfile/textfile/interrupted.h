#pragma once

#include <cerrno>

namespace chartfile {

// Makes `call` again for as long as a signal interrupts it (-1 with errno EINTR): a signal caught
// during a system call is no failure of the call. Not for close(), which has let the descriptor go
// even when interrupted.
template <class Call>
auto retryInterrupted(Call call) {
    for (;;) {
        const auto result = call();
        if (result != -1 || errno != EINTR)
            return result;
    }
}

}  // namespace chartfile
