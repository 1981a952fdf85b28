/*
 * Keeps the one socket to the guard in a file-level descriptor and sends each message as a single
 * byte, ignoring send failures.
 */
#include "platform/system/GuardLink.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int guardSocket = -1;

void Send(char message)
{
    if (guardSocket >= 0)
        (void)!::send(guardSocket, &message, 1, MSG_NOSIGNAL);
}
} // namespace

void TGuardLink::Attach(int descriptor)
{
    if (guardSocket >= 0 && guardSocket != descriptor)
        ::close(guardSocket);
    guardSocket = descriptor;
}

bool TGuardLink::Attached()
{
    return guardSocket >= 0;
}

void TGuardLink::Handover()
{
    if (guardSocket < 0)
        return;
    Send(MsgHandover);
    pollfd fd{guardSocket, POLLIN, 0};
    char answer = 0;
    // Any answer byte is read and dropped; only end of stream or an error closes the link, and a
    // timeout keeps it.
    if (::poll(&fd, 1, 1000) > 0 && ::recv(guardSocket, &answer, 1, 0) <= 0) {
        // The guard is gone.
        ::close(guardSocket);
        guardSocket = -1;
    }
}

void TGuardLink::Locked()
{
    Send(MsgLocked);
}

void TGuardLink::Unlocked()
{
    Send(MsgUnlocked);
}

void TGuardLink::Covered()
{
    Send(MsgCovered);
}
