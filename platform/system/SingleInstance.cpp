/*
 * Uses the binding of a Unix socket address as a lock: the kernel lets one socket hold it, and
 * that process becomes the first. A later process gets a guard without a listener that still
 * remembers the address. Through it AskFirstToRaise connects and sends one byte, which the holder
 * collects when it polls TakeRaiseRequest.
 */
#include "platform/system/SingleInstance.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace Platform {

namespace {

constexpr char kRaiseRequest = 'R';

// A socket in the abstract namespace: it needs no file and vanishes with its process, so a
// crashed holder never leaves a stale lock behind. The user id keeps users apart.
bool MakeAddress(const std::string& name, sockaddr_un& address, socklen_t& length)
{
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    const std::string path = name + "_" + std::to_string(getuid());
    // The extra byte is the leading zero that marks an abstract name; a name that does not fit is
    // refused, not shortened.
    if (path.size() + 1 > sizeof address.sun_path) {
        return false;
    }
    std::memcpy(address.sun_path + 1, path.data(), path.size());
    // The length is part of an abstract name, so it must cover exactly the bytes used. "game" for
    // user 1000 gives "game_1000", which is 9 bytes after the zero byte.
    length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + path.size());
    return true;
}

class UnixSocketGuard final : public SingleInstanceGuard {
public:
    UnixSocketGuard(int listener, sockaddr_un address, socklen_t length)
        : m_Listener(listener), m_Address(address), m_Length(length)
    {
    }
    ~UnixSocketGuard() override
    {
        if (m_Listener >= 0) {
            ::close(m_Listener);
        }
    }

    bool IsFirst() const override { return m_Listener >= 0; }

    bool AskFirstToRaise() override
    {
        // The holder would otherwise connect to its own listener.
        if (IsFirst()) {
            return false;
        }
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            return false;
        }
        // A connection succeeds once it is queued, so true means the request was delivered, not
        // that it was acted on. MSG_NOSIGNAL turns a vanished holder into an error instead of
        // SIGPIPE.
        bool sent = ::connect(fd, reinterpret_cast<const sockaddr*>(&m_Address), m_Length) == 0 &&
                    ::send(fd, &kRaiseRequest, 1, MSG_NOSIGNAL) == 1;
        ::close(fd);
        return sent;
    }

    bool TakeRaiseRequest() override
    {
        bool requested = false;
        // Takes every waiting connection in one call, so several requests queued together give a
        // single true. The listener is non-blocking, so accept4 fails once the queue is empty.
        while (IsFirst()) {
            // An accepted socket does not inherit the listener's non-blocking mode on Linux, so it
            // is asked for here.
            const int peer = ::accept4(m_Listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (peer < 0) {
                break;
            }
            // Only a peer running as this user may ask; anything but the one request is ignored.
            ucred credentials{};
            socklen_t size = sizeof credentials;
            char request = 0;
            if (::getsockopt(peer, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 &&
                credentials.uid == getuid()) {
                // The request byte may trail the connection slightly.
                for (int attempt = 0; attempt < 50; ++attempt) {
                    const ssize_t got = ::recv(peer, &request, 1, 0);
                    // A byte, a closed connection or a real error ends the wait; only "nothing
                    // yet" is tried again.
                    if (got == 1 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK) || got == 0) {
                        break;
                    }
                    ::usleep(1000);
                }
                requested = requested || request == kRaiseRequest;
            }
            ::close(peer);
        }
        return requested;
    }

private:
    // -1 in a process that found the name taken; otherwise owned and closed by the guard.
    int m_Listener;
    sockaddr_un m_Address;
    socklen_t m_Length;
};

} // namespace

std::unique_ptr<SingleInstanceGuard> AcquireSingleInstance(const std::string& name)
{
    sockaddr_un address{};
    socklen_t length = 0;
    if (!MakeAddress(name, address, length)) {
        return nullptr;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return nullptr;
    }
    // bind both tests and takes the name in one step, so two processes starting together cannot
    // both succeed.
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0 && ::listen(fd, 8) == 0) {
        return std::make_unique<UnixSocketGuard>(fd, address, length);
    }
    // Saved first because close may overwrite errno.
    const int error = errno;
    ::close(fd);
    if (error == EADDRINUSE) {
        return std::make_unique<UnixSocketGuard>(-1, address, length);
    }
    return nullptr;
}

} // namespace Platform
