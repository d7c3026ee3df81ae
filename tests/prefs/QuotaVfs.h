#pragma once
// A disk that fills up, for the store's tests: an SQLite file layer over the real one that
// refuses any write taking the files it opened past a byte quota, as a full disk would
// (SQLITE_FULL). Installed as the default file layer while it lives; the quota can be moved at
// any moment, from any thread.
#include <cstdint>

class QuotaVfs {
public:
    explicit QuotaVfs(int64_t quotaBytes);
    ~QuotaVfs();
    QuotaVfs(const QuotaVfs&) = delete;
    QuotaVfs& operator=(const QuotaVfs&) = delete;

    void setQuota(int64_t bytes);
    // Bytes the open files hold now.
    int64_t used() const;
    // Writes refused so far.
    long refused() const;
};
