#pragma once
// A number of bytes shared by tasks that run at once: a task takes what it will hold before it
// starts and gives it back when it ends, waiting while the others hold too much for it to fit.
// A task larger than the whole budget runs alone, so that every task runs in the end.

#include <condition_variable>
#include <cstdint>
#include <mutex>

class MemoryBudget {
public:
    explicit MemoryBudget(std::int64_t bytes) : limit_(bytes) {}
    MemoryBudget(const MemoryBudget&) = delete;
    MemoryBudget& operator=(const MemoryBudget&) = delete;

    // What a task holds from Take until it is destroyed.
    class Hold {
    public:
        Hold(Hold&& o) noexcept : budget_(o.budget_), bytes_(o.bytes_) { o.budget_ = nullptr; }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        Hold& operator=(Hold&&) = delete;
        ~Hold()
        {
            if (budget_) budget_->Give(bytes_);
        }

    private:
        friend class MemoryBudget;
        Hold(MemoryBudget* budget, std::int64_t bytes) : budget_(budget), bytes_(bytes) {}
        MemoryBudget* budget_;
        std::int64_t bytes_;
    };

    // Waits until bytes fit beside what the others hold (or nothing is held), then holds them.
    Hold Take(std::int64_t bytes);
    std::int64_t Held() const;

private:
    void Give(std::int64_t bytes);

    const std::int64_t limit_;
    std::int64_t held_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable freed_;
};
