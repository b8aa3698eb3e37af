#pragma once
// Lets this process write files of at most `limit` bytes while it lives, so
// a write fails part way the way a full disk makes it fail (EFBIG instead of
// the SIGXFSZ signal). The old limit and signal handling come back on
// destruction.
#include <csignal>
#include <sys/resource.h>

namespace qobtest {

class FileSizeLimit {
public:
    explicit FileSizeLimit(long long limit)
    {
        m_oldSignal = std::signal(SIGXFSZ, SIG_IGN);
        if (getrlimit(RLIMIT_FSIZE, &m_old) != 0)
            return;
        rlimit tight = m_old;
        tight.rlim_cur = rlim_t(limit);
        m_set = setrlimit(RLIMIT_FSIZE, &tight) == 0;
    }
    ~FileSizeLimit()
    {
        if (m_set)
            setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldSignal);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    // The limit is in force.
    bool IsSet() const { return m_set; }

private:
    rlimit m_old{};
    bool m_set = false;
    void (*m_oldSignal)(int) = SIG_DFL;
};

} // namespace qobtest
